#pragma once
// Trophies: watching for them, awarding them and their toasts.

namespace zolva {

struct TrophyState {};

}  // namespace zolva
