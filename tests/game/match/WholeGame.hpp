#pragma once
// The whole program on the engine's own frame loop over the shipped content, with a data folder of
// the test's own, played by mouse events only: each press and release is delivered in its own
// frame at a canvas point scaled to the window, as the window would deliver them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "TempDir.hpp"
#include "bar/Bar.hpp"
#include "base/Json.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/backend/headless/Headless.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Host.hpp"
#include "game/SearchFlow.hpp"
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva::test {

// A data folder of the test's own for every program it runs, named after `prefix`.
class OwnDataDir : public ::testing::Test {
protected:
    explicit OwnDataDir(const char* prefix) : dir(TempDir(prefix)) {}
    std::filesystem::path dir;
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetDataDir(dir.string());
        System().args.clear();
    }
    void TearDown() override {
        SetDataDir("");
        std::filesystem::remove_all(dir);
    }
};

// One program run: an engine, a controller booted by its host and the frames between them.
struct Program {
    Program(int w, int h) : engine(MakeHeadlessBackend(w, h)), game(engine), host(game) {
        EXPECT_TRUE(engine.Open(WindowConfig{.width = w, .height = h}));
        engine.fixedStep = true;
        engine.paced = false;
        // The start-up: the boot notice's frame, then the one that finishes it.
        engine.Frame(host);
        for (int i = 0; i < 3 && game.startup->Pending(); ++i) engine.Frame(host);
        EXPECT_FALSE(game.startup->Pending());
    }

    HeadlessBackend& Screen() { return static_cast<HeadlessBackend&>(engine.GetBackend()); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(host);
    }
    // Frames until `done` holds, at most `limit`; whether it did.
    bool Until(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.Frame(host);
        }
        return done();
    }

    // A canvas point of the centred 1600-unit group in window pixels.
    Vec2 Px(Vec2 group) const {
        const float scale = engine.CanvasScale();
        return Vec2{(group.x + game.ui->Left()) * scale, group.y * scale};
    }
    // Moves the mouse there for a frame, then presses and releases it in the next two.
    void Click(Vec2 pixels) {
        HeadlessBackend& s = Screen();
        s.pending.mousePosition = pixels;
        engine.Frame(host);
        for (GuiEventType type : {GuiEventType::MouseDown, GuiEventType::MouseUp}) {
            GuiEvent e;
            e.type = type;
            e.position = pixels;
            s.pending.mousePosition = pixels;
            s.pending.events = {e};
            engine.Frame(host);
        }
    }
    void ClickGroup(Vec2 group) { Click(Px(group)); }

    // The last presented frame's quads drawn with that texture, in canvas units.
    std::vector<GuiQuad> Drawn(const std::string& texture) {
        std::vector<GuiQuad> out;
        for (const GuiQuad& q : Screen().last.gui.quads)
            if (q.texture && q.texture->name == texture) out.push_back(q);
        return out;
    }
    std::vector<GuiQuad> DrawnStartingWith(const std::string& prefix) {
        std::vector<GuiQuad> out;
        for (const GuiQuad& q : Screen().last.gui.quads)
            if (q.texture && q.texture->name.starts_with(prefix)) out.push_back(q);
        return out;
    }
    // A canvas quad's centre in window pixels.
    Vec2 Centre(const GuiQuad& q) const {
        const float scale = engine.CanvasScale();
        return Vec2{(q.rect.x + q.rect.w / 2) * scale, (q.rect.y + q.rect.h / 2) * scale};
    }

    Engine engine;
    Game game;
    GameHost host;
};

// What a player does while a flow runs or a screen is open: skips the walk to the seat, closes the
// tutorial, the level screen or the new cards, takes choice `choice` (from 1) of the story overlay or the
// first glass it offers, or clicks where no control is, which moves a line or a movie on.
inline void Answer(Program& p, int choice = 1) {
    const Game& g = p.game;
    if (g.searchFlow->WalkingIn()) {
        // The walk to the seat is the walking stick's or the keys'; a mouse player may skip it.
        p.ClickGroup({1505, g.dialogue->ComicOn() ? 852.0f : 48.0f});
    } else if (!g.menus->Tutorials().empty()) {
        p.ClickGroup({800, 727});  // the tutorial's OK
    } else if (g.menus->LevelOpen()) {
        p.ClickGroup({800, 731});  // the level screen's OK, live after its first second
    } else if (g.collection->Open()) {
        p.ClickGroup({1340, 782});  // the new cards' OK
    } else if (g.dialogue->PickingGlass() && !g.dialogue->OfferedGlasses().empty()) {
        const float n = static_cast<float>(g.dialogue->OfferedGlasses().size());
        p.ClickGroup({800 - 360 * (n - 1) / 2, 495});
    } else if (g.dialogue->Choices() && !g.dialogue->Choices()->empty()) {
        const int n = static_cast<int>(g.dialogue->Choices()->size());
        const bool hands = n == 2 && (!g.dialogue->Question() || g.dialogue->Question()->empty()) &&
                           (g.screens->Base() == View::Table || g.screens->Base() == View::Search);
        if (hands)
            p.ClickGroup({choice == 1 ? 194.0f : 1404.0f, 696});  // the left or the right hand
        else
            p.ClickGroup({801, 336 - 40 * static_cast<float>(std::max(0, n - 3)) +
                                   81 * static_cast<float>(choice - 1) + 32});
    } else {
        p.ClickGroup({800, 250});
    }
}

