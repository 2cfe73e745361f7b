#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameFrame.hpp"
#include "SilentWav.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "ui/Screens.hpp"

namespace zolva {

// Commands of the fixture scripts: "Mark" records its `s` (tagged while chatter speaks), "Frames"
// waits `n` frames unless a skip is on, "Click" waits for a click made after it began and takes it.
class TestStage : public IStage {
public:
    explicit TestStage(Game& g) : game(g) {}
    std::vector<std::string> marks;

    bool Condition(const Node&) override { return true; }
    Seq Do(const Node& n) override { return Act(n); }
    int Roll(int) override { return 0; }

private:
    Seq Act(const Node& n) {
        if (n.t == "Mark") {
            marks.push_back(game.flows->Barking() ? n.s + " (bark)" : n.s);
        } else if (n.t == "Frames") {
            for (int i = 0; i < static_cast<int>(n.n) && !game.flows->FastForward(); ++i)
                co_yield NextFrame{};
        } else if (n.t == "Click") {
            game.flows->SetClicked(false);
            while (!game.flows->Clicked()) co_yield NextFrame{};
            game.flows->SetClicked(false);
        }
    }
    Game& game;
};

inline Node Cmd(std::string t, std::string s = "", float n = 0) {
    return Node{.t = std::move(t), .s = std::move(s), .n = n};
}

// A script whose root runs its nodes in order.
inline Script Make(std::string name, std::vector<Node> nodes) {
    Script s{.name = std::move(name), .nodes = std::move(nodes)};
    for (size_t i = 0; i < s.nodes.size(); ++i) s.root.push_back(static_cast<int>(i));
    return s;
}

inline ScriptSet Scripts() {
    ScriptSet set;
    set.scripts = {
        Make("CS_EVENT_END06_00", {Cmd("Mark", "overused")}),
        Make("CS_Battle_Glass_Wait_Select", {Cmd("Mark", "glass prompt")}),
        Make("CS_Battle_Glass_Selected", {Cmd("Mark", "glass chosen")}),
        Make("CS_Battle_Trick_Wait_Select", {Cmd("Mark", "hand opened")}),
        Make("CS_Battle_Trick_Select_End", {Cmd("Mark", "hand closed")}),
        Make("CS_Battle_FamRule_Suggest", {Cmd("Mark", "rule offered")}),
        Make("Outer", {Cmd("Mark", "a"), Cmd("RunScript", "Inner"), Cmd("Mark", "d")}),
        Make("Inner", {Cmd("Mark", "b"), Cmd("RunScript", "Innermost")}),
        Make("Innermost", {Cmd("Mark", "c")}),
        Make("Long", {Cmd("Mark", "long begins"), Cmd("Frames", "", 1000), Cmd("Mark", "long ends")}),
        Make("Clicks", {Cmd("Click"), Cmd("Mark", "clicked")}),
        Make("Quiet", {Cmd("Frames", "", 1000)}),
    };
    return set;
}

// The last level is the challenge level. Level 0's music follows the player's alcohol; its loudest
// piece has no clip.
inline RulesData Rules() {
    RulesData r;
    r.players = {PlayerLevelDef{.lp = 3}};
    r.drinks = {DrinkDef{.id = 10, .alcohol = 2}, DrinkDef{.id = 20, .alcohol = 8}};
    for (int i = 0; i < 2; ++i) {
        LevelDef level;
        level.famMax = {20, 30};
        level.tableLevel = {1, 1};
        level.bgm = {BgmDef{0, "bgm_calm"}, BgmDef{5, "bgm_tense"}, BgmDef{9, "bgm_nowhere"}};
        level.searchBgm = "bgm_search";
        r.levels.push_back(level);
    }
    return r;
}

// A folder of one-sample clips under "snd/", written once for the program and removed at its end.
struct SoundFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zolva-controller-" + std::to_string(::getpid()));

    SoundFolder() {
        std::filesystem::create_directories(dir / "snd");
        for (const char* name :
             {"bgm010", "bgm_calm", "bgm_tense", "bgm_search", "bgm150_2", "bgm180", "bgm120", "openmenu",
              "searchfocus", "gaincoins", "losecoins", "extinguishlife"}) {
            test::WriteSilentWav(dir / "snd" / (std::string(name) + ".wav"), 1);
        }
    }
    ~SoundFolder() { std::filesystem::remove_all(dir); }

    static std::string Path() {
        static const SoundFolder folder;
        return folder.dir.string();
    }
};

struct World {
    std::shared_ptr<RulesData> rules = std::make_shared<RulesData>(Rules());
    // The engine's content door reads the folder set when it is made: the sound folder.
    bool folder = (SetContentDir(SoundFolder::Path()), true);
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    TestStage stage{game};
    double clock = 0;

    World() {
        Progress p;
        p.drinks = {10, 20};
        game.data = rules;
        game.run = std::make_unique<Run>(*rules, &p, 1u);
        game.story = std::make_unique<Story>(Scripts(), stage);
        game.media->SetMusic(engine.Audio().CreateSource());
        game.media->SetVoice(engine.Audio().CreateSource());
        game.media->SetSfx(engine.Audio().CreateSource());
    }
    ~World() { SetContentDir(""); }

    Progress& P() { return game.run->p; }
    HeadlessAudio& Audio() { return dynamic_cast<HeadlessAudio&>(engine.Audio()); }

    // A new battle at the table, as the match flow leaves it.
    Match& Battle() {
        game.match = std::make_unique<Match>(*game.run);
        game.screens->SetBase(View::Table);
        game.flows->SetEnded(false);
        game.frameStep->SetLastTurn(0);
        game.frameStep->SetLastPhase(game.match->phase);
        return *game.match;
    }

    // One frame step with these keys down, then the scheduler's step.
    void Frame(float dt = 1.0f / 60, std::initializer_list<Key> keys = {}) {
        test::StepGameFrame(engine, game, clock, dt, keys);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The sounds played once on the effects source, and the pieces started on the music source.
    std::vector<std::string> Sounds() { return Played(AudioRecord::Kind::Once, 2); }
    std::vector<std::string> Music() { return Played(AudioRecord::Kind::Play, 0); }
    std::vector<std::string> Played(AudioRecord::Kind kind, int source) {
        std::vector<std::string> names;
        for (const AudioRecord& r : Audio().Records())
            if (r.kind == kind && r.source == source) names.push_back(SoundName(r.clip));
        return names;
    }
    std::string MusicOn() {
        const ClipPtr& clip = game.media->Music()->Clip();
        return clip ? SoundName(clip->name) : "";
    }
    // Clips carry their resource name ("snd/bgm010"); the game asks for sounds without the folder.
    static std::string SoundName(const std::string& clip) {
        return clip.starts_with("snd/") ? clip.substr(4) : clip;
    }
};

using Marks = std::vector<std::string>;

}  // namespace zolva
