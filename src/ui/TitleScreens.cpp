/*
 * Draws the boot notice, title menu, settings and difficulty choice, and acts on clicks in the
 * same call that draws the buttons. The constructor hands one screen per view to the shared screen
 * list, and the buttons then move between views with SetBase. What must last between calls sits in
 * members: the open credits panel, the settings tab, the picked difficulty and the transfer note.
 * Settings controls take the current value and return the one to store, so the settings are
 * rewritten on each draw. They are applied on leaving the view, while the picked difficulty
 * reaches the game only through NewGameFlow.
 */
#include "ui/TitleScreens.hpp"

#include <algorithm>
#include <cmath>

#include "base/Names.hpp"
#include "engine/backend/Transfer.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/System.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "presentation/Fam.hpp"
#include "screens/Menus.hpp"
#include "ui/Screens.hpp"

namespace zolva {

namespace {

// The entry that must be among the run's endings before the title menu offers the showdowns.
constexpr int kShowdownEnding = 10;

}  // namespace

TitleScreens::TitleScreens(Game& game) : game_(game) {
    game_.screens->SetBaseScreen(View::Boot, boot_);
    game_.screens->SetBaseScreen(View::Title, title_);
    game_.screens->SetBaseScreen(View::Settings, settings_);
    game_.screens->SetBaseScreen(View::Difficulty, difficulty_);
}

// While a flow runs only the background is drawn. The menu's buttons are tested as they are drawn,
// so leaving them out also keeps a click from starting a second flow.
void TitleScreens::DrawTitleView() {
    DrawTitleBackground();
    if (!game_.flows->Busy()) DrawTitle();
}

// There is no Busy check here, unlike in the title and difficulty views, so the settings stay
// usable while a flow runs.
void TitleScreens::DrawSettingsView() {
    DrawTitleBackground();
    DrawSettings();
}

void TitleScreens::DrawDifficultyView() {
    DrawTitleBackground();
    if (!game_.flows->Busy()) DrawDifficulty();
}

void TitleScreens::DrawBoot() {
    // Wider than the group, so wide screens are covered too.
    game_.ui->Fill(Rect{-400, 0, 2400, 900}, Color(0, 0, 0, 1));
    game_.ui->Say(Rect{258, 175, 1000, 60}, game_.T(names::text::SYS_ATTENTION_010), 42,
                  Color(0.82f, 0.1f, 0.35f, 1), TextAnchor::MiddleLeft, FontStyle::Normal, false);
    game_.ui->Say(Rect{258, 255, 960, 480}, game_.T(names::text::SYS_ATTENTION_020), 27, Color(1),
                  TextAnchor::UpperLeft, FontStyle::Normal, false);
}

void TitleScreens::DrawTitleBackground() {
    // The background takes no input, so every pass but the repaint can skip it.
    if (!game_.engine.gui.Repaint()) return;
    const Rect page{0, 0, 1600, 900};
    // Both the front video and its current frame can be missing. The page then shows just the
    // frame picture, which is drawn last so that it lies over the video.
    if (game_.fam->Front())
        if (const TexturePtr& picture = game_.ui->VideoFrame(*game_.fam->Front()))
            game_.engine.gui.DrawTexture(page, picture, ScaleMode::ScaleAndCrop);
    game_.ui->Pic(page, names::ui::frame);
}

void TitleScreens::DrawTitle() {
    // Looked up again on each call, so the buttons that need a save follow a deletion or an import
    // without further bookkeeping.
    const bool saved = FileExists(Saves::SavePath());
    const std::string& lang = game_.settings.lang;
    // Japanese needs an exact match, while any code starting with "zh" shares one logo. All other
    // languages fall back to the English one.
    const std::string logo = lang == names::language::ja ? names::ui::logo_ja
                             : lang.starts_with("zh")    ? names::ui::logo_zh
                                                         : names::ui::logo_en;
    game_.ui->Pic(Rect{480, 115, 640, 390}, logo, Color(1), ScaleMode::ScaleToFit);
    game_.ui->Say(Rect{122, 128, 160, 30}, "Ver.1.0.0", 20, game_.ui->Cream(), TextAnchor::MiddleLeft,
                  FontStyle::Normal, false);
    game_.ui->Say(Rect{1080, 736, 388, 32}, game_.T("SYS_TITLE_MAKER"), 21, game_.ui->Cream(),
                  TextAnchor::MiddleRight, FontStyle::Normal, false);

    // The open panel returns before the menu below, so the buttons it covers are neither drawn nor
    // clickable. The about button sets the flag near the end of this method, so the panel first
    // appears on the next call.
    if (credits_) {
        game_.ui->Fill(Rect{300, 220, 1000, 480}, game_.ui->Panel());
        game_.ui->Say(Rect{340, 250, 920, 360}, game_.T("SYS_TITLE_ABOUT"), 28, game_.ui->Cream(),
                      TextAnchor::MiddleCenter, FontStyle::Normal, false);
        if (game_.ui->Brush(Rect{660, 620, 280, 56}, game_.T(names::text::SYS_05BTN_SET_052), true, true, 26,
                            false) ||
            game_.ui->BackKey())
            credits_ = false;
        return;
    }

    if (game_.ui->Brush(Rect{660, 512, 280, 50}, game_.T(names::text::SYS_05BTN_TTL_000), false, true, 25,
                        false)) {
        // Each new start opens with the normal difficulty picked, whatever was marked on an
        // earlier visit.
        hardPicked_ = false;
        // With a save present the way to the difficulty view leads through a prompt; without one
        // there is nothing to warn about.
        if (saved)
            game_.menus->Ask(names::text::SYS_05BTN_TTL_080,
                             [this] { game_.screens->SetBase(View::Difficulty); });
        else
            game_.screens->SetBase(View::Difficulty);
    }
    if (game_.ui->Brush(Rect{660, 568, 280, 50}, game_.T(names::text::SYS_05BTN_END_020), false, saved, 25,
                        false))
        game_.matchFlow->Continue();
    if (game_.ui->Brush(Rect{660, 624, 280, 50}, game_.T(names::text::SYS_05BTN_SET_000), false, true, 25,
                        false)) {
        settingsTab_ = 0;
        game_.screens->SetBase(View::Settings);
        game_.flows->Chatter({names::script::CS_Title_Settings});
    }
    if (game_.ui->Brush(Rect{660, 680, 280, 50}, game_.T(names::text::SYS_05BTN_TTL_030), false, true, 25,
                        false)) {
        // The save is written before the leaving flow is started, so keep this order: the flow
        // must not get ahead of it.
        game_.menus->Ask(names::text::SYS_05BTN_TTL_090, [this] {
            game_.saves->Save();
            game_.flows->Flow(game_.matchFlow->Leave());
        });
    }

    // The run is tested first because there may be none, and its endings are read only after that.
    if (game_.run && std::ranges::find(game_.run->p.endings, kShowdownEnding) != game_.run->p.endings.end())
        if (game_.ui->Brush(Rect{960, 512, 320, 50}, game_.T(names::text::SYS_DIALOGUE_ASHVIGIL_TITLE), false,
                            true, 22, false))
            game_.flows->Flow(game_.matchFlow->Showdowns());

    const Rect about{116, 694, 214, 46};
    game_.ui->Pic(about, names::ui::btn_line);
    game_.ui->Say(about, game_.T(names::text::SYS_05BTN_TTL_061), 22, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
    if (game_.ui->HitFocus(about, true)) credits_ = true;

    const Rect remove{1216, 142, 252, 48};
    game_.ui->Pic(remove, names::ui::btn_line, Color(1, 1, 1, saved ? 1.0f : 0.4f));
    game_.ui->Say(remove, game_.T(names::text::SYS_05BTN_TTL_070), 21,
                  saved ? game_.ui->Cream() : game_.ui->Grey(), TextAnchor::MiddleCenter, FontStyle::Normal,
                  false);
    if (game_.ui->HitFocus(remove, saved)) {
        // Deleting the file is not enough, since the run in memory still holds the old progress. A
        // fresh run replaces it, so the showdown button and the coins shown start over too.
        game_.menus->Ask(names::text::SYS_05BTN_TTL_071, [this] {
            game_.saves->DeleteSave();
            game_.run = std::make_unique<Run>(*game_.data, nullptr, TickCount());
        });
    }

    // The save as a file, out and in (a download and a file picker in a browser); the line under the
    // buttons says in the player's language where it went or why not.
    const auto note = [this](names::TextKey done, names::TextKey refused, const transfer::Outcome& o) {
        // Picks the text by outcome and puts the detail in place of the first "{0}", which is
        // three characters long. A translation without the placeholder is shown unchanged.
        std::string text = game_.T(o.ok ? done : refused);
        if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, o.detail);
        transferNote_ = std::move(text);
        // The note stays up for six seconds of real time; a newer one replaces it and starts the
        // time again.
        transferUntil_ = game_.engine.RealTime() + 6;
    };
    const Rect out{1216, 200, 252, 48}, in{1216, 258, 252, 48};
    game_.ui->Pic(out, names::ui::btn_line, Color(1, 1, 1, saved ? 1.0f : 0.4f));
    game_.ui->Say(out, game_.T(names::text::SYS_05BTN_TTL_072), 21,
                  saved ? game_.ui->Cream() : game_.ui->Grey(), TextAnchor::MiddleCenter, FontStyle::Normal,
                  false);
    if (game_.ui->HitFocus(out, saved))
        note(names::text::SYS_05BTN_TTL_074, names::text::SYS_05BTN_TTL_075,
             transfer::Export(game_.saves->ExportText(), "zolva-save.json"));
    game_.ui->Pic(in, names::ui::btn_line);
    game_.ui->Say(in, game_.T(names::text::SYS_05BTN_TTL_073), 21, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
    // The callback holds its own copy of `note`, so it still works if the file arrives after this
    // method has returned. It also holds `this`, so the object has to outlive a pending import.
    if (game_.ui->HitFocus(in, true))
        transfer::Import(
            "zolva-save.json", Saves::kMaxSaveBytes,
            [this, note](const std::string& path, const std::string& shown, const std::string& error) {
                // An error from the picker skips the import, leaving the save alone, and becomes a
                // failed outcome so that the refusal text is chosen.
                note(names::text::SYS_05BTN_TTL_076, names::text::SYS_05BTN_TTL_077,
                     error.empty() ? game_.saves->Import(path, shown)
                                   : transfer::Outcome{false, "not imported: " + error, error});
            });
    if (game_.engine.RealTime() >= transferUntil_) transferNote_.clear();
    if (!transferNote_.empty())
        game_.ui->Say(Rect{868, 316, 600, 40}, transferNote_, 19, game_.ui->Cream(), TextAnchor::MiddleRight,
                      FontStyle::Normal, false);
}

// Lays slots out in two columns, even ones left and odd ones right, with 80 units between lines.
// Slot 3 gives x = 818 and y = 372 + 80 * 1 = 452. The returned rectangle lets the caller place
// its control beside the name.
Rect TitleScreens::Row(int slot, const std::string& name) {
    const Rect r{slot % 2 != 0 ? 818.0f : 126.0f, 372.0f + 80.0f * float(slot / 2), 656, 50};
    game_.ui->Fill(r, Color(0, 0, 0, 0.96f));
    game_.ui->Say(Rect{r.x + 18, r.y, 330, 50}, name, 23, game_.ui->Cream(), TextAnchor::MiddleLeft,
                  FontStyle::Normal, false);
    return r;
}

// Shows one option and returns the index to store. A click anywhere on the row steps forward and
// wraps, so with three options 2 goes to 0.
int TitleScreens::Choice(int slot, const std::string& name, int value,
                         const std::vector<std::string>& options) {
    const Rect r = Row(slot, name);
    // Has to come before the clamp, whose upper bound would be -1 for an empty list.
    if (options.empty()) return value;
    const int count = int(options.size());
    // A stored index out of range is pulled to the nearest option. The caller stores the result,
    // so the setting is corrected even without a click.
    value = std::clamp(value, 0, count - 1);
    game_.ui->Say(Rect{r.x + 340, r.y, 250, 50}, options[size_t(value)], 24, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
    game_.ui->Say(Rect{r.x + 656 - 62, r.y, 50, 50}, "\u25BC", 22, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
    if (game_.ui->HitFocus(r, true)) {
        game_.media->Sound(names::sound::checkbutton);
        ApplyLater();
        return (value + 1) % count;
    }
    return value;
}

// A slider for a value from 0 to 1, shown as a percentage. The track is 270 long and the knob is
// centred on the value: 0.5 reads "50" and sits 135 along.
float TitleScreens::Bar01(int slot, const std::string& name, float value) {
    const Rect r = Row(slot, name);
    game_.ui->Say(Rect{r.x + 250, r.y, 80, 50}, std::to_string(int(std::nearbyint(100 * value))), 24,
                  game_.ui->Cream(), TextAnchor::MiddleCenter, FontStyle::Normal, false);
    const float track = r.x + 350;
    game_.ui->Fill(Rect{track, r.y + 22, 270, 6}, game_.ui->Grey());
    game_.ui->Fill(Rect{track + 270 * value - 8, r.y + 12, 16, 26}, game_.ui->Green());

    Gui& gui = game_.engine.gui;
    // A key step on the focused row wins over the pointer, which is not looked at in that call.
    if (game_.ui->Focus(r, true, true).focused && game_.ui->SlideKey() != 0) {
        game_.media->Sound(names::sound::moveslider);
        return std::clamp(value + game_.ui->SlideKey(), 0.0f, 1.0f);
    }
    const GuiEventType type = gui.EventType();
    // Only an unused press or drag on an enabled interface can move the knob.
    if ((type != GuiEventType::MouseDown && type != GuiEventType::MouseDrag) || gui.EventUsed() ||
        !gui.enabled)
        return value;
    const Vec2 p = gui.Pointer();
    // The area reaches 16 units past both ends of the track, which makes 0 and 1 easy to hit; the
    // clamp below cuts off the excess.
    if (p.y < r.y || p.y >= r.y + 50 || p.x < r.x + 334 || p.x >= r.x + 636) return value;
    // The sound belongs to the press alone, or a drag would repeat it with every event.
    if (type == GuiEventType::MouseDown) game_.media->Sound(names::sound::moveslider);
    gui.UseEvent();
    return std::clamp((p.x - track) / 270, 0.0f, 1.0f);
}

// Only marks a change, so a click on a choice applies nothing by itself. Leaving the settings view
// applies them whatever this flag says.
void TitleScreens::ApplyLater() {
    dirty_ = true;
}

void TitleScreens::DrawSettings() {
    game_.ui->Fill(Rect{112, 118, 1376, 664}, Color(0.02f, 0.01f, 0.03f, 0.86f));
    game_.ui->Pic(Rect{430, -8, 740, 128}, names::ui::heading);
    game_.ui->Say(Rect{430, 24, 740, 60}, game_.T(names::text::SYS_05BTN_SET_000), 46, game_.ui->Green(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
    game_.ui->Say(Rect{300, 160, 1000, 40}, game_.T(names::text::SYS_SETTINGS_020), 28, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Italic, false);

    for (int i = 0; i < 3; ++i) {
        const Rect tab{144.0f + 445.0f * float(i), 226, 426, 62};
        if (game_.ui->Brush(tab, game_.T("SYS_05BTN_SET_01" + std::to_string(i)), settingsTab_ == i, true, 27,
                            true)) {
            // Set before the tab bodies below are chosen, so the new tab's rows are drawn in this
            // same call.
            settingsTab_ = i;
            game_.media->Sound(names::sound::switchtab);
        }
    }

    if (settingsTab_ == 0) {
        game_.ui->Say(Rect{300, 310, 1000, 40}, game_.T(names::text::SYS_05BTN_SET_020), 26,
                      game_.ui->Cream(), TextAnchor::MiddleCenter, FontStyle::Normal, false);
        game_.settings.quality = Choice(0, game_.T(names::text::SYS_05BTN_SET_030), game_.settings.quality,
                                        {"LOW", "MEDIUM", "HIGH"});
        // Any stored rate but 30 runs at 60, so it shows as 60.
        const int fps = Choice(1, game_.T(names::text::SYS_05BTN_SET_033), game_.settings.fps == 30 ? 0 : 1,
                               {"30FPS", "60FPS"});
        game_.settings.fps = fps == 0 ? 30 : 60;
        game_.settings.textSpeed = Choice(2, game_.T(names::text::SYS_05BTN_SET_034),
                                          game_.settings.textSpeed, {"Slow", "Normal", "Fast"});
        // Sensitivity runs from 0 to 2 while the bar works from 0 to 1, hence the halving and
        // doubling. A stored 1 shows as 50.
        game_.settings.sensitivity =
            2 * Bar01(3, game_.T(names::text::SYS_05BTN_SET_035), game_.settings.sensitivity / 2);
        game_.settings.invert = Choice(4, game_.T(names::text::SYS_05BTN_SET_036),
                                       game_.settings.invert ? 1 : 0, {"Off", "On"}) == 1;
        // The 3D picture's scale, in the order a click cycles it; Auto last.
        static constexpr int kScales[] = {50, 75, 100, 0};
        // A scale not in the list gives index 4, one past the end, which Choice clamps to 3. A
        // stored 60 therefore shows as Auto and is stored as 0.
        const int scale =
            int(std::find(std::begin(kScales), std::end(kScales), game_.settings.renderScale) - kScales);
        game_.settings.renderScale =
            kScales[Choice(5, game_.T(names::text::SYS_05BTN_SET_037), scale,
                           {"50%", "75%", "100%", game_.T(names::text::SYS_05BTN_SET_038)})];
    } else if (settingsTab_ == 1) {
        // Even slots only, so the four volumes stand in one column on the left.
        game_.settings.master = Bar01(0, "Master", game_.settings.master);
        game_.settings.music = Bar01(2, "BGM", game_.settings.music);
        game_.settings.effects = Bar01(4, "SE", game_.settings.effects);
        game_.settings.voice = Bar01(6, game_.T(names::text::SYS_05BTN_SET_043), game_.settings.voice);
    } else if (settingsTab_ == 2 && game_.data) {
        // The language list comes from the game data, so without it this tab stays empty.
        const std::vector<std::string>& codes = game_.data->languages;
        for (size_t i = 0; i < codes.size(); ++i) {
            // Four buttons to a line: index 5 lands in the second column of the second line, at x
            // = 480 and y = 414.
            const Rect button{150.0f + 330.0f * float(i % 4), 330.0f + 84.0f * float(i / 4), 310, 62};
            if (game_.ui->Brush(button, game_.languages->Name(int(i)), codes[i] == game_.settings.lang, true,
                                24, true)) {
                // A language takes effect and is saved at once, without waiting for the way out
                // below.
                game_.languages->Choose(codes[i]);
                game_.saves->Save();
            }
        }
    }

    if (game_.ui->Brush(Rect{1222, 718, 258, 54}, game_.T(names::text::SYS_05BTN_SET_052), true, true, 26,
                        false) ||
        game_.ui->BackKey()) {
        // The button and the back key share this exit, so neither can leave the view without
        // applying and saving.
        game_.startup->ApplySettings();
        game_.screens->SetBase(View::Title);
        game_.saves->Save();
    }
}

void TitleScreens::DrawDifficulty() {
    game_.menus->FrameScreen(game_.T(names::text::SYS_SELECT_DIFFICULTY), 0.94f);
    game_.ui->Pic(Rect{140, 140, 330, 78}, names::ui::coinbar);
    // Without a run the coins and stats are left out, but the choice below still works.
    if (game_.run) {
        game_.ui->Say(Rect{180, 140, 180, 76}, std::to_string(game_.run->p.coins), 40, game_.ui->Cream(),
                      TextAnchor::MiddleCenter, FontStyle::Normal, false);
        // The preview follows the highlighted difficulty, not the saved one.
        const bool hard = game_.run->p.hard;
        // Stats is called with the run's flag swapped for the picked one. The old value must be
        // put back right after, with no return in between, or a mere preview would change the
        // run's difficulty.
        game_.run->p.hard = hardPicked_;
        game_.menus->Stats(180, 260, game_.run->p.xp, true);
        game_.run->p.hard = hard;
    }

    for (int n = 1; n <= 2; ++n) {
        // Panel 1 is normal and panel 2 is hard. With hardPicked_ false, n = 1 compares false with
        // false and is picked, while n = 2 is not and gets the dark cover.
        const bool picked = hardPicked_ == (n == 2);
        const float y = n == 1 ? 170.0f : 440.0f;
        const Rect panel{780, y, 690, 230};
        game_.ui->Panel9(panel);
        if (!picked) game_.ui->Fill(panel, Color(0, 0, 0, 0.45f));
        game_.ui->Pic(Rect{816, y + 34, 52, 52}, names::ui::checkbox);
        if (picked) game_.ui->Pic(Rect{820, y + 14, 66, 66}, names::ui::check);
        game_.ui->Pic(Rect{910, y + 40, 500, 40}, names::ui::banner);
        const std::string key = "SYS_SELECT_DIFFICULTY_0" + std::to_string(n);
        game_.ui->Say(Rect{910, y + 38, 500, 40}, game_.T(key + "_TITLE"), 28, game_.ui->Ink(),
                      TextAnchor::MiddleCenter, FontStyle::Normal, false);
        game_.ui->Say(Rect{810, y + 100, 640, 120}, game_.T(key + "_TEXT"), 24, game_.ui->Cream(),
                      TextAnchor::UpperLeft, FontStyle::Normal, false);
        // A click only moves the mark; nothing starts until the confirm button below.
        if (game_.ui->HitFocus(panel, true)) {
            hardPicked_ = n == 2;
            game_.media->Sound(names::sound::checkbutton);
        }
    }

    // Once the flow is running, DrawDifficultyView stops drawing these controls, so the game
    // cannot be started twice from here.
    if (game_.ui->Brush(Rect{470, 752, 380, 70}, game_.T(names::text::SYS_05BTN_SET_051), false, true, 28,
                        true))
        game_.flows->Flow(game_.matchFlow->NewGameFlow(hardPicked_));
    // Going back leaves the run untouched. The mark may stay on hard, since the title's new game
    // button resets it.
    if (game_.ui->Brush(Rect{1000, 752, 300, 70}, game_.T(names::text::SYS_05BTN_SET_052), false, true, 28,
                        true) ||
        game_.ui->BackKey()) {
        game_.screens->SetBase(View::Title);
        game_.media->Sound(names::sound::cancelselected);
    }
}

}  // namespace zolva