// Frames until `done` holds, answering whatever a running flow asks meanwhile; whether it did.
inline bool Through(Program& p, const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (p.game.flows->Busy() || p.game.screens->Modal())
            Answer(p);
        else
            p.Frames(1);
    }
    const Game& g = p.game;
    ADD_FAILURE() << "waiting: view " << static_cast<int>(g.screens->Base())
                  << (g.flows->Busy() ? ", busy" : "") << (g.screens->Modal() ? ", a screen open" : "")
                  << (g.searchFlow->WalkingIn() ? ", walking in" : "")
                  << (g.flows->CutsceneOn() ? ", a movie" : "") << (g.dialogue->Choices() ? ", a choice" : "")
                  << (g.flows->Line() ? ", the line " + *g.flows->Line() : "");
    return done();
}

// The boot notice, its click, and the title once the opening has played.
inline void ToTitle(Program& p) {
    ASSERT_EQ(p.game.screens->Base(), View::Boot);
    p.ClickGroup({800, 450});
    ASSERT_TRUE(Through(p, [&] { return p.game.screens->Base() == View::Title && !p.game.flows->Busy(); }));
    p.Frames(2);
}

// From the title through the difficulty screen into the first battle.
inline void NewGame(Program& p, bool hard) {
    p.ClickGroup({800, 537});  // New Game
    ASSERT_EQ(p.game.screens->Base(), View::Difficulty);
    p.ClickGroup({1125, hard ? 555.0f : 285.0f});  // the difficulty's panel
    ASSERT_EQ(p.game.titleScreens->HardPicked(), hard);
    p.ClickGroup({660, 787});  // start
    ASSERT_TRUE(Through(
        p, [&] { return p.game.screens->Base() == View::Table && p.game.match && !p.game.flows->Busy(); }));
}

// The first playable trick of the hand, or -1.
inline int Playable(const Match& m) {
    for (int i = 0; i < static_cast<int>(m.hand.size()); ++i)
        if (m.CanUse(i)) return i;
    return -1;
}

// Plays the battle at hand with the table screen's controls until it ends (its end flow has
// started). Locks every shelf in, plays the first playable trick through the hand and its card
// panel (counted in `tricks`, when given) and aims it at the first glass, drinks the first
// glasses, accepts every house rule and throws away the first surplus cards. Returns the number
// of turns played, -1 when it got stuck.
inline int PlayBattle(Program& p, int* tricks = nullptr, int turnLimit = 60) {
    Game& g = p.game;
    for (int step = 0; step < 4000; ++step) {
        if (!g.match || g.flows->Ended()) return g.match ? g.match->turn : 0;
        if (g.match->turn > turnLimit) return -1;
        const Phase phase = g.match->phase;
        // Controls show once no flow runs and the drink has gone down.
        if (g.flows->Busy() || g.screens->Modal()) {
            Answer(p);
            continue;
        }
        p.Frames(1);
        // The discard screen covers the table, coins and all.
        if (g.flows->Busy() || (phase != Phase::Discard && p.Drawn("ui/coinbar").empty())) continue;
        switch (phase) {
            case Phase::Shelf: {
                const auto lock = p.Drawn("ui/brush");
                if (!lock.empty()) p.Click(p.Centre(lock.front()));
                break;
            }
            case Phase::Pick: {
                if (p.Drawn("ui/btn_on").empty() && p.Drawn("ui/btn_off").empty()) break;
                if (const int card = Playable(*g.match);
                    tricks && card >= 0 && g.tableScreen->Marked().empty()) {
                    const size_t before = g.match->hand.size();
                    if (!g.tableScreen->ShowHand()) p.ClickGroup({1450, 433});  // the hand button
                    const auto cards = p.DrawnStartingWith("card");
                    if (card < static_cast<int>(cards.size())) p.Click(p.Centre(cards[size_t(card)]));
                    p.ClickGroup({1404, 696});  // the panel's use button, the right hand
                    if (g.match && g.match->hand.size() < before) ++*tricks;
                    break;
                }
                const int need = std::min(g.match->myPicks, static_cast<int>(g.match->glasses.size()));
                for (int i = 0; static_cast<int>(g.tableScreen->Marked().size()) < need && i < 3; ++i) {
                    const std::optional<Vec2> at = g.bar->GlassOnScreen(i);
                    if (at && std::find(g.tableScreen->Marked().begin(), g.tableScreen->Marked().end(), i) ==
                                  g.tableScreen->Marked().end())
                        p.Click(*at);
                }
                p.ClickGroup({800, 854});  // the confirm button
                break;
            }
            case Phase::Target:
                if (const std::optional<Vec2> at = g.bar->GlassOnScreen(0)) p.Click(*at);
                break;
            case Phase::FamRule:
                p.ClickGroup({1404, 696});  // accept, the right hand
                break;
            case Phase::Discard: {
                const int excess = static_cast<int>(g.match->hand.size()) - g.match->HandLimit();
                const auto cards = p.DrawnStartingWith("card");
                if (cards.empty()) break;
                for (int i = 0; i < excess && i < static_cast<int>(cards.size()); ++i)
                    p.Click(p.Centre(cards[i]));
                p.ClickGroup({1404, 696});  // confirm, the right hand
                break;
            }
            default:
                break;
        }
    }
    ADD_FAILURE() << "stuck in " << (g.match ? PhaseName(g.match->phase) : "no match") << " at turn "
                  << (g.match ? g.match->turn : -1) << (g.flows->Busy() ? ", busy" : "") << ", "
                  << g.tableScreen->Marked().size() << " marked, " << (g.match ? g.match->hand.size() : 0)
                  << " cards, log: " << (g.match ? g.match->log : "");
    return -1;
}

}  // namespace zolva::test
