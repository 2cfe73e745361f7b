/*
 * Plays the game unattended: Play is a sequence that takes one Step per frame until the asked
 * number of battles has ended, lets the last flow run out, logs a summary and quits the engine.
 * Step first counts a battle that has just ended and checks for a stalled run, then queues answers
 * for the dialogue, hurries a running flow along, and only on an idle frame hands over to OnTitle,
 * AtTable or InSearch by the view on screen. Every random decision draws from the one seeded
 * generator, so adding, removing or reordering a draw changes all decisions after it. The counters
 * gathered on the way are written out by Report.
 */
#include "game/Autoplay.hpp"
#include "ui/Screens.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#if defined(__linux__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "game/Tours.hpp"
#include "presentation/Fam.hpp"
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "screens/Notes.hpp"
#include "stage/Dialogue.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva {

namespace {

// A battle that has not ended after this long (game seconds) means the game is stuck somewhere a
// player could not get out of either: counted as an error, then the run goes on from the title.
constexpr double kStuckSeconds = 300;
// A search leaves from the stool after at most this many actions.
constexpr int kMostSearchActions = 10;

// Counts the object itself and everything below it, so a parent with two childless children gives
// 3. The recursion goes as deep as the tree does.
size_t CountObjects(const Object& o) {
    size_t n = 1;
    for (const auto& child : o.Children()) n += CountObjects(*child);
    return n;
}

bool Picked(const Match& m, int glass) {
    return std::find(m.picked.begin(), m.picked.end(), glass) != m.picked.end();
}

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

Autoplay::Autoplay(Game& game) : game_(game) {}

// Each switch is matched with the word after it, so a switch that is the last word is ignored.
// "--autoplay 20 --autoplay-seed 7" gives battles 20 and seed 7, while a seed alone gives no run.
// When "--autoplay" is repeated the last one decides, even if its value is invalid.
std::optional<AutoplayArgs> Autoplay::FromArgs(const std::vector<std::string>& args) {
    AutoplayArgs a;
    bool asked = false;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        const std::string& v = args[i + 1];
        if (args[i] == "--autoplay") {
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), a.battles);
            // The number must use up the whole word: "12x" parses as 12 but stops before the end,
            // so it is refused, as are 0 and negative counts.
            asked = ec == std::errc() && end == v.data() + v.size() && a.battles >= 1;
        } else if (args[i] == "--autoplay-seed") {
            // Parsed into a local first, so a malformed seed such as "7x" leaves the default in
            // place instead of a half-read number.
            uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec == std::errc() && end == v.data() + v.size()) a.seed = seed;
        }
    }
    if (!asked) return std::nullopt;
    return a;
}

Autoplay::~Autoplay() {
    // The listener captures this object, so it has to be gone before the counters it writes to
    // are.
    if (listener_) RemoveLogListener(listener_);
}

double Autoplay::ResidentMb() {
#ifdef __GLIBC__
    // Free pages the allocator still keeps go back first, so the figure is what the game holds
    // rather than how the heap happened to lie at that moment.
    malloc_trim(0);
#endif
#ifdef __linux__
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The second field of statm is the resident size in pages, hence the page size: 51200 pages of
    // 4096 bytes are 200 MB. A failed read falls through to the 0 below.
    if (statm >> pages >> resident)
        return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
#endif
    return 0;
}

double Autoplay::PeakMb() {
#if defined(__linux__) || defined(__APPLE__)
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) == 0) return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
#endif
    return 0;
}

float Autoplay::Percentile(std::vector<float>& values, float p) {
    if (values.empty()) return 0;
    // The index is p percent of the count, rounded down and held to the last element. Ten values
    // at p 50 give index 5, the sixth smallest; at p 100 the product is 10, which the limit turns
    // into 9.
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(std::floor(p / 100 * float(values.size()))));
    // Only the element at this index needs its sorted place, so a partial ordering does instead of
    // a full sort. The values are left shuffled, which is harmless to a second call on the same
    // vector.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

CacheSizes Autoplay::Caches() const {
    CacheSizes c;
    Engine& e = game_.engine;
    const ContentCounts content = e.content.Counts();
    c.textures = content.textures;
    c.models = content.models;
    c.shaders = content.shaders;
    c.clips = content.clips;
    c.fonts = content.fonts;
    c.textureBytes = content.textureBytes;
    c.clipBytes = content.clipBytes;
    c.layouts = e.text.CachedLayouts();
    c.glyphs = e.text.CachedGlyphs();
    c.pages = e.text.Pages().size();
    c.movies = e.MovieCount();
    c.players = e.PlayerCount();
    c.sequences = e.sequences.Count();
    // The count starts at the scene's root and includes it, so an empty scene reports 1.
    c.objects = CountObjects(e.scene.Root());
    c.evicted = content.evicted;
    c.images = game_.dialogue->Images().size();
    return c;
}

