// The grading by level, drunkenness and the restroom, the quality switch as the draw list shows it,
// the glows and the candles.
#include <gtest/gtest.h>
#include "DefaultContentDir.hpp"

#include "BarFixture.hpp"
#include "engine/backend/headless/Headless.hpp"

namespace zolva::test {
namespace {

class LookTest : public BarTest {
protected:
    // The shipped Grade and Glow shaders are copied over whatever the base fixture put in the
    // content folder, so the pass numbers and properties tested here are those of the real files.
    // The skull mesh only has to exist for the scene to name it.
    void SetUp() override {
        BarTest::SetUp();
        for (const char* shader : {"Grade", "Glow"})
            std::filesystem::copy_file(std::filesystem::path(ZOLVA_DEFAULT_CONTENT_DIR) / "shaders" /
                                           (std::string(shader) + ".glsl"),
                                       content / "shaders" / (std::string(shader) + ".glsl"),
                                       std::filesystem::copy_options::overwrite_existing);
        Mesh("sm_candle_skull01");
    }

    // Skulls at these x, in a scrambled scene order.
    void Room(const std::vector<float>& skullX = {3, 1, 2}) {
        // The bar is let go before the engine, so it does not outlive the engine it ran on.
        bar.reset();
        engine.reset();
        std::string meshes;
        for (float x : skullX)
            meshes += std::string(meshes.empty() ? "" : ",") +
                      R"({"m": "sm_candle_skull01", "g": "life", "p": [)" + std::to_string(x) +
                      R"(, 0.9, -1], "q": [0, 0, 0, 1], "s": [1, 1, 1]})";
        Build(R"({"meshes": [)" + meshes + R"(],
          "spots": [{"id": "Shelf", "p": [1, 1, -3]}, {"id": "Piano", "p": [-2, 0.9, -2]}]})");
    }

    // Renders the scene once and hands back the backend's own record of that frame. It is a
    // reference, not a copy: read it before drawing again. The cast is unchecked and relies on the
    // fixture running the headless backend.
    const HeadlessFrame& Draw() {
        auto& backend = static_cast<HeadlessBackend&>(engine->GetBackend());
        backend.RenderScene(engine->scene);
        backend.Present();
        return backend.last;
    }
};

void ExpectColor(std::optional<Color> got, Color want) {
    // The check comes before the dereference below. A failed ASSERT leaves only this helper, so
    // the calling test goes on to its next line.
    ASSERT_TRUE(got);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR((*got)[c], want[c], 1e-5f) << "channel " << c;
}

TEST_F(LookTest, GradingFollowsTheLevelDrunkennessAndTheRestroom) {
    Room();
    ASSERT_TRUE(bar->look.Grading());
    const Color bar1(0.03f, 0.01f, 0.03f, 1), restroom(0.02f, 0.03f, 0.1f, 1);
    struct Case {
        int level;
        float drunk;
        bool restroom;
        Color tint;
        float saturation, smoke, blocks;
    } cases[] = {
        {1, 0, false, {1.05f, 0.98f, 1.06f, 1}, 1.05f, 0, 0},
        {2, 0.25f, false, {1.16f, 0.78f, 0.8f, 1}, 1.05f, 0, 0},
        {3, 0, false, {0.95f, 0.9f, 0.96f, 1}, 0.62f, 1, 0},
        {4, 0, true, {0.6f, 0.76f, 1.55f, 1}, 1.05f, 1, 0.6f},
        {4, 1, false, {1.08f, 0.85f, 1.1f, 1}, 1.05f, 1, 0.6f},
        {5, 0.5f, false, {1.08f, 0.85f, 1.1f, 1}, 1.05f, 1, 0},
        {0, 0, true, {0.6f, 0.76f, 1.55f, 1}, 1.05f, 0, 0},
    };
    // The rows share one bar, so each also shows that nothing sticks from the row before. The
    // restroom replaces only the tint and the clear colour: level 4 keeps its smoke of 1 and
    // blocks of 0.6 there. Level 0 in the restroom has the same tint but neither smoke nor blocks.
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.restroom ? " restroom" : ""));
        bar->Grade(c.level, c.drunk, c.restroom);
        const Material& m = *bar->look.Grading();
        ExpectColor(m.ColorOf("_Tint"), c.tint);
        EXPECT_FLOAT_EQ(*m.Float("_Saturation"), c.saturation);
        EXPECT_FLOAT_EQ(*m.Float("_Bloom"), 0.4f);
        EXPECT_FLOAT_EQ(*m.Float("_Smoke"), c.smoke);
        EXPECT_FLOAT_EQ(*m.Float("_Blocks"), c.blocks);
        EXPECT_FLOAT_EQ(*m.Float("_Drunk"), c.drunk);
        const HeadlessFrame& f = Draw();
        ExpectColor(f.clearColor, c.restroom ? restroom : bar1);
        // At the highest quality: grading and ink in one pass, unless the image swims or blocks,
        // when the swimming variant grades and the ink follows as a pass of its own.
        const bool swims = c.drunk > 0 || c.blocks > 0;
        // The numbers are gathered in drawing order, so the comparison also fails if the ink ran
        // before the grading.
        std::vector<int> passes;
        for (const PostPass& p : f.post) passes.push_back(p.pass);
        const std::vector<int> want = swims ? std::vector<int>{2, 1} : std::vector<int>{3};
        EXPECT_EQ(passes, want) << "the swimming variant only when needed";
    }
}

