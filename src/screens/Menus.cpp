#include "screens/Menus.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "overlays/Hands.hpp"
#include "trophies/Trophies.hpp"
#include "ui/SearchScreen.hpp"

namespace zolva {

namespace {

// In automatic play a result screen closes by itself after this long.
constexpr float kAutoClose = 0.6f;

bool Holds(const std::vector<std::string>& list, const std::string& s) {
    return std::ranges::find(list, s) != list.end();
}
bool Holds(const std::vector<int>& list, int v) {
    return std::ranges::find(list, v) != list.end();
}

std::string WithArg(std::string text, const std::string& value) {
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

std::string Bonus(int bonus) {
    return "(+" + std::to_string(bonus) + ")";
}

}  // namespace

bool Game::Modal() const {
    return paused || !askText.empty() || !tutorials.empty() || levelOpen || soulResultOpen ||
           collectionOpen || notesOpen;
}

void Game::CloseScreens() {
    paused = false;
    noteOpen.reset();
    levelOpen = soulResultOpen = collectionOpen = notesOpen = trophiesOpen = false;
    askText.clear();
    askYes = nullptr;
    cardDetail = -1;
    menuPage = 0;
    tutorials.clear();
}

void Game::Tutorial(const std::string& key) {
    if (!run || Holds(run->p.helps, key)) return;
    run->p.helps.push_back(key);
    tutorials.push_back(key);
    media->Sound("openinfopanel");
}

void Game::Ask(const std::string& key, std::function<void()> yes) {
    askText = T(key);
    askYes = std::move(yes);
    media->Sound("opendialog");
}

void Game::Popup(const std::string& key, std::function<void()> ok) {
    ui->Panel9(Rect{380, 170, 840, 500});
    ui->Pic(Rect{520, 196, 560, 40}, "banner");
    ui->Head(Rect{500, 192, 600, 46}, T(key + "_TITLE"), 28, ui->Ink(), TextAnchor::MiddleCenter);
    ui->Say(Rect{430, 260, 740, 390}, T(key + "_TEXT"), 28, ui->Cream(), TextAnchor::MiddleLeft,
            FontStyle::Normal, false);
    if (ui->Brush(Rect{660, 696, 280, 62}, T("SYS_05BTN_MNU_060"), false, true, 28, false) && ok) ok();
}

Seq Game::LevelScreen() {
    if (!match || !run) co_return;
    flows->SetFastForward(false);
    levelFrom = match->xpBefore;
    levelTo = run->p.xp;
    levelAt = float(engine.Time());
    levelShown = run->LevelOf(levelFrom);
    levelOpen = true;
    Tutorial("HELP_060");
    while (levelOpen && !flows->FastForward() &&
           !(flows->AutoPlay() && float(engine.Time()) - levelAt >= kAutoClose))
        co_yield NextFrame{};
    levelOpen = false;
    searchScreen->NoteSaved(float(engine.Time()));
    Save();
    if (run && !run->p.newCards.empty()) co_await Collection(true);
}

Seq Game::SoulResult() {
    soulResultOpen = true;
    const float at = float(engine.Time());
    while (soulResultOpen && !flows->FastForward() &&
           !(flows->AutoPlay() && float(engine.Time()) - at >= kAutoClose))
        co_yield NextFrame{};
    soulResultOpen = false;
}

Seq Game::Collection(bool newOnly) {
    collectionOpen = true;
    cardDetail = -1;
    cardsNewOnly = newOnly;
    trophiesOpen = false;
    media->Sound("openinfopanel");
    const float at = float(engine.Time());
    while (collectionOpen && !flows->FastForward() &&
           !(flows->AutoPlay() && newOnly && float(engine.Time()) - at >= kAutoClose))
        co_yield NextFrame{};
    collectionOpen = false;
    trophiesOpen = false;
    if (run) run->p.newCards.clear();
}

void Game::FrameScreen(const std::string& title, float dim) {
    ui->OnCanvas([&](Rect canvas) {
        ui->Fill(canvas, Color(0.02f, 0.01f, 0.03f, dim));
        ui->Pic(canvas, "frame");
    });
    if (title.empty()) return;
    ui->Pic(Rect{470, -14, 660, 130}, "heading");
    ui->Head(Rect{470, 20, 660, 60}, title, 42, ui->Green(), TextAnchor::MiddleCenter);
}

void Game::Dim(float alpha) {
    ui->OnCanvas([&](Rect canvas) { ui->Fill(canvas, Color(0, 0, 0, alpha)); });
}

void Game::Stats(float x, float y, int xp, bool bonuses) {
    if (!run || run->data.players.empty()) return;
    const auto& players = run->data.players;
    int into = 0, need = 0;
    const int level = run->LevelOf(xp, into, need);
    const PlayerLevelDef& row = players[size_t(level)];

    ui->Fit(Rect{x, y + 6, 64, 100}, ui->Art("drink10"));
    ui->Say(Rect{x + 90, y + 22, 200, 50}, T("SYS_05BTN_MNU_015"), 38, ui->Cream(), TextAnchor::LowerRight,
            FontStyle::Normal, false);
    ui->Head(Rect{x + 296, y + 2, 90, 80}, std::to_string(level + 1), 70, ui->Green(),
             TextAnchor::MiddleCenter);
    ui->Say(Rect{x + 386, y + 22, 90, 50}, "/" + std::to_string(players.size()), 34, ui->Cream(),
            TextAnchor::LowerLeft, FontStyle::Normal, false);

    ui->Pic(Rect{x + 80, y + 82, 420, 16}, "xp_off");
    std::string progress = "MAX";
    if (need > 0) {
        const float part = std::clamp(float(into) / float(need), 0.0f, 1.0f);
        ui->Pic(Rect{x + 80, y + 82, 420 * part, 16}, "xp_on");
        progress = std::to_string(into) + "/" + std::to_string(need);
    }
    ui->Say(Rect{x + 80, y + 98, 420, 30}, progress, 22, ui->Cream(), TextAnchor::MiddleCenter,
            FontStyle::Normal, false);

    int limitBonus = 0, handBonus = 0;
    if (bonuses) {
        const PlayerLevelDef& now = players[size_t(run->PlayerLevel())];
        limitBonus = run->BaseMax() - now.alcoholMax;
        handBonus = run->HandLimit() - now.handLimit;
    }
    const struct {
        const char* key;
        int value, bonus;
    } rows[] = {
        {"SYS_05BTN_MNU_020", row.alcoholMax + limitBonus, limitBonus},
        {"SYS_05BTN_MNU_021", row.lp, 0},
        {"SYS_05BTN_MNU_022", row.startCards, 0},
        {"SYS_05BTN_MNU_023", row.handLimit + handBonus, handBonus},
    };
    for (int i = 0; i < 4; ++i) {
        const float ry = y + 140 + 46 * float(i);
        ui->Say(Rect{x, ry, 380, 40}, T(rows[i].key), 28, ui->Cream(), TextAnchor::MiddleLeft,
                FontStyle::Normal, false);
        ui->Say(Rect{x + 330, ry, 100, 40}, std::to_string(rows[i].value), 28, ui->Cream(),
                TextAnchor::MiddleRight, FontStyle::Normal, false);
        if (rows[i].bonus > 0)
            ui->Say(Rect{x + 440, ry, 90, 40}, Bonus(rows[i].bonus), 26, ui->Green(), TextAnchor::MiddleLeft,
                    FontStyle::Normal, false);
        ui->Fill(Rect{x, ry + 42, 500, 1}, Color(1, 1, 1, 0.18f));
    }
}

void Game::SoulIcons(float x, float y) {
    ui->Say(Rect{x, y, 200, 34}, T("SYS_05BTN_MNU_024"), 28, ui->Cream(), TextAnchor::MiddleLeft,
            FontStyle::Normal, false);
    if (!run || !bar || !engine.gui.Repaint()) return;
    const auto& souls = run->p.souls;
    for (size_t i = 0; i < std::min<size_t>(souls.size(), 12); ++i) {
        const auto [picture, uv] = bar->SoulArt(souls[i]);
        if (!picture) continue;
        const Rect r{x + 76 * float(i % 6), y + 40 + 84 * float(i / 6), 70, 78};
        engine.gui.DrawTextureUV(r, picture, uv);
    }
}

bool Game::OnHand(bool right, const std::string& text, bool on, const std::string& cost) {
    Gui& gui = engine.gui;
    const float x = right ? 1204 : -6;
    const Rect r{x, 640, 400, 112};
    const Widgets::FocusAnswer key = ui->Focus(r, on);
    const bool hover = on && (gui.Hover(r) || key.focused);
    const std::string name = std::string(right ? "hand_r" : "hand_l") + (hover ? "_on" : "");
    ui->Pic(r, name, Color(1, 1, 1, on ? 1.0f : 0.55f));
    ui->Say(Rect{x, cost.empty() ? 668.0f : 652.0f, 400, 56}, text, 34, on ? Color(1) : ui->Grey(),
            TextAnchor::MiddleCenter, FontStyle::Normal, false);
    if (!cost.empty()) {
        ui->Pic(Rect{x + 144, 708, 36, 36}, "coin");
        ui->Say(Rect{x + 188, 706, 120, 40}, cost, 30, ui->Pink(), TextAnchor::MiddleLeft, FontStyle::Normal,
                false);
    }
    const Vec2 point{x + 200, 696};
    if (gui.Repaint() && hover && ui->HoverMovesTo(point)) media->Sound("focushand");
    if (!ui->Hit(r, on) && !key.pressed) return false;
    media->Sound(right ? "clickrighthand2" : "clicklefthand2");
    hands->Gesture(right, right ? "yes" : "no");
    return true;
}

int Game::DrinkFor(int trick) const {
    if (!data) return 10;
    for (const DrinkDef& d : data->drinks)
        if (d.specialCard == trick) return d.id;
    int best = 10, bestWeight = 0;
    for (const DrinkDef& d : data->drinks) {
        if (d.id == 10 || d.id == 20) continue;
        for (const CardWeight& c : d.cards) {
            if (c.trick != trick || c.weight <= bestWeight) continue;
            best = d.id;
            bestWeight = c.weight;
        }
    }
    return best;
}

void Game::DrawModals() {
    Gui& gui = engine.gui;
    gui.enabled = askText.empty() && tutorials.empty();
    if (levelOpen) DrawLevel();
    if (soulResultOpen) DrawSoulResult();
    if (paused && !collectionOpen) DrawMenu();
    if (collectionOpen) DrawCollection();
    if (notesOpen) DrawNotes();

    gui.enabled = askText.empty();
    if (!tutorials.empty()) {
        Dim(0.72f);
        const std::string key = tutorials.front();
        Popup(key, [this] {
            if (!tutorials.empty()) tutorials.pop_front();
        });
    }

    gui.enabled = true;
    if (askText.empty()) return;
    Dim(0.75f);
    ui->Panel9(Rect{430, 250, 740, 380});
    ui->Say(Rect{470, 290, 660, 200}, askText, 32, ui->Cream(), TextAnchor::MiddleCenter, FontStyle::Normal,
            false);
    if (ui->Brush(Rect{500, 520, 270, 66}, T("SYS_05BTN_SET_061"), false, true, 30, false)) {
        askText.clear();
        std::function<void()> yes = std::move(askYes);
        askYes = nullptr;
        if (yes) yes();
    } else if (ui->Brush(Rect{830, 520, 270, 66}, T("SYS_05BTN_SET_062"), false, true, 30, false) ||
               ui->BackKey()) {
        askText.clear();
        askYes = nullptr;
        media->Sound("cancelselected");
    }
}

void Game::DrawMenu() {
    FrameScreen(T(menuPage == 1 ? "SYS_05BTN_MNU_011" : "SYS_05BTN_MNU_000"), 0.94f);
    if (menuPage == 1) {
        settings.master = Bar01(0, "Master", settings.master);
        settings.music = Bar01(1, "BGM", settings.music);
        settings.voice = Bar01(2, T("SYS_05BTN_SET_043"), settings.voice);
        settings.effects = Bar01(3, "SE", settings.effects);
        const float sensitivity = 2 * Bar01(4, T("SYS_05BTN_SET_035"), settings.sensitivity / 2);
        if (sensitivity != settings.sensitivity) {
            settings.sensitivity = sensitivity;
            if (bar) bar->walk.SetSensitivity(sensitivity);
        }
    } else if (run) {
        const Progress& p = run->p;
        ui->Pic(Rect{150, 124, 330, 78}, "coinbar");
        ui->Say(Rect{190, 124, 180, 76}, std::to_string(p.coins), 40, ui->Cream(), TextAnchor::MiddleCenter,
                FontStyle::Normal, false);
        ui->Pic(Rect{1030, 140, 420, 40}, "banner");
        ui->Say(Rect{1030, 140, 420, 40},
                WithArg(T("SYS_05BTN_TURN_000"), std::to_string(p.level + 1)) + "  " +
                    WithArg(T("SYS_05BTN_TURN_010"), std::to_string(p.round + 1)),
                26, ui->Ink(), TextAnchor::MiddleCenter, FontStyle::Normal, false);
        Stats(220, 220, p.xp, true);
        SoulIcons(220, 560);
        if (ui->Brush(Rect{960, 240, 420, 70}, T("SYS_05BTN_MNU_010"), false, true, 28, false))
            engine.sequences.Start(Collection(false));
        if (ui->Brush(Rect{960, 350, 420, 70}, T("SYS_05BTN_MNU_011"), false, true, 28, false)) menuPage = 1;
        if (ui->Brush(Rect{960, 460, 420, 70}, T("SYS_05BTN_MNU_012"), false, true, 28, false)) {
            Ask("SYS_05BTN_MNU_040", [this] {
                Save();
                CloseScreens();
                matchFlow->ToTitle();
                flows->Chatter({"CS_Menu_Exit"});
            });
        }
        if (ui->Brush(Rect{960, 570, 420, 70}, T("SYS_05BTN_MNU_013"), false, true, 28, false)) {
            Ask("SYS_05BTN_MNU_041", [this] {
                Save();
                flows->Flow(matchFlow->Leave());
            });
        }
    }
    if (ui->Brush(Rect{1200, 752, 280, 60}, T("SYS_05BTN_MNU_014"), false, true, 28, false)) {
        if (menuPage == 1) {
            menuPage = 0;
        } else {
            paused = false;
            media->Sound("cancelselected");
        }
        startup->ApplySettings();
        Save();
    }
}

void Game::DrawLevel() {
    FrameScreen("", 1);
    if (!run) return;
    const float now = float(engine.Time());
    const float t = std::clamp((now - levelAt - 0.4f) / 1.4f, 0.0f, 1.0f);
    const int shown = int(std::nearbyint(float(levelFrom) + t * float(levelTo - levelFrom)));
    const int level = run->LevelOf(shown);
    if (engine.gui.Repaint() && level > levelShown) {
        levelShown = level;
        media->Sound("levelup");
    }
    Stats(550, 220, shown, true);

    const int from = run->LevelOf(levelFrom);
    const auto& players = run->data.players;
    if (level > from && size_t(level) < players.size()) {
        const PlayerLevelDef &before = players[size_t(from)], &after = players[size_t(level)];
        const int olds[] = {before.alcoholMax, before.lp, before.startCards, before.handLimit};
        const int news[] = {after.alcoholMax, after.lp, after.startCards, after.handLimit};
        for (int row = 0; row < 4; ++row) {
            if (olds[row] == news[row]) continue;
            ui->Say(Rect{1060, 360 + 46 * float(row), 160, 40}, "(" + std::to_string(olds[row]) + " \u25B6)",
                    26, ui->Green(), TextAnchor::MiddleLeft, FontStyle::Normal, false);
        }
    }
    if (ui->Brush(Rect{660, 700, 280, 62}, T("SYS_05BTN_MNU_060"), false, t >= 1, 28, false))
        levelOpen = false;
}

void Game::DrawSoulResult() {
    Dim(0.7f);
    ui->Panel9(Rect{430, 160, 740, 580});
    if (run && !run->data.players.empty()) {
        const PlayerLevelDef& now = run->data.players[size_t(run->PlayerLevel())];
        const int limitBonus = run->BaseMax() - now.alcoholMax;
        const int handBonus = run->HandLimit() - now.handLimit;
        const struct {
            const char* key;
            int value, bonus;
        } rows[] = {
            {"SYS_05BTN_MNU_020", run->BaseMax(), limitBonus},
            {"SYS_05BTN_MNU_021", run->MaxLives(), 0},
            {"SYS_05BTN_MNU_022", run->StartCards(), 0},
            {"SYS_05BTN_MNU_023", run->HandLimit(), handBonus},
        };
        for (int i = 0; i < 4; ++i) {
            const float y = 220 + 52 * float(i);
            ui->Say(Rect{520, y, 400, 44}, T(rows[i].key), 30, ui->Cream(), TextAnchor::MiddleLeft,
                    FontStyle::Normal, false);
            ui->Say(Rect{880, y, 90, 44}, std::to_string(rows[i].value), 30, ui->Cream(),
                    TextAnchor::MiddleRight, FontStyle::Normal, false);
            if (rows[i].bonus > 0)
                ui->Say(Rect{985, y, 120, 44}, Bonus(rows[i].bonus), 30, ui->Green(), TextAnchor::MiddleLeft,
                        FontStyle::Normal, false);
        }
    }
    SoulIcons(560, 440);
    if (ui->Brush(Rect{660, 650, 280, 62}, T("SYS_05BTN_MNU_060"), true, true, 26, false))
        soulResultOpen = false;
}

void Game::DrawCollection() {
    if (trophiesOpen) {
        trophies->DrawTrophyList();
        return;
    }
    FrameScreen(T("SYS_05BTN_MNU_010"), 0.94f);
    if (!run) return;
    const Progress& p = run->p;
    const auto& tricks = run->data.tricks;
    for (size_t i = 0; i < tricks.size(); ++i) {
        const TrickDef& trick = tricks[i];
        const bool seen = Holds(p.seenCards, trick.id);
        const Rect card =
            i < 3 ? Rect{170 + 180 * float(i), 150, 160, 250} : Rect{180 * float(i) - 370, 440, 160, 250};
        ui->Fit(card, ui->Art(seen ? "card" + std::to_string(trick.id) + "_0" : "ui/cardback"));
        if (Holds(p.newCards, trick.id))
            ui->Say(Rect{card.x, card.y - 34, 160, 30}, T("SYS_05BTN_MNU_030"), 26, ui->Pink(),
                    TextAnchor::MiddleCenter, FontStyle::Normal, false);
        if (ui->HitFocus(card, seen && cardDetail < 0)) {
            cardDetail = trick.id;
            media->Sound("checkbutton");
        }
    }

    const TrickDef* detail = nullptr;
    for (const TrickDef& t : tricks)
        if (t.id == cardDetail) detail = &t;
    if (!detail) {
        cardDetail = -1;
        if (ui->Brush(Rect{880, 752, 280, 60}, T("SYS_TROPHY_LIST"), false, true, 28, false)) {
            trophiesOpen = true;
            trophyPage = 0;
        }
        if (ui->Brush(Rect{1200, 752, 280, 60}, T(cardsNewOnly ? "SYS_05BTN_MNU_060" : "SYS_05BTN_MNU_014"),
                      false, true, 28, false)) {
            collectionOpen = false;
            media->Sound("cancelselected");
        }
        return;
    }

    Dim(0.85f);
    const int drink = DrinkFor(detail->id);
    ui->Fit(Rect{150, 180, 280, 420}, ui->Art("drink" + std::to_string(drink)));
    ui->Say(Rect{130, 610, 320, 60}, T(run->Drink(drink).name), 28, ui->Cream(), TextAnchor::MiddleCenter,
            FontStyle::Normal, false);
    const int cap = run->RankCap(detail->id);
    for (size_t r = 0; r < std::min<size_t>(detail->desc.size(), 4); ++r) {
        if (detail->desc[r].empty()) continue;
        const float y = 70 + 190 * float(r);
        ui->Panel9(Rect{500, y, 800, 178});
        ui->Pic(Rect{620, y + 18, 560, 32}, "obi_green");
        const bool locked = int(r) > cap;
        ui->Head(Rect{620, y + 16, 560, 34},
                 locked ? T("SYS_05BTN_MNU_050") : T(detail->name) + " Lv. " + std::to_string(r + 1), 24,
                 ui->Ink(), TextAnchor::MiddleCenter);
        if (locked) continue;
        ui->Say(Rect{540, y + 56, 720, 80}, T(detail->desc[r]), 22, ui->Cream(), TextAnchor::MiddleLeft,
                FontStyle::Normal, false);
        if (r < detail->required.size()) {
            const int required =
                detail->fromMax ? std::max(0, run->BaseMax() + detail->required[r]) : detail->required[r];
            ui->Say(Rect{500, y + 138, 800, 30}, WithArg(T("SYS_05BTN_MNU_051"), std::to_string(required)),
                    20, ui->Grey(), TextAnchor::MiddleCenter, FontStyle::Normal, false);
        }
    }
    if (ui->Brush(Rect{1340, 752, 200, 60}, T("SYS_05BTN_MNU_014"), false, true, 28, false)) {
        cardDetail = -1;
        media->Sound("cancelselected");
    }
}

void Game::DrawNotes() {
    FrameScreen(T("SYS_BAR_TIPS"), 0.94f);
    if (!run) return;
    const auto& tips = run->p.tips;
    for (size_t i = 0; i < NoteIds.size(); ++i) {
        const std::string id(NoteIds[i]);
        const bool read = Holds(tips, id);
        const Rect r{150 + 440 * float(i / 7), 150 + 80 * float(i % 7), 420, 64};
        if (ui->Brush(r, read ? T(NoteKey(id) + "_TITLE") : "?????", false, read && !noteOpen, 26, false)) {
            noteOpen = id;
            media->Sound("memo_open");
        }
    }
    if (noteOpen) {
        Dim(0.8f);
        Popup(NoteKey(*noteOpen), [this] { noteOpen.reset(); });
    } else if (ui->Brush(Rect{1200, 752, 280, 60}, T("SYS_05BTN_MNU_014"), false, true, 28, false)) {
        notesOpen = false;
        media->Sound("cancelselected");
    }
}

}  // namespace zolva
