#pragma once
// The table screen: shelf, glasses, hand, status and the Fam's house rules.

namespace zolva {

struct TableScreenState {};

}  // namespace zolva
