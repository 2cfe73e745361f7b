#pragma once
// A controller on the headless backend with small search rules of its own, the shipped English
// table and sounds, a bar, scripts run by the game itself, and a scratch data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "GameFrame.hpp"
#include "TempDir.hpp"
#include "bar/Bar.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/SearchFlow.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {

inline Node Cmd(std::string t, std::string s = "") {
    return Node{.t = std::move(t), .s = std::move(s)};
}

// A script whose root runs its nodes in order.
inline Script Make(std::string name, std::vector<Node> nodes) {
    Script s{.name = std::move(name), .nodes = std::move(nodes)};
    for (size_t i = 0; i < s.nodes.size(); ++i) s.root.push_back(static_cast<int>(i));
    return s;
}

// Every script leaves a tip named after itself, so a test sees which ran and in what order.
inline Node Trace(const std::string& what) {
    return Cmd("MarkTipAcquired", what);
}

inline ScriptSet SearchScripts(bool talkStartsBattle = false) {
    std::vector<Node> talk{Trace("talk")};
    if (talkStartsBattle) talk.push_back(Cmd("StartMainGame"));
    ScriptSet set;
    set.scripts = {
        Make("CS_Search_StartFromWin", {Trace("start"), Cmd("WaitEvent")}),
        Make("CS_Search_FamTalk_Normal", talk),
        Make("CS_Serach_ConfirmFinishSearch", {Trace("stool"), Cmd("StartMainGame")}),
        Make("CS_Search_AcquireSoul", {Trace("acquire")}),
        Make("CS_Soul_Owl", {Trace("owl")}),
        Make("CS_Search_Rabbit", {Trace("rabbit")}),
        Make("CS_Spot_Cellar", {Trace("cellar")}),
        Make("CS_Spot_Jukebox", {Trace("jukebox")}),
    };
    return set;
}

// One level of two rounds whose second battle needs the silver key; one soul spot, one key spot,
// a costly and a free visit, and a spot whose script the set lacks.
inline RulesData SearchRules() {
    RulesData r;
    r.players = {PlayerLevelDef{.alcoholMax = 12, .handLimit = 4, .lp = 3}};
    r.drinks = {DrinkDef{.id = 10, .alcohol = 2}, DrinkDef{.id = 20, .alcohol = 8}};
    for (int i = 0; i < 2; ++i) {
        LevelDef level;
        level.famMax = {20, 30};
        level.tableLevel = {1, 1};
        level.reqKeys = {"KeySilver"};
        level.soulDrop = 1;
        r.levels.push_back(level);
    }
    r.spots = {
        SpotDef{.spot = "Alcove", .soul = true},
        SpotDef{.spot = "KeyItemSpot01", .cost = true},
        SpotDef{.spot = "Cellar", .label = "SPOT_CELLAR", .script = "CS_Spot_Cellar", .cost = true},
        SpotDef{.spot = "Jukebox", .script = "CS_Spot_Jukebox"},
        SpotDef{.spot = "Mirror", .script = "CS_Spot_Gone"},
    };
    SoulDef owl;
    owl.id = "Owl";
    owl.name = "SOUL_OWL_NAME";
    owl.main = "SOUL_OWL_MAIN";
    owl.sub = "SOUL_OWL_SUB";
    owl.coin = 10;
    owl.guaranteed = true;
    owl.script = "CS_Soul_Owl";
    owl.rankUp = {3};
    owl.rankTo = 2;
    r.souls = {owl};
    r.keys = {KeyDef{
        .id = "KeySilver", .name = "KEY_SILVER_NAME", .desc = "KEY_SILVER_DESC", .spot = "KeyItemSpot01"}};
    return r;
}

struct SearchRig {
    std::filesystem::path dir = TempDir("zolva-search");
    bool folder = (std::filesystem::create_directories(dir), SetDataDir(dir.string()), true);
    Engine engine;
    Game game;
    std::shared_ptr<RulesData> rules;
    GuiList list;
    double clock = 0;

