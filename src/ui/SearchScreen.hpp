#pragma once
// The search screen: the aiming dot, the coins, the soul screen, the controls and the notices.

#include <optional>
#include <string>

#include "engine/render/Types.hpp"
#include "ui/Screens.hpp"

namespace zolva {

class Game;

class SearchScreen {
public:
    explicit SearchScreen(Game& game);

    // The aiming dot, the coins and the soul screen.
    void DrawSearch();
    // The walking stick and the act button, while roaming.
    void DrawControls();
    // The autosave notice.
    void DrawNotices(float left);
    // The act button's label for a spot in view.
    std::string ActLabel(const std::string& spot) const;

    // The level screen saved just now: the notice shows.
    void NoteSaved(float at) { savedAt_ = at; }
    // Shows the act button as already popped in for `spot` since `at`.
    void ShowAct(const std::optional<std::string>& spot, float at) {
        actShown_ = spot;
        actShownAt_ = at;
    }
    const std::optional<std::string>& ActShown() const { return actShown_; }
    float ActShownAt() const { return actShownAt_; }

private:
    void DrawView();

    Game& game_;
    // The search view, in a search and while no flow runs.
    UnitScreen view_{{layer::base, false}, [this] { DrawView(); }};
    float savedAt_ = -10;                  // when the level screen last saved (the autosave notice)
    std::optional<std::string> actShown_;  // the spot last shown on the act button
    float actShownAt_ = 0;
};

}  // namespace zolva