TEST_F(LookTest, TheQualitySwitchChoosesWhichPassesRunAndTheDepthTexture) {
    Room();
    ASSERT_TRUE(bar->look.Grading()->shader) << "the shipped Grade shader loads";
    EXPECT_TRUE(bar->look.Grading()->shader->Pass(0) && bar->look.Grading()->shader->Pass(1) &&
                bar->look.Grading()->shader->Pass(3));
    // Shader pass 3 is the grading and the ink in one; 2 the swimming grading, followed by the ink.
    // Only a grading followed by a separate ink pass hands it what blended pictures cover; otherwise
    // its picture is the window's, opaque.
    struct Case {
        int quality;
        float drunk;
        std::vector<int> passes;
        bool depth, coverNext;
    } cases[] = {{2, 0, {3}, true, false},    {0, 0, {}, false, false},      {1, 0, {0}, false, false},
                 {2, 0, {3}, true, false},    {2, 0.5f, {2, 1}, true, true}, {1, 0.5f, {2}, false, false},
                 {0, 0.5f, {}, false, false}, {2, 0, {3}, true, false}};
    // The rows walk back and forth between qualities on one bar, returning to quality 2 from both
    // 0 and 1, to show that a switch is fully reversible. Drunkenness picks the variant only where
    // grading runs: at 0.5, quality 2 gives passes 2 and 1, quality 1 gives pass 2 alone, and
    // quality 0 gives none.
    for (const auto& c : cases) {
        bar->Grade(1, c.drunk, false);
        bar->Effects(c.quality);
        const HeadlessFrame& f = Draw();
        ASSERT_TRUE(f.cameraFound);
        std::vector<int> passes;
        for (const PostPass& p : f.post) {
            EXPECT_EQ(p.material, bar->look.Grading()) << "both passes draw through the grading";
            passes.push_back(p.pass);
        }
        EXPECT_EQ(passes, c.passes) << "quality " << c.quality << " drunk " << c.drunk;
        EXPECT_EQ(f.depthNormals, c.depth) << "quality " << c.quality;
        // The property comes back as an optional, and an empty one equals neither 1 nor 0, so a
        // value that was not set fails here instead of being read.
        EXPECT_EQ(bar->look.Grading()->Float("_CoverNext"), c.coverNext ? 1.0f : 0.0f)
            << "quality " << c.quality << " drunk " << c.drunk;
    }
}

TEST_F(LookTest, AGradeShaderWithoutTheOnePassVersionGradesAndInksInTwo) {
    const std::filesystem::path file = content / "shaders/Grade.glsl";
    std::string text = ReadFile(file.string());
    const std::size_t three = text.find("#pass 3");
    ASSERT_NE(three, std::string::npos);
    // Everything from the marker to the end of the file is cut off, leaving the earlier passes
    // whole. The cut file is written before Room(), because the shader is read while the bar is
    // built.
    text.resize(three);
    WriteFileAtomic(file.string(), text);
    Room();
    ASSERT_TRUE(bar->look.Grading()->shader && !bar->look.Grading()->shader->Pass(3));
    EXPECT_EQ(LoggedWith("no pass 3, the bar grades and inks in two passes instead"), 1);
    bar->Effects(2);
    std::vector<int> passes;
    for (const PostPass& p : Draw().post) passes.push_back(p.pass);
    // A sober bar at quality 2 would use pass 3. Without it the plain grading, pass 0, runs and
    // the ink follows as pass 1.
    EXPECT_EQ(passes, (std::vector<int>{0, 1}));
    EXPECT_EQ(bar->look.Grading()->Float("_CoverNext"), 1.0f)
        << "the ink pass gets the cover from the grading";
}

