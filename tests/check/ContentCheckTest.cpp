// The checker on small content folders built by each test: what it reports missing, broken and present,
// with the file and the JSON path that refer to each item, and when it fails.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "TempDir.hpp"
#include "base/Json.hpp"
#include "check/ContentCheck.hpp"
#include "check/TextCheck.hpp"
#include "data/Rules.hpp"

namespace fs = std::filesystem;
using namespace zolva::contentcheck;

namespace {

// Gives each test an empty content folder. A test writes just the files it is about and runs the
// checker, then looks items up by name. What it did not write shows up as Missing in the same
// report, so the tests ask for single items and seldom for totals.
class ContentFolder : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = zolva::test::TempDir("zolva-content-check");
        // Clears what an interrupted run may have left, since a stray file would turn a Missing
        // item into an Ok one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes one file, creating the folders above it. Binary mode keeps the bytes as given on
    // every platform, and the stream closes at the end of the statement, so the file is complete
    // when the checker reads it.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    void Png(const std::string& rel) {
        fs::create_directories((dir / rel).parent_path());
        // A valid picture of 4 by 4 transparent pixels. The last argument of the writer is the
        // length of a row in bytes, 4 pixels of 4 bytes = 16.
        unsigned char px[4 * 4 * 4] = {};
        ASSERT_NE(stbi_write_png((dir / rel).string().c_str(), 4, 4, 4, px, 16), 0);
    }
    // Reads the folder anew on each call, so a test can change files and run again. Reports from
    // earlier calls are not affected.
    Report Run() { return Check({dir.string(), {}}); }

    // Gives the first item of exactly that name, or null. The pointer leads into the report, which
    // must outlive it. One name can occur several times, such as a text key checked in several
    // tables; tests that need the others go through the items themselves.
    static const Item* Find(const Report& r, const std::string& what) {
        for (const auto& i : r.items)
            if (i.what == what) return &i;
        return nullptr;
    }
};

TEST_F(ContentFolder, RulesReferencesAreFollowedWithTheirJsonPath) {
    Write("rules.json", R"({"drinks": [{"id": 10}, {"id": 20}],
        "tricks": [{"id": 3, "required": [1, 2]}],
        "levels": [{"bgm": [{"clip": "bgm100"}], "searchBgm": "bgm200"}]})");
    // Only the first drink and the first rank of the card get a picture, so each reference has one
    // item present and one absent to compare.
    Png("drink10.png");
    Png("card3_0.png");
    Report r = Run();

    const Item* d10 = Find(r, "drink10");
    ASSERT_NE(d10, nullptr);
    EXPECT_EQ(d10->status, Status::Ok);

    struct Case {
        const char* what;
        const char* file;
        const char* where;
    };
    // A name is turned into a file by its kind: drink id 20 becomes drink20.png, trick 3 with its
    // second rank becomes card3_1.png, and clips are looked for under snd/ as .ogg. The path names
    // the entry in the rules that asked for the file, counted from 0.
    for (const Case& c : {Case{"drink20", "drink20.png", "rules.json drinks[1].id"},
                          Case{"card3_1", "card3_1.png", "rules.json tricks[0].id"},
                          Case{"snd/bgm100", "snd/bgm100.ogg", "rules.json levels[0].bgm[0].clip"},
                          Case{"snd/bgm200", "snd/bgm200.ogg", "rules.json levels[0].searchBgm"}}) {
        const Item* i = Find(r, c.what);
        ASSERT_NE(i, nullptr) << c.what;
        EXPECT_EQ(i->status, Status::Missing) << c.what;
        EXPECT_EQ(i->file, c.file);
        EXPECT_EQ(i->where, c.where);
    }
    // Two ranks: no picture is asked for a third.
    EXPECT_EQ(Find(r, "card3_2"), nullptr);
}

TEST_F(ContentFolder, BrokenFilesAreReportedWithWhatIsWrong) {
    Write("rules.json", R"({"drinks": [{"id": "ten"}]})");
    // The three files below exist under the right names but hold no real media. The sound even
    // begins with the right four letters, so looking at the start of a file is not enough to
    // accept it.
    Write("ui/btn_on.png", "not a png at all");
    Write("snd/clickbutton.ogg", "OggS but not really");
    Write("mov/t_prerender_title.mp4", "garbage");
    Report r = Run();

    const Item* rules = Find(r, "rules");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->status, Status::Broken);
    // The problem text has to lead to the faulty value by its JSON path, here an id given as a
    // string.
    EXPECT_NE(rules->problem.find("drinks[0].id"), std::string::npos) << rules->problem;

    for (const char* what : {"ui/btn_on", "snd/clickbutton", "mov/t_prerender_title"}) {
        const Item* i = Find(r, what);
        ASSERT_NE(i, nullptr) << what;
        EXPECT_EQ(i->status, Status::Broken) << what;
        EXPECT_FALSE(i->problem.empty());
    }
    // No area is required here, and the check still fails: broken content counts everywhere,
    // missing content only where it is asked for.
    EXPECT_FALSE(r.Passed({}));
}

