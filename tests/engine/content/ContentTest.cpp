#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva {
namespace {

struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    int handle;
    LogCapture() {
        SetLogEcho(false);
        handle = AddLogListener([this](LogLevel l, std::string_view s) {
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

// A content folder of its own per test, with the shipped crate mesh copied in.
struct ContentFolder : ::testing::Test {
    std::string dir;
    Content content;
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() /
               ("zolva-content-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                  .string();
        std::filesystem::remove_all(dir);
        MakeDir(dir + "/mesh");
        MakeDir(dir + "/shaders");
        MakeDir(dir + "/tex");
        const char* shipped = std::getenv("ZOLVA_CONTENT_DIR");
        ASSERT_NE(shipped, nullptr);
        WriteFileAtomic(dir + "/mesh/crate.glb",
                        ReadFile(std::string(shipped) + "/mesh/engine_check_crate.glb"));
        SetContentDir(dir);
    }
    void TearDown() override {
        SetContentDir("");
        std::filesystem::remove_all(dir);
    }
};

TEST_F(ContentFolder, NamesThatLeaveTheFolderAreRefusedAndLogged) {
    WriteFileAtomic(dir + "/../zolva-outside.json", "{}");
    LogCapture log;
    EXPECT_FALSE(content.Text("../zolva-outside").has_value());
    EXPECT_EQ(content.Texture("/etc/passwd"), nullptr);
    EXPECT_EQ(content.Model("mesh/../../x"), nullptr);
    EXPECT_EQ(content.Shader("..\\Unlit"), nullptr);
    EXPECT_FALSE(content.MoviePath("../../bin/sh").has_value());
    EXPECT_GE(log.lines.size(), 5u);
    std::filesystem::remove(dir + "/../zolva-outside.json");
}

TEST_F(ContentFolder, ReadsTheCrateMeshMirroredIntoSceneCoordinates) {
    ModelPtr m = content.Model("mesh/crate");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(content.Model("mesh/crate"), m);  // cached
    ASSERT_EQ(m->roots.size(), 1u);
    const ModelNode& crate = m->nodes[std::size_t(m->roots[0])];
    EXPECT_EQ(crate.name, "crate");
    ASSERT_EQ(crate.children.size(), 1u);
    const ModelNode& badge = m->nodes[std::size_t(crate.children[0])];
    EXPECT_EQ(badge.name, "crate_badge");
    EXPECT_EQ(badge.position, Vec3(0, 0.4f, 0));

    ASSERT_NE(crate.mesh, nullptr);
    EXPECT_EQ(crate.mesh->subMeshes.size(), 2u);  // the sides and the top
    EXPECT_EQ(crate.mesh->subMeshes[1].size(), 6u);
    ASSERT_EQ(crate.materials.size(), 2u);
    TexturePtr wood = crate.materials[0]->TextureOf("baseColorTexture");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(crate.materials[0]->MainTexture(), wood);
    EXPECT_EQ(wood->Width(), 64);
    EXPECT_EQ(wood->wrap, Wrap::Repeat);
    EXPECT_EQ(wood->Pixel(0, 0), 0xE68C28FFu);  // the light square of the checker
    EXPECT_EQ(crate.materials[0]->blend, Blend::Opaque);
    EXPECT_EQ(*crate.materials[1]->ColorOf("_Color"), Color(0.9f, 0.1f, 0.1f, 1));

    // The fourth face was authored at +x facing +x; mirrored it sits at -x. Texture rows flip.
    EXPECT_EQ(crate.mesh->normals[12], Vec3(-1, 0, 0));
    EXPECT_FLOAT_EQ(crate.mesh->positions[12].x, -0.3f);
    EXPECT_EQ(crate.mesh->uvs[0], Vec2(0, 0));
    EXPECT_FLOAT_EQ(crate.mesh->bounds.Size().y, 0.6f);
}

TEST_F(ContentFolder, BrokenResourcesLoadAsNothingAndAreReportedOnce) {
    WriteFileAtomic(dir + "/mesh/broken.glb", "glTF but not really");
    WriteFileAtomic(dir + "/tex/broken.png", "not a png");
    WriteFileAtomic(dir + "/shaders/Broken.glsl", "#pass 0\n#vertex\n");
    LogCapture log;
    EXPECT_EQ(content.Model("mesh/broken"), nullptr);
    EXPECT_EQ(content.Model("mesh/broken"), nullptr);
    EXPECT_EQ(content.Texture("tex/broken"), nullptr);
    EXPECT_EQ(content.Shader("Broken"), nullptr);
    EXPECT_EQ(content.Shader("shaders/Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);    // the mesh and the shader, once each
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // the image
    EXPECT_EQ(content.Texture("tex/missing"), nullptr);
    EXPECT_EQ(content.Font("font/missing"), nullptr);
    EXPECT_EQ(log.lines.size(), 3u);  // missing files are silent
}

// The crate with its JSON chunk edited by `edit`.
std::string EditedGlb(const std::string& glb, const std::function<void(nlohmann::json&)>& edit) {
    std::uint32_t jsonLength;
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    nlohmann::json doc = nlohmann::json::parse(glb.substr(20, jsonLength));
    edit(doc);
    std::string js = doc.dump();
    while (js.size() % 4) js += ' ';
    std::string rest = glb.substr(20 + jsonLength);
    std::string out = glb.substr(0, 12);
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    out += u32(std::uint32_t(js.size())) + u32(0x4E4F534A) + js + rest;
    std::uint32_t total = std::uint32_t(out.size());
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
             const int image = d["images"][0]["bufferView"];
             d["buffers"][0]["byteLength"] = d["bufferViews"][image]["byteOffset"].get<int>() + 60;
         }},
        {"nesting deeper than the JSON reader takes",
         [](nlohmann::json& d) {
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
    EXPECT_NE(DecodeGlb(EditedGlb(crate, [](nlohmann::json&) {}), "unchanged"), nullptr);
}

TEST_F(ContentFolder, PngAndShaderAndFontByName) {
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40};
    ASSERT_TRUE(WritePng(dir + "/tex/four.png", 2, 2, px.data()));
    TexturePtr t = content.Texture("tex/four");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "tex/four");
    EXPECT_EQ(t->Pixel(1, 0), 0x00FF0080u);
    EXPECT_EQ(t->Pixel(1, 1), 0x0A141E28u);

    WriteFileAtomic(dir + "/shaders/Plain.glsl",
                    "#pass 0\n#blend alpha\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n");
    ShaderPtr s = content.Shader("Plain");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "Plain");
    EXPECT_EQ(Material(s).blend, Blend::Alpha);

    MakeDir(dir + "/font");
    WriteFileAtomic(dir + "/font/Face.otf", "OTTO");
    FontPtr f = content.Font("font/Face");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->bytes, "OTTO");
    EXPECT_EQ(content.DataFolder(), dir);
    EXPECT_EQ(*content.MoviePath("op_en"), dir + "/mov/op_en.mp4");
}

TEST_F(ContentFolder, ShadersIncludeOtherShaderFiles) {
    WriteFileAtomic(dir + "/shaders/Key.glsl", "float Key(vec4 c) { return c.g; }\n");
    WriteFileAtomic(dir + "/shaders/Uses.glsl",
                    "#include \"Key\"\n#pass 0\n#vertex\nvoid main(){}\n#fragment\n"
                    "void main(){ float k = Key(vec4(0.0)); }\n");
    ShaderPtr s = content.Shader("Uses");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->passes.size(), 1u);
    EXPECT_NE(s->passes[0].fragment.find("float Key(vec4 c)"), std::string::npos);
    EXPECT_NE(s->passes[0].vertex.find("float Key(vec4 c)"), std::string::npos);

    // A whole shader under a second name.
    WriteFileAtomic(dir + "/shaders/Alias.glsl", "  #include \"Uses\"  \n");
    ShaderPtr alias = content.Shader("Alias");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->passes[0].fragment, s->passes[0].fragment);

    const std::pair<const char*, const char*> bad[] = {
        {"Missing", "#include \"Nowhere\"\n#pass 0\n#vertex\n#fragment\n"},
        {"Loop", "#include \"Loop\"\n"},
        {"Escape", "#include \"../../etc/passwd\"\n"},
        {"Malformed", "#include Key\n"},
    };
    for (const auto& [name, text] : bad) {
        LogCapture log;
        WriteFileAtomic(dir + "/shaders/" + name + ".glsl", text);
        EXPECT_EQ(content.Shader(name), nullptr) << name;
        EXPECT_GE(log.Count(LogLevel::Error), 1) << name;
    }
}

}  // namespace
}  // namespace zolva
