#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "WholeGame.hpp"
#include "check/ContentCheck.hpp"
#include "engine/video/MovieDecoder.hpp"
#include "game/Flows.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "presentation/TurnShow.hpp"

namespace zolva::test {
namespace {

class TrickMovie : public OwnDataDir {
protected:
    TrickMovie() : OwnDataDir("zolva-trick-movie") {}
};

// The lines a script can say, translated as the player reads them.
std::set<std::string> Lines(const Game& g, std::initializer_list<const char*> keys) {
    std::set<std::string> out;
    for (const char* k : keys) out.insert(g.T(k));
    return out;
}

TEST_F(TrickMovie, ZolvasKissPlaysHerKeyedMovieThenItsSceneThenTheReaction) {
    Program p{1600, 900};
    ASSERT_NO_FATAL_FAILURE(ToTitle(p));
    ASSERT_NO_FATAL_FAILURE(NewGame(p, false));
    Game& g = p.game;
    ASSERT_EQ(g.data->tricks.size(), 10u);
    for (const TrickDef& t : g.data->tricks) EXPECT_EQ(t.video, t.id == 9 ? "t_fam_kiss" : "") << t.id;

    Match& m = *g.match;
    g.matchFlow->LockIn();
    ASSERT_TRUE(Through(p, [&] { return m.phase == Phase::Pick && !g.flows->Busy(); }));
    // Near her limit, where the kiss is counted from.
    m.hand = {9};
    m.player = m.PlayerMax() - 2;
    ASSERT_TRUE(m.CanUse(0));

    const std::set<std::string> scene = Lines(g, {"SYS_DIALOGUE_TRICK_09_000", "SYS_DIALOGUE_TRICK_09_010",
                                                  "SYS_DIALOGUE_TRICK_09_020", "SYS_DIALOGUE_TRICK_09_030"});
    const std::set<std::string> reaction =
        Lines(g, {"SYS_DIALOGUE_TRICK_09_100", "SYS_DIALOGUE_TRICK_09_110", "SYS_DIALOGUE_TRICK_09_120",
                  "SYS_DIALOGUE_TRICK_09_130"});
    ASSERT_EQ(scene.size(), 4u) << "every line has a text of its own";
    ASSERT_EQ(reaction.size(), 4u);

    g.matchFlow->UseCard(0);
    EXPECT_TRUE(g.flows->Busy()) << "the movie runs as a flow";
    p.Frames(12);
    ASSERT_TRUE(g.flows->CutsceneOn());
    EXPECT_TRUE(g.media->CutKeyed()) << "drawn over the table";
    ASSERT_TRUE(g.media->CutVideo());
    EXPECT_TRUE(g.media->CutVideo()->Source().ends_with("/mov/t_fam_kiss.mp4"))
        << g.media->CutVideo()->Source();
    EXPECT_TRUE(g.media->CutVideo()->Error().empty()) << g.media->CutVideo()->Error();
    EXPECT_GE(g.media->CutVideo()->FrameIndex(), 0) << "the movie plays";
    EXPECT_EQ(g.media->CutVideo()->Width(), 1280);
    EXPECT_EQ(g.media->CutVideo()->Height(), 720);
    EXPECT_TRUE(!g.flows->Line() || (!scene.count(*g.flows->Line()) && !reaction.count(*g.flows->Line())))
        << "nothing said over the movie";

    // A click skips the movie; then the scene and its reaction each say one of their lines, in that order.
    std::vector<std::string> said;
    ASSERT_TRUE(Through(p, [&] {
        if (g.flows->Line() && !g.flows->Line()->empty() && (said.empty() || said.back() != *g.flows->Line()))
            said.push_back(*g.flows->Line());
        return !g.flows->Busy();
    }));
    EXPECT_FALSE(g.flows->CutsceneOn());
    std::vector<int> kinds;  // 1 the scene's, 2 the reaction's
    for (const std::string& s : said) {
        if (scene.count(s)) kinds.push_back(1);
        if (reaction.count(s)) kinds.push_back(2);
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2}));
    EXPECT_TRUE(g.turnShow->KissOwed()) << "the next turn show cheers for it";
}