TEST_F(ContentFolder, OnlyRequiredAreasFailWhenMissing) {
    // The folder is empty, so everything the checker looks for by fixed name is missing and
    // nothing can be broken.
    Report r = Run();
    EXPECT_GT(r.Count(Status::Missing), 0);
    EXPECT_EQ(r.Count(Status::Broken), 0);
    EXPECT_TRUE(r.Passed({}));
    EXPECT_FALSE(r.Passed({"ui"}));
    // The exact number of ui pictures the checker asks for. Adding or dropping one in its list has
    // to be followed here.
    EXPECT_EQ(r.RequiredGaps({"ui"}), 50);

    // With every GUI picture present the ui area passes even though the rest is still missing.
    for (const auto& i : r.items)
        if (i.area == "ui") Png(i.file);
    Report again = Run();
    EXPECT_EQ(again.RequiredGaps({"ui"}), 0);
    EXPECT_TRUE(again.Passed({"ui"}));
    // Each of the named areas has to be complete, so sound still fails the check after ui is
    // filled.
    EXPECT_FALSE(again.Passed({"ui", "sound"}));
}

TEST_F(ContentFolder, FamAnimationsNeedTheirClipsAndAnIdleRow) {
    // One fault of each kind: Idle names a clip that is not there, Cheers names none, the row
    // points to an animation "Sleep" that is not listed, and the book lacks its size and its
    // second frame.
    Write("anims.json", R"({"anims": [{"name": "Idle", "movie": "fam_idle", "loop": true},
                                      {"name": "Cheers", "movie": ""}],
                            "rows": [{"tag": "Idle", "anim": "Sleep"}],
                            "books": [{"name": "Bottle", "frames": [0, 1]}]})");
    Png("fb/Bottle_0.png");
    Report r = Run();

    const Item* clip = Find(r, "mov/fam_idle");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->status, Status::Missing);
    EXPECT_EQ(clip->where, "anims.json anims[0].movie");

    const Item* cheers = Find(r, "Cheers");
    ASSERT_NE(cheers, nullptr);
    // An empty movie name is Broken, while a name whose file is absent is only Missing: the first
    // cannot be mended by adding a file.
    EXPECT_EQ(cheers->status, Status::Broken);

    const Item* row = Find(r, "row Idle");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->status, Status::Broken);
    EXPECT_NE(row->problem.find("Sleep"), std::string::npos);

    EXPECT_EQ(Find(r, "fb/Bottle_0")->status, Status::Ok);
    // The book and its frames are judged apart. Frame 0 is Ok and frame 1 Missing, whatever the
    // state of the book that lists them.
    EXPECT_EQ(Find(r, "book Bottle")->status, Status::Unmet);  // no width and height
    EXPECT_EQ(Find(r, "fb/Bottle_1")->status, Status::Missing);
    // A fixed name the code plays and no animation or row answers.
    EXPECT_EQ(Find(r, "Suggest.Yes")->status, Status::Missing);
}

