#pragma once
// The rules' arithmetic: integers truncate toward zero, and products with a float factor are
// computed in single precision and then truncated.

#include <algorithm>
#include <climits>

namespace zolva {

// A product past the int's range (next-battle coin factors multiply up) saturates, and NaN gives
// 0: converting either to int would be undefined.
inline int TruncMul(int value, float factor) {
    const float product = static_cast<float>(value) * factor;
    if (product >= 2147483648.0f) return INT_MAX;
    if (product < -2147483648.0f) return INT_MIN;
    return product == product ? static_cast<int>(product) : 0;
}

inline int Clamp(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}

}  // namespace zolva