    explicit SearchRig(ScriptSet scripts = SearchScripts(), RulesData r = SearchRules(), int w = 1600,
                       int h = 900)
        : engine(MakeHeadlessBackend(w, h)), game(engine), rules(std::make_shared<RulesData>(std::move(r))) {
        game.data = rules;
        game.languages->Choose("en");
        game.ui->LoadPalette();
        game.media->SetMusic(engine.Audio().CreateSource());
        game.media->SetVoice(engine.Audio().CreateSource());
        game.media->SetSfx(engine.Audio().CreateSource());
        game.bar = std::make_unique<Bar>(engine);
        Progress p;
        p.drinks = {10, 20};
        p.coins = 25;
        p.wins = 1;
        game.run = std::make_unique<Run>(*rules, &p, 1u);
        game.story = std::make_unique<Story>(scripts, game);
        game.screens->SetBase(View::Intro);
        Repaint();
        Audio().ClearRecords();
    }
    ~SearchRig() {
        SetDataDir("");
        std::filesystem::remove_all(dir);
    }

    Progress& P() { return game.run->p; }
    HeadlessAudio& Audio() { return static_cast<HeadlessAudio&>(engine.Audio()); }

    // A won battle at the table, as the match flow leaves it after its end.
    void WonBattle(int drunk = 6) {
        game.match = std::make_unique<Match>(*game.run);
        game.match->player = drunk;
        game.screens->SetBase(View::Table);
        game.matchFlow->SetLastWin(true);
    }
    // The search after a won battle, as the end-of-battle flow enters it.
    void EnterWonSearch(int drunk = 6) {
        WonBattle(drunk);
        game.searchFlow->EnterSearch();
    }

    // One frame step with these keys down, then the scheduler's step, then a repaint.
    void Frame(std::initializer_list<Key> keys = {}) {
        test::StepGameFrame(engine, game, clock, 1.0f / 60, keys);
        Repaint();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until no flow runs, at most `limit`.
    void Settle(int limit = 600) {
        for (int i = 0; i < limit && game.flows->Busy(); ++i) Frame();
    }

    // A touch this frame, in pixels from the top left as the backend gives them.
    void TouchAt(int id, TouchPhase phase, Vec2 pixels) {
        engine.input.touches.push_back({id, phase, pixels});
    }
    void NoTouches() { engine.input.touches.clear(); }
    // Canvas units from the top left to backend pixels.
    Vec2 Px(Vec2 canvas) const { return canvas * engine.CanvasScale(); }

    void Pass(GuiEventType type, Vec2 pixels) {
        GuiEvent e;
        e.type = type;
        e.position = pixels;
        engine.gui.BeginPass(e, list, engine.CanvasScale());
        game.frame->Draw(engine.gui);
        engine.gui.EndPass();
    }
    void Repaint(Vec2 pixels = {-1, -1}) { Pass(GuiEventType::Repaint, pixels); }
    void Click(Vec2 pixels) {
        Repaint(pixels);
        Pass(GuiEventType::MouseDown, pixels);
        Pass(GuiEventType::MouseUp, pixels);
        Repaint(pixels);
    }

    std::vector<GuiQuad> QuadsOf(const std::string& texture) const {
        std::vector<GuiQuad> out;
        for (const GuiQuad& q : list.quads)
            if (q.texture && q.texture->name == texture) out.push_back(q);
        return out;
    }
    // The one-shot sounds played, as the game names them.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const AudioRecord& r : Audio().Records())
            if (r.kind == AudioRecord::Kind::Once)
                out.push_back(r.clip.starts_with("snd/") ? r.clip.substr(4) : r.clip);
        return out;
    }
    bool Traced(const std::string& what) const {
        const auto& tips = game.run->p.tips;
        return std::find(tips.begin(), tips.end(), what) != tips.end();
    }
};

}  // namespace zolva::test