TEST_F(ContentFolder, ScriptNodesNameTheirTextAndResourcesByTheirFields) {
    Write("rules.json", R"({"languages": ["en"], "drinks": [{"id": 10}], "keys": [{"id": "KEY_A"}]})");
    Write("Text/text_en.json", R"({"k": ["HELLO"], "v": ["Hello"]})");
    // The same field means different things in different nodes: "s2" is a voice clip in Dialogue
    // but a picture in ChangeComicImage, and "l" holds text keys in WaitChoice but key ids in
    // WaitPickKeyItems. The checker has to go by the node type.
    Write("scripts.json", R"({"scripts": [{"name": "CS_A", "root": [0, 1, 2, 3, 4, 5], "nodes": [
        {"t": "Dialogue", "s": "HELLO", "s2": "vo_missing"},
        {"t": "WaitChoice", "l": ["HELLO", "NOPE"]},
        {"t": "ChangeComicImage", "s": "*movie", "s2": "page1"},
        {"t": "WaitPickKeyItems", "l": ["KEY_A", "KEY_B"]},
        {"t": "AddGlass", "n": 77},
        {"t": "?HasKey", "s": "KEY_C"}]}]})");
    Report r = Run();
    struct Case {
        const char* what;
        Status status;
        const char* where;
    };
    // The path gives the script's name, the node's index, its type and the field, with the
    // position inside a list. KEY_A is known to the rules and comes out Ok, so key ids are really
    // looked up and not all refused.
    const Case cases[] = {
        {"snd/vo_missing", Status::Missing, "scripts.json CS_A node 0 (Dialogue).s2"},
        {"NOPE", Status::Missing, "scripts.json CS_A node 1 (WaitChoice).l[1]"},
        {"img/page1", Status::Missing, "scripts.json CS_A node 2 (ChangeComicImage).s2"},
        {"KEY_B", Status::Missing, "scripts.json CS_A node 3 (WaitPickKeyItems).l[1]"},
        {"KEY_A", Status::Ok, "scripts.json CS_A node 3 (WaitPickKeyItems).l[0]"},
        {"drink 77", Status::Missing, "scripts.json CS_A node 4 (AddGlass).n"},
        {"KEY_C", Status::Missing, "scripts.json CS_A node 5 (?HasKey).s"},
    };
    for (const Case& c : cases) {
        const Item* i = Find(r, c.what);
        ASSERT_NE(i, nullptr) << c.what;
        EXPECT_EQ(i->status, c.status) << c.what;
        EXPECT_EQ(i->where, c.where) << c.what;
    }
    // A name that starts with a star must not be turned into an image path.
    EXPECT_EQ(Find(r, "img/*movie"), nullptr) << "the comic movie is no image";
}

TEST_F(ContentFolder, NamesThatLeaveTheContentFolderAreBroken) {
    Write("rules.json", R"({"levels": [{"searchBgm": "../../etc/passwd"}]})");
    Report r = Run();
    // The item keeps the name as it was written, dots included, so it can be found again in the
    // rules. It is Broken, not Missing: no file put anywhere could make it right.
    const Item* i = Find(r, "snd/../../etc/passwd");
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->status, Status::Broken);
}

TEST_F(ContentFolder, TextKeysAreLookedUpInEveryTable) {
    // The drink's name is one key used once, but it is looked up in each language's table. The
    // French table exists and is empty, which is a different case from a table that is not there.
    Write("rules.json", R"({"languages": ["en", "fr"], "drinks": [{"id": 10, "name": "DRINK_010"}]})");
    Write("Text/text_en.json", R"({"k": ["DRINK_010"], "v": ["Rum"]})");
    Write("Text/text_fr.json", R"({"k": [], "v": []})");
    Report r = Run();
    int ok = 0, missing = 0;
    // All items of this name are visited, because Find() would stop at the first table.
    for (const auto& i : r.items) {
        if (i.what != "DRINK_010") continue;
        if (i.status == Status::Ok) {
            ok++;
            EXPECT_EQ(i.file, "Text/text_en.json");
        }
        if (i.status == Status::Missing) {
            missing++;
            EXPECT_EQ(i.file, "Text/text_fr.json");
        }
    }
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(missing, 1);
    // A table of a language the rules list but nobody wrote yet.
    EXPECT_EQ(Find(r, "Text/text_ja")->status, Status::Missing);
}

TEST_F(ContentFolder, RulesTheCodeReliesOnAreTestedAndCountAsUnmet) {
    // Parses without error but breaks one rule after another: the hard mode limit is 0, drink 10
    // has alcohol 7 where a weak drink is needed, a card names trick 12, which is not defined, and
    // the music entry from 10 comes before the one from 0.
    Write("rules.json", R"({"hardFamMax": 0,
        "drinks": [{"id": 10, "alcohol": 7, "cards": [{"trick": 12, "weight": 1}]}],
        "levels": [{"famMax": [20], "bgm": [{"minAlcohol": 10, "clip": "a"}, {"minAlcohol": 0, "clip": "b"}]}],
        "famSkills": [{"id": 3, "cutIn": "Glass"}]})");
    Report r = Run();
    struct Case {
        const char* what;
        const char* where;
    };
    // The names say which rule is unmet and the paths lead to the spot. Where something is absent
    // altogether, such as drink 30 or KEY_GOLD, the path is the list it should be in.
    for (const Case& c :
         {Case{"drink 30", "drinks"}, Case{"drink 10 is the weak fallback", "drinks (id 10)"},
          Case{"trick 12 at drinks[0].cards[0].trick", "drinks[0].cards[0].trick"},
          Case{"tricks 1 to 10", "tricks"}, Case{"levels", "levels"},
          Case{"levels[0] music order", "levels[0].bgm"}, Case{"hard mode limit", "hardFamMax"},
          Case{"house rule 3 cut-in", "famSkills[0].cutIn"}, Case{"KEY_GOLD", "keys"}}) {
        const Item* i = Find(r, c.what);
        ASSERT_NE(i, nullptr) << c.what;
        EXPECT_EQ(i->status, Status::Unmet) << c.what;
        EXPECT_EQ(i->where, c.where);
        EXPECT_FALSE(i->problem.empty());
    }
    // The level has a famMax entry, so its rounds are fine even though the level list as a whole
    // is not: items are judged one by one.
    EXPECT_EQ(Find(r, "levels[0] rounds")->status, Status::Ok);
    // Unmet rules of an area nobody has finished are counted, not failed.
    EXPECT_EQ(r.Count(Status::Broken), 1);  // the rules the game will not start with, below
}

