/*
 * Exercises the CPU side of rendering: shader text, pixel buffers, meshes and materials, with no
 * graphics context created. Shader text goes through two steps in a fixed order: ExpandIncludes
 * pastes in the files that a reader callback supplies, then ParseShader splits the result into
 * passes. Line marks written in between let the errors of the second step name lines of the
 * original file. The reader callbacks answer from strings and maps in memory, so the tests read no
 * shader files from disk. The texture tests follow state carried from call to call, namely the
 * revision, the changed box and the least alpha, so their statements depend on their order.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

namespace zolva {
namespace {

// Pass 1 stands before pass 0 so that a parser keeping file order would fail the sorting check.
// The uniform sits above the first #pass and so belongs to both passes. Pass 0 names no blend and
// must come out as Opaque.
const char* kTwoPasses = R"(// shared
uniform vec4 _Tint;
#pass 1
#blend additive
#vertex
void main() { gl_Position = vec4(0.0); }
#fragment
out vec4 c;
void main() { c = _Tint; }
#pass 0
#vertex
void main() { gl_Position = vec4(1.0); }
#fragment
out vec4 c;
void main() { c = vec4(1.0); }
)";

TEST(Shader, ParsesNumberedPassesWithSharedLinesAndBlend) {
    ShaderPtr s = ParseShader("Two", kTwoPasses);
    ASSERT_EQ(s->passes.size(), 2u);
    EXPECT_EQ(s->passes[0].index, 0);  // sorted
    EXPECT_EQ(s->passes[0].blend, Blend::Opaque);
    // Pass() looks up by the number given in the file, while passes[] goes by sorted position. A
    // number that the file lacks gives null, as Pass(2) shows below.
    EXPECT_EQ(s->Pass(1)->blend, Blend::Additive);
    EXPECT_NE(s->Pass(1)->fragment.find("uniform vec4 _Tint;"), std::string::npos);
    EXPECT_NE(s->Pass(1)->fragment.find("c = _Tint;"), std::string::npos);
    EXPECT_EQ(s->Pass(1)->fragment.find("gl_Position"), std::string::npos);
    EXPECT_EQ(s->Pass(2), nullptr);
    // The material takes its blend from pass 0, although the additive pass 1 comes first in the
    // text.
    Material m(s);
    EXPECT_EQ(m.blend, Blend::Opaque);  // pass 0's blend
}

// After an included vertex stage the fragment's lines still carry the file's own numbers, so a
// compiler message points at the line the author wrote.
TEST(Shader, LineNumbersFollowTheFileAcrossIncludes) {
    const std::string file =
        "#pass 0\n"            // 1
        "#vertex\n"            // 2
        "#include \"Vert\"\n"  // 3
        "#fragment\n"          // 4
        "out vec4 c;\n"        // 5
        "void main() { c = vec4(1.0); }\n";
    const std::string vert =
        "in vec3 a_position;\nvoid main() {\n    gl_Position = vec4(a_position, 1.0);\n}\n";
    // An empty optional tells ExpandIncludes that there is no file of that name.
    auto read = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "Vert") return vert;
        return std::nullopt;
    };
    ShaderPtr s = ParseShader("Lines", ExpandIncludes("Lines", file, read));
    ASSERT_EQ(s->passes.size(), 1u);
    const std::string& frag = s->passes[0].fragment;
    // The last #line before the fragment's code names line 5.
    const size_t code = frag.find("out vec4 c;");
    ASSERT_NE(code, std::string::npos);
    // Searching backwards from the code finds the mark in force there, not an earlier one from the
    // included text. The 6 below skips "#line " itself, and stoi stops at the first character
    // after the digits.
    const size_t mark = frag.rfind("#line ", code);
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(std::stoi(frag.substr(mark + 6)), 5) << frag;
    // The included lines count from 1 in the vertex stage.
    EXPECT_NE(s->passes[0].vertex.find("#line 1\nin vec3 a_position;"), std::string::npos)
        << s->passes[0].vertex;

    // A fault after the include is reported at the file's line.
    try {
        ParseShader("Lines", ExpandIncludes("Lines", file + "#blend glass\n", read));
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 7"), std::string::npos) << e.what();
    }
}

// Files that include the next many times: each file comes once per stage, so the text stays small.
TEST(Shader, IncludesComeOncePerStage) {
    std::map<std::string, std::string> files;
    // L0 to L4 each include the next level eight times. Pasted in naively, one include of L0 would
    // bring 8^5 = 32768 copies of L5.
    for (int level = 0; level < 5; ++level) {
        std::string text = "float f" + std::to_string(level) + "() { return 1.0; }\n";
        for (int i = 0; i < 8; ++i) text += "#include \"L" + std::to_string(level + 1) + "\"\n";
        files["L" + std::to_string(level)] = text;
    }
    files["L5"] = "float f5() { return 5.0; }\n";
    files["Vert"] = "void main() { gl_Position = vec4(f0()); }\n";
    auto read = [&](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    };
    // Repeats come in two forms: L0 is in the shared lines and again in pass 0's fragment stage,
    // and Vert comes twice within one vertex stage. What was already included must be tracked per
    // stage, since pass 1 still needs its own copy of Vert.
    const std::string two =
        "#include \"L0\"\n"
        "#pass 0\n#vertex\n#include \"Vert\"\n#fragment\n#include \"L0\"\nvoid main() {}\n"
        "#pass 1\n#vertex\n#include \"Vert\"\n#include \"Vert\"\n#fragment\nvoid main() {}\n";
    const std::string text = ExpandIncludes("Fan", two, read);
    EXPECT_LT(text.size(), 2000u);
    ShaderPtr s = ParseShader("Fan", text);
    ASSERT_EQ(s->passes.size(), 2u);
    auto count = [](const std::string& in, const std::string& what) {
        int n = 0;
        for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
        return n;
    };
    for (const ShaderPass& p : s->passes) {
        // The shared lines' includes serve every stage once; each pass's vertex stage has its own main.
        EXPECT_EQ(count(p.vertex, "float f5()"), 1) << p.vertex;
        EXPECT_EQ(count(p.fragment, "float f5()"), 1) << p.fragment;
        EXPECT_EQ(count(p.vertex, "gl_Position = vec4(f0())"), 1) << p.vertex;
    }
}

TEST(Shader, IncludesThatCannotEndAreRefusedWithTheirChain) {
    // A and B include each other, B from its second line. Big holds 2 << 20 spaces, which is 2048
    // KiB and twice the limit.
    std::map<std::string, std::string> files = {{"A", "#include \"B\"\n"},
                                                {"B", "float b;\n#include \"A\"\n"},
                                                {"Big", std::string(2u << 20, ' ') + "\n"}};
    // The chain is longer than the depth limit, so it is refused at D8, well before D12, which
    // does not exist.
    for (int i = 0; i < 12; ++i)
        files["D" + std::to_string(i)] = "#include \"D" + std::to_string(i + 1) + "\"\n";
    std::string many;
    for (int i = 0; i < 300; ++i) {
        files["M" + std::to_string(i)] = "float m" + std::to_string(i) + ";\n";
        many += "#include \"M" + std::to_string(i) + "\"\n";
    }
    auto read = [&](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    };
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"#include \"A\"\n", "shader B line 2 (included by Top > A): A includes itself (Top > A > B > A)"},
        {"#include \"Top\"\n", "shader Top line 1: Top includes itself (Top > Top)"},
        {"#include \"D0\"\n",
         "includes nest deeper than 8 (Top > D0 > D1 > D2 > D3 > D4 > D5 > D6 > D7 > D8)"},
        {many, "shader Top line 257: more than 256 includes (Top > M256)"},
        {"\n#include \"Big\"\n", "shader Big line 1 (included by Top): expands past 1024 KiB"},
        {"#include \"Nowhere\"\n", "shader Top line 1: no shader Nowhere to include"},
    };
    for (const Case& c : cases) {
        try {
            // ExpandIncludes must throw by itself; ParseShader is not involved.
            ExpandIncludes("Top", c.text, read);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Shader, RejectsMalformedFiles) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // Several cases leave their stages empty, yet the message expected is about the directive at
    // fault and not about the missing code.
    const Case cases[] = {
        {"no pass", "void main() {}\n", "no #pass"},
        {"no fragment", "#pass 0\n#vertex\nvoid main() {}\n", "needs #vertex and #fragment"},
        {"unknown blend", "#pass 0\n#blend glass\n#vertex\n#fragment\n", "unknown blend"},
        {"version given", "#version 330 core\n#pass 0\n#vertex\n#fragment\n", "#version"},
        {"pass twice", "#pass 0\n#vertex\n#fragment\n#pass 0\n#vertex\n#fragment\n", "given twice"},
        {"code before a stage", "#pass 0\nvoid main() {}\n#vertex\n#fragment\n", "before #vertex"},
        {"pass without number", "#pass x\n#vertex\n#fragment\n", "pass number"},
    };
    for (const Case& c : cases) {
        try {
            ParseShader("Bad", c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("shader Bad line "), std::string::npos) << e.what();
        }
    }
}

TEST(Texture, PixelsRegionsAndRevisions) {
    Texture t(4, 3);
    auto r0 = t.Revision();
    t.SetPixel(1, 2, 10, 20, 30, 40);
    // Red is the top byte and alpha the lowest: 10, 20, 30, 40 are 0x0A, 0x14, 0x1E, 0x28.
    EXPECT_EQ(t.Pixel(1, 2), 0x0A141E28u);
    EXPECT_GT(t.Revision(), r0);
    t.SetPixel(9, 9, 1, 1, 1, 1);  // outside: ignored
    EXPECT_EQ(t.Pixel(9, 9), 0u);

    // A 2 × 2 region hanging over the right edge is clipped to its first column.
    std::uint8_t px[16];
    for (int i = 0; i < 16; ++i) px[i] = std::uint8_t(100 + i);
    // Clipping must not change the source's row length. A row stays 2 pixels of 4 bytes, so the
    // second row starts at byte 8 and its red is 108.
    t.UpdateRegion(3, 0, 2, 2, px);
    EXPECT_EQ(t.Pixel(3, 0) >> 24, 100u);
    EXPECT_EQ(t.Pixel(3, 1) >> 24, 108u);
    EXPECT_EQ(t.Pixel(2, 0), 0u);

    std::vector<std::uint8_t> big(8 * 2 * 4, 7);
    t.SetPixels(8, 2, big);
    EXPECT_EQ(t.Width(), 8);
    EXPECT_EQ(t.Height(), 2);
    EXPECT_EQ(t.Pixel(7, 1), 0x07070707u);
    t.SetPixels(8, 2, std::vector<std::uint8_t>(3));  // wrong size: cleared, not read past its end
    EXPECT_EQ(t.Pixel(7, 1), 0u);
}

TEST(Texture, TracksTheBoxChangedSinceTheLastUpload) {
    Texture t(16, 16);
    EXPECT_TRUE(t.Changed().whole);  // never uploaded
    t.MarkUploaded();
    EXPECT_FALSE(t.Changed().whole);
    // A width of 0 stands for no change since the upload.
    EXPECT_EQ(t.Changed().w, 0);
    std::uint8_t px[4 * 4 * 4] = {};
    t.UpdateRegion(2, 3, 4, 4, px);
    t.SetPixel(10, 1, 1, 2, 3, 4);
    t.UpdateRegion(14, 14, 4, 4, px);  // clipped to 2 x 2
    // One box covers all three edits: x from 2 to 16 and y from 1 to 16, the top row coming from
    // the single pixel at (10, 1). That gives 14 x 15.
    Texture::Dirty d = t.Changed();
    EXPECT_FALSE(d.whole);
    EXPECT_EQ(d.x, 2);
    EXPECT_EQ(d.y, 1);
    EXPECT_EQ(d.w, 14);
    EXPECT_EQ(d.h, 15);
    t.MarkUploaded();
    // The size stays the same and the source is null, yet replacing all pixels still asks for a
    // whole upload.
    t.SetPixels(16, 16, nullptr);
    EXPECT_TRUE(t.Changed().whole);
}

TEST(Texture, TakingThePixelsKeepsTheSizeAndLeastAlphaAndIgnoresEdits) {
    Texture t(2, 2);
    const std::uint8_t px[16] = {1, 2, 3, 255, 4, 5, 6, 200, 7, 8, 9, 255, 0, 0, 0, 90};
    t.SetPixels(2, 2, px);
    EXPECT_EQ(t.LeastAlpha(), 90);
    std::vector<std::uint8_t> taken = t.TakePixels();
    EXPECT_EQ(taken, std::vector<std::uint8_t>(px, px + 16));
    EXPECT_TRUE(t.Released());
    EXPECT_TRUE(t.Pixels().empty());
    EXPECT_EQ(t.Width(), 2);
    EXPECT_EQ(t.Height(), 2);
    EXPECT_EQ(t.LeastAlpha(), 90) << "scanned before the pixels went";
    // Nothing left to write into or read from: edits are ignored, reads give 0.
    const auto revision = t.Revision();
    t.SetPixel(0, 0, 9, 9, 9, 9);
    t.UpdateRegion(0, 0, 2, 2, px);
    // An ignored edit must leave the revision alone, or whoever compares revisions would see a
    // change where there is none.
    EXPECT_EQ(t.Revision(), revision);
    EXPECT_EQ(t.Pixel(1, 1), 0u);
    // New pixels bring it back, and the least alpha follows them.
    t.SetPixels(1, 1, std::vector<std::uint8_t>{1, 1, 1, 30});
    EXPECT_FALSE(t.Released());
    EXPECT_EQ(t.LeastAlpha(), 30);
    // The least alpha was already read as 30, so a remembered value must be updated by a
    // single-pixel edit too.
    t.SetPixel(0, 0, 1, 1, 1, 10);
    EXPECT_EQ(t.LeastAlpha(), 10);
}

TEST(Mesh, DropsBadTrianglesAndComputesBounds) {
    // Of the eight indices the first three are good, the next three name vertex 7 of a mesh with
    // three vertices, and the last two make no full triangle. The bounds are taken per axis, so
    // their corners need not be vertices.
    MeshPtr m = MakeMesh({{-1, 0, 2}, {3, 1, 0}, {0, -2, 1}}, {}, {0, 1, 2, 0, 1, 7, 2, 1});
    ASSERT_EQ(m->subMeshes.size(), 1u);
    EXPECT_EQ(m->subMeshes[0], (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(m->uvs.empty());
    EXPECT_EQ(m->bounds.min, Vec3(-1, -2, 0));
    EXPECT_EQ(m->bounds.max, Vec3(3, 1, 2));
}

TEST(Material, CopiesAreIndependentAndDefaultsDependOnTheShader) {
    Material none;
    // With no shader there is no pass 0 to take a blend from, and Alpha is the default.
    EXPECT_EQ(none.blend, Blend::Alpha);
    EXPECT_FALSE(none.Float("_Cutoff").has_value());
    none.SetColor("_Color", Color(1, 0, 0, 1));
    none.SetMainTexture(WhiteTexture());
    Material copy = none;
    copy.SetColor("_Color", Color(0, 1, 0, 1));
    EXPECT_EQ(*none.ColorOf("_Color"), Color(1, 0, 0, 1));
    // The copy refers to the same texture object, so this also relies on WhiteTexture() returning
    // the same one at each call. SetMainTexture stores it as the property _MainTex.
    EXPECT_EQ(copy.MainTexture(), WhiteTexture());
    EXPECT_TRUE(copy.HasProperty("_MainTex"));
    EXPECT_FALSE(copy.HasProperty("_Tint"));
}

}  // namespace
}  // namespace zolva
