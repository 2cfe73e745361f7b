#pragma once
// The comparison of the numeric script conditions.

#include <string_view>

namespace zolva {

// Numeric comparison of a condition node: x against n by op, in single precision.
bool Cmp(int x, std::string_view op, float n);

}  // namespace zolva