TEST_F(ContentFolder, RulesTheGameWillNotStartWithAreBroken) {
    struct Case {
        const char* text;
        const char* where;
        const char* problem;
    };
    const char* rest = R"("drinks": [{"id": 10}], "patterns": [{}], "tricks": [{"id": 1}])";
    // The rows leave out or spoil one more thing at a time. "{}" lacks everything, and the empty
    // players list is the fault named for it. In the last row famMax has two entries and
    // tableLevel one, and the path points at the list that is too short.
    const Case cases[] = {
        {"{}", "players", "players is empty"},
        {R"({"players": [], "levels": [{"famMax": [1], "tableLevel": [1]}], "drinks": [{"id": 10}], "patterns": [{}], "tricks": [{"id": 1}]})",
         "players", "players is empty"},
        {R"({"players": [{}], "levels": [], "drinks": [{"id": 10}], "patterns": [{}], "tricks": [{"id": 1}]})",
         "levels", "levels is empty"},
        {R"({"players": [{}], "levels": [{"famMax": [1, 2], "tableLevel": [1]}], "drinks": [{"id": 10}], "patterns": [{}], "tricks": [{"id": 1}]})",
         "levels[0].tableLevel", "expected 2 entries"},
    };
    for (const Case& c : cases) {
        Write("rules.json", c.text);
        Report r = Run();
        const Item* i = Find(r, "playable rules");
        ASSERT_NE(i, nullptr) << c.text;
        EXPECT_EQ(i->status, Status::Broken) << c.text;
        EXPECT_EQ(i->where, c.where) << c.text;
        EXPECT_NE(i->problem.find(c.problem), std::string::npos) << i->problem;
        // The same verdict as the game's reading at start-up.
        EXPECT_THROW(zolva::ParseRules(c.text, "rules"), zolva::JsonError) << c.text;
        EXPECT_FALSE(r.Passed({})) << c.text;
    }
    // The counterpart with one entry in each list. Without it, a checker that refused all rules
    // would pass the loop above.
    Write("rules.json",
          std::string(R"({"players": [{}], "levels": [{"famMax": [1], "tableLevel": [1]}], )") + rest + "}");
    const Report fine = Run();
    const Item* ok = Find(fine, "playable rules");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->status, Status::Ok) << ok->problem;
}

