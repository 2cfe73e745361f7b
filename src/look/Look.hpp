#pragma once
// The first post pass: grading, lights and candles.

namespace zolva {

struct LookState {};

}  // namespace zolva
