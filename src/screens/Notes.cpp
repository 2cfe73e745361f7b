/*
 * Picks the next memo to hand out, maps note ids to text keys, and draws the notes list with a
 * single note over it. The run's tips are the record of what has been read: the list shows titles
 * for those ids and question marks for the rest. Opening a note stores its id in open_, which both
 * selects the text and disables the list's buttons until the note is closed.
 */
#include "screens/Notes.hpp"

#include <algorithm>

#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "screens/Menus.hpp"

namespace zolva {

// Follows the order of kNoteIds and not the numbers: with no tips it gives Memo000, and after that
// Memo090. Returns nullopt once the remaining ids have all been read or are skipped.
std::optional<std::string> NextNoteFor(const std::vector<std::string>& tips) {
    for (std::string_view id : kNoteIds) {
        // Painting notes and the soul's note come only from scripts.
        if (id.starts_with("PaintingMemo") || id == "LustSoul") continue;
        if (std::find(tips.begin(), tips.end(), id) == tips.end()) return std::string(id);
    }
    return std::nullopt;
}

std::string NoteKeyFor(std::string_view id) {
    // 12 is the length of "PaintingMemo", so PaintingMemo02 gives SYS_DIALOGUE_FEMMEART_02.
    if (id.starts_with("PaintingMemo")) return "SYS_DIALOGUE_FEMMEART_" + std::string(id.substr(12));
    if (id == "LustSoul") return "SYS_MEMO_150";
    // Drops the four letters of "Memo": Memo090 gives SYS_MEMO_090. The size test keeps substr
    // from throwing on a shorter id.
    return "SYS_MEMO_" + std::string(id.size() > 4 ? id.substr(4) : std::string_view());
}

}  // namespace zolva

namespace zolva {

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& s) {
    return std::ranges::find(list, s) != list.end();
}

}  // namespace

Notes::Notes(Game& game) : game_(game) {
    game_.screens->Register(list_);
    game_.screens->Register(note_);
}

void Notes::OpenList() {
    SetListOpen(true);
    SetNoteOpen(std::nullopt);
}

bool Notes::ListOpen() const {
    return game_.screens->IsOpen(list_);
}

void Notes::SetListOpen(bool open) {
    game_.screens->SetOpen(list_, open);
}

// Keeps the id and the screen in step; nullopt closes the note.
void Notes::SetNoteOpen(std::optional<std::string> id) {
    open_ = std::move(id);
    game_.screens->SetOpen(note_, open_.has_value());
}

std::optional<std::string> Notes::NextNote() const {
    return game_.run ? NextNoteFor(game_.run->p.tips) : std::nullopt;
}

std::string Notes::NoteKey(const std::string& id) {
    return NoteKeyFor(id);
}

void Notes::DrawList() {
    game_.menus->FrameScreen(game_.T(names::text::SYS_BAR_TIPS), 0.94f);
    if (!game_.run) return;
    const auto& tips = game_.run->p.tips;
    for (size_t i = 0; i < NoteIds.size(); ++i) {
        const std::string id(NoteIds[i]);
        const bool read = Holds(tips, id);
        // Seven notes to a column. Index 9 goes to column 1, row 2, at 590 across and 310 down.
        const Rect r{150 + 440 * float(i / 7), 150 + 80 * float(i % 7), 420, 64};
        if (game_.ui->Brush(r, read ? game_.T(NoteKey(id) + "_TITLE") : "?????", false, read && !open_, 26,
                            false)) {
            SetNoteOpen(id);
            game_.media->Sound(names::sound::memo_open);
        }
    }
    if (!open_ && game_.ui->Brush(Rect{1200, 752, 280, 60}, game_.T(names::text::SYS_05BTN_MNU_014), false,
                                  true, 28, false)) {
        SetListOpen(false);
        game_.media->Sound(names::sound::cancelselected);
    }
}

void Notes::DrawNote() {
    // It shows over the list, in a run.
    if (!open_ || !ListOpen() || !game_.run) return;
    game_.menus->Dim(0.8f);
    game_.menus->Popup(NoteKey(*open_), [this] { SetNoteOpen(std::nullopt); });
}

}  // namespace zolva
