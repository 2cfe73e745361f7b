#pragma once
// The rabbit's memo notes: their ids in book order, the text key of each, and the notes list.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Screens.hpp"

namespace zolva {

inline constexpr std::array<std::string_view, 19> kNoteIds = {
    "Memo000",        "Memo090",        "Memo120", "Memo020", "Memo070",        "Memo140", "Memo040",
    "Memo080",        "PaintingMemo01", "Memo050", "Memo030", "PaintingMemo02", "Memo010", "Memo100",
    "PaintingMemo03", "Memo060",        "Memo110", "Memo130", "LustSoul"};

// The first note the rabbit still has to hand out, given the tips already read.
std::optional<std::string> NextNoteFor(const std::vector<std::string>& tips);
std::string NoteKeyFor(std::string_view id);

class Game;

// The notes list the rabbit's book opens, and the note open on it.
class Notes {
public:
    explicit Notes(Game& game);

    static constexpr auto NoteIds = kNoteIds;

    // The first memo the rabbit still has to hand out.
    std::optional<std::string> NextNote() const;
    static std::string NoteKey(const std::string& id);
    // Opens the list with no note open.
    void OpenList();
    Screen& ListScreen() { return list_; }

    bool ListOpen() const;
    void SetListOpen(bool open);
    // The note open over the list.
    const std::optional<std::string>& NoteOpen() const { return open_; }
    void SetNoteOpen(std::optional<std::string> id);

private:
    void DrawList();
    void DrawNote();

    Game& game_;
    std::optional<std::string> open_;
    UnitScreen list_{{layer::notes}, [this] { DrawList(); }};
    // Counts as modal through the list it is open over.
    UnitScreen note_{{layer::note, false}, [this] { DrawNote(); }, [this] { open_.reset(); }};
};

}  // namespace zolva
