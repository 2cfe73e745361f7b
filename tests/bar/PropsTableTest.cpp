// The glasses' shuffle, selection and effects, the ghosts and soul pictures, the key props and the
// toy rabbit, on a small room of the test's own.
#include <gtest/gtest.h>

#include <cmath>

#include "BarFixture.hpp"

namespace zolva::test {
namespace {

// One flipbook frame as scene JSON: a triangle of x,y pairs whose highest point is at top, so top
// is also the picture's height. The tests on ghost sizes depend on that.
std::string Frame(const std::string& t, float top = 1, const std::string& uv = "0,0, 1,0, 1,1") {
    return R"({"t": ")" + t + R"(", "v": [0,0, 1,0, 1,)" + std::to_string(top) + R"(], "uv": [)" + uv + "]}";
}
// The same frame repeated, which makes the running time frames / fps: four frames at 10 fps last
// 0.4 s.
std::string Book(const std::string& id, int frames, float fps) {
    std::string f;
    for (int i = 0; i < frames; ++i) f += (i ? "," : "") + Frame("fb");
    return R"({"id": ")" + id + R"(", "fps": )" + std::to_string(fps) + R"(, "frames": [)" + f + "]}";
}

class PropsTableTest : public BarTest {
protected:
    void SetUp() override {
        BarTest::SetUp();
        Mesh("sm_keybox");
        Texture("fb");
        Texture("souls");
        Texture("t_key_i_silver");
        Texture("t_key_i_gold");
        Texture("t_key_i_fragment");
        Texture("t_key_i_silver_gold");
    }

    // Builds a new bar with three glasses, two spots, four key props and a few flipbooks. SOUL_A
    // is one still frame of height 2, SOUL_B two frames of height 0.5, so the tests can tell still
    // from moving and tall from short. There is deliberately no "confuse" book. Without ghosts the
    // whole key is left out of the scene, not written as an empty list.
    void Room(bool withGhosts = true) {
        // Both are dropped before Build(), the bar first, so a test may call this again for a
        // clean room.
        bar.reset();
        engine.reset();
        std::string ghosts = withGhosts ? R"("ghosts": [{"id": "SOUL_A", "fps": 1, "frames": [)" +
                                              Frame("souls", 2, "0.25,0.5, 0.5,0.5, 0.5,0.75") +
                                              R"(]}, {"id": "SOUL_B", "fps": 4, "frames": [)" +
                                              Frame("souls", 0.5) + "," + Frame("souls", 0.5) + "]}],"
                                        : "";
        std::string keys;
        for (const char* t : {"t_key_i_silver", "t_key_i_gold", "t_key_i_fragment", "t_key_i_silver_gold"})
            keys += std::string(keys.empty() ? "" : ",") + R"({"m": "sm_keybox", "t": ")" + t +
                    R"(", "p": [4, 1, 1], "q": [0, 0, 0, 1], "s": [1, 1, 1]})";
        Build(R"({"meshes": [)" + keys + R"(],
          "glasses": [{"p": [-0.3, 0.8, -1]}, {"p": [0, 0.8, -1.1]}, {"p": [0.3, 0.8, -1]}],
          "spots": [{"id": "Shelf", "p": [1, 1, -3]}, {"id": "Piano", "p": [-2, 0.9, -2]}],
          )" + ghosts +
              R"("effects": [)" + Book("start", 2, 10) + "," + Book("loop", 2, 5) + "," +
              Book("select", 3, 10) + "," + Book("fire", 4, 10) + R"(], "glass": )" + Book("glass", 1, 1) +
              "}");
    }

    // Reads the glass's place at the moment of the call, so a place that is to be compared later
    // has to be stored first. The index must be 0 to 2.
    Vec3 At(int i) const { return bar->props.GlassObjects()[std::size_t(i)]->WorldPosition(); }
};

