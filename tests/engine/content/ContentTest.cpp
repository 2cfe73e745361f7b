/*
 * Builds small content folders on disk and checks what the content door opens, hands back, keeps
 * and reports for each kind of resource. The fixture gives every test a fresh folder and a new
 * Content, so no cache carries over; a test puts files or links in the folder and then asks for
 * them by name without an extension. Failures are followed along two ways, the log lines caught by
 * a listener and the ContentProblem or exception the caller receives. The later tests turn on
 * decoding by workers, and shrink the spare budgets and step frames to see which cached pictures
 * and clips are dropped.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.hpp"
#include "data/Rules.hpp"
#include "data/Settings.hpp"
#include "engine/content/Content.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva {
namespace {

// Collects each log line written while it lives, with the echo off. The listener keeps a pointer
// to this object, so it must not be copied or moved, and the destructor takes the listener away
// before the lines are destroyed. The destructor turns the echo on whatever it was before, so keep
// only one capture alive at a time.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    int handle;
    LogCapture() {
        SetLogEcho(false);
        handle = AddLogListener([this](LogLevel l, std::string_view s) {
            // The line arrives as a view that owns nothing, so its text is copied to outlast the
            // call.
            lines.push_back({l, std::string(s)});
        });
    }
    ~LogCapture() {
        RemoveLogListener(handle);
        SetLogEcho(true);
    }
    int Count(LogLevel level) const {
        int n = 0;
        for (auto& l : lines) n += l.first == level;
        return n;
    }
};

// A content folder of its own per test, with the shipped crate mesh copied in, and its door.
struct ContentFolder : ::testing::Test {
    std::string dir;
    std::unique_ptr<Content> door;
    void SetUp() override {
        dir = test::TempDir("zolva-content").string();
        std::filesystem::remove_all(dir);
        // The sibling folder holds the targets of links that lead out, and is cleared as well so
        // that creating links and copies cannot meet old files.
        std::filesystem::remove_all(dir + "-outside");
        MakeDir(dir + "/mesh");
        MakeDir(dir + "/shaders");
        MakeDir(dir + "/tex");
        MakeDir(dir + "-outside");
        const char* shipped = std::getenv("ZOLVA_CONTENT_DIR");
        // A fatal failure in SetUp keeps the test body from running. It also stops here before a
        // std::string is built from a null pointer.
        ASSERT_NE(shipped, nullptr);
        WriteFileAtomic(dir + "/mesh/crate.glb",
                        ReadFile(std::string(shipped) + "/mesh/engine_check_crate.glb"));
        // Made last, when the folder and its first files are in place.
        door = std::make_unique<Content>(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(dir + "-outside");
    }
    Content& content() { return *door; }
};

TEST_F(ContentFolder, NamesThatLeaveTheFolderAreRefusedAndLogged) {
    // A real file waits at the place the first name leads to, so getting nothing back shows a
    // refusal and not merely a missing file.
    WriteFileAtomic(dir + "/../zolva-outside.json", "{}");
    LogCapture log;
    EXPECT_FALSE(content().Text("../zolva-outside").has_value());
    EXPECT_EQ(content().Texture("/etc/passwd"), nullptr);
    EXPECT_EQ(content().Model("mesh/../../x"), nullptr);
    // A backslash is an ordinary character in a POSIX file name, yet as a way up it has to be
    // refused like a slash.
    EXPECT_EQ(content().Shader("..\\Unlit"), nullptr);
    EXPECT_EQ(content().Clip("snd/../../x"), nullptr);
    EXPECT_FALSE(content().MoviePath("mov/../../bin/sh").has_value());
    EXPECT_EQ(content().Font("font/../../x"), nullptr);
    // Seven names were asked for, so at least seven lines are due; the test leaves room for more.
    EXPECT_GE(log.lines.size(), 7u);
    // This file lies beside the test folder, not in it, so TearDown would leave it behind.
    std::filesystem::remove(dir + "/../zolva-outside.json");
}

// Each kind behind a link that leads out of the folder: the door never reads the file.
TEST_F(ContentFolder, LinksInsideTheFolderThatLeadOutsideAreRefused) {
    namespace fs = std::filesystem;
    // This path begins with the whole text of dir, so a check that only compared string prefixes
    // would take it for a path inside the folder.
    const std::string outside = dir + "-outside";
    // Two by two pixels of four bytes each, all 255.
    std::vector<std::uint8_t> px(16, 255);
    ASSERT_TRUE(WritePng(outside + "/pic.png", 2, 2, px.data()));
    WriteFileAtomic(outside + "/rules.json", "{}");
    WriteFileAtomic(outside + "/Unlit.glsl", "#pass 0\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n");
    fs::copy_file(dir + "/mesh/crate.glb", outside + "/crate.glb");
    MakeDir(dir + "/snd");
    MakeDir(dir + "/font");
    fs::create_symlink(outside + "/pic.png", dir + "/tex/pic.png");
    fs::create_symlink(outside + "/rules.json", dir + "/rules.json");
    fs::create_symlink(outside + "/Unlit.glsl", dir + "/shaders/Unlit.glsl");
    fs::create_symlink(outside + "/crate.glb", dir + "/mesh/outer.glb");
    // The target is a picture under a sound's name. That does no harm here, because the refusal
    // has to come before any decoding.
    fs::create_symlink(outside + "/pic.png", dir + "/snd/coin.ogg");
    // Here the folder is the link and the movie in it is a plain file, so looking only at the last
    // part of the path would not notice the way out.
    fs::create_symlink(outside, dir + "/mov");
    WriteFileAtomic(outside + "/fam_idle.mp4", "");
    WriteFileAtomic(outside + "/Face.otf", "OTTO");
    fs::create_symlink(outside + "/Face.otf", dir + "/font/Face.otf");

    LogCapture log;
    ContentProblem problem;
    EXPECT_FALSE(content().Text("rules", &problem).has_value());
    EXPECT_EQ(problem.kind, ContentProblem::Kind::Refused);
    EXPECT_THROW(content().Read<RulesData>("rules"), JsonError);
    EXPECT_EQ(content().Texture("tex/pic"), nullptr);
    EXPECT_EQ(content().Shader("Unlit"), nullptr);
    EXPECT_EQ(content().Model("mesh/outer"), nullptr);
    EXPECT_EQ(content().Clip("snd/coin"), nullptr);
    EXPECT_FALSE(content().MoviePath("mov/fam_idle").has_value());
    EXPECT_EQ(content().Font("font/Face"), nullptr);
    // Eight loads give eight warnings. The one that was handed a problem and the one that threw
    // count too, so a refusal is logged even when the caller is told about it directly.
    EXPECT_EQ(log.Count(LogLevel::Warning), 8);
    // Goes over every captured line, not only the warnings: a decoder's complaint about one of
    // these files would show that it had been opened, and would fail here.
    for (const auto& [level, line] : log.lines)
        EXPECT_NE(line.find("outside its folder"), std::string::npos) << line;
}

TEST_F(ContentFolder, ReadsTheCrateMeshMirroredIntoSceneCoordinates) {
    ModelPtr m = content().Model("mesh/crate");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(content().Model("mesh/crate"), m);  // cached
    ASSERT_EQ(m->roots.size(), 1u);
    // Nodes lie in one flat list; roots and children hold indices into it, not pointers.
    const ModelNode& crate = m->nodes[std::size_t(m->roots[0])];
    EXPECT_EQ(crate.name, "crate");
    ASSERT_EQ(crate.children.size(), 1u);
    const ModelNode& badge = m->nodes[std::size_t(crate.children[0])];
    EXPECT_EQ(badge.name, "crate_badge");
    EXPECT_EQ(badge.position, Vec3(0, 0.4f, 0));

    ASSERT_NE(crate.mesh, nullptr);
    EXPECT_EQ(crate.mesh->subMeshes.size(), 2u);  // the sides and the top
    // Six indices make two triangles, enough for the one square on top.
    EXPECT_EQ(crate.mesh->subMeshes[1].size(), 6u);
    ASSERT_EQ(crate.materials.size(), 2u);
    TexturePtr wood = crate.materials[0]->TextureOf("baseColorTexture");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(crate.materials[0]->MainTexture(), wood);
    EXPECT_EQ(wood->Width(), 64);
    EXPECT_EQ(wood->wrap, Wrap::Repeat);
    // Pixel packs red, green, blue and alpha from the highest byte down, so this is red 230, green
    // 140, blue 40, alpha 255.
    EXPECT_EQ(wood->Pixel(0, 0), 0xE68C28FFu);  // the light square of the checker
    EXPECT_EQ(crate.materials[0]->blend, Blend::Opaque);
    EXPECT_EQ(*crate.materials[1]->ColorOf("_Color"), Color(0.9f, 0.1f, 0.1f, 1));

    // The fourth face was authored at +x facing +x; mirrored it sits at -x. Texture rows flip.
    EXPECT_EQ(crate.mesh->normals[12], Vec3(-1, 0, 0));
    // With four vertices to a face, the fourth face starts at vertex 3 * 4 = 12.
    EXPECT_FLOAT_EQ(crate.mesh->positions[12].x, -0.3f);
    EXPECT_EQ(crate.mesh->uvs[0], Vec2(0, 0));
    EXPECT_FLOAT_EQ(crate.mesh->bounds.Size().y, 0.6f);
}

TEST_F(ContentFolder, BrokenResourcesLoadAsNothingAndAreReportedOnce) {
    WriteFileAtomic(dir + "/mesh/broken.glb", "glTF but not really");
    WriteFileAtomic(dir + "/tex/broken.png", "not a png");
    // The vertex stage is empty and there is no fragment stage at all.
    WriteFileAtomic(dir + "/shaders/Broken.glsl", "#pass 0\n#vertex\n");
    MakeDir(dir + "/snd");
    WriteFileAtomic(dir + "/snd/broken.wav", "RIFF junk");
    LogCapture log;
    // The second round must give the same nulls without adding a line, so a failed load has to be
    // remembered just as a good one is.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(content().Model("mesh/broken"), nullptr);
        EXPECT_EQ(content().Texture("tex/broken"), nullptr);
        EXPECT_EQ(content().Shader("Broken"), nullptr);
        // The short name and the one with its folder lead to the same file, so they must share one
        // report.
        EXPECT_EQ(content().Shader("shaders/Broken"), nullptr);
        EXPECT_EQ(content().Clip("snd/broken"), nullptr);
    }
    // Five asks in each of two rounds make ten, but they touch only four files.
    ASSERT_EQ(log.Count(LogLevel::Error), 4);  // each file once, naming it
    for (const char* file : {"mesh/broken.glb", "tex/broken.png", "shaders/Broken.glsl", "snd/broken.wav"}) {
        int named = 0;
        for (const auto& l : log.lines) named += l.second.find(file) != std::string::npos;
        EXPECT_EQ(named, 1) << file;
    }
    // A missing file is one warning at its first use, naming what was looked for; the game goes on.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(content().Texture("tex/missing"), nullptr);
        EXPECT_EQ(content().Font("font/missing"), nullptr);
        EXPECT_EQ(content().Clip("snd/missing"), nullptr);
    }
    // Four errors from the broken files and three warnings from the missing ones.
    EXPECT_EQ(log.lines.size(), 7u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    for (const char* file : {"tex/missing.png", "font/missing.ttf", "snd/missing.ogg"}) {
        int named = 0;
        for (const auto& l : log.lines)
            named += l.first == LogLevel::Warning && l.second.find(file) != std::string::npos;
        EXPECT_EQ(named, 1) << file;
    }
}

// A caller that asks why learns it, and nothing is logged for it.
TEST_F(ContentFolder, AProblemSaysWhichFileAndWhy) {
    WriteFileAtomic(dir + "/tex/broken.png", "not a png");
    using K = ContentProblem::Kind;
    // The load returns whether it got a resource, which must be true exactly when the expected
    // kind is None. The file is the name with its extension, and it is expected after a successful
    // load too.
    struct Case {
        std::function<bool(Content&, ContentProblem&)> load;
        K kind;
        const char* file;
    };
    const Case cases[] = {
        {[](Content& c, ContentProblem& p) { return c.Texture("tex/broken", &p) != nullptr; }, K::Broken,
         "tex/broken.png"},
        {[](Content& c, ContentProblem& p) { return c.Texture("tex/none", &p) != nullptr; }, K::Missing,
         "tex/none.png"},
        {[](Content& c, ContentProblem& p) { return c.Clip("snd/none", &p) != nullptr; }, K::Missing,
         "snd/none.ogg"},
        {[](Content& c, ContentProblem& p) { return c.Model("mesh/crate", &p) != nullptr; }, K::None,
         "mesh/crate.glb"},
        {[](Content& c, ContentProblem& p) { return c.Text("../x", &p).has_value(); }, K::Refused,
         "../x.json"},
    };
    LogCapture log;
    for (const auto& c : cases) {
        for (int twice = 0; twice < 2; ++twice) {  // the cached answer is as good as the first
            // Fresh in each round, so the cached answer has to fill in kind, file and reason by
            // itself.
            ContentProblem p;
            EXPECT_EQ(c.load(content(), p), c.kind == K::None) << c.file;
            EXPECT_EQ(p.kind, c.kind) << c.file;
            EXPECT_EQ(p.file, c.file);
            if (c.kind == K::Broken) {
                EXPECT_NE(p.why.find("not a readable PNG"), std::string::npos) << p.why;
            }
        }
    }
    // Only errors are counted, since a refused name still logs a warning even when the caller
    // passes a problem.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ContentFolder, RecordsNameTheResourceInEveryError) {
    try {
        // No rules.json has been written yet, so this first read meets a missing file.
        content().Read<RulesData>("rules");
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()), "rules: missing (no file " + dir + "/rules.json)");
    }
    // Indices in the message count from zero: levels[3] is the fourth level, and famMax[1] is the
    // true after the 1.
    WriteFileAtomic(dir + "/rules.json", R"({"levels": [{}, {}, {}, {"famMax": [1, true]}]})");
    try {
        content().Read<RulesData>("rules");
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_STREQ(e.what(), "rules: levels[3].famMax[1]: expected an integer, found a boolean (true)");
    }
    ContentProblem problem;
    // Given a problem to fill, Read returns nothing instead of throwing. The problem's file
    // carries the extension, while its reason begins with the resource name as the exception text
    // does.
    EXPECT_FALSE(content().Read<RulesData>("rules", problem).has_value());
    EXPECT_EQ(problem.kind, ContentProblem::Kind::Broken);
    EXPECT_EQ(problem.file, "rules.json");
    EXPECT_EQ(problem.why, "rules: levels[3].famMax[1]: expected an integer, found a boolean (true)");

    MakeDir(dir + "/Text");
    WriteFileAtomic(dir + "/Text/text_en.json", R"({"k": ["A"], "v": ["a"]})");
    EXPECT_EQ(content().Read<TextSet>("Text/text_en").v, std::vector<std::string>{"a"});
}

// An optional resource logs one line naming it and what is wrong, at the level its absence
// deserves, and hands back nothing; a good one logs nothing.
TEST_F(ContentFolder, AnOptionalResourceIsNamedOnceWithWhatTheGameDoesWithoutIt) {
    struct Case {
        const char* text;  // null: no file
        // Sets the level for a missing file only: Fault makes it an error, Allowed a warning. A
        // file that is there but cannot be read is an error either way, as the third row shows
        // with Allowed.
        Content::Absent absent;
        LogLevel level;
        std::string line;
    } cases[] = {
        {nullptr, Content::Absent::Fault, LogLevel::Error,
         "content: Text/text_en: missing (no file " + dir + "/Text/text_en.json); shown as keys"},
        {nullptr, Content::Absent::Allowed, LogLevel::Warning,
         "content: Text/text_en: missing (no file " + dir + "/Text/text_en.json); shown as keys"},
        {R"({"k": ["A"], "v": [3]})", Content::Absent::Allowed, LogLevel::Error,
         "content: Text/text_en: v[0]: expected a string, found an integer (3); shown as keys"},
        {R"({"k": [)", Content::Absent::Fault, LogLevel::Error, ""},
    };
    MakeDir(dir + "/Text");
    // Each row asks for the same name and expects its own result, so records must be read from
    // disk every time and not be cached as pictures and clips are.
    for (const Case& c : cases) {
        // Takes away the file of the row before, otherwise a row without text would find it.
        std::filesystem::remove(dir + "/Text/text_en.json");
        if (c.text) WriteFileAtomic(dir + "/Text/text_en.json", c.text);
        // Made anew for each row, so that the count of one line belongs to that row alone.
        LogCapture log;
        EXPECT_FALSE(content().Optional<TextSet>("Text/text_en", "shown as keys", c.absent).has_value());
        ASSERT_EQ(log.lines.size(), 1u) << (c.text ? c.text : "(none)");
        EXPECT_EQ(log.lines[0].first, c.level);
        // A row may leave out the exact line where the wording depends on the JSON parser; then
        // only the start of the line is checked below.
        if (!c.line.empty()) EXPECT_EQ(log.lines[0].second, c.line);
        EXPECT_TRUE(log.lines[0].second.starts_with("content: Text/text_en: ")) << log.lines[0].second;
    }
    WriteFileAtomic(dir + "/Text/text_en.json", R"({"k": ["A"], "v": ["a"]})");
    LogCapture log;
    const auto good = content().Optional<TextSet>("Text/text_en", "shown as keys");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->v, std::vector<std::string>{"a"});
    EXPECT_TRUE(log.lines.empty());
}

// A record's own reader stands in for the plain one, required or optional, with the same names.
TEST_F(ContentFolder, ARecordsOwnReaderKeepsThePolicy) {
    WriteFileAtomic(dir + "/rules.json", R"({"levels": []})");
    // A reader gets the text and the resource name. This one ignores the text and throws, and its
    // return type has to be spelled out because a lambda that only throws would be deduced as
    // returning void.
    auto refuse = [](const std::string&, const std::string& source) -> RulesData {
        throw JsonError(source + ": levels: expected at least one");
    };
    try {
        content().Read<RulesData>("rules", refuse);
        FAIL();
    } catch (const JsonError& e) {
        // The reader's message arrives unchanged, so a reader has to put the resource name in
        // front itself.
        EXPECT_STREQ(e.what(), "rules: levels: expected at least one");
    }
    LogCapture log;
    EXPECT_FALSE(content().Optional<RulesData>("rules", refuse, "no game").has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);
    EXPECT_EQ(log.lines[0].second, "content: rules: levels: expected at least one; no game");
    // Allowed excuses a missing file and nothing else, so this refused name still ends in an
    // error.
    EXPECT_FALSE(content().Optional<RulesData>("../rules", "no game", Content::Absent::Allowed).has_value());
    // The refusal may log a line of its own besides the one for the optional resource, so the
    // count is a minimum and the last line is the one compared.
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines.back().first, LogLevel::Error) << "a name outside the folder is never allowed";
    EXPECT_EQ(log.lines.back().second,
              "content: ../rules: not a resource name inside the content folder; no game");
}

TEST_F(ContentFolder, ClipsByNamePreferringOgg) {
    const std::string media = ZOLVA_TEST_MEDIA_DIR;
    MakeDir(dir + "/snd");
    // The two files named both hold different sounds, and the channel count tells which was
    // chosen.
    std::filesystem::copy_file(media + "/tone.ogg", dir + "/snd/both.ogg");
    std::filesystem::copy_file(media + "/blip.wav", dir + "/snd/both.wav");
    std::filesystem::copy_file(media + "/blip.wav", dir + "/snd/blip.wav");
    ClipPtr both = content().Clip("snd/both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->name, "snd/both");
    EXPECT_EQ(both->channels, 2);  // the Ogg one
    ClipPtr blip = content().Clip("snd/blip");
    ASSERT_TRUE(blip);
    EXPECT_EQ(content().Clip("snd/blip"), blip);  // cached
    // With the file gone, the next ask can only be answered from the cache. After Clear the door
    // has to look on disk again and finds nothing.
    std::filesystem::remove(dir + "/snd/blip.wav");
    EXPECT_EQ(content().Clip("snd/blip"), blip);
    content().Clear();
    EXPECT_FALSE(content().Clip("snd/blip"));
}

// Asks ClipSoon until the worker is done; the clip, or null when it never finished.
ClipPtr WaitSoon(Content& c, const std::string& name, bool& everPending) {
    // Set if at least one ask was answered with pending, so the caller can tell a worker's clip
    // from one that came at once.
    everPending = false;
    // 2000 tries with 5 ms between them give the worker about 10 s.
    for (int i = 0; i < 2000; ++i) {
        bool pending = false;
        ClipPtr clip = c.ClipSoon(name, pending);
        everPending |= pending;
        // No longer pending does not mean loaded: a broken or missing clip also ends here, with
        // null. That is why running out of tries is recorded as a failure of its own.
        if (!pending) return clip;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << name << " still decoding after 10 s";
    return nullptr;
}

TEST_F(ContentFolder, ClipSoonDecodesOnAWorkerAndCachesAsClipDoes) {
    const std::string media = ZOLVA_TEST_MEDIA_DIR;
    MakeDir(dir + "/snd");
    std::filesystem::copy_file(media + "/tone.ogg", dir + "/snd/tone.ogg");
    // The same sound under a second name, so the worker's samples can be compared with those
    // decoded directly.
    std::filesystem::copy_file(media + "/tone.ogg", dir + "/snd/other.ogg");
    // The file exists, so the ask gets as far as the worker and fails only in decoding.
    WriteFileAtomic(dir + "/snd/broken.ogg", "OggS but nothing after");
    LogCapture log;
    Content& c = content();

    // Without workers it is Clip itself: at once, never pending.
    bool pending = true;
    ClipPtr atOnce = c.ClipSoon("snd/tone", pending);
    ASSERT_TRUE(atOnce);
    EXPECT_FALSE(pending);

    c.decodeOnWorkers = true;
    EXPECT_EQ(c.ClipSoon("snd/tone", pending), atOnce) << "a cached clip comes at once";
    EXPECT_FALSE(pending);
    bool waited = false;
    ClipPtr other = WaitSoon(c, "snd/other", waited);
    ASSERT_TRUE(other);
    EXPECT_TRUE(waited) << "the first ask starts the worker and returns nothing yet";
    EXPECT_EQ(other->channels, atOnce->channels);
    EXPECT_EQ(other->samples, atOnce->samples);
    EXPECT_EQ(c.Clip("snd/other"), other) << "then cached for Clip too";

    // Clip while the worker runs waits for it rather than decoding twice.
    c.Clear();
    // The ask that starts the worker returns nothing and reports pending, so this holds however
    // quickly the worker finishes.
    EXPECT_FALSE(c.ClipSoon("snd/other", pending));
    EXPECT_TRUE(pending);
    ClipPtr joined = c.Clip("snd/other");
    ASSERT_TRUE(joined);
    // The same pointer shows that the clip Clip waited for was stored, and that no second decode
    // replaced it.
    EXPECT_EQ(c.ClipSoon("snd/other", pending), joined);
    EXPECT_FALSE(pending);

    // A missing file is known at once; a broken one is logged once, when the worker is done.
    EXPECT_FALSE(c.ClipSoon("snd/nothing", pending));
    EXPECT_FALSE(pending);
    EXPECT_FALSE(WaitSoon(c, "snd/broken", waited));
    // By now the failure itself is cached: neither this ask nor the one by Clip may start another
    // decode or log again.
    EXPECT_FALSE(c.ClipSoon("snd/broken", pending));
    EXPECT_FALSE(c.Clip("snd/broken"));
    // Only errors that begin with this file's name are counted, because the missing clip above may
    // have left a line too.
    int named = 0;
    for (const auto& [level, line] : log.lines)
        named += level == LogLevel::Error && line.starts_with("content: snd/broken.ogg: ");
    EXPECT_EQ(named, 1);
}

TEST_F(ContentFolder, PrefetchedPicturesAreTheSameAndProblemsAreReportedWhenAskedFor) {
    // Four RGBA pixels: opaque red, half-transparent green, opaque blue, and 10, 20, 30 with alpha
    // 40.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40};
    ASSERT_TRUE(WritePng(dir + "/tex/four.png", 2, 2, px.data()));
    ASSERT_TRUE(WritePng(dir + "/tex/more.png", 2, 2, px.data()));
    WriteFileAtomic(dir + "/tex/broken.png", "not a png");
    LogCapture log;
    Content& c = content();
    c.Prefetch({"tex/four"});  // without workers: nothing happens until asked for
    c.decodeOnWorkers = true;
    // The list holds a name twice, a broken file and a missing one. Prefetch must take them all,
    // and what is wrong comes out only when Texture is asked.
    c.Prefetch({"tex/four", "tex/more", "tex/broken", "tex/missing", "tex/four"});
    for (const char* name : {"tex/four", "tex/more"}) {
        TexturePtr t = c.Texture(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->name, name);
        EXPECT_EQ(t->Pixels(), px) << name;
        // Only marks the picture for release. Nothing here uploads it, so its pixels are still
        // there to compare.
        EXPECT_TRUE(t->releaseAfterUpload);
        EXPECT_EQ(c.Texture(name), t) << "cached";
    }
    ContentProblem problem;
    EXPECT_FALSE(c.Texture("tex/broken", &problem));
    EXPECT_EQ(problem.kind, ContentProblem::Kind::Broken);
    EXPECT_EQ(problem.file, "tex/broken.png");
    // Asked without a problem this time and still no error is logged, since the failure was
    // already handed to the caller above.
    EXPECT_FALSE(c.Texture("tex/broken"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the caller that asked with a problem reports it";
    EXPECT_FALSE(c.Texture("tex/missing", &problem));
    EXPECT_EQ(problem.kind, ContentProblem::Kind::Missing);
    // Forgetting the cache waits for workers still running.
    c.Prefetch({"tex/more"});
    c.Clear();
    c.Prefetch({"tex/four", "tex/more"});
    c.Clear();
    EXPECT_EQ(c.Texture("tex/more")->Pixels(), px);
}

// The crate with its JSON chunk edited by `edit`.
std::string EditedGlb(const std::string& glb, const std::function<void(nlohmann::json&)>& edit) {
    // A GLB file starts with a 12-byte header whose last four bytes, at offset 8, give the total
    // size. The JSON chunk follows: its length at offset 12, its type at 16 and its text from 20.
    // The lengths are little-endian and are copied as they stand, so this helper relies on a
    // little-endian machine.
    std::uint32_t jsonLength;
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    nlohmann::json doc = nlohmann::json::parse(glb.substr(20, jsonLength));
    edit(doc);
    // The new text may differ in length, and chunks must end on a multiple of four, so it is
    // padded with spaces: 1001 bytes become 1004.
    std::string js = doc.dump();
    while (js.size() % 4) js += ' ';
    // What follows the JSON, the binary chunk with its own header, is carried over untouched.
    std::string rest = glb.substr(20 + jsonLength);
    std::string out = glb.substr(0, 12);
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    out += u32(std::uint32_t(js.size())) + u32(0x4E4F534A) + js + rest;
    std::uint32_t total = std::uint32_t(out.size());
    // The header must state the new size; with the old one the file could be turned down for its
    // length and not for the edit under test.
    std::memcpy(&out[8], &total, 4);
    return out;
}

TEST_F(ContentFolder, MeshesWhoseAccessorsRunPastTheirBuffersAreRefused) {
    std::string crate = ReadFile(dir + "/mesh/crate.glb");
    const std::pair<const char*, std::function<void(nlohmann::json&)>> cases[] = {
        // 12 bytes times (count - 1) wraps to 8 on 64 bits: a bounds check by multiplication alone passes it.
        {"count that wraps", [](nlohmann::json& d) { d["accessors"][0]["count"] = 1537228672809129303ull; }},
        {"positions past the end", [](nlohmann::json& d) { d["accessors"][0]["byteOffset"] = 1 << 20; }},
        {"indices past the end", [](nlohmann::json& d) { d["accessors"][3]["count"] = 100000; }},
        {"node under itself", [](nlohmann::json& d) { d["nodes"][1]["children"] = {1}; }},
        // The glTF reader hands an image's view to the decoder without checking it against its buffer.
        {"image past its buffer",
         [](nlohmann::json& d) {
             // Shortens the declared buffer to end 60 bytes into the picture. The bytes stay in
             // the file, so only the stated length shows that the view runs over.
             const int image = d["images"][0]["bufferView"];
             d["buffers"][0]["byteLength"] = d["bufferViews"][image]["byteOffset"].get<int>() + 60;
         }},
        {"nesting deeper than the JSON reader takes",
         [](nlohmann::json& d) {
             // Wraps a number in 200 arrays. It goes into extras, which glTF leaves to
             // applications, so the depth is the only thing wrong with the file.
             nlohmann::json deep = 0;
             for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({deep});
             d["extras"] = deep;
         }},
    };
    LogCapture log;
    for (const auto& [what, edit] : cases) {
        std::string error;
        EXPECT_EQ(DecodeGlb(EditedGlb(crate, edit), what, &error), nullptr) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    // The crate taken apart and put together without a change still decodes, so the refusals above
    // come from the edits and not from the helper.
    EXPECT_NE(DecodeGlb(EditedGlb(crate, [](nlohmann::json&) {}), "unchanged"), nullptr);
}

TEST_F(ContentFolder, PngAndShaderAndFontByName) {
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40};
    ASSERT_TRUE(WritePng(dir + "/tex/four.png", 2, 2, px.data()));
    TexturePtr t = content().Texture("tex/four");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "tex/four");
    // Pixel takes x before y: (1, 0) is the green one with alpha 128, which is 0x80 in the lowest
    // byte.
    EXPECT_EQ(t->Pixel(1, 0), 0x00FF0080u);
    EXPECT_EQ(t->Pixel(1, 1), 0x0A141E28u);
    EXPECT_TRUE(t->releaseAfterUpload) << "a content picture lives on in the driver only";
    // The smallest of the alphas 255, 128, 255 and 40.
    EXPECT_EQ(t->LeastAlpha(), 40);
    EXPECT_FALSE(DecodePng(ReadFile(dir + "/tex/four.png"), "four")->releaseAfterUpload)
        << "a decoded file of a tool keeps its pixels";

    WriteFileAtomic(dir + "/shaders/Plain.glsl",
                    "#pass 0\n#blend alpha\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n");
    ShaderPtr s = content().Shader("Plain");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "Plain");
    EXPECT_EQ(Material(s).blend, Blend::Alpha);

    MakeDir(dir + "/font");
    // Four bytes are no usable font, but the door hands over the file's bytes without parsing
    // them. It also finds an .otf, though a missing font is reported with .ttf.
    WriteFileAtomic(dir + "/font/Face.otf", "OTTO");
    FontPtr f = content().Font("font/Face");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->bytes, "OTTO");
    EXPECT_EQ(content().Folder(), dir);
    // No mov folder was made, so MoviePath gives a path without requiring the file to exist.
    // Whoever opens the movie has to deal with a missing one.
    EXPECT_EQ(*content().MoviePath("mov/op_en"), dir + "/mov/op_en.mp4");
}

TEST_F(ContentFolder, ShadersIncludeOtherShaderFiles) {
    // Has no #pass of its own, so by itself it is only a piece for other shaders to include.
    WriteFileAtomic(dir + "/shaders/Key.glsl", "float Key(vec4 c) { return c.g; }\n");
    WriteFileAtomic(dir + "/shaders/Uses.glsl",
                    "#include \"Key\"\n#pass 0\n#vertex\nvoid main(){}\n#fragment\n"
                    "void main(){ float k = Key(vec4(0.0)); }\n");
    ShaderPtr s = content().Shader("Uses");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->passes.size(), 1u);
    // The include stands before the first #pass, and such text goes into both stages, even into
    // the vertex stage that does not use it.
    EXPECT_NE(s->passes[0].fragment.find("float Key(vec4 c)"), std::string::npos);
    EXPECT_NE(s->passes[0].vertex.find("float Key(vec4 c)"), std::string::npos);

    // A whole shader under a second name.
    WriteFileAtomic(dir + "/shaders/Alias.glsl", "  #include \"Uses\"  \n");
    ShaderPtr alias = content().Shader("Alias");
    ASSERT_NE(alias, nullptr);
    // The same code; only the line markers that keep compiler messages in each file differ.
    auto code = [](const std::string& text) {
        std::string out, line;
        std::istringstream in(text);
        while (std::getline(in, line))
            if (!line.starts_with("#line ")) out += line + "\n";
        return out;
    };
    EXPECT_EQ(code(alias->passes[0].fragment), code(s->passes[0].fragment));

    // Four ways an include can fail: no such file, a file that includes itself, a path out of the
    // folder, and a name without quotes. The loop has to end in an error and not in endless
    // recursion.
    const std::pair<const char*, const char*> bad[] = {
        {"Missing", "#include \"Nowhere\"\n#pass 0\n#vertex\n#fragment\n"},
        {"Loop", "#include \"Loop\"\n"},
        {"Escape", "#include \"../../etc/passwd\"\n"},
        {"Malformed", "#include Key\n"},
    };
    for (const auto& [name, text] : bad) {
        LogCapture log;
        WriteFileAtomic(dir + "/shaders/" + name + ".glsl", text);
        EXPECT_EQ(content().Shader(name), nullptr) << name;
        EXPECT_GE(log.Count(LogLevel::Error), 1) << name;
    }
}

}  // namespace
}  // namespace zolva

namespace zolva {
namespace {

// Pictures nobody holds beyond the spare budget go, longest unasked first; held ones, ones asked
// for in this frame or the one before, and the one just loaded stay.
TEST_F(ContentFolder, PicturesOffTheScreenAreKeptOnlyWithinTheSpareBudget) {
    // One picture is 16 * 16 * 4 = 1024 bytes, and every byte is 200.
    const std::vector<std::uint8_t> px(16 * 16 * 4, 200);
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        ASSERT_TRUE(WritePng(dir + "/tex/" + name + ".png", 16, 16, px.data()));
    Content& c = content();
    // Room for two spare pictures, 2048 bytes.
    c.spareTextureBytes = 2 * 16 * 16 * 4;
    // A picture asked for in this frame or the one before is protected, so it takes two steps
    // before everything asked so far may be dropped.
    auto nextFrames = [&] {
        c.NextFrame();
        c.NextFrame();
    };

    // All asked for in one frame: on screen together, none goes however many there are.
    std::weak_ptr<Texture> a = c.Texture("tex/a");
    c.Texture("tex/b");
    c.Texture("tex/c");
    c.Texture("tex/d");
    // Four pictures are 4096 bytes, twice the budget, yet all were asked for in the current frame.
    // The returned pointers were dropped at once, so it is the cache alone that keeps them.
    EXPECT_EQ(c.Counts().textures, 4u);
    EXPECT_EQ(c.Counts().evicted, 0u);

    nextFrames();
    c.Texture("tex/b");  // asked again: the newest of the four
    nextFrames();
    TexturePtr held = c.Texture("tex/e");
    // a, c and d lie unheld beyond the budget of two: the two asked longest ago go, b stays.
    EXPECT_EQ(c.Counts().evicted, 2u);
    // The four older pictures come to 4096 bytes, so two must go to reach 2048. That leaves b, one
    // of c and d, and the new e, which is held and just loaded.
    EXPECT_EQ(c.Counts().textures, 3u);
    EXPECT_TRUE(a.expired());

    nextFrames();
    c.Texture("tex/f");
    nextFrames();
    c.Texture("tex/g");
    // e is held outside the door, so it stays whatever its age; b and d or f go down to the budget.
    EXPECT_EQ(c.Texture("tex/e"), held);
    // The two pictures allowed on top of the budget are e, which is held, and g, which was only
    // just loaded.
    EXPECT_LE(c.Counts().textureBytes, c.spareTextureBytes + 2 * 16 * 16 * 4);

    // A forgotten picture loads again as it was.
    TexturePtr again = c.Texture("tex/a");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Width(), 16);
    // Each byte of 200 reads back as c8 in hex.
    EXPECT_EQ(again->Pixel(3, 3), 0xc8c8c8c8u);
}

TEST_F(ContentFolder, ClipsNobodyPlaysGoPastTheirBudgetAndPlayingOnesStay) {
    const std::string media = ZOLVA_TEST_MEDIA_DIR;
    MakeDir(dir + "/snd");
    for (const char* name : {"one", "two", "three"})
        std::filesystem::copy_file(media + "/blip.wav", dir + "/snd/" + name + ".wav");
    Content& c = content();
    // With no spare room, a clip that nobody holds has to go as soon as it is old enough.
    c.spareClipBytes = 0;
    ClipPtr playing = c.Clip("snd/one");
    // The weak pointer does not keep the clip alive, so it expires once the cache lets go, while
    // the shared pointer above stands for a source that is still playing.
    std::weak_ptr<const AudioClip> done = c.Clip("snd/two");
    c.NextFrame();
    c.NextFrame();
    ClipPtr next = c.Clip("snd/three");
    EXPECT_TRUE(done.expired());
    // The clips left are one, which is held, and three, the newest.
    EXPECT_EQ(c.Counts().clips, 2u);
    // Getting the same object back shows that a held clip also stays in the cache; otherwise a
    // second copy would be decoded beside the one in use.
    EXPECT_EQ(c.Clip("snd/one"), playing);
    EXPECT_EQ(c.Clip("snd/three"), next);
    ClipPtr back = c.Clip("snd/two");
    ASSERT_TRUE(back);
    // Both names are copies of the same file, so the clip loaded again must be as long as the one
    // held all along.
    EXPECT_EQ(back->SampleCount(), playing->SampleCount());
}

}  // namespace
}  // namespace zolva
