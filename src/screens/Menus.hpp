#pragma once
// Menus, notes, results, tutorials, questions and modal screens.

#include <deque>
#include <functional>
#include <string>

#include "engine/seq/Seq.hpp"
#include "screens/Notes.hpp"

namespace zolva {

// `notesOpen` and `noteOpen` are the script commands' fields.
struct MenuState {
    bool paused = false;  // the pause menu is open
    int menuPage = 0;     // 0 the main page, 1 the settings page
    std::string askText;  // the open question, translated; empty for none
    std::function<void()> askYes;
    std::deque<std::string> tutorials;  // tutorial keys waiting to be shown
    bool levelOpen = false, soulResultOpen = false, collectionOpen = false;
    float levelAt = 0;
    int levelFrom = 0, levelTo = 0;  // experience before and after the battle
    int levelShown = 0;              // the highest player level shown so far, for the level-up sound
    int cardDetail = -1;             // trick id whose detail the collection shows
    bool cardsNewOnly = false;       // the collection shows the new cards
    bool trophiesOpen = false;       // the trophy list, opened from the collection
    int trophyPage = 0;

    static constexpr auto NoteIds = kNoteIds;
};

}  // namespace zolva
