// What the game takes from C++20's library that Emscripten 3.1.6's libc++ (13) does not have yet:
// the ranges algorithms it calls and floating-point to_chars/from_chars. Force-included into every
// C++ file of the web build only; the desktop uses the real ones.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <system_error>
#include <type_traits>
#include <utility>

namespace std {
namespace ranges {
namespace zolva_web {

struct Identity {
    template <class T>
    constexpr T&& operator()(T&& t) const noexcept {
        return std::forward<T>(t);
    }
};

struct Find {
    template <class R, class T, class Proj = Identity>
    constexpr auto operator()(R&& r, const T& value, Proj proj = {}) const {
        auto it = std::begin(r);
        for (const auto end = std::end(r); it != end; ++it)
            if (std::invoke(proj, *it) == value) break;
        return it;
    }
};

struct FindIf {
    template <class R, class Pred, class Proj = Identity>
    constexpr auto operator()(R&& r, Pred pred, Proj proj = {}) const {
        auto it = std::begin(r);
        for (const auto end = std::end(r); it != end; ++it)
            if (std::invoke(pred, std::invoke(proj, *it))) break;
        return it;
    }
};

struct AnyOf {
    template <class R, class Pred, class Proj = Identity>
    constexpr bool operator()(R&& r, Pred pred, Proj proj = {}) const {
        return FindIf{}(r, pred, proj) != std::end(r);
    }
};

struct AllOf {
    template <class R, class Pred, class Proj = Identity>
    constexpr bool operator()(R&& r, Pred pred, Proj proj = {}) const {
        return !AnyOf{}(r, std::not_fn(pred), proj);
    }
};

struct NoneOf {
    template <class R, class Pred, class Proj = Identity>
    constexpr bool operator()(R&& r, Pred pred, Proj proj = {}) const {
        return !AnyOf{}(r, pred, proj);
    }
};

}  // namespace zolva_web

inline constexpr zolva_web::Find find{};
inline constexpr zolva_web::FindIf find_if{};
inline constexpr zolva_web::AnyOf any_of{};
inline constexpr zolva_web::AllOf all_of{};
inline constexpr zolva_web::NoneOf none_of{};

}  // namespace ranges

// Floating point: from_chars in the general format (the C library's strtod in the "C" locale,
// which is the only one a page has), to_chars as the shortest text that reads back exactly.
namespace zolva_web {

template <class F>
from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
    // strtod accepts what from_chars refuses: a leading sign '+', spaces, hex and "inf"/"nan".
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    char buffer[128];
    const size_t n = size_t(last - first) < sizeof buffer - 1 ? size_t(last - first) : sizeof buffer - 1;
    memcpy(buffer, first, n);
    buffer[n] = '\0';
    for (size_t i = 0; i < n; ++i)
        if (buffer[i] == 'x' || buffer[i] == 'X' || buffer[i] == 'n' || buffer[i] == 'N' ||
            buffer[i] == 'i' || buffer[i] == 'I') {
            buffer[i] = '\0';
            break;
        }
    char* end = nullptr;
    errno = 0;
    const double v = strtod(buffer, &end);
    if (end == buffer) return {first, errc::invalid_argument};
    if (errno == ERANGE || (is_same_v<F, float> && isfinite(v) && fabs(v) > 3.4028234663852886e38))
        return {first + (end - buffer), errc::result_out_of_range};
    value = F(v);
    return {first + (end - buffer), errc()};
}

template <class F>
to_chars_result FloatToChars(char* first, char* last, F value) {
    char buffer[64];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = snprintf(buffer, sizeof buffer, "%.*g", precision, double(value));
        if (F(strtod(buffer, nullptr)) == value || value != value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, buffer, size_t(n));
    return {first + n, errc()};
}

}  // namespace zolva_web

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return zolva_web::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return zolva_web::FloatFromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return zolva_web::FloatToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return zolva_web::FloatToChars(first, last, value);
}

}  // namespace std
#endif