TEST_F(ContentFolder, EveryShelfPatternFitsTheTablesGlassPlaces) {
    // What counts is strong plus weak, with a missing number taken as 0: pattern 0 deals 1 + 2 = 3
    // glasses, pattern 1 deals 3, pattern 2 deals 4, pattern 3 deals 5 and pattern 4 just 1. The
    // weight plays no part.
    Write("rules.json", R"({"patterns": [{"strong": 1, "weak": 2, "weight": 5}, {"strong": 3, "weight": 1},
        {"strong": 2, "weak": 2, "weight": 4}, {"weak": 5, "weight": 1}, {"strong": 1, "weight": 2}]})");
    struct Case {
        int pattern;
        Status status;
        const char* problem;
    };
    // Runs the checker anew on each call, so it judges the patterns against whatever scene.json is
    // in the folder at that moment. The problem text is compared whole, and must be empty for a
    // pattern that fits.
    auto check = [&](const std::vector<Case>& cases) {
        Report r = Run();
        for (const Case& c : cases) {
            const std::string what = "shelf pattern " + std::to_string(c.pattern) + " fits the table";
            const Item* i = Find(r, what);
            ASSERT_NE(i, nullptr) << what;
            EXPECT_EQ(i->status, c.status) << what;
            EXPECT_EQ(i->where, "patterns[" + std::to_string(c.pattern) + "]");
            EXPECT_EQ(i->problem, c.problem) << what;
        }
        EXPECT_FALSE(r.Passed({"rules"}));
    };
    // Without a scene the bar's own three places count.
    check({{0, Status::Ok, ""},
           {1, Status::Ok, ""},
           {2, Status::Unmet, "deals 4 glasses (2 strong + 2 weak); the table has places for 3"},
           {3, Status::Unmet, "deals 5 glasses (0 strong + 5 weak); the table has places for 3"},
           {4, Status::Ok, ""}});
    // A scene with two places leaves room for two glasses; one with more still gets three.
    Write("scene.json", R"({"glasses": [{}, {}], "glass": {"id": "g"}})");
    check({{0, Status::Unmet, "deals 3 glasses (1 strong + 2 weak); the table has places for 2"},
           {4, Status::Ok, ""}});
    // The limit is the smaller of three and the scene's places: five places still mean 3, so
    // pattern 2 with its 4 glasses does not fit, while two places above meant 2.
    Write("scene.json", R"({"glasses": [{}, {}, {}, {}, {}], "glass": {"id": "g"}})");
    check({{1, Status::Ok, ""},
           {2, Status::Unmet, "deals 4 glasses (2 strong + 2 weak); the table has places for 3"}});
}

TEST_F(ContentFolder, CutInBooksFollowTheHouseRulesAndTheirCombos) {
    // Combos name house rules by id, not by position: a 1 and b 3 stand for the cut-ins Rule and
    // Bottle. House rule 5 has no cut-in of its own.
    Write("rules.json",
          R"({"famSkills": [{"id": 1, "cutIn": "Rule"}, {"id": 3, "cutIn": "Bottle"}, {"id": 5}],
        "levels": [{"combos": [{"a": 1, "b": 3}, {"a": 1, "b": 5}]}]})");
    Write("anims.json", R"({"books": [{"name": "Rule", "fps": 12, "w": 4, "h": 4, "frames": [0]}]})");
    Report r = Run();
    // The book's frame picture is not in the folder, yet the cut-in is Ok. It only needs the book
    // to exist; pictures are items of their own.
    EXPECT_EQ(Find(r, "cut-in Rule")->status, Status::Ok);
    const Item* bottle = Find(r, "cut-in Bottle");
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(bottle->status, Status::Missing);
    EXPECT_EQ(bottle->where, "rules.json famSkills[1].cutIn");
    // The pair sorts Bottle before Rule whatever the combo's order; a rule without a cut-in adds no pair.
    const Item* pair = Find(r, "cut-in BottleRule");
    ASSERT_NE(pair, nullptr);
    // A pair is traced to the combo that needs it, not to either of the two house rules.
    EXPECT_EQ(pair->where, "rules.json levels[0].combos[0]");
    EXPECT_EQ(Find(r, "cut-in RuleRule"), nullptr);
}

TEST_F(ContentFolder, SceneNeedsItsGlassesAndOneBoardLiquidEachSide) {
    struct Case {
        const char* scene;
        Status glasses, glass, liquids;
    };
    // Both scenes have two board liquids, so it is not the number that decides but the side: x 0.2
    // and -1.2 lie on different sides, 0.2 and 0.4 on the same one. The second scene also has one
    // glass too few and no fallback glass.
    for (const Case& c : {
             Case{R"({"glasses": [{}, {}, {}], "glass": {"id": "g"},
                      "meshes": [{"m": "sm_boardliquid_wave", "p": [0.2, 1, 0]},
                                 {"m": "sm_boardliquid_wave", "p": [-1.2, 1, 0]}]})",
                  Status::Ok, Status::Ok, Status::Ok},
             Case{R"({"glasses": [{}, {}],
                      "meshes": [{"m": "sm_boardliquid_wave", "p": [0.2, 1, 0]},
                                 {"m": "sm_boardliquid_wave", "p": [0.4, 1, 0]}]})",
                  Status::Unmet, Status::Unmet, Status::Unmet},
         }) {
        Write("scene.json", c.scene);
        Report r = Run();
        EXPECT_EQ(Find(r, "three glasses")->status, c.glasses) << c.scene;
        EXPECT_EQ(Find(r, "glass fallback")->status, c.glass) << c.scene;
        EXPECT_EQ(Find(r, "board liquids")->status, c.liquids) << c.scene;
    }
}