TEST_F(LookTest, WithoutTheShaderThePassesCopyAndTheLossIsLoggedOnce) {
    // Removed before Room(), so this bar never sees the shader. The grading material must still
    // exist, since the post passes draw through it.
    std::filesystem::remove(content / "shaders/Grade.glsl");
    Room();
    ASSERT_TRUE(bar->look.Grading());
    EXPECT_FALSE(bar->look.Grading()->shader);
    EXPECT_EQ(LoggedWith("Grade.glsl"), 1);
    bar->Grade(3, 0.5f, false);
    bar->Effects(2);
    EXPECT_EQ(Draw().post.size(), 2u) << "they run and copy the image unchanged";
}

TEST_F(LookTest, CandlesCountTheLivesAlongTheSkullsAndRebuildOnlyOnChange) {
    Room();
    // Collects the flames in the order the bar keeps them and does not sort, so the comparison
    // below also proves that candles are placed by x and not in scene order.
    auto flamesX = [&] {
        std::vector<float> x;
        for (Object* c : bar->look.CandleObjects())
            if (c->name == "flame") x.push_back(c->WorldPosition().x);
        return x;
    };
    // Five candles on three skulls: the first three take x 1, 2 and 3, and the other two carry the
    // row on at the same step, to 4 and 5.
    bar->Candles(5);
    ASSERT_EQ(bar->look.CandleObjects().size(), 10u) << "a flame and a halo per candle";
    const std::vector<float> want{1, 2, 3, 4, 5};
    const std::vector<float> got = flamesX();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
    // The flame sits 0.16 above the skull's own position of 0.9. Flame and halo alternate in the
    // list, so index 0 is a flame and index 1 its halo.
    EXPECT_NEAR(bar->look.CandleObjects()[0]->WorldPosition().y, 0.9f + 0.16f, 1e-5f);
    EXPECT_EQ(bar->look.CandleObjects()[1]->name, "halo");
    Object* first = bar->look.CandleObjects()[0];
    // The material is held by a shared pointer and stays valid after a rebuild. The plain object
    // pointer beside it is only good for comparing while the count stays the same.
    const MaterialPtr material = first->Renderer().materials[0];
    bar->Candles(5);
    EXPECT_EQ(bar->look.CandleObjects()[0], first) << "the same count keeps the lights";
    EXPECT_EQ(bar->look.CandleObjects()[0]->Renderer().materials[0], material);
    EXPECT_NE(material, bar->look.GlowMaterial()) << "each light has its own copy";
    ExpectColor(material->ColorOf("_Color"), Color(0.35f, 0.75f, 1, 1));
    bar->Candles(2);
    EXPECT_EQ(flamesX().size(), 2u);
    bar->Candles(0);
    EXPECT_TRUE(bar->look.CandleObjects().empty());
    // Emptying the list is not enough: the objects must also have left the scene, or they would
    // still be drawn.
    EXPECT_EQ(bar->scene.Root()->Child("flame"), nullptr);

    Room({});
    bar->Candles(3);
    EXPECT_TRUE(bar->look.CandleObjects().empty()) << "no skulls, no candles";
}

TEST_F(LookTest, FlamesFlickerAndGlowsPulseFacingTheCamera) {
    Room();
    bar->Candles(3);
    bar->Glows({{"Shelf", true}});
    std::vector<float> heights;
    // Twelve samples, five frames apart, give the flicker time to show. Each must keep the flame's
    // height between 0.14 and 0.21.
    for (int i = 0; i < 12; ++i) {
        Frames(5);
        heights.push_back(bar->look.CandleObjects()[0]->localScale.y);
        EXPECT_GE(heights.back(), 0.14f - 1e-5f);
        EXPECT_LE(heights.back(), 0.21f + 1e-5f);
        // The width follows the engine's clock, read after the same frames, and swings between
        // 0.50 and 0.60.
        EXPECT_NEAR(bar->look.GlowObjects()[0]->localScale.x,
                    0.55f + 0.05f * std::sin(3 * float(engine->Time())), 1e-5f);
    }
    // A flame frozen at one height would pass the range check above, so the spread between the
    // tallest and the lowest sample has to be real.
    EXPECT_GT(
        *std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()),
        0.005f);
    // The camera's direction is flattened to the floor before comparing: flames turn about the
    // upright axis only and do not tilt when the camera looks down.
    const Vec3 f = bar->scene.Cam()->owner->Forward();
    EXPECT_NEAR(glm::distance(bar->look.CandleObjects()[0]->Forward(), glm::normalize(Vec3(f.x, 0, f.z))), 0,
                1e-4f);
}

