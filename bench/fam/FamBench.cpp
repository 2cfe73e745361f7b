// The Fam's clip swaps, frame by frame, over the shipped content, and what her video and a cutscene
// cost the main thread. Prints figures.
//
//   zolva-fam-bench proof [DIR]   headless: a chain of 20 swaps checked frame by frame (no frame
//                                 without a picture, none black, none held too long); with DIR,
//                                 the frames around the tenth swap are written there as PNGs
//   zolva-fam-bench cost [SECS]   real backend (SDL_VIDEODRIVER=offscreen), threaded players: the
//                                 Fam swapping clips every second with a voice line on her mouth
//                                 while a cutscene plays; main-thread time per new picture and the
//                                 worst swap frame. Run it on two cores: taskset -c 0,1 ...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/System.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "presentation/Fam.hpp"

namespace {

using namespace zolva;
using Clock = std::chrono::steady_clock;

// The clips of the chain, in the order asked for: one-shots and loops mixed.
const char* const kChain[] = {"Idle",       "Cheers",        "Drink.Strong",        "Result.Weak",
                              "Shuffle",    "Suggest",       "Suggest.Yes",         "Win.A",
                              "Drink.Weak", "Result.Strong", "DA_FamAnim_Idle_A_02"};

// Darkest channel maximum over a grid of pixels: a picture that is black all over reads near 0.
int Brightness(const Texture& t) {
    int sum = 0, n = 0;
    for (int y = t.Height() / 16; y < t.Height(); y += t.Height() / 8)
        for (int x = t.Width() / 16; x < t.Width(); x += t.Width() / 8) {
            const std::uint32_t p = t.Pixel(x, y);
            sum += std::max({int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)});
            ++n;
        }
    return n ? sum / n : 0;
}