Seq Autoplay::Play(int battles, uint64_t seed) {
    started_ = true;
    rng_.Seed(seed);
    game_.flows->SetAutoPlay(true);
    // A listener id of 0 means none is registered; the check keeps a second Play from counting
    // each error twice.
    if (!listener_)
        listener_ = AddLogListener([this](LogLevel level, std::string_view) {
            if (level == LogLevel::Error) ++errors_;
        });
    LogInfo("autoplay start battles=" + std::to_string(battles) + " seed=" + std::to_string(seed));
    // Both clocks start here, so neither the stall limit nor the first frame time includes
    // anything from before the run.
    lastProgress_ = game_.engine.RealTime();
    lastFrame_ = std::chrono::steady_clock::now();
    int reported = 0;
    while (battles_ < battles) {
        const auto now = std::chrono::steady_clock::now();
        // Wall-clock time between two resumptions of this sequence, that is the whole frame and
        // not just the work done here.
        frameMs_.push_back(std::chrono::duration<float, std::milli>(now - lastFrame_).count());
        lastFrame_ = now;
        Step();
        // The count stays at a multiple of ten for many frames, so the last reported value is kept
        // to print it once. It starts at 0, which also keeps a line from appearing before the
        // first battle.
        if (battles_ % 10 == 0 && battles_ != reported) {
            reported = battles_;
            Report();
        }
        co_yield NextFrame{};
    }
    // The last battle's end plays out, so the run stops where a player could have left it.
    const double until = game_.engine.RealTime() + 60;
    // A flow that never finishes cannot hold up the end of the run: after 60 seconds the loop
    // gives up and the summary is written anyway.
    while (game_.flows->Busy() && game_.engine.RealTime() < until) {
        game_.flows->SetFastForward(true);
        co_yield NextFrame{};
    }
    // Covers the battles since the last full ten: a run of 25 reports at 10, 20 and here, while a
    // run of 20 already had its last line in the loop.
    if (battles_ != reported) Report();
    done_ = true;
    LogInfo("autoplay done battles=" + std::to_string(battles_) + " errors=" + std::to_string(errors_) +
            " peak_mb=" + Fixed(PeakMb(), 1));
    game_.engine.Quit();
}

void Autoplay::Report() {
    const CacheSizes c = Caches();
    // Both figures must be taken before the clear below, which starts the next window; with no
    // samples they are 0.
    const float p50 = Percentile(frameMs_, 50), p99 = Percentile(frameMs_, 99);
    frameMs_.clear();
    // Levels are stored from 0 and printed from 1, which leaves 0 to mean that there is no run.
    const int level = game_.run ? game_.run->p.level + 1 : 0;
    LogInfo("autoplay battles=" + std::to_string(battles_) + " level=" + std::to_string(level) +
            " best_level=" + std::to_string(highestLevel_) + " games=" + std::to_string(games_) +
            " continues=" + std::to_string(continues_) + " gameovers=" + std::to_string(gameOvers_) +
            " wins=" + std::to_string(wins_) + " tricks=" + std::to_string(tricks_) +
            " changes=" + std::to_string(changes_) + " souls=" + std::to_string(souls_) +
            " refused=" + std::to_string(refused_) + " visits=" + std::to_string(visits_) +
            " talks=" + std::to_string(talks_) + " errors=" + std::to_string(errors_) +
            " rss_mb=" + Fixed(ResidentMb(), 1) + " textures=" + std::to_string(c.textures) + " texture_mb=" +
            Fixed(double(c.textureBytes) / (1024.0 * 1024.0), 1) + " models=" + std::to_string(c.models) +
            " shaders=" + std::to_string(c.shaders) + " clips=" + std::to_string(c.clips) +
            " clip_mb=" + Fixed(double(c.clipBytes) / (1024.0 * 1024.0), 1) +
            " fonts=" + std::to_string(c.fonts) + " layouts=" + std::to_string(c.layouts) +
            " glyphs=" + std::to_string(c.glyphs) + " pages=" + std::to_string(c.pages) +
            " movies=" + std::to_string(c.movies) + " players=" + std::to_string(c.players) +
            " sequences=" + std::to_string(c.sequences) + " objects=" + std::to_string(c.objects) +
            " evicted=" + std::to_string(c.evicted) + " images=" + std::to_string(c.images) +
            " frame_ms_p50=" + Fixed(p50, 2) + " frame_ms_p99=" + Fixed(p99, 2));
}