TEST_F(PropsTableTest, TheShuffleReadsGathersPilesAndSpreadsBackInItsTime) {
    Room();
    bar->Glasses(true);
    const Vec3 home[3] = {At(0), At(1), At(2)};
    bar->Shuffle();
    EXPECT_TRUE(bar->Shuffling());
    // The pile gathers at the middle glass, which itself stays put. Its neighbours stop 1.5 cm to
    // either side and 4 mm apart in depth, so the three do not coincide.
    auto pile = [&](int i) { return home[1] + Vec3(float(i - 1) * 0.015f, 0, float(i - 1) * 0.004f); };
    // Smoothstep: slow at both ends. A third of the way through the gathering it gives 3/9 - 2/27
    // = 0.26 of the path. For the 1.6 s row, 0.1 s into a spread of 0.35 s, it gives 0.20, so 0.80
    // of the offset is left.
    auto S = [](float x) { return 3 * x * x - 2 * x * x * x; };
    struct Case {
        int frames;  // 20 ms each from the start
        bool numbers, shuffling;
        float k;  // share of the way from home to the pile
    } cases[] = {
        {25, true, true, 0},                     // 0.5 s: the numbers are read
        {50, true, true, S(1.0f / 3)},           // 1.0 s: a third of the gathering
        {65, false, true, 1},                    // 1.3 s: piled
        {80, false, true, 1 - S(0.1f / 0.35f)},  // 1.6 s: spreading back
        {93, false, false, 0},                   // 1.86 s: home
    };
    int done = 0;
    for (const auto& c : cases) {
        // Frames in the table count from the start, so only the difference is run: 25, then 25
        // more, then 15. The spread lasts from 1.5 s to 1.85 s, and frame 93 at 1.86 s is the
        // first one past its end.
        Frames(c.frames - done, 0.02f);
        done = c.frames;
        const float t = float(c.frames) * 0.02f;
        EXPECT_EQ(bar->NumbersShowing(), c.numbers) << t;
        EXPECT_EQ(bar->Shuffling(), c.shuffling) << t;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(glm::distance(At(i), home[i] + c.k * (pile(i) - home[i])), 0, 2e-3f)
                << "glass " << i << " at " << t << " s";
    }
    // No tolerance here: the glasses must be put back on their stored places, or small errors
    // would add up from one shuffle to the next.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(i), home[i]) << "exactly home once it ends";
}

TEST_F(PropsTableTest, GlassesAreFoundOnTheScreenOnlyWhenShownAndInFront) {
    Room();
    EXPECT_FALSE(bar->GlassOnScreen(0)) << "hidden";
    bar->Glasses(true);
    bar->walk.PlaceCamera(Vec3(0, 1.1f, 0.5f));  // level and a step back, so the table is in view
    // A frame has to run after the camera is placed, before positions on the screen are asked for.
    Frames(1);
    const Backend& screen = engine->GetBackend();
    std::optional<Vec2> left = bar->GlassOnScreen(0), right = bar->GlassOnScreen(2);
    ASSERT_TRUE(left && right);
    for (Vec2 p : {*left, *right}) {
        EXPECT_TRUE(p.x > 0 && p.x < float(screen.Width())) << p.x;
        // Screen y grows downwards, so the lower half is the part above Height() / 2.
        EXPECT_TRUE(p.y > float(screen.Height()) / 2 && p.y < float(screen.Height()))
            << "below the middle: " << p.y;
    }
    // The seat looks along -z, so the scene's +x is on the viewer's left.
    EXPECT_GT(left->x, right->x) << "glass 0, at the lower x, is on the right seen from the seat";
    // One below and one above the valid range of 0 to 2. Both give an empty result.
    for (int bad : {-1, 3}) EXPECT_FALSE(bar->GlassOnScreen(bad));
    bar->FocusOn(Vec3(0, 1, 3));  // looking away, the glasses behind
    Frames(1);
    EXPECT_FALSE(bar->GlassOnScreen(1));
}

TEST_F(PropsTableTest, SelectingSwitchesTheLiquidOnlyWhenItChanges) {
    Room();
    bar->Glasses(true);
    // Held by reference through the whole test, so it shows the live state of glass 1 after each
    // pick.
    const Anim& a = bar->props.Liquids()[1];
    EXPECT_EQ(a.book, bar->scene.Book("start"));
    bar->Select(1, true);
    EXPECT_EQ(a.book, bar->scene.Book("select"));
    // 0.1 s into a book of three frames at 10 fps, which lasts 0.3 s. The animation is under way,
    // so a restart would be seen as a smaller time.
    Frames(2, 0.05f);
    const float played = a.time;
    bar->Select(1, true);
    EXPECT_FLOAT_EQ(a.time, played) << "a second pick does not restart it";
    // A further second runs well past the end of the book. It must neither loop nor fall back to
    // "loop" by itself while the glass stays picked.
    Frames(20, 0.05f);
    EXPECT_EQ(a.book, bar->scene.Book("select")) << "held on its last frame while picked";
    bar->Select(1, false);
    EXPECT_EQ(a.book, bar->scene.Book("loop"));
    EXPECT_EQ(a.time, 0);
    // Glass 1 was let go above, so no liquid may be marked after these calls. An index out of
    // range changes nothing, and is not bent to the nearest glass.
    for (int bad : {-1, 3, 5}) bar->Select(bad, true);
    for (const Anim& l : bar->props.Liquids()) EXPECT_FALSE(l.select);
}

