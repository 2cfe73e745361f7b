/*
 * Draws the pause menu, the question box, the tutorials, the level screen and the soul result, and
 * keeps the state behind them. The constructor registers one screen for each, whose callback is a
 * draw method here. Setters change the state and then open or close the matching screen, so the
 * question text and the tutorial queue decide whether their boxes are up. LevelScreen and
 * SoulResult are sequences that open a screen and wait, and the OK button in its draw method
 * closes it. Painting and input share one call: a Brush draws a button and reports its press.
 */
#include "screens/Menus.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "overlays/Hands.hpp"
#include "screens/Collection.hpp"
#include "screens/Notes.hpp"
#include "ui/SearchScreen.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva {

namespace {

// In automatic play a result screen closes by itself after this long.
constexpr float kAutoClose = 0.6f;

bool Holds(const std::vector<std::string>& list, const std::string& s) {
    return std::ranges::find(list, s) != list.end();
}

// Replaces the first "{0}" and no later one; 3 is the length of that placeholder. A text without
// it comes back unchanged, so "Round {0}" with "4" gives "Round 4" and "Round" stays "Round".
std::string WithArg(std::string text, const std::string& value) {
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

std::string Bonus(int bonus) {
    return "(+" + std::to_string(bonus) + ")";
}

}  // namespace

// The screens object must exist before a Menus is built, since this registers with it at once. A
// new screen member has to be added to this list too.
Menus::Menus(Game& game) : game_(game) {
    for (Screen* s : {&level_, &soulResult_, &pause_, &tutorial_, &question_}) game_.screens->Register(*s);
}

bool Menus::Paused() const {
    return game_.screens->IsOpen(pause_);
}

void Menus::SetPaused(bool paused) {
    game_.screens->SetOpen(pause_, paused);
}

// The text doubles as the open flag: an empty one closes the box. The yes action is not touched
// here, so callers set or clear it themselves.
void Menus::SetAskText(std::string text) {
    askText_ = std::move(text);
    game_.screens->SetOpen(question_, !askText_.empty());
}

// Replaces the whole queue without looking at or adding to the run's list of helps, and without
// the sound that Tutorial plays.
void Menus::SetTutorials(std::deque<std::string> keys) {
    tutorials_ = std::move(keys);
    ShowTutorials();
}

// The queue must not be empty, because pop_front on an empty deque is undefined. The box stays up
// with the next key, or closes after the last.
void Menus::DropTutorial() {
    tutorials_.pop_front();
    ShowTutorials();
}

void Menus::ShowTutorials() {
    game_.screens->SetOpen(tutorial_, !tutorials_.empty());
}

bool Menus::LevelOpen() const {
    return game_.screens->IsOpen(level_);
}

void Menus::SetLevelOpen(bool open) {
    game_.screens->SetOpen(level_, open);
}

bool Menus::SoulResultOpen() const {
    return game_.screens->IsOpen(soulResult_);
}

void Menus::SetSoulResultOpen(bool open) {
    game_.screens->SetOpen(soulResult_, open);
}

// Does nothing without a run or when the key is already in the run's helps. The key is recorded
// when it is queued and not when it is read, so asking twice before the box is closed still queues
// it once.
void Menus::Tutorial(const std::string& key) {
    if (!game_.run || Holds(game_.run->p.helps, key)) return;
    game_.run->p.helps.push_back(key);
    tutorials_.push_back(key);
    ShowTutorials();
    game_.media->Sound(names::sound::openinfopanel);
}

// Translates the key now and keeps the action until DrawQuestion sees an answer. There is one slot
// for both, so a second Ask while a question is up replaces its text and its action.
void Menus::Ask(const std::string& key, std::function<void()> yes) {
    SetAskText(game_.T(key));
    askYes_ = std::move(yes);
    game_.media->Sound(names::sound::opendialog);
}

// Draws one pass of the box and does not close it. The `ok` callback has to change whatever keeps
// the caller drawing it: DrawTutorial drops its front key, and Notes closes its note.
void Menus::Popup(const std::string& key, std::function<void()> ok) {
    game_.ui->Panel9(Rect{380, 170, 840, 500});
    game_.ui->Pic(Rect{520, 196, 560, 40}, names::ui::banner);
    game_.ui->Head(Rect{500, 192, 600, 46}, game_.T(key + "_TITLE"), 28, game_.ui->Ink(),
                   TextAnchor::MiddleCenter);
    game_.ui->Say(Rect{430, 260, 740, 390}, game_.T(key + "_TEXT"), 28, game_.ui->Cream(),
                  TextAnchor::MiddleLeft, FontStyle::Normal, false);
    // The button is drawn first and `ok` is tested after it, so an empty callback still gets a
    // button but is not called; calling an empty std::function throws.
    if (game_.ui->Brush(Rect{660, 696, 280, 62}, game_.T(names::text::SYS_05BTN_MNU_060), false, true, 28,
                        false) &&
        ok)
        ok();
}

// Ends at once without a match or a run. The range of the count is stored before the screen opens
// because DrawLevel reads it from its first pass.
Seq Menus::LevelScreen() {
    if (!game_.match || !game_.run) co_return;
    game_.flows->SetFastForward(false);
    levelFrom_ = game_.match->xpBefore;
    levelTo_ = game_.run->p.xp;
    levelAt_ = float(game_.engine.Time());
    // Starts at the level held before the battle, so DrawLevel plays its sound for levels gained
    // during the count and not for old ones.
    levelShown_ = game_.run->LevelOf(levelFrom_);
    Tutorial("HELP_060");
    co_await game_.screens->ShowAndWait(level_, kAutoClose);
    game_.searchScreen->NoteSaved(float(game_.engine.Time()));
    game_.Save();
    // The run is tested again because it may have changed while the sequence waited. The save
    // comes before this, so it does not depend on the player closing the collection.
    if (game_.run && !game_.run->p.newCards.empty()) co_await game_.collection->Show(true);
}

Seq Menus::SoulResult() {
    co_await game_.screens->ShowAndWait(soulResult_, kAutoClose);
}

void Menus::FrameScreen(const std::string& title, float dim) {
    game_.ui->OnCanvas([&](Rect canvas) {
        game_.ui->Fill(canvas, Color(0.02f, 0.01f, 0.03f, dim));
        game_.ui->Pic(canvas, names::ui::frame);
    });
    if (title.empty()) return;
    game_.ui->Pic(Rect{470, -14, 660, 130}, names::ui::heading);
    game_.ui->Head(Rect{470, 20, 660, 60}, title, 42, game_.ui->Green(), TextAnchor::MiddleCenter);
}

void Menus::Dim(float alpha) {
    game_.ui->OnCanvas([&](Rect canvas) { game_.ui->Fill(canvas, Color(0, 0, 0, alpha)); });
}

// Takes the experience as an argument instead of reading the run's, so that DrawLevel can pass a
// value that is still counting up. Draws nothing without a run or a level table.
void Menus::Stats(float x, float y, int xp, bool bonuses) {
    if (!game_.run || game_.run->data.players.empty()) return;
    const auto& players = game_.run->data.players;
    int into = 0, need = 0;
    // The level counts from zero: it indexes the table directly and is printed plus one. `into`
    // and `need` are filled for the bar; a `need` that stays at zero leaves the bar empty and the
    // text "MAX".
    const int level = game_.run->LevelOf(xp, into, need);
    const PlayerLevelDef& row = players[size_t(level)];

    game_.ui->Fit(Rect{x, y + 6, 64, 100}, game_.ui->Art(names::art::drink10));
    game_.ui->Say(Rect{x + 90, y + 22, 200, 50}, game_.T(names::text::SYS_05BTN_MNU_015), 38,
                  game_.ui->Cream(), TextAnchor::LowerRight, FontStyle::Normal, false);
    game_.ui->Head(Rect{x + 296, y + 2, 90, 80}, std::to_string(level + 1), 70, game_.ui->Green(),
                   TextAnchor::MiddleCenter);
    game_.ui->Say(Rect{x + 386, y + 22, 90, 50}, "/" + std::to_string(players.size()), 34, game_.ui->Cream(),
                  TextAnchor::LowerLeft, FontStyle::Normal, false);

    game_.ui->Pic(Rect{x + 80, y + 82, 420, 16}, names::ui::xp_off);
    std::string progress = "MAX";
    if (need > 0) {
        // The share of the bar to fill, kept within 0 and 1 so that it cannot run past its 420
        // units. With 30 of 120 the part is 0.25 and the bar is 105 wide.
        const float part = std::clamp(float(into) / float(need), 0.0f, 1.0f);
        game_.ui->Pic(Rect{x + 80, y + 82, 420 * part, 16}, names::ui::xp_on);
        progress = std::to_string(into) + "/" + std::to_string(need);
    }
    game_.ui->Say(Rect{x + 80, y + 98, 420, 30}, progress, 22, game_.ui->Cream(), TextAnchor::MiddleCenter,
                  FontStyle::Normal, false);

    // A bonus is what the run's real limit has over the table row of the player's present level.
    // It is then added to the row for `xp`, which may be a lower level. With a real limit of 12
    // and 10 in the present row the bonus is 2, so a row with 8 shows 10 and "(+2)".
    int limitBonus = 0, handBonus = 0;
    if (bonuses) {
        const PlayerLevelDef& now = players[size_t(game_.run->PlayerLevel())];
        limitBonus = game_.run->BaseMax() - now.alcoholMax;
        handBonus = game_.run->HandLimit() - now.handLimit;
    }
    const struct {
        names::TextKey key;
        int value, bonus;
    } rows[] = {
        {names::text::SYS_05BTN_MNU_020, row.alcoholMax + limitBonus, limitBonus},
        {names::text::SYS_05BTN_MNU_021, row.lp, 0},
        {names::text::SYS_05BTN_MNU_022, row.startCards, 0},
        {names::text::SYS_05BTN_MNU_023, row.handLimit + handBonus, handBonus},
    };
    for (int i = 0; i < 4; ++i) {
        // DrawLevel sets its old values at 360 + 46 * row, which lines up with this for y = 220.
        // Change the two together.
        const float ry = y + 140 + 46 * float(i);
        game_.ui->Say(Rect{x, ry, 380, 40}, game_.T(rows[i].key), 28, game_.ui->Cream(),
                      TextAnchor::MiddleLeft, FontStyle::Normal, false);
        game_.ui->Say(Rect{x + 330, ry, 100, 40}, std::to_string(rows[i].value), 28, game_.ui->Cream(),
                      TextAnchor::MiddleRight, FontStyle::Normal, false);
        if (rows[i].bonus > 0)
            game_.ui->Say(Rect{x + 440, ry, 90, 40}, Bonus(rows[i].bonus), 26, game_.ui->Green(),
                          TextAnchor::MiddleLeft, FontStyle::Normal, false);
        game_.ui->Fill(Rect{x, ry + 42, 500, 1}, Color(1, 1, 1, 0.18f));
    }
}

// The label is drawn even without a run; the icons also need the bar, which supplies their art.
// They take no input, so they are drawn in the repaint pass alone.
void Menus::SoulIcons(float x, float y) {
    game_.ui->Say(Rect{x, y, 200, 34}, game_.T(names::text::SYS_05BTN_MNU_024), 28, game_.ui->Cream(),
                  TextAnchor::MiddleLeft, FontStyle::Normal, false);
    if (!game_.run || !game_.bar || !game_.engine.gui.Repaint()) return;
    const auto& souls = game_.run->p.souls;
    for (size_t i = 0; i < std::min<size_t>(souls.size(), 12); ++i) {
        const auto [picture, uv] = game_.bar->SoulArt(souls[i]);
        // The place comes from the index, so a soul without a picture leaves a gap and the ones
        // after it do not move up.
        if (!picture) continue;
        // Six to a row, by whole division. The soul at index 7 goes to column 1 of row 1, at x +
        // 76 and y + 124.
        const Rect r{x + 76 * float(i % 6), y + 40 + 84 * float(i / 6), 70, 78};
        game_.engine.gui.DrawTextureUV(r, picture, uv);
    }
}

// Draws the button and returns true in the pass in which it is clicked or pressed through the
// focus. The sound and the hand gesture are started here, so the caller just acts on the result.
bool Menus::OnHand(bool right, const std::string& text, bool on, const std::string& cost) {
    Gui& gui = game_.engine.gui;
    const float x = right ? 1204 : -6;
    const Rect r{x, 640, 400, 112};
    const Widgets::FocusAnswer key = game_.ui->Focus(r, on);
    // Pointer and focus light the button alike; a button that is off does not light up.
    const bool hover = on && (gui.Hover(r) || key.focused);
    const std::string name = std::string(right ? "hand_r" : "hand_l") + (hover ? "_on" : "");
    game_.ui->Pic(r, name, Color(1, 1, 1, on ? 1.0f : 0.55f));
    // The text sits 16 higher when a cost is given, to make room for the coin line below it.
    game_.ui->Say(Rect{x, cost.empty() ? 668.0f : 652.0f, 400, 56}, text, 34,
                  on ? Color(1) : game_.ui->Grey(), TextAnchor::MiddleCenter, FontStyle::Normal, false);
    if (!cost.empty()) {
        game_.ui->Pic(Rect{x + 144, 708, 36, 36}, names::ui::coin);
        game_.ui->Say(Rect{x + 188, 706, 120, 40}, cost, 30, game_.ui->Pink(), TextAnchor::MiddleLeft,
                      FontStyle::Normal, false);
    }
    // The middle of the button: half of 400 across, and 640 plus half of 112 down.
    const Vec2 point{x + 200, 696};
    // HoverMovesTo is asked last, so it is reached in the repaint pass and while the button is
    // lit, not in other passes.
    if (gui.Repaint() && hover && game_.ui->HoverMovesTo(point)) game_.media->Sound(names::sound::focushand);
    if (!game_.ui->Hit(r, on) && !key.pressed) return false;
    game_.media->Sound(right ? names::sound::clickrighthand2 : names::sound::clicklefthand2);
    game_.hands->Gesture(right, right ? names::hand::yes : names::hand::no);
    return true;
}

void Menus::DrawTutorial() {
    if (tutorials_.empty()) return;
    Dim(0.72f);
    // A copy, because the OK callback pops the front of the queue while Popup still holds a
    // reference to this key.
    const std::string key = tutorials_.front();
    Popup(key, [this] {
        if (!tutorials_.empty()) DropTutorial();
    });
}

void Menus::DrawQuestion() {
    if (askText_.empty()) return;
    Dim(0.75f);
    game_.ui->Panel9(Rect{430, 250, 740, 380});
    game_.ui->Say(Rect{470, 290, 660, 200}, askText_, 32, game_.ui->Cream(), TextAnchor::MiddleCenter,
                  FontStyle::Normal, false);
    if (game_.ui->Brush(Rect{500, 520, 270, 66}, game_.T(names::text::SYS_05BTN_SET_061), false, true, 30,
                        false)) {
        // The box is closed and the action moved out before it runs. The action may call Ask
        // itself, and clearing the text or askYes_ afterwards would wipe out that new question.
        SetAskText({});
        std::function<void()> yes = std::move(askYes_);
        askYes_ = nullptr;
        if (yes) yes();
    } else if (game_.ui->Brush(Rect{830, 520, 270, 66}, game_.T(names::text::SYS_05BTN_SET_062), false, true,
                               30, false) ||
               game_.ui->BackKey()) {
        // No and the back key drop the action without running it.
        SetAskText({});
        askYes_ = nullptr;
        game_.media->Sound(names::sound::cancelselected);
    }
}

// Draws page 0 or the settings page by menuPage_. The settings need no run, while the main page's
// contents do; the button at the bottom is drawn for both.
void Menus::DrawMenu() {
    // The collection opened from here covers it.
    if (game_.collection->Open()) return;
    FrameScreen(game_.T(menuPage_ == 1 ? names::text::SYS_05BTN_MNU_011 : names::text::SYS_05BTN_MNU_000),
                0.94f);
    if (menuPage_ == 1) {
        game_.settings.master = game_.titleScreens->Bar01(0, "Master", game_.settings.master);
        game_.settings.music = game_.titleScreens->Bar01(1, "BGM", game_.settings.music);
        game_.settings.voice =
            game_.titleScreens->Bar01(2, game_.T(names::text::SYS_05BTN_SET_043), game_.settings.voice);
        game_.settings.effects = game_.titleScreens->Bar01(3, "SE", game_.settings.effects);
        // The slider works from 0 to 1 and the sensitivity from 0 to 2, so it is halved going in
        // and doubled coming out: 1.5 stands at 0.75.
        const float sensitivity = 2 * game_.titleScreens->Bar01(4, game_.T(names::text::SYS_05BTN_SET_035),
                                                                game_.settings.sensitivity / 2);
        // A changed sensitivity reaches the bar at once. Writing it on a change alone spares the
        // bar a call in every pass.
        if (sensitivity != game_.settings.sensitivity) {
            game_.settings.sensitivity = sensitivity;
            if (game_.bar) game_.bar->walk.SetSensitivity(sensitivity);
        }
    } else if (game_.run) {
        const Progress& p = game_.run->p;
        game_.ui->Pic(Rect{150, 124, 330, 78}, names::ui::coinbar);
        game_.ui->Say(Rect{190, 124, 180, 76}, std::to_string(p.coins), 40, game_.ui->Cream(),
                      TextAnchor::MiddleCenter, FontStyle::Normal, false);
        game_.ui->Pic(Rect{1030, 140, 420, 40}, names::ui::banner);
        // Level and round are stored from zero and shown from one.
        game_.ui->Say(Rect{1030, 140, 420, 40},
                      WithArg(game_.T(names::text::SYS_05BTN_TURN_000), std::to_string(p.level + 1)) + "  " +
                          WithArg(game_.T(names::text::SYS_05BTN_TURN_010), std::to_string(p.round + 1)),
                      26, game_.ui->Ink(), TextAnchor::MiddleCenter, FontStyle::Normal, false);
        Stats(220, 220, p.xp, true);
        SoulIcons(220, 560);
        if (game_.ui->Brush(Rect{960, 240, 420, 70}, game_.T(names::text::SYS_05BTN_MNU_010), false, true, 28,
                            false))
            game_.engine.sequences.Start(game_.collection->Show(false));
        if (game_.ui->Brush(Rect{960, 350, 420, 70}, game_.T(names::text::SYS_05BTN_MNU_011), false, true, 28,
                            false))
            menuPage_ = 1;
        if (game_.ui->Brush(Rect{960, 460, 420, 70}, game_.T(names::text::SYS_05BTN_MNU_012), false, true, 28,
                            false)) {
            // The lambda runs later, from DrawQuestion, once the player says yes. It saves first,
            // while the run is still as the player left it, and then closes the screens and goes
            // to the title.
            Ask(names::text::SYS_05BTN_MNU_040, [this] {
                game_.Save();
                game_.screens->CloseAll();
                game_.matchFlow->ToTitle();
                game_.flows->Chatter({names::script::CS_Menu_Exit});
            });
        }
        if (game_.ui->Brush(Rect{960, 570, 420, 70}, game_.T(names::text::SYS_05BTN_MNU_013), false, true, 28,
                            false)) {
            Ask(names::text::SYS_05BTN_MNU_041, [this] {
                game_.Save();
                game_.flows->Flow(game_.matchFlow->Leave());
            });
        }
    }
    if (game_.ui->Brush(Rect{1200, 752, 280, 60}, game_.T(names::text::SYS_05BTN_MNU_014), false, true, 28,
                        false)) {
        // From the settings this returns to the main page; from the main page it closes the menu.
        // Both ways then apply the settings and save, which is how slider changes are kept.
        if (menuPage_ == 1) {
            menuPage_ = 0;
        } else {
            SetPaused(false);
            game_.media->Sound(names::sound::cancelselected);
        }
        game_.startup->ApplySettings();
        game_.Save();
    }
}

// Counts the experience up from levelFrom_ to levelTo_ by the clock, so the value shown does not
// depend on the frame rate.
void Menus::DrawLevel() {
    FrameScreen("", 1);
    if (!game_.run) return;
    const float now = float(game_.engine.Time());
    // Holds still for 0.4 seconds and then counts for 1.4. At 1.1 seconds t is 0.5, so a count
    // from 100 to 200 shows 150. The OK button is enabled once t reaches 1, after 1.8 seconds.
    const float t = std::clamp((now - levelAt_ - 0.4f) / 1.4f, 0.0f, 1.0f);
    const int shown = int(std::nearbyint(float(levelFrom_) + t * float(levelTo_ - levelFrom_)));
    const int level = game_.run->LevelOf(shown);
    // Raising levelShown_ with the sound keeps it to one play per rise. If two levels pass between
    // repaints, it plays once for both.
    if (game_.engine.gui.Repaint() && level > levelShown_) {
        levelShown_ = level;
        game_.media->Sound(names::sound::levelup);
    }
    Stats(550, 220, shown, true);

    // Once the count has passed a level, the old value is set beside each row that changed. The
    // size test guards the table access, and an empty table also ends up here without being read.
    const int from = game_.run->LevelOf(levelFrom_);
    const auto& players = game_.run->data.players;
    if (level > from && size_t(level) < players.size()) {
        const PlayerLevelDef &before = players[size_t(from)], &after = players[size_t(level)];
        const int olds[] = {before.alcoholMax, before.lp, before.startCards, before.handLimit};
        const int news[] = {after.alcoholMax, after.lp, after.startCards, after.handLimit};
        for (int row = 0; row < 4; ++row) {
            if (olds[row] == news[row]) continue;
            game_.ui->Say(Rect{1060, 360 + 46 * float(row), 160, 40},
                          "(" + std::to_string(olds[row]) + " \u25B6)", 26, game_.ui->Green(),
                          TextAnchor::MiddleLeft, FontStyle::Normal, false);
        }
    }
    if (game_.ui->Brush(Rect{660, 700, 280, 62}, game_.T(names::text::SYS_05BTN_MNU_060), false, t >= 1, 28,
                        false))
        SetLevelOpen(false);
}

// The panel and its button are drawn even without a run, so the sequence waiting in SoulResult can
// still be ended.
void Menus::DrawSoulResult() {
    Dim(0.7f);
    game_.ui->Panel9(Rect{430, 160, 740, 580});
    if (game_.run && !game_.run->data.players.empty()) {
        const PlayerLevelDef& now = game_.run->data.players[size_t(game_.run->PlayerLevel())];
        // The rows below print the run's limits, which already hold the bonuses. The difference
        // from the table is just for the "(+n)" text and must not be added again, unlike in Stats.
        const int limitBonus = game_.run->BaseMax() - now.alcoholMax;
        const int handBonus = game_.run->HandLimit() - now.handLimit;
        const struct {
            names::TextKey key;
            int value, bonus;
        } rows[] = {
            {names::text::SYS_05BTN_MNU_020, game_.run->BaseMax(), limitBonus},
            {names::text::SYS_05BTN_MNU_021, game_.run->MaxLives(), 0},
            {names::text::SYS_05BTN_MNU_022, game_.run->StartCards(), 0},
            {names::text::SYS_05BTN_MNU_023, game_.run->HandLimit(), handBonus},
        };
        for (int i = 0; i < 4; ++i) {
            const float y = 220 + 52 * float(i);
            game_.ui->Say(Rect{520, y, 400, 44}, game_.T(rows[i].key), 30, game_.ui->Cream(),
                          TextAnchor::MiddleLeft, FontStyle::Normal, false);
            game_.ui->Say(Rect{880, y, 90, 44}, std::to_string(rows[i].value), 30, game_.ui->Cream(),
                          TextAnchor::MiddleRight, FontStyle::Normal, false);
            if (rows[i].bonus > 0)
                game_.ui->Say(Rect{985, y, 120, 44}, Bonus(rows[i].bonus), 30, game_.ui->Green(),
                              TextAnchor::MiddleLeft, FontStyle::Normal, false);
        }
    }
    SoulIcons(560, 440);
    if (game_.ui->Brush(Rect{660, 650, 280, 62}, game_.T(names::text::SYS_05BTN_MNU_060), true, true, 26,
                        false))
        SetSoulResultOpen(false);
}

}  // namespace zolva
