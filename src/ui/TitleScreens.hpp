#pragma once
// The boot notice, the title, the settings and the difficulty screens.

#include <string>
#include <vector>

#include "engine/render/Types.hpp"
#include "ui/Screens.hpp"

namespace zolva {

class Game;

class TitleScreens {
public:
    explicit TitleScreens(Game& game);

    void DrawBoot();
    // The Fam's title movie under the frame, behind the title, settings and difficulty screens.
    void DrawTitleBackground();
    void DrawTitle();
    void DrawSettings();
    void DrawDifficulty();
    // A row cycling through `options`; returns the value after this pass.
    int Choice(int slot, const std::string& name, int value, const std::vector<std::string>& options);
    // A row with a slider for a value from 0 to 1.
    float Bar01(int slot, const std::string& name, float value);

    // The about box is open.
    bool Credits() const { return credits_; }
    void SetCredits(bool open) { credits_ = open; }
    // The difficulty highlighted on the difficulty screen.
    bool HardPicked() const { return hardPicked_; }
    void SetHardPicked(bool hard) { hardPicked_ = hard; }
    // 0 game, 1 sound, 2 language.
    int SettingsTab() const { return settingsTab_; }
    void SetSettingsTab(int tab) { settingsTab_ = tab; }
    // A choice row changed the settings; the next repaint applies them.
    bool Dirty() const { return dirty_; }
    void SetDirty(bool dirty) { dirty_ = dirty; }

    // The line under the export and import buttons, while it shows; empty after.
    const std::string& TransferNote() const { return transferNote_; }

private:
    // The frame of settings row `slot`, with its label.
    Rect Row(int slot, const std::string& name);
    // The title, settings and difficulty views: each page over the background, the title's and the
    // difficulty's not while a flow runs.
    void DrawTitleView();
    void DrawSettingsView();
    void DrawDifficultyView();
    // Marks the settings to be applied and saved in the next repaint.
    void ApplyLater();

    Game& game_;
    UnitScreen boot_{{layer::base, false}, [this] { DrawBoot(); }};
    UnitScreen title_{{layer::base, false}, [this] { DrawTitleView(); }};
    UnitScreen settings_{{layer::base, false}, [this] { DrawSettingsView(); }};
    UnitScreen difficulty_{{layer::base, false}, [this] { DrawDifficultyView(); }};
    bool credits_ = false;
    bool hardPicked_ = false;
    int settingsTab_ = 0;
    bool dirty_ = false;
    // The save's export and import buttons' last message, shown for a while under them.
    std::string transferNote_;
    double transferUntil_ = 0;
};

}  // namespace zolva
