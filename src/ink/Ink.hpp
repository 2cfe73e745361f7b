#pragma once
// The second post pass.

namespace zolva {

struct InkState {};

}  // namespace zolva
