#pragma once
// A bar built on the headless backend from a scene of the test's own: the real shaders, the
// engine-check crate (a 0.6 m cube with a checker side texture and a plain top) under any mesh
// name, and small flat-colour textures.

#include <gtest/gtest.h>
#include "DefaultContentDir.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "bar/Bar.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva::test {

class BarTest : public ::testing::Test {
protected:
    std::filesystem::path content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Bar> bar;
    std::vector<std::string> logged;  // warnings and errors
    std::vector<std::string> sounds;
    int listener = -1;

    void SetUp() override {
        content = TempDir("bar");
        std::filesystem::remove_all(content);
        for (const char* sub : {"shaders", "mesh", "tex"}) std::filesystem::create_directories(content / sub);
        const std::filesystem::path real = ZOLVA_DEFAULT_CONTENT_DIR;
        for (const char* shader : {"Unlit", "Opaque", "UvVertex", "ChromaWorld", "ChromaKey"})
            std::filesystem::copy_file(real / "shaders" / (std::string(shader) + ".glsl"),
                                       content / "shaders" / (std::string(shader) + ".glsl"));
        listener = AddLogListener([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) logged.emplace_back(line);
        });
        SetLogEcho(false);
    }

    void TearDown() override {
        bar.reset();
        engine.reset();
        RemoveLogListener(listener);
        SetLogEcho(true);
        SetContentDir("");
        std::filesystem::remove_all(content);
    }

    // The crate under the name "mesh/NAME".
    void Mesh(const std::string& name) {
        std::filesystem::copy_file(
            std::filesystem::path(ZOLVA_DEFAULT_CONTENT_DIR) / "mesh/engine_check_crate.glb",
            content / "mesh" / (name + ".glb"), std::filesystem::copy_options::overwrite_existing);
    }
    void File(const std::string& name, const std::string& bytes) {
        WriteFileAtomic((content / name).string(), bytes);
    }
    // A 4 x 4 texture "tex/NAME" of one colour; its last texel's alpha is `lastAlpha`.
    void Texture(const std::string& name, std::uint8_t r = 200, std::uint8_t g = 120, std::uint8_t b = 60,
                 std::uint8_t lastAlpha = 255) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, i == 15 ? lastAlpha : std::uint8_t(255)});
        ASSERT_TRUE(WritePng((content / "tex" / (name + ".png")).string(), 4, 4, px.data()));
    }

    void Build(const std::string& scene) {
        File("scene.json", scene);
        SetContentDir(content.string());
        engine = std::make_unique<Engine>(MakeHeadlessBackend());
        bar = std::make_unique<Bar>(*engine);
        bar->OnSound([this](const std::string& name) { sounds.push_back(name); });
        bar->Build();
    }

    // Runs the bar's after-frame step `n` times, each `dt` seconds of the engine clock.
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            engine->scene.deltaTime = dt;
            engine->scene.time += dt;
            bar->AfterTick();
        }
    }

    int LoggedWith(const std::string& part) const {
        int n = 0;
        for (const auto& l : logged) n += l.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace zolva::test
