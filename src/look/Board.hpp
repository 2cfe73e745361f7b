#pragma once
// The score board: tubes, gauges, the text panel and the card.

namespace zolva {

struct BoardState {};

}  // namespace zolva