TEST_F(ContentFolder, SceneFlipbookFramesAreFollowedToTheirTextures) {
    // Flipbooks sit in four places of a scene: in lists under sprites, effects and ghosts, and as
    // the single object "glass", whose path therefore has no index. Each frame names its texture
    // in "t".
    Write("scene.json", R"({"sprites": [{"frames": [{"t": "lamp0"}, {"t": "lamp1"}]}],
        "effects": [{"id": "fire", "frames": [{"t": "fire0"}]}],
        "ghosts": [{"id": "soul", "frames": [{"t": "soul0"}]}],
        "glass": {"frames": [{"t": "liquid0"}]}})");
    Png("tex/lamp0.png");
    Png("tex/fire0.png");
    Report r = Run();
    struct Case {
        const char* what;
        Status status;
        const char* where;
    };
    // Of the five textures only two were written, one of them in the same flipbook as a missing
    // one, so frames are shown to be checked singly.
    for (const Case& c : {Case{"tex/lamp0", Status::Ok, "scene.json sprites[0].frames[0].t"},
                          Case{"tex/lamp1", Status::Missing, "scene.json sprites[0].frames[1].t"},
                          Case{"tex/fire0", Status::Ok, "scene.json effects[0].frames[0].t"},
                          Case{"tex/soul0", Status::Missing, "scene.json ghosts[0].frames[0].t"},
                          Case{"tex/liquid0", Status::Missing, "scene.json glass.frames[0].t"}}) {
        const Item* i = Find(r, c.what);
        ASSERT_NE(i, nullptr) << c.what;
        EXPECT_EQ(i->status, c.status) << c.what;
        EXPECT_EQ(i->where, c.where) << c.what;
    }
}

TEST_F(ContentFolder, TheFallbackGlassIsTheScenesOwnKey) {
    struct Case {
        const char* scene;
        Status status;
    };
    // Having the key is enough, even with no frames in it. An effect that happens to be called
    // "glass" does not replace it, and null counts as not having it.
    for (const Case& c : {Case{R"({"glass": {"frames": []}})", Status::Ok},
                          Case{R"({"effects": [{"id": "glass"}]})", Status::Missing},
                          Case{R"({"glass": null})", Status::Missing}}) {
        Write("scene.json", c.scene);
        Report r = Run();
        const Item* i = Find(r, "glass (fallback entry)");
        ASSERT_NE(i, nullptr) << c.scene;
        EXPECT_EQ(i->status, c.status) << c.scene;
        EXPECT_EQ(i->file, "scene.json");
    }
}

TEST_F(ContentFolder, ABrokenSceneIsReportedWithItsPath) {
    Write("scene.json", R"({"meshes": [{"m": 7}]})");
    Report r = Run();
    const Item* i = Find(r, "scene");
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->status, Status::Broken);
    // The mesh name is a number where a string belongs. The whole scene is one Broken item, and
    // the path inside the problem text tells where to look.
    EXPECT_NE(i->problem.find("meshes[0].m"), std::string::npos) << i->problem;
}

}  // namespace

namespace {

TEST_F(ContentFolder, FontsResolveThroughTheAliasTable) {
    // The length is given because the text begins with a zero byte, where a string made from a
    // plain literal would end at once. The 20 bytes are four of header, fifteen of text and the
    // literal's closing zero.
    const std::string ttf("\x00\x01\x00\x00 rest of a font", 20);
    // The table maps the font names the game uses to lists of files. The entries cover a whole
    // list, a list with one file gone, a file that is no font, and a path leading out of the
    // folder.
    Write("font/fonts.json", R"({"fonts": {
        "font/Oswald-Medium": {"files": ["Body.ttf"]},
        "font/NotoSerif-Black": {"files": ["Head.ttf", "Gone.ttf"]},
        "font/NotoSerifJP-Black": {"files": ["Fake.otf"]},
        "font/NotoSerifSC-Black": {"files": ["../../secret.ttf"]}}})");
    Write("font/Body.ttf", ttf);
    Write("font/Head.ttf", ttf);
    Write("font/Fake.otf", "<html>not a font</html>");
    Write("font/MiSans-Demibold.otf", "OTTO and the rest");  // no alias: its own file
    Report r = Run();
    // One absent file makes the entire font Missing, although Head.ttf is there. A name with
    // neither an alias nor a file of its own, such as the last one, is Missing as well.
    const std::pair<const char*, Status> cases[] = {
        {"font/Oswald-Medium", Status::Ok},         {"font/NotoSerif-Black", Status::Missing},
        {"font/NotoSerifJP-Black", Status::Broken}, {"font/NotoSerifSC-Black", Status::Broken},
        {"font/MiSans-Demibold", Status::Ok},       {"font/MinSans-SemiBold", Status::Missing},
    };
    for (const auto& [name, status] : cases) {
        const Item* i = Find(r, name);
        ASSERT_NE(i, nullptr) << name;
        EXPECT_EQ(i->status, status) << name;
    }
    // The item points to the file that is absent, not to the first one in the list.
    EXPECT_EQ(Find(r, "font/NotoSerif-Black")->file, "font/Gone.ttf");
}

}  // namespace

