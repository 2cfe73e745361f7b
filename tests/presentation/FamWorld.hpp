#pragma once
// A content folder with small movies, mouth images and voice clips, and a game on the headless
// backend whose frames run the engine's whole loop: players update, then the Fam's clip swap and
// picture, then the scheduler. Frames are a fixed 1/30 s, so the 30 fps test movies show one new
// frame per game frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SilentWav.hpp"
#include "TempDir.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "presentation/Fam.hpp"

namespace zolva::test {

// Records what the animation scripts do: "Mark" keeps its `s`, "Frames" waits `n` frames.
class MarkStage : public IStage {
public:
    std::vector<std::string> marks;
    bool Condition(const Node&) override { return true; }
    Seq Do(const Node& n) override { return Act(n); }
    int Roll(int) override { return 0; }

private:
    Seq Act(Node n) {
        if (n.t == "Mark") marks.push_back(n.s);
        if (n.t == "Frames")
            for (int i = 0; i < static_cast<int>(n.n); ++i) co_yield NextFrame{};
    }
};

inline Script Steps(std::string name, std::vector<Node> nodes) {
    Script s{.name = std::move(name), .nodes = std::move(nodes)};
    for (size_t i = 0; i < s.nodes.size(); ++i) s.root.push_back(static_cast<int>(i));
    return s;
}

// A mono 8 kHz WAV whose samples are `level` (of full scale) for `seconds` each, one run per entry.
inline void WriteLevels(const std::filesystem::path& path, const std::vector<float>& levels, double seconds) {
    std::vector<std::int16_t> samples;
    for (float level : levels)
        samples.insert(samples.end(), static_cast<size_t>(seconds * 8000),
                       static_cast<std::int16_t>(level * 32767));
    test::WriteWav(path, samples);
}

// Mouth image colours, one per image, none of them in the test movies.
struct MouthColour {
    const char* name;
    std::uint8_t r, g, b;
};
inline const MouthColour kMouths[] = {
    {"soft_a", 0, 255, 0}, {"soft_o", 255, 0, 255}, {"loud_a", 255, 255, 0}, {"loud_o", 0, 255, 255}};

// The fixture's animations: "loop" and "other" loop, "once" does not; rows answer "Idle" and "Tag".
inline const char* kAnims = R"({
  "anims": [
    {"name": "Idle", "movie": "idle", "loop": true},
    {"name": "loop", "movie": "count", "loop": true, "script": "LoopScript"},
    {"name": "other", "movie": "keyed", "loop": true},
    {"name": "once", "movie": "count", "loop": false},
    {"name": "scripted", "movie": "keyed", "loop": true, "script": "Long"},
    {"name": "missing", "movie": "nowhere", "loop": true}
  ],
  "rows": [{"tag": "Idle", "anim": "Idle", "maxA": 1000, "maxL": 100},
           {"tag": "Tag", "anim": "other", "maxA": 1000, "maxL": 100}],
  "mouths": [{"movie": "idle", "width": 160, "height": 90,
    "small": {"tex": ["soft_a", "soft_o"], "x": 10, "w": 20, "h": 10, "ys": [5, 15, 25, 35], "variant": [0, 1]},
    "large": {"tex": ["loud_a", "loud_o"], "x": 10, "w": 20, "h": 10, "ys": [5, 15, 25, 35], "variant": [0, 1]}}]
})";

struct FamHost : FrameHost {
    explicit FamHost(Game& g) : game(g) {}
    void Tick() override {
        game.fam->SwapFamClip();
        picture = game.fam->FamPicture();
        ++frames;
        if (!picture) ++empty;
    }
    Game& game;
    TexturePtr picture;
    int frames = 0, empty = 0;
};

struct FamWorld {
    std::filesystem::path dir = TempDir("zolva-fam");
    bool made = Make(dir);
    bool folder = (SetContentDir(dir.string()), true);
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    MarkStage stage;
    FamHost host{game};
    std::vector<std::string> log;
    int listener = AddLogListener([this](LogLevel, std::string_view line) { log.emplace_back(line); });

    FamWorld() {
        engine.fixedStep = true;
        engine.paced = false;
        engine.targetFps = 30;
        game.media->SetVoice(engine.Audio().CreateSource());
        game.media->SetSfx(engine.Audio().CreateSource());
        game.media->SetMusic(engine.Audio().CreateSource());
        ScriptSet set;
        set.scripts = {Steps("LoopScript", {Node{.t = "Mark", .s = "loop script"}}),
                       Steps("Long", {Node{.t = "Mark", .s = "long begins"}, Node{.t = "Frames", .n = 100},
                                      Node{.t = "Mark", .s = "long ends"}}),
                       Steps("Named", {Node{.t = "Mark", .s = "named script"}})};
        game.fx = std::make_unique<Story>(set, stage);
        game.fam->SetupPresentation();
    }
    ~FamWorld() {
        RemoveLogListener(listener);
        SetContentDir("");
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    static bool Make(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        fs::create_directories(dir / "mov");
        fs::create_directories(dir / "mouth");
        fs::create_directories(dir / "snd");
        const std::string media = ZOLVA_TEST_MEDIA_DIR;
        for (auto [from, to] : {std::pair{"count", "count"},
                                {"count", "idle"},
                                {"keyed", "keyed"},
                                {"mpeg4", "mpeg4"},
                                {"empty", "empty"},
                                {"truncated", "truncated"},
                                {"broken", "broken"}})
            fs::copy_file(media + "/" + from + ".mp4", dir / "mov" / (std::string(to) + ".mp4"));
        for (const MouthColour& m : kMouths) {
            std::vector<std::uint8_t> rgba(4 * 4 * 4);
            for (size_t i = 0; i < rgba.size(); i += 4) {
                rgba[i] = m.r;
                rgba[i + 1] = m.g;
                rgba[i + 2] = m.b;
                rgba[i + 3] = 255;
            }
            WritePng((dir / "mouth" / (std::string(m.name) + ".png")).string(), 4, 4, rgba.data());
        }
        std::ofstream(dir / "anims.json") << kAnims;
        return true;
    }

    void Frames(int n) { engine.Run(host, n); }
    // Frames until `done` holds, at most `limit`; false when it never did.
    template <class F>
    bool Until(F done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    int Logged(std::string_view start) const {
        int n = 0;
        for (const std::string& l : log) n += l.starts_with(start) ? 1 : 0;
        return n;
    }
    HeadlessAudio& Audio() { return dynamic_cast<HeadlessAudio&>(engine.Audio()); }
};

// The colour of a picture's pixel as 0xRRGGBBAA.
inline std::uint32_t At(const TexturePtr& t, int x, int y) {
    return t ? t->Pixel(x, y) : 0;
}

}  // namespace zolva::test