TEST_F(LookTest, GlowsMarkListedSpotsAndRebuildOnlyWhenTheListChanges) {
    Room();
    bar->Glows({{"Shelf", true}, {"Piano", false}, {"Nowhere", true}});
    // The spot with no position gets no glow and leaves no gap, so Shelf is at index 0 and Piano
    // at index 1. The flag of each entry picks between the two colours checked below.
    ASSERT_EQ(bar->look.GlowObjects().size(), 2u);
    EXPECT_EQ(bar->look.GlowObjects()[0]->name, "glow Shelf");
    EXPECT_NEAR(glm::distance(bar->look.GlowObjects()[0]->WorldPosition(), Vec3(1, 1, -3)), 0, 1e-5f);
    ExpectColor(bar->look.GlowObjects()[0]->Renderer().materials[0]->ColorOf("_Color"),
                Color(0.2f, 0.65f, 1, 0.8f));
    ExpectColor(bar->look.GlowObjects()[1]->Renderer().materials[0]->ColorOf("_Color"),
                Color(1, 0.15f, 0.6f, 0.65f));
    const Object* kept = bar->look.GlowObjects()[0];
    bar->Glows({{"Shelf", true}, {"Piano", false}, {"Nowhere", true}});
    EXPECT_EQ(bar->look.GlowObjects()[0], kept);
    bar->Glows({{"Shelf", false}, {"Piano", false}, {"Nowhere", true}});
    // The colour shows the rebuild here. Comparing addresses could mislead, as a new object may be
    // given the memory of the one just freed.
    EXPECT_NE(bar->look.GlowObjects()[0]->Renderer().materials[0]->ColorOf("_Color"),
              Color(0.2f, 0.65f, 1, 0.8f));
    bar->Glows({{"Piano", false}, {"Shelf", false}, {"Nowhere", true}});
    EXPECT_EQ(bar->look.GlowObjects()[0]->name, "glow Piano") << "another order rebuilds";
    bar->Glows({});
    EXPECT_TRUE(bar->look.GlowObjects().empty());
}

TEST_F(LookTest, TheRadialSpotIsRoundBelowAndNarrowsAbove) {
    const TexturePtr round = BarLook::Radial(1, 1), flame = BarLook::Radial(1, 0.45f);
    ASSERT_EQ(round->Width(), 64);
    ASSERT_EQ(round->Height(), 64);
    auto alpha = [](const TexturePtr& t, int x, int yFromBottom) {
        // Pixel() counts rows from the top, so the row is turned over: 48 from the bottom reads
        // row 15. The lowest byte of a pixel is its alpha.
        return t->Pixel(x, 63 - yFromBottom) & 0xff;
    };
    EXPECT_GT(alpha(round, 31, 31), 240u) << "near full at the middle";
    EXPECT_EQ(alpha(round, 0, 0), 0u);
    // Heights 48 and 15 mirror each other in a picture of 64 rows, since 63 - 48 = 15. A round
    // spot must therefore match there, and a flame must be weaker at the upper one.
    EXPECT_EQ(alpha(round, 16, 48), alpha(round, 16, 15)) << "a circle is even top and bottom";
    EXPECT_LT(alpha(flame, 16, 48), alpha(flame, 16, 15)) << "the flame narrows upwards";
    EXPECT_EQ(alpha(flame, 16, 15), alpha(round, 16, 15));
    // Shifting the alpha out leaves the three colour bytes. The shape lives in the alpha alone, so
    // a material can tint the spot freely.
    EXPECT_EQ(round->Pixel(20, 20) >> 8, 0xffffffu) << "white";
}

}  // namespace
}  // namespace zolva::test
