/*
 * Converts between UTF-8, UTF-16 and code points. Decoding, measuring and cutting UTF-8 share one
 * reader, Next, so they agree on where each character or broken piece ends.
 */
#include "engine/sys/Utf.hpp"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace zolva {

namespace {

// One character of `s` from byte `i`, which it moves past; negative for a broken piece.
UChar32 Next(std::string_view s, int32_t& i) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    UChar32 c;
    // Moves i by at least one byte even on broken input, which is what ends the callers' loops.
    U8_NEXT(bytes, i, int32_t(s.size()), c);
    return c;
}

int UnitsOf(UChar32 c) {
    // A broken piece counts as one unit because its replacement, U+FFFD, takes one.
    return c < 0 ? 1 : U16_LENGTH(c);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (int32_t i = 0; i < int32_t(s.size());) {
        const UChar32 c = Next(s, i);
        out.push_back(c < 0 ? U'\uFFFD' : char32_t(c));
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        uint8_t buffer[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, UChar32(cp));
        out.append(reinterpret_cast<const char*>(buffer), std::size_t(n));
    }
    return out;
}

bool Utf8Trail(char byte) {
    return U8_IS_TRAIL(static_cast<uint8_t>(byte));
}

int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (int32_t i = 0; i < int32_t(utf8.size());) units += UnitsOf(Next(utf8, i));
    return units;
}

// With an "a", a character of four bytes and two units, and units = 2, the count goes 2, 1, -1 and
// the result is byte 5.
std::size_t Utf8CutAfter16(std::string_view utf8, int units) {
    int32_t i = 0;
    while (i < int32_t(utf8.size()) && units > 0) units -= UnitsOf(Next(utf8, i));
    return std::size_t(i);
}

std::u16string ToUtf16(std::u32string_view s, std::vector<int>* index) {
    std::u16string out;
    out.reserve(s.size() + 8);
    if (index) index->reserve(s.size() + 8);
    for (std::size_t k = 0; k < s.size(); ++k) {
        char16_t buffer[U16_MAX_LENGTH];
        int32_t n = 0;
        U16_APPEND_UNSAFE(buffer, n, UChar32(s[k]));
        out.append(buffer, std::size_t(n));
        // A surrogate pair adds k twice, which keeps the index as long as the text when it came in
        // empty.
        if (index) index->insert(index->end(), std::size_t(n), int(k));
    }
    return out;
}

}  // namespace zolva