void Autoplay::CountBattle() {
    ++battles_;
    lastProgress_ = game_.engine.RealTime();
    // A battle that ended in any other phase, such as Lost, still raises the total but neither of
    // these two, so wins and game overs need not add up to the battles.
    if (game_.match) {
        if (game_.match->phase == Phase::GameOver) ++gameOvers_;
        if (game_.match->phase == Phase::RoundWon) ++wins_;
    }
    if (game_.run) highestLevel_ = std::max(highestLevel_, game_.run->p.level + 1);
}

void Autoplay::Step() {
    const bool ended = game_.match && game_.flows->Ended();
    // The end stays true for many frames; only the change from not ended to ended counts. The flag
    // falls back once the end is over, ready for the next match.
    if (ended && !endSeen_) CountBattle();
    endSeen_ = ended;

    if (game_.engine.RealTime() - lastProgress_ > kStuckSeconds) {
        LogError("autoplay: no battle ended in " + Fixed(kStuckSeconds, 0) + " s (view " +
                 Tours::ViewName(game_.screens->Base()) + (game_.flows->Busy() ? ", a flow running" : "") +
                 "); back to the title");
        // Restarts the limit, or the error would be logged again on every following frame. The
        // listener set up in Play adds the logged error to the run's count.
        lastProgress_ = game_.engine.RealTime();
        game_.matchFlow->ToTitle();
        return;
    }

    // A choice on offer gets its answer drawn here; the dialogue takes it after its short wait.
    if (const auto& choices = game_.dialogue->Choices();
        choices && game_.dialogue->LastResult() <= 0 && game_.dialogue->AutoPicks().empty())
        game_.dialogue->SetAutoPicks({1 + rng_.Below(static_cast<int>(choices->size()))});
    // Glasses on offer are answered like choices, with picks counted from 1: three offered glasses
    // give 1 to 3. Both answers are queued before the busy check below, which returns early and
    // would otherwise leave a running flow without one. An answer still queued or already given is
    // not drawn again.
    if (game_.dialogue->PickingGlass() && game_.dialogue->LastResult() <= 0 &&
        game_.dialogue->AutoPicks().empty() && !game_.dialogue->OfferedGlasses().empty())
        game_.dialogue->SetAutoPicks(
            {1 + rng_.Below(static_cast<int>(game_.dialogue->OfferedGlasses().size()))});

    if (game_.flows->Busy()) {
        game_.flows->SetFastForward(true);
        game_.flows->SetClicked(true);
        return;
    }
    // Counts idle frames only, since a busy flow returns above. A drawn wait of 2 skips two idle
    // frames and decides on the third; the draw below gives 2 to 7.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    wait_ = 2 + rng_.Below(6);
    if (game_.screens->Base() != View::Search) searchActions_ = 0;

    // Anything open over the view is closed first, and that uses up this decision; the view itself
    // gets its turn after the next wait.
    if (game_.menus->Paused() || !game_.menus->AskText().empty() || game_.menus->LevelOpen() ||
        game_.menus->SoulResultOpen() || game_.collection->Open() || game_.notes->ListOpen()) {
        game_.screens->CloseAll();
        return;
    }
    switch (game_.screens->Base()) {
        case View::Boot:
        case View::Intro:
        case View::Settings:
        case View::Title:
        case View::Difficulty:
            OnTitle();
            break;
        case View::Table:
            AtTable();
            break;
        case View::Search:
            InSearch();
            break;
    }
}

void Autoplay::OnTitle() {
    if (!game_.run || !game_.bar) return;
    // These views only lead to the title. They return before the stall limit is renewed, so a run
    // that cannot get past them is still reported.
    if (game_.screens->Base() == View::Boot || game_.screens->Base() == View::Intro ||
        game_.screens->Base() == View::Settings) {
        game_.matchFlow->ShowTitle();
        return;
    }
    // Time spent on the title is not battle time, so the stall limit counts from the moment a game
    // is started or continued.
    lastProgress_ = game_.engine.RealTime();
    if (game_.screens->Base() == View::Title && FileExists(Saves::SavePath()) && Chance(30)) {
        ++continues_;
        game_.matchFlow->Continue();
        return;
    }
    // On the difficulty screen the choice already made there is kept and nothing is drawn; from
    // the title one new game in four is hard.
    const bool hard =
        game_.screens->Base() == View::Difficulty ? game_.titleScreens->HardPicked() : Chance(25);
    ++games_;
    game_.flows->Flow(game_.matchFlow->NewGameFlow(hard));
}

