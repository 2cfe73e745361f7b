#pragma once
// The rabbit's memo notes: their ids in book order, and the text key of each.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolva {

inline constexpr std::array<std::string_view, 19> kNoteIds = {
    "Memo000",        "Memo090",        "Memo120", "Memo020", "Memo070",        "Memo140", "Memo040",
    "Memo080",        "PaintingMemo01", "Memo050", "Memo030", "PaintingMemo02", "Memo010", "Memo100",
    "PaintingMemo03", "Memo060",        "Memo110", "Memo130", "LustSoul"};

// The first note the rabbit still has to hand out, given the tips already read.
std::optional<std::string> NextNoteFor(const std::vector<std::string>& tips);
std::string NoteKeyFor(std::string_view id);

}  // namespace zolva