namespace {

// Content that used to stop the checker (an assertion, an endless loop) or make it read outside the
// folder is reported as broken, with its file and JSON path.
TEST_F(ContentFolder, ContentThatCannotBeTrustedIsBrokenNotFatal) {
    struct Case {
        const char* file;
        const char* text;
        const char* what;
        const char* itemFile;
        const char* problem;  // a part of it
    };
    // Three shapes of a damaged font table, a frame count at the top of the 32-bit range, a node
    // that lists itself as its child, and a language name that climbs out of the folder. Counting
    // up to that number or walking into that node would take forever or nearly so, hence they have
    // to be refused before they are followed.
    const Case cases[] = {
        {"font/fonts.json", R"({"fonts": {"font/Oswald-Medium": {}}})", "font/Oswald-Medium",
         "font/fonts.json", "fonts.font/Oswald-Medium.files: expected a list of font files"},
        {"font/fonts.json", R"({"fonts": {"font/Oswald-Medium": "x"}})", "font/Oswald-Medium",
         "font/fonts.json", "fonts.font/Oswald-Medium: expected an object, found a string"},
        {"font/fonts.json", R"("x")", "font/Oswald-Medium", "font/fonts.json", "(top): expected an object"},
        {"hands.json", R"({"hands": [{"name": "wait", "frames": 2147483647}]})", "hand wait frames",
         "hands.json", "2147483647 frames"},
        {"scripts.json", R"({"scripts": [{"name": "CS_A", "root": [0], "nodes": [{"t": "If", "k": [0]}]}]})",
         "scripts", "scripts.json", R"(scripts[0]: script "CS_A": node 0 (If) is inside its own body)"},
        {"rules.json", R"({"languages": ["/../../../../etc/x"]})", "Text/text_/../../../../etc/x",
         "Text/text_/../../../../etc/x.json", "leaves the content folder"},
    };
    for (const auto& c : cases) {
        // Each row starts from an empty folder, so a file from the row before cannot cause the
        // result.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(c.file, c.text);
        Report r = Run();
        const Item* i = Find(r, c.what);
        ASSERT_NE(i, nullptr) << c.text;
        EXPECT_EQ(i->status, Status::Broken) << c.text;
        EXPECT_EQ(i->file, c.itemFile) << c.text;
        EXPECT_NE(i->problem.find(c.problem), std::string::npos) << c.text << ": " << i->problem;
        EXPECT_FALSE(r.Passed({})) << c.text;
    }
    // The folder still holds the last row's rules, so this relies on the language row staying at
    // the end of the table.
    const Report last = Run();
    const Item* where = Find(last, "Text/text_/../../../../etc/x");
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->area, "text");
}

TEST_F(ContentFolder, FilesLinkedFromOutsideTheFolderAreBroken) {
    // The sibling's path begins with the content folder's whole path, so a plain comparison of
    // leading characters would wrongly take it for being inside.
    const fs::path outside = dir.string() + "-outside";
    // TearDown() removes only the content folder. This one is cleared at the end of the test and
    // also here, in case an earlier run stopped at a failed assertion.
    fs::remove_all(outside);
    fs::create_directories(outside);
    {
        unsigned char px[4 * 4 * 4] = {};
        // A perfectly good picture, as are the rules written next, so the only thing wrong with
        // either is where it lies.
        ASSERT_NE(stbi_write_png((outside / "btn.png").string().c_str(), 4, 4, 4, px, 16), 0);
    }
    std::ofstream(outside / "rules.json") << R"({"drinks": [{"id": 77}]})";
    // Making a link does not create the folder it goes into.
    fs::create_directories(dir / "ui");
    fs::create_symlink(outside / "btn.png", dir / "ui/btn_on.png");
    fs::create_symlink(outside / "rules.json", dir / "rules.json");
    Png("ui/btn_off.png");
    // A link is not refused for being a link. Its target counts, and this one stays in the content
    // folder.
    fs::create_symlink(dir / "ui/btn_off.png", dir / "ui/panel.png");  // inside: fine
    Report r = Run();
    for (const char* what : {"ui/btn_on", "rules"}) {
        const Item* i = Find(r, what);
        ASSERT_NE(i, nullptr) << what;
        EXPECT_EQ(i->status, Status::Broken) << what;
        EXPECT_NE(i->problem.find("leaves the content folder"), std::string::npos) << i->problem;
    }
    EXPECT_EQ(Find(r, "ui/panel")->status, Status::Ok);
    EXPECT_EQ(Find(r, "drink77"), nullptr);  // the rules outside were never read
    fs::remove_all(outside);
}

}  // namespace