void Autoplay::AtTable() {
    if (!game_.match || game_.flows->Ended() || !game_.run) return;
    Match& m = *game_.match;
    const int glasses = static_cast<int>(m.glasses.size());
    switch (m.phase) {
        case Phase::Shelf:
            if (Chance(15) && game_.run->p.coins >= m.RerollCost()) {
                m.Reroll();
                game_.media->Sound(names::sound::bottlechange);
            } else {
                game_.matchFlow->LockIn();
            }
            break;
        case Phase::Pick: {
            // Nothing is picked while the glasses move; a later decision tries again.
            if (game_.bar && game_.bar->Shuffling()) break;
            std::vector<int> usable;
            for (int i = 0; i < static_cast<int>(m.hand.size()); ++i)
                if (m.CanUse(i)) usable.push_back(i);
            // A usable card is played a quarter of the time, in place of a pick; the phase is
            // looked at afresh on the next decision.
            if (!usable.empty() && Chance(25)) {
                ++tricks_;
                game_.matchFlow->UseCard(
                    usable[static_cast<size_t>(rng_.Below(static_cast<int>(usable.size())))]);
                break;
            }
            std::vector<int> open;
            for (int i = 0; i < glasses; ++i)
                if (!Picked(m, i)) open.push_back(i);
            if (open.empty()) break;
            m.Pick(open[static_cast<size_t>(rng_.Below(static_cast<int>(open.size())))]);
            // The phase is read after the pick because Pick may have moved it on. While further
            // glasses are to be chosen the bar is left alone.
            if (game_.bar && m.phase != Phase::Pick && m.phase != Phase::Target) game_.bar->Glasses(false);
            break;
        }
        case Phase::Target:
            if (glasses <= 0) break;
            // Unlike in the Pick phase, glasses that were already picked can be drawn here too.
            m.Pick(rng_.Below(glasses));
            if (game_.bar && m.phase != Phase::Pick && m.phase != Phase::Target) game_.bar->Glasses(false);
            break;
        case Phase::Discard:
            if (!m.hand.empty()) m.Discard(rng_.Below(static_cast<int>(m.hand.size())));
            break;
        case Phase::FamRule:
            if (Chance(30) && game_.run->p.coins >= m.ChangeCost()) {
                ++changes_;
                game_.media->Sound(names::sound::sealfemme);
                m.Change();
            } else {
                m.Accept();
                game_.fam->FamAnim(names::fam::Suggest_Yes, "");
                game_.flows->Flow(game_.matchFlow->RunScript(names::script::CS_Battle_FamRule_CutIn));
            }
            break;
        default:
            break;
    }
}

void Autoplay::InSearch() {
    if (!game_.search || !game_.run) return;
    // A soul on show has to be answered before anything else, and the answer does not count as a
    // search action.
    if (game_.searchFlow->SoulShown()) {
        const bool take = Chance(70);
        ++(take ? souls_ : refused_);
        game_.searchFlow->TakeSoul(take);
        return;
    }
    ++searchActions_;
    // The counter was raised just above, so ten actions may go elsewhere and the eleventh always
    // goes to the stool. Before that, each action has a 15 percent chance of it, and Step then
    // draws the answer to any choice it brings up.
    if (searchActions_ > kMostSearchActions || Chance(15)) {
        // Past the limit the confirmation is answered yes, so every search ends.
        if (searchActions_ > kMostSearchActions) game_.dialogue->SetAutoPicks({1});
        game_.searchFlow->Interact(std::string("Stool"));
        return;
    }
    // One roll is shared by the tests below. Rolls 0 to 19 talk and 20 to 54 visit a haunted spot;
    // with famRoom set the talk drops out and 0 to 54 all go to haunted spots. The rest, and any
    // roll without a haunted spot or with the count used up, visits an ordinary one.
    const int roll = rng_.Below(100);
    if (roll < 20 && !game_.run->p.famRoom) {
        ++talks_;
        game_.searchFlow->Interact(std::string("Vazovav"));
        return;
    }
    const auto haunted = game_.searchFlow->Haunted();
    if (roll < 55 && !haunted.empty() && game_.search->count > 0) {
        game_.searchFlow->Interact(
            haunted[static_cast<size_t>(rng_.Below(static_cast<int>(haunted.size())))].first);
        return;
    }
    std::vector<std::string> spots = game_.searchFlow->SpotIds();
    // The stool is how a search is left, so it is taken out of the random visits and its odds stay
    // those set above.
    spots.erase(std::remove(spots.begin(), spots.end(), std::string("Stool")), spots.end());
    if (spots.empty()) return;
    ++visits_;
    game_.searchFlow->Interact(spots[static_cast<size_t>(rng_.Below(static_cast<int>(spots.size())))]);
}

}  // namespace zolva
