/*
 * Picks the first unread memo note in book order and turns a note id into its text key. The Game
 * methods apply both to the current run, and without a run there is no next note.
 */
#include "screens/Notes.hpp"

#include <algorithm>

#include "game/Game.hpp"

namespace zolva {

std::optional<std::string> NextNoteFor(const std::vector<std::string>& tips) {
    for (std::string_view id : kNoteIds) {
        // Painting notes and the soul's note come only from scripts.
        if (id.starts_with("PaintingMemo") || id == "LustSoul") continue;
        if (std::find(tips.begin(), tips.end(), id) == tips.end()) return std::string(id);
    }
    return std::nullopt;
}

std::string NoteKeyFor(std::string_view id) {
    // The prefix is 12 characters long, so PaintingMemo02 gives SYS_DIALOGUE_FEMMEART_02.
    if (id.starts_with("PaintingMemo")) return "SYS_DIALOGUE_FEMMEART_" + std::string(id.substr(12));
    if (id == "LustSoul") return "SYS_MEMO_150";
    // Memo090 gives SYS_MEMO_090; the size test keeps substr from starting past the end.
    return "SYS_MEMO_" + std::string(id.size() > 4 ? id.substr(4) : std::string_view());
}

}  // namespace zolva

namespace zolva {

std::optional<std::string> Game::NextNote() const {
    return run ? NextNoteFor(run->p.tips) : std::nullopt;
}

std::string Game::NoteKey(const std::string& id) {
    return NoteKeyFor(id);
}

}  // namespace zolva