namespace {

TEST(TextMarkup, TagsAndPlaceholdersAreFoundByName) {
    struct Case {
        const char* text;
        std::vector<std::string> tags;
        std::vector<std::string> holes;
    };
    // Tags lose their attributes and become lower case, and are listed in the order they appear.
    // Placeholders come sorted with repeats kept: {0}, {1}, {0} in the text gives {0}, {0}, {1}. A
    // tag needs a letter or slash right after the bracket and a closing bracket, so "a < b", "<3"
    // and the unfinished colour are plain text.
    for (const Case& c : {
             Case{"plain words", {}, {}},
             Case{"<color=#ff0000>red</color> and <B>bold</b>", {"<color>", "</color>", "<b>", "</b>"}, {}},
             Case{"a < b and c <3 d", {}, {}},
             Case{"Level {0}, round {1} of {0}", {}, {"{0}", "{0}", "{1}"}},
             Case{"{x} and {} are not holes; <size=30>{2}</size>", {"<size>", "</size>"}, {"{2}"}},
             Case{"an open <color=#fff", {}, {}},
         }) {
        EXPECT_EQ(MarkupTags(c.text), c.tags) << c.text;
        EXPECT_EQ(Placeholders(c.text), c.holes) << c.text;
    }
}

TEST_F(ContentFolder, TranslationsAreComparedWithEnglishKeyByKey) {
    // Each key is one case: A is copied over as a sentence, B is the same single word in both, C
    // has a tag too many, D uses {1} twice and {0} not at all, E is absent in French, and F is
    // properly translated.
    Write("Text/text_en.json", R"({"k": ["A", "B", "C", "D", "E", "F"],
        "v": ["Pour me another one", "OK", "<color=#f00>Hot</color> stuff here", "Round {0} of {1}",
              "Only in English", "Another long sentence here"]})");
    Write("Text/text_fr.json", R"({"k": ["A", "B", "C", "D", "F"],
        "v": ["Pour me another one", "OK", "<color=#0f0>Chaud</color> <b>ici", "Manche {1} sur {1}",
              "Une autre longue phrase"]})");
    Report r = Run();
    // Looks for items of the translation area only, in one file, because the same key may also be
    // reported by other areas. It gives a copy, or nothing when the comparison found no fault to
    // report.
    auto status = [&](const std::string& what, const std::string& file) -> std::optional<Item> {
        for (const auto& i : r.items)
            if (i.area == "translation" && i.what == what && i.file == file) return i;
        return std::nullopt;
    };
    const std::string fr = "Text/text_fr.json";
    ASSERT_TRUE(status("A", fr));
    EXPECT_EQ(status("A", fr)->status, Status::Unmet) << "a sentence left in English is reported";
    EXPECT_FALSE(status("B", fr)) << "a single word may stand as it is";
    ASSERT_TRUE(status("C", fr));
    EXPECT_EQ(status("C", fr)->status, Status::Broken);
    // The colours differ, #f00 and #0f0, and that is allowed since attributes are dropped before
    // comparing. Only the extra <b> is the fault.
    EXPECT_NE(status("C", fr)->problem.find("<b>"), std::string::npos) << status("C", fr)->problem;
    // Placeholders are reported under a name of their own, so one key can have both a markup and a
    // placeholder item. D holds two placeholders in either language, so comparing their number
    // would not be enough.
    ASSERT_TRUE(status("D placeholders", fr));
    EXPECT_EQ(status("D placeholders", fr)->status, Status::Broken);
    ASSERT_TRUE(status("E", fr));
    EXPECT_EQ(status("E", fr)->status, Status::Missing);
    EXPECT_FALSE(status("F", fr)) << "a translated sentence is fine";
    EXPECT_FALSE(Check({dir.string(), {}}).Passed({})) << "broken markup fails the check in any area";
}

}  // namespace
