/*
 * Tests how a scene description becomes objects, materials, colliders and flipbooks, and what
 * happens when the description or its files are bad. Most tests build the shared Room text, whose
 * entries include deliberate mistakes, and then look at the objects under the bar's root, the
 * material and mesh caches and the collected log lines. Small helpers write the JSON for frames
 * and books. Files that a test adds or removes must be changed before Build, because Build creates
 * the engine and reads the content. Tests that need a second, fresh room call TearDown and SetUp
 * by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BarFixture.hpp"

namespace zolva::test {
namespace {

// Eight vertices: two whole triangles and two left over.
const char* kFrame8 = R"({"t": "fb0", "v": [0,0, 1,0, 1,1, 0,0, 1,1, 0,1, 0.5,0.5, 0.2,0.2],
                         "uv": [0,0, 1,0, 1,1, 0,0, 1,1, 0,1, 0.5,0.5, 0.2,0.2]})";
// One triangle showing texture `t`. Its texture coordinates equal its corners.
std::string Frame(const std::string& t) {
    return R"({"t": ")" + t + R"(", "v": [0,0, 1,0, 1,1], "uv": [0,0, 1,0, 1,1]})";
}
// Frame number i uses texture "fb" + i, and SetUp writes fb0 to fb3, so a book of more than four
// frames would name textures that do not exist. Book("start", 4, 10) therefore runs for 0.4 s.
std::string Book(const std::string& id, int frames, float fps) {
    std::string f;
    for (int i = 0; i < frames; ++i) f += (i ? "," : "") + Frame("fb" + std::to_string(i));
    return R"({"id": ")" + id + R"(", "fps": )" + std::to_string(fps) + R"(, "frames": [)" + f + "]}";
}

// Gives each test its own content folder with copies of the crate under the mesh names the room
// uses. "sm_missing" is left out on purpose, and one mesh and one texture are written as broken
// files that begin like real ones, so that the failure comes from reading them and not from
// finding them.
class BarSceneTest : public BarTest {
protected:
    void SetUp() override {
        BarTest::SetUp();
        for (const char* m : {"sm_table", "sm_chair", "sm_crate", "sm_candle_skull", "sm_board01",
                              "sm_chainshelf01", "sm_keybox", "sm_bottle"})
            Mesh(m);
        File("mesh/sm_broken.glb", "glTF this is not");
        Texture("wood");
        for (int i = 0; i < 4; ++i) Texture("fb" + std::to_string(i), 40 * i, 200, 100);
        File("tex/fb_bad.png", "\x89PNG but no more");
    }

    // The room most tests share; `glass` is the fallback entry's text, empty for none.
    std::string Room(const std::string& glass) {
        // The order of the entries matters, because tests find problems by index: meshes[8] has no
        // file, [9] is broken, [10] is a name that is skipped and [11] asks for a missing texture.
        // Of the sprites, [1] has a two-number position, [2] has no frames and [3] has no usable
        // picture. The two crates differ only in place, the second standing in her room, and there
        // is one glass more than the bar uses. Add new entries at the end of a list.
        return std::string(R"({"meshes": [
            {"m": "sm_table", "t": "wood", "p": [0, 0.3, -1], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_chair", "t": "wood", "p": [1, 0.3, -1], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_crate", "p": [2, 0.3, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_crate", "p": [5, 0.3, -5], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_candle_skull", "g": "life", "p": [-1, 0.8, -1], "q": [0, 0, 0, 1], "s": [0.1, 0.1, 0.1]},
            {"m": "sm_board01", "g": "board", "p": [3, 1, 3], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_chainshelf01", "g": "board", "p": [0, 3.05, -1.2], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_keybox", "t": "t_key_i_silver", "p": [4, 1, 1], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_missing", "p": [0, 0, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_broken", "p": [0, 0, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sphere", "p": [0, 0, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
            {"m": "sm_bottle", "t": "nope", "p": [-3, 0.3, 2], "q": [0, 0, 0, 1], "s": [1, 1, 1]}],
          "sprites": [
            {"g": "interact", "p": [0, 1, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1], "fps": 2,
             "frames": [)") +
               Frame("fb0") + "," + Frame("fb1") + R"(]},
            {"p": [1, 1], "frames": [)" +
               std::string(kFrame8) + R"(]},
            {"p": [0, 1, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1], "frames": []},
            {"p": [0, 1, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1], "frames": [)" +
               Frame("fb_bad") + "," + Frame("fb_gone") +
               R"(]}],
          "glows": [{"p": [0, 2, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1]}, {"p": [1, 2, 0], "q": [0, 0, 0, 1], "s": [2, 2, 2]}],
          "glasses": [{"p": [-0.3, 0.8, -1]}, {"p": [0, 0.8, -1]}, {"p": [0.3, 0.8, -1]}, {"p": [0.6, 0.8, -1]}],
          "effects": [)" +
               Book("start", 4, 10) + "," + Book("loop", 2, 5) + "]" +
               (glass.empty() ? "" : R"(, "glass": )" + glass) + "}";
    }

    // Looks among the root's children and gives the first of that name, so "sm_crate" means the
    // one at x = 2.
    Object* Named(const std::string& name) const { return bar->scene.Root()->Child(name); }
    // Visit goes on after a match, so the check of `found` is what keeps the first renderer with a
    // mesh. Null when there is none.
    static Object* RendererUnder(Object& o) {
        Object* found = nullptr;
        o.Visit([&](Object& c) {
            if (!found && c.FindRenderer() && c.FindRenderer()->mesh) found = &c;
        });
        return found;
    }
    // The material of slot `k` of the first renderer under the `i`-th child of the bar named `name`.
    MaterialPtr SlotOf(const std::string& name, std::size_t k, int i = 0) const {
        // The counter goes down only when the name matches, because && stops before i-- otherwise.
        // With i = 1 the second child of that name is used. The child must have a mesh under it,
        // and at() throws if the slot does not exist.
        for (const auto& c : bar->scene.Root()->Children())
            if (c->name == name && i-- == 0) return RendererUnder(*c)->FindRenderer()->materials.at(k);
        return nullptr;
    }
};

// The tolerance is needed because some tints are mixed from others, and float arithmetic need not
// give the written decimals exactly.
void ExpectColor(Color got, Color want) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 1e-5f) << "channel " << c;
}

// The tints, as the room's look was chosen; written out, so a changed table shows here.
const Color kBright{0.92f, 0.82f, 0.92f, 1}, kDim{0.5f, 0.38f, 0.46f, 1};
const Color kRelief{0.14f, 0.07f, 0.08f, 1}, kLiquid{0.85f, 0.18f, 0.45f, 1}, kDice{0.7f, 0.66f, 0.6f, 1},
    kPlainDark{0.07f, 0.045f, 0.065f, 1};

// Mood and Plain are asked separately about the same name, so they can disagree in kind:
// "sm_lamp_relief" is bright when textured but takes the relief colour when plain. Names that
// match nothing, the empty one included, get the dim and the dark default.
TEST(BarTints, TexturedMeshesByTheLightTheyGiveAndPlainOnesByWhatTheyAre) {
    const struct {
        const char* name;
        Color mood, plain;
    } cases[] = {
        {"sm_bottle_rack", kBright, kPlainDark},
        {"sm_candle_skull01", kBright, kPlainDark},
        {"sm_bar_lamps01", kBright, kPlainDark},
        {"sm_lantern", kBright, kPlainDark},
        {"sm_window02", kBright, kPlainDark},
        {"sm_fireplace", kBright, kPlainDark},
        {"sm_toiletroom_picture01", kBright, kPlainDark},
        {"sm_chandelier", kBright, kPlainDark},
        {"sm_table", kDim, kPlainDark},
        {"", kDim, kPlainDark},
        {"sm_wall_relief", kDim, kRelief},
        {"sm_boardliquid_wave", kDim, kLiquid},
        {"sm_dice01", kDim, kDice},
        // Relief is asked first, wherever the words stand in the name; liquid comes before dice.
        {"sm_relief_liquid", kDim, kRelief},
        {"sm_liquid_relief", kDim, kRelief},
        {"sm_dice_relief", kDim, kRelief},
        {"sm_dice_liquid", kDim, kLiquid},
        {"sm_liquid_dice", kDim, kLiquid},
        {"sm_lamp_relief", kBright, kRelief},
    };
    for (const auto& c : cases) {
        // ExpectColor reports only the channel, so the trace adds which name failed.
        SCOPED_TRACE(c.name);
        ExpectColor(BarScene::Mood(c.name), c.mood);
        ExpectColor(BarScene::Plain(c.name), c.plain);
    }
}

TEST_F(BarSceneTest, MeshesShareMaterialsKeepTheirOwnTexturesAndAreTinted) {
    Build(Room(Book("glass", 1, 1)));
    // Table and chair: the same texture and tint, so one material for both, on every slot.
    MaterialPtr table = SlotOf("sm_table", 0);
    ASSERT_TRUE(table);
    // Slot 1 is the crate's untextured top. A texture given by "t" covers it as well, where
    // without "t" it would become a plain colour.
    EXPECT_EQ(table, SlotOf("sm_table", 1));
    EXPECT_EQ(table, SlotOf("sm_chair", 0));
    EXPECT_EQ(table->MainTexture(), bar->scene.Tex("wood"));
    EXPECT_EQ(table->shader, bar->scene.Opaque()) << "wood has no holes";
    EXPECT_FLOAT_EQ(*table->Float("_Cutoff"), 0.35f);

    // Without "t" the crate keeps its checker side and gets the flat colour on its untextured top.
    MaterialPtr side = SlotOf("sm_crate", 0), top = SlotOf("sm_crate", 1);
    ASSERT_TRUE(side && top);
    ASSERT_TRUE(side->MainTexture());
    EXPECT_NE(side->MainTexture()->name.find("checker"), std::string::npos);
    ExpectColor(*side->ColorOf("_Tint"), kDim);
    EXPECT_EQ(top->MainTexture(), WhiteTexture());
    ExpectColor(*top->ColorOf("_Tint"), kPlainDark);
    EXPECT_FLOAT_EQ(*top->Float("_Cutoff"), 0);

    // The same crate inside her room is tinted 30 % towards the warm white: its own material.
    MaterialPtr warm = SlotOf("sm_crate", 0, 1);
    ASSERT_TRUE(warm);
    EXPECT_NE(warm, side);
    // Each channel is 0.7 of the dim tint plus 0.3 of the warm one. Red is 0.7 * 0.5 + 0.3 * 1 =
    // 0.65, and green is 0.7 * 0.38 + 0.3 * 0.86 = 0.524.
    ExpectColor(*warm->ColorOf("_Tint"), Color(0.65f, 0.524f, 0.592f, 1));

    // A texture missing by "t" falls back to the mesh's own.
    MaterialPtr bottle = SlotOf("sm_bottle", 0);
    ASSERT_TRUE(bottle && bottle->MainTexture());
    EXPECT_NE(bottle->MainTexture()->name.find("checker"), std::string::npos);
    ExpectColor(*bottle->ColorOf("_Tint"), kBright);

    // The cache key is texture, tint and cutoff together.
    EXPECT_EQ(bar->scene.Mat(bar->scene.Tex("wood"), BarScene::Mood("x"), 0.35f), table);
    EXPECT_NE(bar->scene.Mat(bar->scene.Tex("wood"), BarScene::Mood("x"), 0.4f), table);
    // No texture is a valid key too, and asking twice must not create two materials.
    EXPECT_EQ(bar->scene.Mat(nullptr, Color(1), 0.4f), bar->scene.Mat(nullptr, Color(1), 0.4f));
}

TEST_F(BarSceneTest, OnlyPicturesTheCutoffWouldCutKeepTheCuttingShader) {
    Texture("lace", 200, 120, 60, 89);  // one texel just under 0.35
    Texture("edge", 200, 120, 60, 90);  // one texel just over it
    Build(Room(Book("glass", 1, 1)));
    ASSERT_TRUE(bar->scene.Opaque() && bar->scene.Unlit());
    struct Case {
        const char* texture;
        float tintAlpha, cutoff;
        bool cuts;
    } cases[] = {
        {"wood", 1, 0.35f, false}, {"lace", 1, 0.35f, true},    {"edge", 1, 0.35f, false},
        {"lace", 1, 0, false},     {"wood", 0.3f, 0.35f, true}, {"edge", 1, 0.36f, true},
    };
    // The cutting shader is needed when the lowest texel alpha times the tint's alpha falls below
    // the cutoff. 89/255 is 0.349 and is cut at 0.35, while 90/255 is 0.353 and is cut only at
    // 0.36. Wood is solid, but a tint alpha of 0.3 brings it under 0.35. A cutoff of 0 cuts
    // nothing, even on lace.
    for (const Case& c : cases) {
        MaterialPtr m = bar->scene.Mat(bar->scene.Tex(c.texture), Color(1, 1, 1, c.tintAlpha), c.cutoff);
        EXPECT_EQ(m->shader, c.cuts ? bar->scene.Unlit() : bar->scene.Opaque())
            << c.texture << " " << c.tintAlpha << " " << c.cutoff;
    }
    // A plain colour never cuts.
    EXPECT_EQ(bar->scene.Mat(WhiteTexture(), Color(0.2f, 0.1f, 0.1f, 1), 0)->shader, bar->scene.Opaque());
}

TEST_F(BarSceneTest, WithoutTheOpaqueShaderEverythingDrawsWithTheCuttingOne) {
    // Removed before Build, so the new engine cannot find the shader. The room must still be
    // drawn, with the other shader standing in for it.
    std::filesystem::remove(content / "shaders" / "Opaque.glsl");
    Build(Room(Book("glass", 1, 1)));
    EXPECT_FALSE(bar->scene.Opaque());
    EXPECT_EQ(SlotOf("sm_table", 0)->shader, bar->scene.Unlit());
}

TEST_F(BarSceneTest, MeshPiecesDrawNearestTheSeatFirstWholeAndNoTriangleIsLost) {
    // The crate's triangles as the file has them, then as the bar leaves them.
    Build(R"({"meshes": []})");
    // The empty room is built first only to have an engine that loads the model without the bar
    // touching it. The index lists are copied by mesh name, because the next Build replaces that
    // engine.
    ModelPtr file = engine->content.Model("mesh/sm_crate");
    ASSERT_TRUE(file);
    std::map<std::string, std::vector<std::vector<std::uint32_t>>> inFile;
    for (const ModelNode& n : file->nodes)
        if (n.mesh) inFile[n.mesh->name] = n.mesh->subMeshes;
    Build(R"({"meshes": [{"m": "sm_crate", "p": [0.4, 1, -1.2], "q": [0, 0, 0, 1], "s": [3, 3, 3]}]})");
    MeshRenderer* r = nullptr;
    Mat4 world(1);
    // Takes the first renderer found together with its world matrix, since the distances below are
    // measured in the room and not in the mesh's own space.
    bar->scene.Root()->Visit([&](Object& o) {
        if (!r && o.FindRenderer()) r = o.FindRenderer(), world = o.WorldMatrix();
    });
    ASSERT_TRUE(r && r->mesh);
    ASSERT_TRUE(inFile.count(r->mesh->name)) << r->mesh->name;
    const auto& before = inFile[r->mesh->name];
    const auto& after = r->mesh->subMeshes;
    ASSERT_EQ(after.size(), before.size());
    using Tri = std::array<std::uint32_t, 3>;
    // Splits an index list into threes. An incomplete group at the end would be dropped.
    auto triangles = [](const std::vector<std::uint32_t>& list) {
        std::vector<Tri> t;
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) t.push_back({list[i], list[i + 1], list[i + 2]});
        return t;
    };
    // Averages the corners of a piece, moves that point into the room and returns its squared
    // distance from the seated eye. The square orders pieces just as the distance would and saves
    // the root.
    auto distance = [&](const std::vector<Tri>& piece) {
        Vec3 sum(0);
        for (const Tri& t : piece)
            for (std::uint32_t i : t) sum += r->mesh->positions[i];
        const Vec3 v = Vec3(world * Vec4(sum / float(3 * piece.size()), 1)) - BarScene::SeatEye;
        return glm::dot(v, v);
    };
    bool reordered = false;
    for (std::size_t s = 0; s < after.size(); ++s) {
        // The file's pieces: runs of triangles each sharing a corner with the one before.
        std::vector<std::vector<Tri>> pieces;
        for (const Tri& t : triangles(before[s])) {
            // A triangle is compared only with the one just before it. For example (0,1,2),
            // (2,1,3), (4,5,6) gives two pieces: the first two share corners 1 and 2, and the
            // third shares none with the second. A later triangle that returns to corner 0 would
            // still start a new piece.
            const bool joined = !pieces.empty() && std::any_of(t.begin(), t.end(), [&](std::uint32_t i) {
                return std::count(pieces.back().back().begin(), pieces.back().back().end(), i) > 0;
            });
            if (!joined) pieces.emplace_back();
            pieces.back().push_back(t);
        }
        // The result is the same pieces, each whole and in its own order, nearest first.
        std::vector<Tri> got = triangles(after[s]);
        std::vector<bool> used(pieces.size());
        float last = 0;
        for (std::size_t at = 0; at < got.size();) {
            // Finds the unused piece that starts at this triangle. The length is tested before
            // std::equal, which would otherwise read past the end of `got`. Marking pieces as used
            // lets identical ones match once each.
            std::size_t k = 0;
            while (k < pieces.size() &&
                   (used[k] || at + pieces[k].size() > got.size() ||
                    !std::equal(pieces[k].begin(), pieces[k].end(), got.begin() + std::ptrdiff_t(at))))
                ++k;
            ASSERT_LT(k, pieces.size()) << "sub-mesh " << s << ": no whole piece starts at triangle " << at;
            used[k] = true;
            // The count of used pieces less one is this piece's place in the result. If it differs
            // from k, the piece's place in the file, something was moved.
            reordered = reordered || k != std::size_t(std::count(used.begin(), used.end(), true) - 1);
            EXPECT_GE(distance(pieces[k]), last) << "sub-mesh " << s << " piece " << k;
            last = distance(pieces[k]);
            at += pieces[k].size();
        }
        // Together with the match above this proves that the result holds the same pieces, none
        // dropped and none doubled.
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "sub-mesh " << s << " lost a piece";
    }
    // Guards the test itself: if the file were already in near-first order, the checks above would
    // pass without any sorting.
    EXPECT_TRUE(reordered) << "the file's order was already near first";
}

TEST_F(BarSceneTest, GroupsKeyPropsAndTheRackAreFoundAndSkippedNamesMakeNothing) {
    Build(Room(Book("glass", 1, 1)));
    ASSERT_EQ(bar->look.Skulls().size(), 1u);
    EXPECT_EQ(bar->look.Skulls()[0]->name, "sm_candle_skull");
    ASSERT_TRUE(bar->props.Shelf());
    EXPECT_EQ(bar->props.Shelf()->name, "sm_chainshelf01");
    ASSERT_EQ(bar->props.KeyProps().size(), 1u);
    // Key props are looked up by the name of their texture, not by their mesh, and start hidden.
    Object* key = bar->props.KeyProps().at("t_key_i_silver");
    EXPECT_EQ(key->name, "sm_keybox");
    EXPECT_FALSE(key->active);
    EXPECT_EQ(Named("sphere"), nullptr);
    EXPECT_EQ(Named("sm_missing"), nullptr);
    EXPECT_EQ(Named("sm_broken"), nullptr);
    Object* crate = Named("sm_crate");
    ASSERT_TRUE(crate);
    EXPECT_NEAR(glm::distance(crate->WorldPosition(), Vec3(2, 0.3f, 0)), 0, 1e-5f);
    // Glows: one shared square, brightened.
    int glows = 0;
    MeshPtr square;
    for (const auto& c : bar->scene.Root()->Children())
        if (c->name == "glow") {
            ++glows;
            // The first glow sets the mesh that the others must share. Comparing pointers shows
            // that it is one square, not equal copies, even though the two glows differ in scale.
            if (!square) square = c->FindRenderer()->mesh;
            EXPECT_EQ(c->FindRenderer()->mesh, square);
            ExpectColor(*c->FindRenderer()->materials[0]->ColorOf("_Tint"), Color(1.3f, 0.92f, 1.2f, 1));
        }
    EXPECT_EQ(glows, 2);
}

TEST_F(BarSceneTest, ContentProblemsAreLoggedOnceWithTheirPlaceAndDrawNothing) {
    Build(Room(Book("glass", 1, 1)));
    // Half a second of frames shows that a problem met while building is not logged again as the
    // sprites step.
    Frames(30);
    struct Case {
        const char* where;
    } cases[] = {{"scene.json meshes[8].m"},
                 {"scene.json meshes[9].m: mesh/sm_broken.glb is broken"},
                 {"scene.json meshes[11].t"},
                 {"scene.json sprites[2].frames"},
                 {"scene.json sprites[3].frames[0].t"},
                 {"scene.json sprites[3].frames[1].t"}};
    for (const auto& c : cases) EXPECT_EQ(LoggedWith(c.where), 1) << c.where;
    EXPECT_EQ(LoggedWith("meshes[10]"), 0) << "a skipped name is not a problem";
    // The sprite whose frames have no picture draws nothing, whichever frame it is on.
    std::vector<Object*> sprites;
    for (const auto& c : bar->scene.Root()->Children())
        if (c->name == "sprite") sprites.push_back(c.get());
    ASSERT_EQ(sprites.size(), 4u);
    // An empty frame list leaves the renderer without a mesh, while frames whose pictures fail
    // keep the renderer but switch it off.
    EXPECT_FALSE(sprites[2]->FindRenderer()->mesh) << "no frames, no mesh";
    EXPECT_FALSE(sprites[3]->FindRenderer()->enabled);
    Frames(30);
    // Checked again later, since stepping to the other frame must not switch the renderer back on.
    EXPECT_FALSE(sprites[3]->FindRenderer()->enabled);
    EXPECT_TRUE(sprites[0]->FindRenderer()->enabled);
}

TEST_F(BarSceneTest, CollidersOnlyOnTallAndWideEnoughMeshesAndNeverOnTheBoard) {
    struct Case {
        const char* name;
        const char* group;
        float sx, sy, sz;  // the crate is 0.6 m: scale 0.5 makes 0.3 m
        bool solid;
    } cases[] = {
        {"sm_crate", "", 1, 1, 1, true},
        {"sm_crate", "", 1, 0.5f, 1, false},               // exactly 0.3 high
        {"sm_crate", "", 0.5f, 0.31f / 0.6f, 0.5f, true},  // 0.31 high, 0.3 wide
        {"sm_crate", "", 0.4f, 1, 0.4f, false},            // 0.24 wide and deep
        {"sm_crate", "", 0.4f, 1, 1, true},                // deep enough
        {"sm_board01", "board", 1, 1, 1, false},
    };
    std::string meshes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // The pieces stand 3 m apart and are at most 0.6 m wide, so the ray sent at one cannot hit
        // its neighbour.
        meshes += std::string(i ? "," : "") + R"({"m": ")" + c.name + R"(", "g": ")" + c.group +
                  R"(", "p": [)" + std::to_string(3.0f * float(i)) + R"(, 2, 0], "q": [0, 0, 0, 1], "s": [)" +
                  std::to_string(c.sx) + "," + std::to_string(c.sy) + "," + std::to_string(c.sz) + "]}";
    }
    Build(R"({"meshes": [)" + meshes + "]}");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Starts 2 m in front of the piece at the height of its middle and reaches 2 m beyond it,
        // so a collider there cannot be missed.
        auto hit = bar->scene.World()->RayCast(Vec3(3.0f * float(i), 2, -2), Vec3(0, 0, 1), 4);
        EXPECT_EQ(hit.has_value(), cases[i].solid) << "case " << i;
    }
    // The floor is solid, the walker is not there while seated.
    auto floor = bar->scene.World()->RayCast(Vec3(-5, 1.75f, -0.12f), Vec3(0, -1, 0), 5);
    ASSERT_TRUE(floor);
    EXPECT_NEAR(floor->point.y, 0, 1e-3f);
}

TEST_F(BarSceneTest, ThreeHiddenGlassesWithTheFallbackAndNoneWithoutIt) {
    Build(Room(Book("glass", 1, 1)));
    for (int i = 0; i < 3; ++i) {
        // The room lists four glasses, and the bar uses the first three, at x = -0.3, 0 and 0.3.
        // The check for "glass3" below covers the fourth.
        Object* g = bar->props.GlassObjects()[std::size_t(i)];
        ASSERT_TRUE(g) << i;
        EXPECT_EQ(g->name, "glass" + std::to_string(i));
        EXPECT_FALSE(g->active);
        EXPECT_NEAR(g->WorldPosition().x, -0.3f + 0.3f * float(i), 1e-5f);
        EXPECT_EQ(bar->props.Liquids()[std::size_t(i)].root->Parent(), g);
        EXPECT_FLOAT_EQ(bar->props.Liquids()[std::size_t(i)].root->localScale.x, 0.025f);
    }
    EXPECT_EQ(bar->scene.Root()->Child("glass3"), nullptr);
    // An unknown effect name gives the fallback entry itself, not a copy, so comparing addresses
    // is enough.
    EXPECT_EQ(bar->scene.Book("missing"), &bar->scene.Data()->glass);

    bar->Glasses(true);
    const Placed* start = bar->scene.Book("start");
    const Placed* loop = bar->scene.Book("loop");
    EXPECT_EQ(bar->props.Liquids()[0].book, start);
    EXPECT_TRUE(bar->props.GlassObjects()[0]->active);
    // "start" has four frames at 10 fps: then the glass idles on "loop".
    Frames(15, 0.025f);
    EXPECT_EQ(bar->props.Liquids()[0].book, start);
    Frames(2, 0.025f);
    EXPECT_EQ(bar->props.Liquids()[0].book, loop);
    bar->Glasses(false);
    EXPECT_FALSE(bar->props.GlassObjects()[0]->active);

    // Starts again with an empty folder and no bar. The log list is kept, which is harmless for
    // the count below because the first room had a fallback and gave no such line.
    TearDown();
    SetUp();
    Build(Room(""));
    // Without a fallback no glass is made at all, although "start" and "loop" are there, and the
    // known effects can still be looked up.
    for (Object* g : bar->props.GlassObjects()) EXPECT_EQ(g, nullptr);
    EXPECT_EQ(bar->scene.Book("missing"), nullptr);
    EXPECT_EQ(bar->scene.Book("loop"), &bar->scene.Data()->effects[1]);
    EXPECT_EQ(LoggedWith("scene.json glass: no fallback"), 1);
    // Nothing is checked afterwards: showing and stepping glasses that do not exist just has to
    // run without a crash.
    bar->Glasses(true);
    Frames(5);
}

TEST_F(BarSceneTest, FlipbookFramesAreBuiltOnceAndSteppedOnTheirClock) {
    Build(Room(Book("glass", 1, 1)));
    std::vector<Object*> sprites;
    for (const auto& c : bar->scene.Root()->Children())
        if (c->name == "sprite") sprites.push_back(c.get());
    ASSERT_EQ(sprites.size(), 4u);
    // The first and last sprites have several frames; the second has a two-number position.
    ASSERT_EQ(bar->scene.Sprites().size(), 2u);
    EXPECT_EQ(bar->scene.Sprites()[0].sprite, sprites[0]);
    EXPECT_EQ(bar->scene.Sprites()[1].sprite, sprites[3]);
    // A sprite is tinted by one grey value, the red channel of the tint: 0.92 for the one in the
    // "interact" group and 0.5 for the one without a group.
    EXPECT_FLOAT_EQ(bar->scene.Sprites()[1].brightness, kDim.r);
    EXPECT_FLOAT_EQ(bar->scene.Sprites()[0].brightness, kBright.r);
    // A position without three numbers is not used in part: the 1, 1 is dropped and the sprite
    // stands at the origin.
    EXPECT_EQ(sprites[1]->localPosition, Vec3(0));
    EXPECT_EQ(sprites[0]->localPosition, Vec3(0, 1, 0));

    // Eight vertices: two triangles, the last two vertices unused.
    const MeshPtr eight = sprites[1]->FindRenderer()->mesh;
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->positions.size(), 8u);
    ASSERT_EQ(eight->subMeshes.size(), 1u);
    EXPECT_EQ(eight->subMeshes[0], (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(*sprites[1]->FindRenderer()->materials[0]->Float("_Cutoff"), 0.4f);

    // The looping sprite at 2 fps shows frame 1 between 0.5 s and 1 s, tinted grey, and reuses
    // its first frame's mesh when it comes round again.
    MeshRenderer& r = *sprites[0]->FindRenderer();
    const MeshPtr first = r.mesh;
    const std::size_t built = bar->scene.Quads().size();
    // 45 frames are 0.75 s, and 0.75 * 2 = 1.5 shows frame 1. 30 more make 1.25 s and 2.5, which
    // wraps round two frames to frame 0.
    Frames(45);
    EXPECT_NE(r.mesh, first);
    EXPECT_EQ(r.materials[0]->MainTexture(), bar->scene.Tex("fb1"));
    ExpectColor(*r.materials[0]->ColorOf("_Tint"), Color(0.92f, 0.92f, 0.92f, 1));
    Frames(30);
    EXPECT_EQ(r.mesh, first);
    EXPECT_EQ(bar->scene.Quads().size(), built + 2)
        << "the second frames of the two looping sprites, once each";
    // Both caches must stop growing once each frame has been seen, so that a looping sprite costs
    // no memory however long the room runs.
    const std::size_t mats = bar->scene.Materials().size();
    Frames(120);
    EXPECT_EQ(bar->scene.Quads().size(), built + 2);
    EXPECT_EQ(bar->scene.Materials().size(), mats);

    // Step: a 4-frame 10 fps book is running for 0.4 s, then holds frame 3; looping wraps to 0.
    struct Case {
        bool loop;
        float at;
        bool running;
        int frame;
    } cases[] = {{false, 0.05f, true, 0},
                 {false, 0.35f, true, 3},
                 {false, 0.45f, false, 3},
                 {true, 0.35f, true, 3},
                 {true, 0.45f, true, 0}};
    for (const auto& c : cases) {
        Anim a = bar->scene.NewAnim("start", *bar->scene.Root(), 1);
        // Step reads the time from the scene, so it is set here directly and the bar's own step is
        // not run, which would also move the other sprites.
        engine->scene.deltaTime = 0.05f;
        bool running = true;
        // Rounded because the float division may land just under a whole number. 0.45 / 0.05 gives
        // 9 steps, 0.45 s or 4.5 frames, which is past the end of a four-frame book.
        for (int i = 0; i < int(std::lround(c.at / 0.05f)); ++i) running = bar->scene.Step(a, c.loop);
        EXPECT_EQ(running, c.running) << c.loop << " " << c.at;
        // Quads is keyed by the address of the frame in the scene data, and at() throws if that
        // frame's mesh was never built.
        EXPECT_EQ(a.renderer->mesh, bar->scene.Quads().at(&a.book->frames[std::size_t(c.frame)]))
            << c.loop << " " << c.at;
        a.root->Destroy();
    }
}

TEST_F(BarSceneTest, AMissingOrBrokenSceneLeavesAnEmptyRoomThatStillSeats) {
    struct Case {
        const char* text;
        LogLevel level;
    } cases[] = {{nullptr, LogLevel::Warning},
                 {"{\"meshes\": [", LogLevel::Error},
                 {"{\"meshes\": 3}", LogLevel::Error}};
    for (const auto& c : cases) {
        // Each case needs a folder without the scene file of the one before, above all the first,
        // which must find none.
        TearDown();
        SetUp();
        // Collects levels only from lines that mention the scene, so the size check below means
        // one report per case, whatever else is logged.
        std::vector<LogLevel> levels;
        const int extra = AddLogListener([&](LogLevel l, std::string_view line) {
            if (line.find("scene") != std::string_view::npos) levels.push_back(l);
        });
        if (c.text) {
            Build(c.text);
        } else {
            // Repeats the fixture's Build by hand, because that helper writes a scene file and
            // this case needs the file to be absent.
            SetContentDir(content.string());
            engine = std::make_unique<Engine>(MakeHeadlessBackend());
            bar = std::make_unique<Bar>(*engine);
            bar->Build();
        }
        RemoveLogListener(extra);
        ASSERT_EQ(levels.size(), 1u) << (c.text ? c.text : "(none)");
        EXPECT_EQ(levels[0], c.level);
        EXPECT_TRUE(bar->scene.Data()->meshes.empty());
        Frames(3);
        EXPECT_NEAR(glm::distance(bar->Eye(), Vec3(0, 1.75f, -0.12f)), 0, 1e-5f);
        // No warp has this tag in an empty room, so the call must do nothing harmful.
        bar->Warp("AfterInteractGlass");
        EXPECT_EQ(bar->Looking({"x"}), "Vazovav")
            << "a spot without a place is skipped; she is still in view";
    }
}

}  // namespace
}  // namespace zolva::test
