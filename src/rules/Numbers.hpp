#pragma once
// The rules' arithmetic: integers truncate toward zero, and products with a float factor are
// computed in single precision and then truncated.

#include <algorithm>

namespace zolva {

inline int TruncMul(int value, float factor) {
    return static_cast<int>(static_cast<float>(value) * factor);
}

inline int Clamp(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}

}  // namespace zolva