TEST_F(PropsTableTest, EffectsPlayOverAGlassOrTheTableAndGoWhenDone) {
    Room();
    struct Case {
        int glass;
        const char* id;
        Vec3 at;
        // Both -1 and 7 name no glass and put the effect over the table. Glass 1 stands at (0,
        // 0.8, -1.1), and its effect comes 0.12 higher and 0.01 nearer. The size goes by the id:
        // "confuse" keeps its 0.12 although the room has no such book.
        float size;
    } cases[] = {{-1, "confuse", {0, 1.85f, -2}, 0.12f},
                 {7, "fire", {0, 1.85f, -2}, 0.05f},
                 {1, "fire", {0, 0.92f, -1.09f}, 0.05f}};
    for (const auto& c : cases) {
        bar->Effect(c.glass, c.id);
        // The newest effect is the last in the list. The reference is taken afresh in each turn,
        // as adding the next effect may move the list's storage.
        const Anim& a = bar->props.Bursts().back();
        ASSERT_TRUE(a.root);
        EXPECT_EQ(a.root->name, std::string("effect ") + c.id);
        EXPECT_NEAR(glm::distance(a.root->WorldPosition(), c.at), 0, 1e-5f) << c.glass;
        ASSERT_EQ(a.root->Children().size(), 1u);
        EXPECT_FLOAT_EQ(a.root->Children()[0]->localScale.x, c.size);
    }
    EXPECT_EQ(bar->props.Bursts()[0].book, &bar->scene.Data()->glass)
        << "an unknown id plays the glass flipbook";
    // A second request for the missing book still draws an effect but must not add to the log.
    bar->Effect(-1, "confuse");
    EXPECT_EQ(LoggedWith("no flipbook \"confuse\""), 1) << "reported once";
    EXPECT_EQ(LoggedWith("no flipbook \"fire\""), 0);
    EXPECT_EQ(bar->props.Bursts()[1].book, bar->scene.Book("fire"));
    // 6 frames of 0.2 s make 1.2 s. "fire" needs 0.4 s, and the one frame of the glass book at 1
    // fps needs 1 s.
    Frames(6, 0.2f);  // past the four frames of "fire" at 10 fps and the glass book's one second
    EXPECT_TRUE(bar->props.Bursts().empty());
    EXPECT_EQ(bar->scene.Root()->Child("effect fire"), nullptr);
    EXPECT_EQ(bar->scene.Root()->Child("effect confuse"), nullptr);
}

TEST_F(PropsTableTest, GhostsStandAtTheirSpotsHalfAMetreHighAndFaceTheCamera) {
    Room();
    bar->Ghosts({{"Shelf", "SOUL_A"}, {"Piano", "SOUL_UNKNOWN"}, {"Nowhere", "SOUL_B"}});
    ASSERT_EQ(bar->props.GhostObjects().size(), 2u) << "a spot without a position is skipped";
    EXPECT_EQ(bar->props.GhostObjects()[0]->name, "ghost SOUL_A");
    EXPECT_NEAR(glm::distance(bar->props.GhostObjects()[0]->WorldPosition(), Vec3(1, 1.15f, -3)), 0, 1e-5f);
    // The scale is the wanted height of 0.55 divided by the picture's own: 0.55 / 2 = 0.275 for
    // SOUL_A, and 0.55 / 0.5 = 1.1 for SOUL_B further down. Both end up equally tall.
    EXPECT_FLOAT_EQ(bar->props.GhostObjects()[0]->Children()[0]->localScale.y, 0.55f / 2);
    EXPECT_EQ(bar->props.GhostObjects()[1]->name, "ghost SOUL_UNKNOWN") << "drawn with the first picture";
    EXPECT_FLOAT_EQ(bar->props.GhostObjects()[1]->Children()[0]->localScale.y, 0.55f / 2);
    bar->Ghosts({{"Piano", "SOUL_UNKNOWN"}});
    EXPECT_EQ(LoggedWith("no picture for \"SOUL_UNKNOWN\""), 1) << "reported once";

    bar->Ghosts({{"Shelf", "SOUL_B"}});
    ASSERT_EQ(bar->props.GhostObjects().size(), 1u);
    EXPECT_EQ(bar->scene.Root()->Child("ghost SOUL_A"), nullptr) << "the old ones are gone";
    EXPECT_EQ(bar->scene.Root()->Child("ghost SOUL_UNKNOWN"), nullptr);
    EXPECT_FLOAT_EQ(bar->props.GhostObjects()[0]->Children()[0]->localScale.y, 0.55f / 0.5f);
    bar->FocusOn(Vec3(2, 1, -1));
    Frames(1);
    // Only the level part of the camera's direction counts, so ghosts turn with the viewer but
    // stay upright.
    const Vec3 f = bar->scene.Cam()->owner->Forward();
    EXPECT_NEAR(glm::distance(bar->props.GhostObjects()[0]->Forward(), glm::normalize(Vec3(f.x, 0, f.z))), 0,
                1e-4f);
    // Only moving pictures are entered in the scene's sprite list. SOUL_A with its single frame
    // would have added nothing.
    EXPECT_EQ(bar->scene.Sprites().size(), 1u) << "the two-frame picture animates";
    bar->Ghosts({});
    EXPECT_TRUE(bar->props.GhostObjects().empty());
    EXPECT_TRUE(bar->scene.Sprites().empty()) << "its entry went with it";
    // Runs on after the ghosts are gone: an animation entry still pointing at a removed ghost
    // would be touched here.
    Frames(3);
}

