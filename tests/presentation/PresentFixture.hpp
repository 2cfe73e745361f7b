#pragma once
// A controller on the headless backend with the shipped rules, hands and art, flipbooks and Fam
// animations of the test's own, a bar, the three audio sources and a stage whose "Mark" command
// records what chatter said and which animation the Fam began, and when. Frames and GUI passes are driven by
// hand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFrame.hpp"
#include "bar/Bar.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {

struct Mark {
    std::string what;
    double at;
    bool operator==(const Mark&) const = default;
};

class MarkStage : public IStage {
public:
    explicit MarkStage(Engine& e) : engine(e) {}
    std::vector<Mark> marks;
    bool Condition(const Node&) override { return true; }
    Seq Do(const Node& n) override {
        if (n.t == "Mark") marks.push_back({n.s, engine.Time()});
        return {};
    }
    int Roll(int) override { return 0; }

private:
    Engine& engine;
};

inline Script Says(std::string name, std::string mark) {
    Script s{.name = std::move(name), .nodes = {Node{.t = "Mark", .s = std::move(mark)}}};
    s.root = {0};
    return s;
}

// Flipbooks drawn from the shipped frames "fb/Bottle_0" … "fb/Bottle_7".
inline AnimSet Books() {
    AnimSet a;
    a.books = {
        BookDef{.name = "Bottle", .key = "Walk", .fps = 12, .w = 720, .h = 560, .frames = {0, 5, 2, 7}},
        BookDef{.name = "Bottle",
                .key = "Cut",
                .fps = 24,
                .w = 720,
                .h = 560,
                .frames = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}},
        BookDef{.name = "Bottle", .key = "Slow", .fps = 0, .w = 720, .h = 560, .frames = {3, 4}},
    };
    // The Fam's animations of the turn show; each one's script says its name.
    for (const char* name : {"Cheers", "Drink.Strong", "Drink.Weak", "Result.Strong", "Result.Weak", "Idle"})
        a.anims.push_back(
            AnimDef{.name = name, .movie = std::string("fam_") + name, .script = std::string("FX_") + name});
    RollDef twenty{.name = "Twenty"};
    for (int i = 0; i < 20; ++i) twenty.lines.push_back("Name|Line " + std::to_string(i));
    a.rolls = {twenty,
               RollDef{.name = "Mixed",
                       .lines = {"Title|Made by", "Pair|Drinks\tThe house", "Plain line", "Image|nothing"}},
               RollDef{.name = "Empty"}};
    return a;
}

struct Show {
    Engine engine{MakeHeadlessBackend(1600, 900)};
    Game game{engine};
    MarkStage stage{engine};
    GuiList list;
    double clock = 0;
    float dt = 1.0f / 60;

    Show() {
        game.data = std::make_shared<RulesData>(game.ReadJson<RulesData>("rules"));
        Progress p;
        game.run = std::make_unique<Run>(*game.data, &p, 1u);
        game.media->SetMusic(engine.Audio().CreateSource());
        game.media->SetVoice(engine.Audio().CreateSource());
        game.media->SetSfx(engine.Audio().CreateSource());
        game.fam->SetAnims(std::make_shared<AnimSet>(Books()));
        game.hands->LoadHands();
        game.bar = std::make_unique<Bar>(engine);
        ScriptSet scripts;
        scripts.scripts = {Says("CS_Battle_Cheers", "cheers"),
                           Says("CS_Battle_Trick_ZolvaKiss_AfterCheer", "kiss"),
                           Says("CS_Battle_Judge_Start", "judge")};
        game.story = std::make_unique<Story>(std::move(scripts), stage);
        ScriptSet fx;
        for (const AnimDef& anim : game.fam->Anims()->anims)
            fx.scripts.push_back(Says(anim.script, "anim " + anim.name));
        game.fx = std::make_unique<Story>(std::move(fx), stage);
        game.languages->Choose("en");
        game.ui->LoadPalette();
        // The first pass of the whole frame makes the label styles and sets the body font.
        game.screens->SetBase(View::Intro);
        Repaint([this] { game.frame->Draw(engine.gui); });
        Audio().ClearRecords();
    }

    HeadlessAudio& Audio() { return static_cast<HeadlessAudio&>(engine.Audio()); }
    // The clips played once on any source, in order.
    std::vector<std::string> Once() {
        std::vector<std::string> out;
        for (const AudioRecord& r : Audio().Records())
            if (r.kind == AudioRecord::Kind::Once) out.push_back(r.clip);
        return out;
    }
    float Now() const { return static_cast<float>(engine.Time()); }

    // One frame step, then the scheduler's step.
    void Frame() { test::StepGameFrame(engine, game, clock, dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The clock moved on without a frame step, for drawing at a chosen moment.
    void Skip(float seconds) { engine.scene.time += seconds; }

    SeqHandle Start(Seq seq) { return engine.sequences.Start(Flatten(std::move(seq))); }
    bool Running(SeqHandle h) const { return engine.sequences.Running(h); }
    // Frames until `h` ends (at most `limit`); how many it took.
    int Finish(SeqHandle h, int limit = 4000) {
        int n = 0;
        while (Running(h) && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }

    void Pass(GuiEventType type, Vec2 at, const std::function<void()>& body) {
        GuiEvent e;
        e.type = type;
        e.position = at;
        engine.gui.BeginPass(e, list, engine.CanvasScale());
        if (body) body();
        engine.gui.EndPass();
    }
    void Repaint(const std::function<void()>& body = {}, Vec2 at = {-1, -1}) {
        Pass(GuiEventType::Repaint, at, body);
    }
    // A press and release at a canvas point, each pass running `body`.
    void Click(Vec2 at, const std::function<void()>& body) {
        const Vec2 px = at * engine.CanvasScale();
        Pass(GuiEventType::MouseDown, px, body);
        Pass(GuiEventType::MouseUp, px, body);
    }

    std::vector<GuiQuad> QuadsOf(const std::string& texture) const {
        std::vector<GuiQuad> out;
        for (const GuiQuad& q : list.quads)
            if (q.texture && q.texture->name == texture) out.push_back(q);
        return out;
    }
    std::vector<std::string> Textures() const {
        std::vector<std::string> out;
        for (const GuiQuad& q : list.quads)
            if (q.texture && !q.texture->name.starts_with("gui/glyphs")) out.push_back(q.texture->name);
        return out;
    }
    std::vector<GuiQuad> Fills() const {
        std::vector<GuiQuad> out;
        for (const GuiQuad& q : list.quads)
            if (!q.texture) out.push_back(q);
        return out;
    }
    // A plain picture served under `name`, for images the shipped content lacks.
    TexturePtr Picture(const std::string& name, int w = 4, int h = 4) {
        auto t = std::make_shared<Texture>(w, h);
        t->name = name;
        game.engine.content.PutTexture(name, t);
        return t;
    }
};

}  // namespace zolva::test
