#pragma once
// UTF-8 and UTF-16 over ICU's macros: the one place that decides what a broken sequence is. Each
// ill-formed piece (ICU's maximal subpart: a lone byte, or a sequence cut short) reads as one
// U+FFFD; overlong forms and surrogates encoded in UTF-8 are ill-formed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zolva {

std::u32string DecodeUtf8(std::string_view s);
// Code points are written as they are, without checking them.
std::string EncodeUtf8(std::u32string_view s);
// Whether `byte` continues a UTF-8 sequence rather than starting a character.
bool Utf8Trail(char byte);
// UTF-16 units of UTF-8 text: two for a character outside the basic plane, one per broken piece.
int Utf16Length(std::string_view utf8);
// The byte offset after the first `units` UTF-16 units, never inside a character: one that would
// take more units than are left is taken whole.
std::size_t Utf8CutAfter16(std::string_view utf8, int units);
// The code points as UTF-16; with `index`, also the code point index of every unit.
std::u16string ToUtf16(std::u32string_view s, std::vector<int>* index = nullptr);

}  // namespace zolva
