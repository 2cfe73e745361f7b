#pragma once
// A controller on the headless backend with the shipped English table, the palette and the audio
// sources, and GUI passes run by hand so each test sees one pass's draw list.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {

// A player holding one still picture of a chosen size.
class StillPlayer : public IVideoPlayer {
public:
    StillPlayer(int w, int h) {
        picture.width = w;
        picture.height = h;
        picture.rgba.assign(size_t(w) * h * 4, 255);
    }
    void SetSource(const std::string& s) override { source = s; }
    const std::string& Source() const override { return source; }
    void SetLoop(bool) override {}
    bool Loop() const override { return false; }
    void SetVolume(float) override {}
    void Play() override {}
    void Pause() override {}
    void Stop() override { shown = false; }
    bool IsPlaying() const override { return shown; }
    void Update(double) override {}
    int FrameIndex() const override { return shown ? 0 : -1; }
    int Width() const override { return picture.width; }
    int Height() const override { return picture.height; }
    double FrameRate() const override { return 30; }
    const VideoPicture* Picture() const override { return shown ? &picture : nullptr; }
    std::uint64_t PictureVersion() const override { return 1; }
    const std::string& Error() const override { return source; }
    int FramesDropped() const override { return 0; }

    bool shown = true;

private:
    VideoPicture picture;
    std::string source;
};

struct Rig {
    explicit Rig(int w = 1600, int h = 900, bool language = true)
        : engine(MakeHeadlessBackend(w, h)), game(engine) {
        game.data = std::make_shared<RulesData>(game.ReadJson<RulesData>("rules"));
        if (language) game.languages->Choose("en");
        game.ui->LoadPalette();
        game.media->SetSfx(engine.Audio().CreateSource());
        game.media->SetVoice(engine.Audio().CreateSource());
        // The first pass makes the styles and sets the body font, which widgets drawn alone need.
        game.screens->SetBase(View::Intro);
        Repaint();
        Audio().ClearRecords();
    }

    HeadlessAudio& Audio() { return static_cast<HeadlessAudio&>(engine.Audio()); }

    // Pixels of a canvas point.
    Vec2 Px(Vec2 canvas) const { return canvas * engine.CanvasScale(); }

    // One pass of the whole frame, or of `body` alone when given.
    void Pass(GuiEventType type, Vec2 pixels, const std::function<void()>& body = {}) {
        GuiEvent e;
        e.type = type;
        e.position = pixels;
        engine.gui.BeginPass(e, list, engine.CanvasScale());
        if (body)
            body();
        else
            game.frame->Draw(engine.gui);
        engine.gui.EndPass();
    }
    void Repaint(Vec2 pixels = {-1, -1}, const std::function<void()>& body = {}) {
        Pass(GuiEventType::Repaint, pixels, body);
    }
    void Press(Vec2 pixels, const std::function<void()>& body = {}) {
        Pass(GuiEventType::MouseDown, pixels, body);
    }
    void Release(Vec2 pixels, const std::function<void()>& body = {}) {
        Pass(GuiEventType::MouseUp, pixels, body);
    }

    // The quads drawn with the texture of that resource name.
    std::vector<GuiQuad> QuadsOf(const std::string& texture) const {
        std::vector<GuiQuad> out;
        for (const GuiQuad& q : list.quads)
            if (q.texture && q.texture->name == texture) out.push_back(q);
        return out;
    }
    static bool IsGlyph(const GuiQuad& q) { return q.texture && q.texture->name.starts_with("gui/glyphs"); }
    std::vector<GuiQuad> Glyphs() const {
        std::vector<GuiQuad> out;
        for (const GuiQuad& q : list.quads)
            if (IsGlyph(q)) out.push_back(q);
        return out;
    }
    // The draw list as its layers: a texture's name, "fill" for plain colour, "text" for a run of glyphs.
    std::vector<std::string> Layers() const {
        std::vector<std::string> out;
        for (const GuiQuad& q : list.quads) {
            std::string what = !q.texture ? "fill" : IsGlyph(q) ? "text" : q.texture->name;
            if (what == "text" && !out.empty() && out.back() == "text") continue;
            out.push_back(what);
        }
        return out;
    }
    // The clips played on a source, in order; `once` for the effects' one-shots.
    std::vector<std::string> Played(bool once) {
        std::vector<std::string> out;
        for (const AudioRecord& r : Audio().Records())
            if (r.kind == (once ? AudioRecord::Kind::Once : AudioRecord::Kind::Play))
                out.push_back(r.clip.starts_with("snd/") ? r.clip.substr(4)
                                                         : r.clip);  // as the game names them
        return out;
    }

    Engine engine;
    Game game;
    GuiList list;
};

// A rig over a data folder of its own (named after `prefix`), with a run and the view chosen.
struct FolderRig : Rig {
    FolderRig(const char* prefix, View v, int w = 1600, int h = 900) : Rig(w, h), dir(TempDir(prefix)) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetDataDir(dir.string());
        game.run = std::make_unique<Run>(*game.data, nullptr, 1);
        game.screens->SetBase(v);
        Repaint();
        Audio().ClearRecords();
    }
    ~FolderRig() {
        SetDataDir("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// A rectangle drawn where it should be, to a thousandth of a unit unless told.
inline void ExpectRect(const Rect& got, const Rect& want, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.w, want.w, tolerance) << what;
    EXPECT_NEAR(got.h, want.h, tolerance) << what;
}

inline Vec2 CentreOf(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace zolva::test