// The bell's effect over the whole table plays exactly when it worked: she must pick two glasses.
TEST_F(TrickMovie, TheBellConfusesTheGlassesOnlyWhenItMakesHerPickTwo) {
    Program p{1600, 900};
    ASSERT_NO_FATAL_FAILURE(ToTitle(p));
    ASSERT_NO_FATAL_FAILURE(NewGame(p, false));
    Game& g = p.game;
    ASSERT_TRUE(g.bar);
    Match& m = *g.match;
    g.matchFlow->LockIn();
    ASSERT_TRUE(Through(p, [&] { return m.phase == Phase::Pick && !g.flows->Busy(); }));
    m.player = 3;
    const auto confusions = [&] {
        return std::count_if(g.bar->props.Bursts().begin(), g.bar->props.Bursts().end(),
                             [](const Anim& a) { return a.root && a.root->name == "effect confuse"; });
    };
    int worked = 0, failed = 0;
    // The bell works by chance; play it until both outcomes were seen.
    for (int i = 0; i < 60 && (worked == 0 || failed == 0); ++i) {
        m.hand = {5};
        m.famPicks = 1;
        m.coolOffUses = 0;
        g.run->p.coins = 500;
        ASSERT_TRUE(m.CanUse(0)) << i;
        const auto before = confusions();
        g.matchFlow->UseCard(0);
        const bool twice = m.famPicks == 2;
        (twice ? worked : failed)++;
        EXPECT_EQ(confusions() - before, twice ? 1 : 0) << i;
        g.flows->StopBark();
    }
    EXPECT_GT(worked, 0);
    EXPECT_GT(failed, 0);

    // Another trick leaves the glasses alone even while she picks two.
    m.hand = {1};
    m.famPicks = 2;
    ASSERT_TRUE(m.CanUse(0));
    const auto before = confusions();
    g.matchFlow->UseCard(0);
    EXPECT_EQ(confusions(), before);
}

// Trick, story and cutscene movies are the "movies" area of the content check.
TEST(ShippedContent, TheContentCheckFindsEveryMovieTheRulesAndScriptsName) {
    contentcheck::Options options;
    options.contentDir = ContentDir();
    const contentcheck::Report report = contentcheck::Check(options);
    std::vector<std::string> movies;
    for (const contentcheck::Item& item : report.items) {
        if (item.area != "movies") continue;
        movies.push_back(item.what + " from " + item.where);
        EXPECT_EQ(item.status, contentcheck::Status::Ok)
            << item.what << " (" << item.file << ", " << item.where << "): " << item.problem;
    }
    std::string all;
    for (const std::string& m : movies) all += "\n  " + m;
    EXPECT_NE(std::find(movies.begin(), movies.end(), "mov/t_fam_kiss from rules.json tricks[8].video"),
              movies.end())
        << "movies checked:" << all;
}

// Every frame of a movie, decoded as the game's players decode it.
std::vector<DecodedFrame> Frames(const std::string& name) {
    MovieDecoder movie;
    std::string error;
    std::vector<DecodedFrame> out;
    if (!movie.Open(ContentDir() + "/mov/" + name + ".mp4", error)) {
        ADD_FAILURE() << name << ": " << error;
        return out;
    }
    DecodedFrame f;
    while (movie.Next(f, error) == MovieDecoder::Result::Frame) out.push_back(f);
    EXPECT_TRUE(error.empty()) << name << ": " << error;
    return out;
}

constexpr int kW = 1280, kH = 720;

