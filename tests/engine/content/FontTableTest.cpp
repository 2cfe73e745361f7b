// Fonts through the alias table font/fonts.json: what each table gives a font resource, and how a
// table that does not fit is reported (its file and the JSON path), never trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "engine/content/Content.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"

namespace zolva {
namespace {

namespace fs = std::filesystem;
using Kind = ContentProblem::Kind;

// Gives each test a font folder with two usable fonts and one impostor, but no fonts.json; a test
// writes its own table before it builds its Content.
class FontTable : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        dir = test::TempDir("zolva-fonts").string();
        fs::remove_all(dir);
        MakeDir(dir + "/font");
        // The length is given because the text starts with a zero byte and would otherwise come
        // out empty. The first four bytes mark a TrueType file, which is all these tests need of a
        // font.
        const std::string ttf("\x00\x01\x00\x00 rest of a font", 20);
        WriteFileAtomic(dir + "/font/Body.ttf", ttf);
        WriteFileAtomic(dir + "/font/Head.ttf", ttf);
        // The extension is right and the content is not, so only a look at the bytes can reject
        // it.
        WriteFileAtomic(dir + "/font/Fake.otf", "<html>not a font</html>");
        // Many cases below fail on purpose, and their log lines would bury the test output.
        SetLogEcho(false);
    }
    void TearDown() override {
        SetLogEcho(true);
        fs::remove_all(dir);
    }
    // The full path with links resolved, the form in which Content returns font files. The
    // temporary folder may itself sit behind a link. The file must exist, or canonical throws.
    std::string Font(const char* file) const { return fs::canonical(dir + "/font/" + file).string(); }
};

// A table of the wrong shape is blamed on fonts.json with the JSON path, while a well-formed table
// that names an unusable file is blamed on that file. One bad italic face fails the whole font,
// even when its regular files are fine.
TEST_F(FontTable, EachTableGivesTheFontItsFilesOrSaysWhereItIsWrong) {
    struct Case {
        const char* table;  // null: no table at all
        Kind kind;
        const char* file;
        const char* why;  // a part of the reason
        std::vector<const char*> regular;
    };
    const Case cases[] = {
        {R"({"fonts": {"font/Oswald-Medium": {"files": ["Body.ttf", "Head.ttf"], "italic": ["Head.ttf"]}}})",
         Kind::None,
         "font/fonts.json",
         "",
         {"Body.ttf", "Head.ttf"}},
        {R"({"fonts": {"font/Oswald-Medium": {}}})",
         Kind::Broken,
         "font/fonts.json",
         "fonts.font/Oswald-Medium.files: expected a list of font files",
         {}},
        {R"({"fonts": {"font/Oswald-Medium": "x"}})",
         Kind::Broken,
         "font/fonts.json",
         "fonts.font/Oswald-Medium: expected an object, found a string",
         {}},
        {R"({"fonts": {"font/Oswald-Medium": {"files": "Body.ttf"}}})",
         Kind::Broken,
         "font/fonts.json",
         "fonts.font/Oswald-Medium.files: expected an array",
         {}},
        {R"({"fonts": {"font/Oswald-Medium": {"files": [1]}}})",
         Kind::Broken,
         "font/fonts.json",
         "fonts.font/Oswald-Medium.files[0]: expected a string",
         {}},
        {R"("x")", Kind::Broken, "font/fonts.json", "(top): expected an object", {}},
        {R"({"fonts": ["font/Oswald-Medium"]})",
         Kind::Broken,
         "font/fonts.json",
         "fonts: expected an object",
         {}},
        {R"({"fallback": "Body.ttf"})", Kind::Broken, "font/fonts.json", "fallback: expected an array", {}},
        {"{\"fonts\": {", Kind::Broken, "font/fonts.json", "font/fonts.json", {}},
        {R"({"fonts": {"font/Oswald-Medium": {"files": ["Gone.ttf"]}}})",
         Kind::Missing,
         "font/Gone.ttf",
         "",
         {}},
        {R"({"fonts": {"font/Oswald-Medium": {"files": ["Body.ttf"], "italic": ["Gone.ttf"]}}})",
         Kind::Missing,
         "font/Gone.ttf",
         "",
         {}},
        {R"({"fonts": {"font/Oswald-Medium": {"files": ["Fake.otf"]}}})",
         Kind::Broken,
         "font/Fake.otf",
         "not a TrueType or OpenType font",
         {}},
        {R"({"fonts": {"font/Oswald-Medium": {"files": ["../../secret.ttf"]}}})",
         Kind::Refused,
         "font/../../secret.ttf",
         "leaves the content folder",
         {}},
        // Without an entry, the font's own file; without that either, it is missing.
        {R"({"fonts": {}})", Kind::Missing, "font/Oswald-Medium.ttf", "", {}},
        {nullptr, Kind::Missing, "font/Oswald-Medium.ttf", "", {}},
    };
    for (const auto& c : cases) {
        // Clears the table of the previous case, which the row without a table depends on.
        // Removing a file that is not there is no error.
        fs::remove(dir + "/font/fonts.json");
        if (c.table) WriteFileAtomic(dir + "/font/fonts.json", c.table);
        // A new Content for each case, so nothing it may have kept from the last table can answer
        // for this one.
        Content content(dir);
        ContentProblem problem;
        auto files = content.FontFilesOf("font/Oswald-Medium", &problem);
        const std::string label = c.table ? c.table : "(no table)";
        EXPECT_EQ(problem.kind, c.kind) << label;
        EXPECT_EQ(problem.file, c.file) << label;
        // An empty expected reason is found in every string, so those rows leave the wording open.
        EXPECT_NE(problem.why.find(c.why), std::string::npos) << label << ": " << problem.why;
        // Ties the two answers together: files come back exactly when the problem is None.
        ASSERT_EQ(files.has_value(), c.kind == Kind::None) << label;
        if (files) {
            std::vector<std::string> want;
            for (const char* f : c.regular) want.push_back(Font(f));
            EXPECT_EQ(files->regular, want);
            // Only the first row gets here, and its italic list is Head.ttf. Another row that
            // succeeds would need the same list or a column of its own.
            EXPECT_EQ(files->italic, std::vector<std::string>{Font("Head.ttf")});
        }
    }
}

