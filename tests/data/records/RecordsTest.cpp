// The content records of the Fam's animations, the player's hands and the bar's scene: the shipped
// files read into them, and a value of the wrong type named by its JSON path.

#include <gtest/gtest.h>
#include "DefaultContentDir.hpp"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/Json.hpp"
#include "data/Anims.hpp"
#include "data/Hands.hpp"
#include "data/Scene.hpp"

namespace zolva {
namespace {

std::string Shipped(const std::string& name) {
    const char* env = std::getenv("ZOLVA_CONTENT_DIR");
    // An environment variable that is set but empty counts as unset, so the compiled-in folder is
    // used.
    const std::string path = std::string(env && *env ? env : ZOLVA_DEFAULT_CONTENT_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and can't be used in
    // a function that returns a string. After a failed open the result is empty text, which
    // FromJson refuses as not JSON.
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShippedRecords, AnimsReadIntoTheAnimSet) {
    const AnimSet set = FromJson<AnimSet>(Shipped("anims.json"), "anims");
    ASSERT_FALSE(set.anims.empty());
    for (const auto& a : set.anims) {
        EXPECT_FALSE(a.name.empty());
        EXPECT_FALSE(a.movie.empty()) << a.name;
    }
    // Whatever she has drunk, on any round of the first level, an idle row answers.
    for (bool tenth : {false, true})
        for (float alcohol : {-1.f, 0.f, 9.f, 17.f, 101.f}) {
            // A row answers when the alcohol lies within minA to maxA, level 1 lies within minL to
            // maxL, and its tens fits the round: 0 fits both kinds, 2 fits tenth rounds only, and
            // any other value only the rest. With tens 2 and tenth false, (2 == 2) == false is
            // false, so the row is passed over.
            bool found = false;
            for (const auto& r : set.rows)
                found = found || (r.tag == "Idle" && r.minA <= alcohol && alcohol <= r.maxA && r.minL <= 1 &&
                                  1 <= r.maxL && (r.tens == 0 || (r.tens == 2) == tenth));
            EXPECT_TRUE(found) << alcohol << (tenth ? " on a tenth round" : "");
        }
    ASSERT_FALSE(set.books.empty());
    EXPECT_GT(set.books[0].w, 0);
    EXPECT_FALSE(set.books[0].frames.empty());
    ASSERT_FALSE(set.mouths.empty());
    const MouthDef& m = set.mouths[0];
    EXPECT_EQ(m.width, 1280);
    EXPECT_EQ(m.height, 720);
    EXPECT_FALSE(m.small.tex.empty());
    EXPECT_GT(m.small.w, 0);
    EXPECT_GT(m.small.ys.size(), 10u);  // one top edge per video frame
}

TEST(ShippedRecords, HandsReadIntoTheHandSet) {
    const HandSet set = FromJson<HandSet>(Shipped("hands.json"), "hands");
    // Points into set.hands, which is const and outlives it. It stays null when no hand has the
    // name, and the ASSERT below then stops the test before it is dereferenced.
    const Hand* wait = nullptr;
    for (const auto& h : set.hands) {
        if (h.name == "wait") wait = &h;
        EXPECT_GE(h.frames, 1) << h.name;
        EXPECT_LE(h.frames, MaxHandFrames) << h.name;
        EXPECT_GT(h.w, 0) << h.name;
        EXPECT_GT(h.h, 0) << h.name;
    }
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->frames, 6);
    EXPECT_EQ(wait->x, 890);
    EXPECT_EQ(wait->y, 230);
}

TEST(SceneRecord, PlacedThingsKeepEveryField) {
    // meshes, warps and effects are lists, while glass is a single object; spots is left out and
    // must come back empty.
    const SceneData scene = FromJson<SceneData>(R"({
        "meshes": [{"m": "sm_table", "t": "wood", "g": "board", "p": [1, 2, 3], "q": [0, 0, 0, 1], "s": [2, 2, 2]}],
        "warps": [{"tag": "Lose", "p": [0, 0, 1], "yaw": 90}],
        "effects": [{"id": "fire", "fps": 12, "frames": [{"t": "fx_fire", "v": [0, 0, 1, 0, 1, 1], "uv": [0, 0, 1, 0, 1, 1]}]}],
        "glass": {"frames": [{"t": "liquid"}]}})",
                                                "scene");
    ASSERT_EQ(scene.meshes.size(), 1u);
    EXPECT_EQ(scene.meshes[0].m, "sm_table");
    EXPECT_EQ(scene.meshes[0].g, "board");
    EXPECT_EQ(scene.meshes[0].p, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(scene.meshes[0].q.size(), 4u);
    EXPECT_EQ(scene.warps[0].yaw, 90);
    ASSERT_EQ(scene.effects[0].frames.size(), 1u);
    EXPECT_EQ(scene.effects[0].frames[0].v.size(), 6u);
    EXPECT_EQ(scene.glass.frames[0].t, "liquid");
    EXPECT_TRUE(scene.spots.empty());
}

// A scene far beyond the bar's size is refused with its list and the bound, before anything is built.
TEST(SceneRecord, ListsPastTheirBoundsAreRefused) {
    // repeat("{}", 3) gives {},{},{}: the comma goes before each item but the first, since JSON
    // allows none at the end.
    auto repeat = [](const std::string& item, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
        return out;
    };
    struct Case {
        std::string text;
        const char* error;  // empty: read
    };
    // The pair of 2049 and 2048 meshes shows that the bound itself is allowed and one more is not.
    // The empty ghost placed first makes the refused one ghosts[1]. Messages are matched by their
    // beginning, so the last case leaves the rest of its text open.
    const Case cases[] = {
        {R"({"meshes": [)" + repeat(R"({"m": "sm_table"})", 2049) + "]}",
         "scene: meshes: 2049 entries, more than the 2048 a scene may have"},
        {R"({"meshes": [)" + repeat(R"({"m": "sm_table"})", 2048) + "]}", ""},
        {R"({"ghosts": [{}, {"frames": [)" + repeat("{}", 257) + "]}]}",
         "scene: ghosts[1].frames: 257 frames, more than the 256 a scene may have"},
        {R"({"effects": [{"frames": [{"v": [)" + repeat("0", 8193) + "]}]}]}",
         "scene: effects[0].frames[0].v: 8193 coordinates, more than the 8192 a scene may have"},
        {R"({"glass": {"frames": [)" + repeat("{}", 300) + "]}}", "scene: glass.frames: 300 frames"},
    };
    for (const Case& c : cases) {
        if (!*c.error) {
            EXPECT_NO_THROW(ReadScene(c.text, "scene"));
            continue;
        }
        try {
            ReadScene(c.text, "scene");
            // ADD_FAILURE records the failure and goes on; FAIL would return and leave the
            // remaining cases untried.
            ADD_FAILURE() << c.error << ": read";
        } catch (const JsonError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

TEST(ContentRecords, AValueOfTheWrongTypeNamesItsPath) {
    struct Case {
        // Each lambda drops the record it reads, so cases for different record types share one
        // signature.
        std::function<void()> read;
        const char* error;
    };
    // Indexes in a path count from 0: the empty first row reads without error and the second is
    // named rows[1]. In [0, true] the integer 0 passes as a number and only the boolean is
    // refused. 1.5 fails for its fraction, 4294967296 for being 2 to the 32nd, past the 32-bit
    // range.
    const Case cases[] = {
        {[] { FromJson<AnimSet>(R"({"rows": [{}, {"tens": "2"}]})", "anims"); },
         "anims: rows[1].tens: expected an integer, found a string (\"2\")"},
        {[] { FromJson<AnimSet>(R"({"mouths": [{"large": {"ys": [1, "a"]}}]})", "anims"); },
         "anims: mouths[0].large.ys[1]: expected a number, found a string (\"a\")"},
        {[] { FromJson<AnimSet>(R"({"rolls": [{"lines": "x"}]})", "anims"); },
         "anims: rolls[0].lines: expected an array, found a string (\"x\")"},
        {[] { FromJson<HandSet>(R"({"hands": [{"name": "wait", "frames": 1.5}]})", "hands"); },
         "hands: hands[0].frames: expected an integer, found a number (1.5)"},
        {[] { FromJson<HandSet>(R"({"hands": [{"frames": 4294967296}]})", "hands"); },
         "hands: hands[0].frames: expected a 32-bit integer, found an integer (4294967296)"},
        {[] { FromJson<SceneData>(R"({"effects": [{"frames": [{"uv": [0, true]}]}]})", "scene"); },
         "scene: effects[0].frames[0].uv[1]: expected a number, found a boolean (true)"},
        {[] { FromJson<SceneData>(R"({"glass": []})", "scene"); },
         "scene: glass: expected an object, found an array"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "read without error: " << c.error;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

}  // namespace
}  // namespace zolva