// Where the seated camera shows her quad on the bar, in pixels of a 1280 x 720 screen.
Rect SeatOnScreen(const Bar& bar) {
    const Vec3 at = bar.props.FamQuad()->WorldPosition();
    const Vec3 half = bar.props.FamQuad()->localScale * 0.5f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec3 corner : {at - Vec3(half.x, half.y, 0), at + Vec3(half.x, half.y, 0)}) {
        const Vec4 clip =
            bar.scene.Cam()->Projection(float(kW) / kH) * bar.scene.Cam()->View() * Vec4(corner, 1);
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * kW, y = kH - (clip.y / clip.w * 0.5f + 0.5f) * kH;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The largest difference of 16 x 16 block means (0..255, any channel) between a movie picture and her clip's
// picture placed in `seat`, over the screen above `below`: an edge a pixel off moves a block's mean a little,
// a shape moved or added (a hand, a heart, closed eyes) a lot.
double BlockDifference(const DecodedFrame& movie, const DecodedFrame& clip, Rect seat, int below) {
    if (movie.rgba.size() != size_t(kW) * kH * 4 || clip.rgba.size() != movie.rgba.size()) return 255;
    double worst = 0;
    for (int by = 0; by + 16 <= below; by += 16) {
        for (int bx = 0; bx < kW; bx += 16) {
            double a[3] = {}, b[3] = {};
            for (int y = by; y < by + 16; ++y) {
                for (int x = bx; x < bx + 16; ++x) {
                    const int cx = int((x + 0.5f - seat.x) / seat.w * kW),
                              cy = int((y + 0.5f - seat.y) / seat.h * kH);
                    const std::uint8_t* m = &movie.rgba[(size_t(y) * kW + x) * 4];
                    static const std::uint8_t key[4] = {0, 255, 0, 255};
                    const std::uint8_t* c = cx >= 0 && cy >= 0 && cx < kW && cy < kH
                                                ? &clip.rgba[(size_t(cy) * kW + cx) * 4]
                                                : key;
                    for (int k = 0; k < 3; ++k) a[k] += m[k], b[k] += c[k];
                }
            }
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a[k] - b[k]) / 256);
        }
    }
    return worst;
}

TEST_F(TrickMovie, TheKissMovieStartsAndEndsOnHerIdleWhereTheSeatedCameraShowsHer) {
    Program p{kW, kH};
    ASSERT_NO_FATAL_FAILURE(ToTitle(p));
    ASSERT_NO_FATAL_FAILURE(NewGame(p, false));
    ASSERT_TRUE(p.game.bar && p.game.bar->props.FamQuad() && p.game.bar->scene.Cam());
    const Rect seat = SeatOnScreen(*p.game.bar);
    // Below it the table hides her quad; the movie may differ there.
    const int table = int(0.74f * kH);

    const std::vector<DecodedFrame> kiss = Frames("t_fam_kiss");
    const std::vector<DecodedFrame> idle = Frames("fam_idle");
    ASSERT_FALSE(kiss.empty());
    ASSERT_FALSE(idle.empty());
    EXPECT_GE(kiss.size(), 90u) << "three to four seconds at 30 a second";
    EXPECT_LE(kiss.size(), 120u);
    EXPECT_LT(BlockDifference(kiss.front(), idle.front(), seat, table), 16) << "the cut from her idle";
    EXPECT_LT(BlockDifference(kiss.back(), idle.front(), seat, table), 16) << "the cut back";
    EXPECT_GT(BlockDifference(kiss[kiss.size() / 2], idle.front(), seat, table), 100) << "she leans in";
    // The same idle in the movie's own frame, not where the bar shows it, is a jump at the cut.
    EXPECT_GT(BlockDifference(kiss.front(), idle.front(), Rect{0, 0, kW, kH}, table), 100);

    // Beside her (she and her hearts stay within x 160..1120) every pixel is the key to within the encoder's
    // rounding, green far enough above red and blue for the key shader to remove it whole.
    int worst = 0, leastMargin = 255;
    for (const DecodedFrame& f : kiss) {
        ASSERT_EQ(f.rgba.size(), size_t(kW) * kH * 4);
        for (size_t px = 0; px < f.rgba.size() / 4; ++px) {
            const int x = int(px % kW);
            if (x >= 160 && x < 1120) continue;
            const std::uint8_t* c = &f.rgba[px * 4];
            worst = std::max({worst, int(c[0]), 255 - int(c[1]), int(c[2])});
            leastMargin = std::min(leastMargin, int(c[1]) - std::max(int(c[0]), int(c[2])));
        }
    }
    EXPECT_LE(worst, 8);
    EXPECT_GE(leastMargin, 82) << "0.32 of the green above the larger of red and blue";
}

}  // namespace
}  // namespace zolva::test