TEST_F(FontTable, AFontWithoutAnEntryUsesItsOwnFile) {
    // The table is valid but speaks only of another font, so it must not stand in the way of the
    // font's own file.
    WriteFileAtomic(dir + "/font/fonts.json", R"({"fonts": {"font/Other": {"files": ["Head.ttf"]}}})");
    // An .otf is found as well, although a missing font is reported under its .ttf name. The bytes
    // are those of a TrueType font, so the extension need not match them.
    fs::copy_file(dir + "/font/Body.ttf", dir + "/font/Oswald-Medium.otf");
    Content content(dir);
    auto files = content.FontFilesOf("font/Oswald-Medium");
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->regular, std::vector<std::string>{Font("Oswald-Medium.otf")});
    FontPtr file = content.Font("font/Oswald-Medium");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->bytes, ReadFile(dir + "/font/Body.ttf"));
}

// Unlike a font's own list, where one bad file fails the load, the fallback list drops bad faces
// and keeps the rest in table order.
TEST_F(FontTable, FallbackFacesThatCannotBeUsedAreLeftOutAndReported) {
    WriteFileAtomic(dir + "/font/fonts.json",
                    R"({"fallback": ["Body.ttf", "Gone.ttf", "Fake.otf", "Head.ttf"]})");
    Content content(dir);
    std::vector<ContentProblem> problems;
    EXPECT_EQ(content.FallbackFonts(&problems),
              (std::vector<std::string>{Font("Body.ttf"), Font("Head.ttf")}));
    // One problem for each face left out, in the order of the table: Gone.ttf comes second there
    // and Fake.otf third.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].kind, Kind::Missing);
    EXPECT_EQ(problems[0].file, "font/Gone.ttf");
    EXPECT_EQ(problems[1].kind, Kind::Broken);
    EXPECT_EQ(problems[1].file, "font/Fake.otf");
}

}  // namespace
}  // namespace zolva