TEST_F(PropsTableTest, SoulArtGivesTheFirstFramesTextureAndItsCoordinates) {
    Room();
    for (const char* id : {"SOUL_A", "SOUL_MISSING"}) {
        const auto [texture, uv] = bar->SoulArt(id);
        ASSERT_TRUE(texture) << id;
        EXPECT_EQ(texture->name, "tex/souls");
        // The rectangle is x, y, width and height, taken from the frame's corner coordinates: u
        // runs from 0.25 to 0.5 and v from 0.5 to 0.75, so both sides are 0.25. An unknown id gets
        // the first soul's picture.
        EXPECT_EQ(uv, (Rect{0.25f, 0.5f, 0.25f, 0.25f})) << id;
    }
    // With no ghosts in the scene there is no first picture to fall back on, so the result is an
    // empty texture and a zero rectangle.
    Room(false);
    const auto [texture, uv] = bar->SoulArt("SOUL_A");
    EXPECT_FALSE(texture);
    EXPECT_EQ(uv, Rect{});
}

TEST_F(PropsTableTest, KeyPropsShowExactlyTheOwnedKeys) {
    Room();
    auto shown = [&](const char* t) { return bar->props.KeyProps().at(t)->active; };
    struct Case {
        std::vector<std::string> owned;
        bool silver, gold, fragment, both;
    } cases[] = {{{}, false, false, false, false},
                 {{"KEY_SILVER"}, true, false, false, true},
                 {{"KEY_GOLD", "KEY_VAZOVAV_FRAGMENT"}, false, true, true, false}};
    // The rows share one bar, so a key that is no longer owned must be hidden again: silver goes
    // when gold and the fragment come. The combined prop follows silver and does not appear for
    // gold alone.
    for (const auto& c : cases) {
        bar->Keys(c.owned);
        EXPECT_EQ(shown("t_key_i_silver"), c.silver);
        EXPECT_EQ(shown("t_key_i_gold"), c.gold);
        EXPECT_EQ(shown("t_key_i_fragment"), c.fragment);
        EXPECT_EQ(shown("t_key_i_silver_gold"), c.both) << "silver wins over gold";
    }
}

TEST_F(PropsTableTest, TheRabbitStandsAtItsSpotOrIsMissingOnceLogged) {
    std::filesystem::create_directories(content / "ui");
    // Four pixels wide, eight high, four bytes each, all opaque white.
    std::vector<std::uint8_t> px(8 * 4 * 4, 255);
    ASSERT_TRUE(WritePng((content / "ui/doll.png").string(), 4, 8, px.data()));
    Room();
    bar->Bunny("Piano");
    ASSERT_TRUE(bar->props.BunnyObject());
    EXPECT_EQ(bar->props.BunnyObject()->name, "bunny");
    EXPECT_NEAR(glm::distance(bar->props.BunnyObject()->WorldPosition(), Vec3(-2, 0.9f, -2)), 0, 1e-5f);
    // 0.18 by 0.36 keeps the picture's shape, twice as high as it is wide.
    EXPECT_NEAR(glm::distance(bar->props.BunnyObject()->localScale, Vec3(0.18f, 0.36f, 1)), 0, 1e-5f);
    // A spot without a position takes the rabbit away; it does not stay at the old place.
    bar->Bunny("Nowhere");
    EXPECT_FALSE(bar->props.BunnyObject());
    EXPECT_EQ(bar->scene.Root()->Child("bunny"), nullptr);

    // Removed before a new room is built, so a picture loaded by the first one cannot stand in.
    // Two different spots are tried, and the missing file is still logged only once.
    std::filesystem::remove(content / "ui/doll.png");
    Room();
    bar->Bunny("Piano");
    bar->Bunny("Shelf");
    EXPECT_FALSE(bar->props.BunnyObject());
    EXPECT_EQ(LoggedWith("ui/doll.png"), 1);
}

}  // namespace
}  // namespace zolva::test