struct ProofHost : FrameHost {
    Game* game = nullptr;
    TexturePtr picture;
    double tickMs = 0;
    void Tick() override {
        const auto t0 = Clock::now();
        game->fam->SwapFamClip();
        picture = game->fam->FamPicture();
        tickMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
};

// Her players and a voice source, with an animation interpreter that has no scripts: her clips'
// scripts speak lines, which would put the story's work into a measure of her picture.
void ReadyFam(Game& game) {
    game.media->SetVoice(game.engine.Audio().CreateSource());
    game.fx = std::make_unique<Story>(ScriptSet{}, game);
    game.fam->SetupPresentation();
}

int Proof(const std::string& dir) {
    Engine engine{MakeHeadlessBackend()};
    engine.fixedStep = true;
    engine.paced = false;
    engine.targetFps = 60;
    Game game{engine};
    ReadyFam(game);
    ProofHost host;
    host.game = &game;

    int frames = 0, empty = 0, black = 0, held = 0, longestHeld = 0, swaps = 0;
    double worstSwapMs = 0, worstOtherMs = 0, firstMs = 0;
    std::uint64_t lastVersion = 0;
    const IVideoPlayer* lastPlayer = nullptr;
    std::vector<int> askToShow;
    int strip = 0;
    std::vector<TexturePtr> recent;  // copies of the last frames, for the strip
    for (int s = 0; s <= 20; ++s) {
        game.fam->FamAnim(kChain[s % std::size(kChain)], "");
        const int asked = frames;
        int showFor = 20 + (s * 7) % 25;  // the next ask comes at varying points of the clip
        bool shown = false;
        for (int f = 0; f < 400 && showFor > 0; ++f) {
            const bool swapping = game.fam->Swapping();
            engine.Frame(host);
            ++frames;
            const bool swapped = swapping && !game.fam->Swapping();
            if (swapped) {
                if (s > 0) ++swaps;
                askToShow.push_back(frames - asked);
                // The first clip of all also makes her texture: counted apart.
                double& worst = s > 0 ? worstSwapMs : firstMs;
                worst = std::max(worst, host.tickMs);
                shown = true;
            } else {
                worstOtherMs = std::max(worstOtherMs, host.tickMs);
            }
            if (shown) --showFor;
            if (!host.picture) {
                // Before the very first clip there is nothing to show yet; after it, never.
                if (s > 0 || shown) ++empty;
                continue;
            }
            if (Brightness(*host.picture) < 16) ++black;
            const std::uint64_t v = game.fam->Front()->PictureVersion();
            if (game.fam->Front().get() == lastPlayer && v == lastVersion) {
                longestHeld = std::max(longestHeld, ++held);
            } else {
                held = 0;
            }
            lastPlayer = game.fam->Front().get();
            lastVersion = v;
            // The strip: the three frames before the tenth swap, its frame and the three after.
            if (!dir.empty() && (s == 9 || s == 10) && strip < 4) {
                const bool tenth = swapped && s == 10;
                recent.push_back(std::make_shared<Texture>(*host.picture));
                if (strip == 0 && !tenth && recent.size() > 3) recent.erase(recent.begin());
                if (tenth || strip > 0) ++strip;
            }
        }
    }
    for (size_t i = 0; i < recent.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/swap_%02zu%s.png", i, i == 3 ? "_swapped" : "");
        WritePng(dir + name, recent[i]->Width(), recent[i]->Height(), recent[i]->Pixels().data());
    }
    // Her mouth over the idle clip while a loud line plays, to look at.
    if (!dir.empty()) {
        auto line = std::make_shared<AudioClip>();
        line->name = "line";
        line->channels = 1;
        line->sampleRate = 8000;
        line->samples.assign(8000 * 5, 8000);
        game.media->Voice()->SetClip(line);
        game.media->Voice()->Play();
        game.fam->FamAnim("Idle", "");
        for (int f = 0; f < 9; ++f) engine.Frame(host);
        if (host.picture && host.picture == game.fam->Talking())
            WritePng(dir + "/mouth.png", host.picture->Width(), host.picture->Height(),
                     host.picture->Pixels().data());
    }
    std::sort(askToShow.begin(), askToShow.end());
    std::printf("swap proof: %d swaps over %d frames at 60 fps\n", swaps, frames);
    std::printf("  frames without a picture: %d, black frames: %d, longest a picture was held: %d frames\n",
                empty, black, longestHeld + 1);
    std::printf("  frames from ask to swap: min %d, max %d\n", askToShow.front(), askToShow.back());
    std::printf(
        "  swap step (SwapFamClip + FamPicture) worst %.3f ms; other frames worst %.3f ms; first clip %.3f "
        "ms\n",
        worstSwapMs, worstOtherMs, firstMs);
    return empty == 0 && black == 0 && swaps == 20 ? 0 : 1;
}

struct CostHost : FrameHost {
    Game* game = nullptr;
    bool swapped = false;
    int pictures = 0;
    const IVideoPlayer* famPlayer = nullptr;
    std::uint64_t famVersion = 0, cutVersion = 0;
    void Tick() override {
        const bool swapping = game->fam->Swapping();
        game->fam->SwapFamClip();
        swapped = swapping && !game->fam->Swapping();
        game->fam->FamPicture();
        if (game->media->CutVideo()) game->ui->VideoFrame(*game->media->CutVideo());
        if (game->fam->Front().get() != famPlayer || game->fam->Front()->PictureVersion() != famVersion)
            ++pictures;
        famPlayer = game->fam->Front().get();
        famVersion = game->fam->Front()->PictureVersion();
        if (game->media->CutVideo()->PictureVersion() != cutVersion) ++pictures;
        cutVersion = game->media->CutVideo()->PictureVersion();
    }
};

int Cost(double seconds) {
    Engine engine{MakeSdlGlBackend()};
    WindowConfig config;
    config.title = "fam cost";
    if (!engine.Open(config)) return 1;
    engine.paced = true;
    engine.targetFps = 60;
    Game game{engine};
    ReadyFam(game);
    CostHost host;
    host.game = &game;
    // A loud voice line of 30 s, so her mouth is drawn on every new frame.
    auto line = std::make_shared<AudioClip>();
    line->name = "line";
    line->channels = 1;
    line->sampleRate = 8000;
    line->samples.assign(8000 * 30, 8000);
    game.media->Voice()->SetClip(line);
    game.media->Voice()->Play();
    engine.sequences.Start(game.media->Cutscene("t_prerender_op_en", false));

    std::vector<double> perFrame, swapFrames;
    int pictures = 0, swaps = 0;
    double cpu = 0;
    const auto start = Clock::now();
    double nextAsk = 0;
    size_t s = 0, askedAt = 0;
    std::vector<size_t> askToShow;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        if (engine.Time() >= nextAsk) {
            game.fam->FamAnim(kChain[s++ % std::size(kChain)], "");
            nextAsk = engine.Time() + 1.0;
            askedAt = perFrame.size();
        }
        if (!game.media->CutVideo()->IsPlaying() && !game.media->CutVideo()->Source().empty())
            game.media->CutVideo()->Play();
        host.pictures = 0;
        const double c0 = ThreadCpuSeconds();
        engine.Frame(host);
        const double ms = (ThreadCpuSeconds() - c0) * 1000;
        cpu += ms;
        pictures += host.pictures;
        perFrame.push_back(ms);
        if (host.swapped) {
            ++swaps;
            askToShow.push_back(perFrame.size() - askedAt);
            swapFrames.push_back(ms);
        }
    }
    std::sort(perFrame.begin(), perFrame.end());
    std::sort(swapFrames.begin(), swapFrames.end());
    std::printf("fam + cutscene, threaded players, %zu frames, %d new pictures, %d swaps\n", perFrame.size(),
                pictures, swaps);
    std::printf("  main-thread CPU per frame: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                perFrame[perFrame.size() / 2], perFrame[perFrame.size() * 99 / 100], perFrame.back());
    std::printf("  main-thread CPU per new picture (whole frame incl. render and GUI): %.2f ms\n",
                pictures ? cpu / pictures : 0.0);
    if (!swapFrames.empty()) {
        std::sort(askToShow.begin(), askToShow.end());
        std::printf("  swap frames: median %.2f ms, worst %.2f ms; frames from ask to swap: %zu to %zu\n",
                    swapFrames[swapFrames.size() / 2], swapFrames.back(), askToShow.front(),
                    askToShow.back());
    }
    std::printf("  pictures: fam %dx%d, cutscene %dx%d\n", game.fam->Front()->Width(),
                game.fam->Front()->Height(), game.media->CutVideo()->Width(),
                game.media->CutVideo()->Height());
    std::printf("  frames dropped: fam %d, cutscene %d\n", game.fam->Front()->FramesDropped(),
                game.media->CutVideo()->FramesDropped());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "proof";
    if (mode == "proof") return Proof(argc > 2 ? argv[2] : "");
    if (mode == "cost") return Cost(argc > 2 ? std::stod(argv[2]) : 6.0);
    std::fprintf(stderr, "usage: zolva-fam-bench proof [DIR] | cost [SECONDS]\n");
    return 2;
}
