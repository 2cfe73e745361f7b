#pragma once
// A controller over the shipped content with a data folder of its own and a run, driven by GUI
// events, keys and a clock of the test's own.

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "FrameFixture.hpp"
#include "TempDir.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {

struct ScreenRig : FolderRig {
    explicit ScreenRig(View v = View::Title, int w = 1600, int h = 900)
        : FolderRig("zolva-screens", v, w, h) {}

    // A battle at the table, as the match flow leaves one.
    Match& Battle() {
        game.match = std::make_unique<Match>(*game.run);
        game.screens->SetBase(View::Table);
        return *game.match;
    }
    // A battle that has just been won: the table screen draws no buttons or boxes of its own
    // under the screens, so the screens' own can be counted.
    Match& EndedBattle() {
        Battle().phase = Phase::RoundWon;
        return *game.match;
    }

    // A press and a release at a point of the 1600 x 900 group, between repaints.
    void Click(Vec2 at) {
        const Vec2 px = Px(at + Vec2(game.ui->Left(), 0));
        Repaint(px);
        Press(px);
        Release(px);
        Repaint(px);
    }
    void Click(const Rect& r) { Click(Vec2(r.x + r.w / 2, r.y + r.h / 2)); }

    // A frame's keys, seen by its repaint.
    void Keys(std::initializer_list<Key> keys, std::initializer_list<Key> held = {}) {
        engine.input.keysDown.assign(keys);
        engine.input.keysHeld.assign(held);
        Repaint();
        engine.input.keysDown.clear();
        engine.input.keysHeld.clear();
    }

    // Frames of 1/60 s for `seconds`: the clock, the sequences and a repaint each.
    void Frames(float seconds) {
        const int frames = int(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            clock += 1.0 / 60;
            engine.scene.time = clock;
            engine.sequences.Step(clock);
            Repaint();
        }
    }

    // The buttons drawn in the last repaint, in order.
    std::vector<Rect> Buttons() const {
        std::vector<Rect> out;
        for (const GuiQuad& q : list.quads)
            if (q.texture && (q.texture->name == "ui/btn_off" || q.texture->name == "ui/btn_on"))
                out.push_back(q.rect);
        return out;
    }
    // The focus frame drawn in the last repaint: its top bar, which starts 3 units up and left.
    std::vector<Rect> FocusBars() const {
        std::vector<Rect> out;
        for (const GuiQuad& q : list.quads)
            if (!q.texture && q.rect.h == 3 && q.color.r == game.ui->Green().r &&
                q.color.g == game.ui->Green().g)
                out.push_back(q.rect);
        return out;
    }
    // The control the focus frame surrounds, from its top bar.
    std::optional<Rect> Focused() const {
        const std::vector<Rect> bars = FocusBars();
        if (bars.size() < 2) return std::nullopt;
        const Rect top = bars[0], bottom = bars[1];
        return Rect{top.x + 3 - game.ui->Left(), top.y + 3, top.w - 6, bottom.y - top.y - 3};
    }
    int Count(const std::string& clip) { return int(std::ranges::count(Played(true), clip)); }
    bool SavedGame() const { return std::filesystem::exists(dir / "save.json"); }
    bool SavedSettings() const { return std::filesystem::exists(dir / "settings.json"); }

    double clock = 0;
};

}  // namespace zolva::test
