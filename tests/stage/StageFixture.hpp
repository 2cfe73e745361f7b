#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameFrame.hpp"
#include "SilentWav.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"

namespace zolva {

// Sounds under "snd/": "voice_1s" lasts one second, the others one sample; one image, "img/page",
// two pixels wide. Written once per program and removed at its end.
struct StageSounds {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zolva-stage-" + std::to_string(::getpid()));

    static void Wav(const std::filesystem::path& path, uint32_t samples) {
        test::WriteSilentWav(path, samples);
    }

    StageSounds() {
        std::filesystem::create_directories(dir / "snd");
        Wav(dir / "snd" / "voice_1s.wav", 8000);
        for (const char* name : {"death", "yourmemoopen", "book_open", "judgebottleslotin", "bgm_story"})
            Wav(dir / "snd" / (std::string(name) + ".wav"), 1);
        std::filesystem::create_directories(dir / "img");
        const std::uint8_t pixels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
        WritePng((dir / "img" / "page.png").string(), 2, 1, pixels);
    }
    ~StageSounds() { std::filesystem::remove_all(dir); }

    static std::string Path() {
        static const StageSounds folder;
        return folder.dir.string();
    }
};

// Two levels; the second (the challenge) has eight rounds. Two keys.
inline RulesData StageRules() {
    RulesData r;
    r.players = {PlayerLevelDef{.lp = 3}};
    r.drinks = {DrinkDef{.id = 10, .alcohol = 2}, DrinkDef{.id = 20, .alcohol = 8}};
    for (int rounds : {2, 8}) {
        LevelDef level;
        level.famMax = std::vector<int>(static_cast<size_t>(rounds), 20);
        level.tableLevel = std::vector<int>(static_cast<size_t>(rounds), 1);
        r.levels.push_back(level);
    }
    r.keys = {KeyDef{.id = "KEY_SILVER", .name = "KEY_NAME_SILVER"},
              KeyDef{.id = "KEY_GOLD", .name = "KEY_NAME_GOLD"}};
    r.souls = {SoulDef{.id = "SOUL_A", .accept = "SOUL_A_ACCEPT"}};
    return r;
}

// A game on the headless backend with a run, its three sources, and frames driven by hand. Text
// keys translate to themselves (no table is loaded).
struct Stage {
    std::shared_ptr<RulesData> rules = std::make_shared<RulesData>(StageRules());
    bool folder = (SetContentDir(StageSounds::Path()), true);
    // Saves the commands write go to a folder of the test's own.
    std::filesystem::path data = StageSounds::Path() + "-data";
    bool dataSet = (std::filesystem::create_directories(data), SetDataDir(data.string()), true);
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    double clock = 0;
    float dt = 1.0f / 60;

    explicit Stage(bool withRun = true) {
        game.media->SetMusic(engine.Audio().CreateSource());
        game.media->SetVoice(engine.Audio().CreateSource());
        game.media->SetSfx(engine.Audio().CreateSource());
        if (!withRun) return;
        Progress p;
        p.drinks = {10, 20};
        game.data = rules;
        game.run = std::make_unique<Run>(*rules, &p, 1u);
    }
    ~Stage() {
        SetContentDir("");
        SetDataDir("");
        std::filesystem::remove_all(data);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Progress& P() { return game.run->p; }
    HeadlessAudio& Audio() { return dynamic_cast<HeadlessAudio&>(engine.Audio()); }

    // Starts a sequence; it first advances in the next frame.
    SeqHandle Start(Seq seq) { return engine.sequences.Start(Flatten(std::move(seq))); }
    SeqHandle Do(const Node& n) { return Start(game.Do(n)); }
    bool Running(SeqHandle h) const { return engine.sequences.Running(h); }

    // One frame step, then the scheduler's step.
    void Frame() { test::StepGameFrame(engine, game, clock, dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `h` ends, at most `limit`; the number of frames in which it advanced.
    int Finish(SeqHandle h, int limit = 2000) {
        int n = 0;
        while (Running(h) && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    // Seconds of frames `h` took to end, counting the frame that started it.
    float Lasts(SeqHandle h, int limit = 2000) { return static_cast<float>(Finish(h, limit)) * dt; }

    // Names of the clips recorded on a source (0 music, 1 voice, 2 effects).
    std::vector<std::string> Played(AudioRecord::Kind kind, int source) {
        std::vector<std::string> names;
        for (const AudioRecord& r : Audio().Records())
            if (r.kind == kind && r.source == source)
                names.push_back(r.clip.starts_with("snd/") ? r.clip.substr(4) : r.clip);
        return names;
    }
};

inline Node N(std::string t, std::string s = "", float n = 0) {
    return Node{.t = std::move(t), .s = std::move(s), .n = n};
}

}  // namespace zolva
