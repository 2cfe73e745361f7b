#pragma once
// The screens on show: the base view at the bottom and the modal screens over it, drawn in a fixed
// order of layers whatever order they were shown in.

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "engine/seq/Seq.hpp"
#include "game/Controller.hpp"

namespace zolva {

class Game;

// The drawing order of the screens: a tutorial queued under an open question still draws below
// it. The base views are under all of them.
namespace layer {
inline constexpr int base = 0;
inline constexpr int level = 10;
inline constexpr int soulResult = 20;
inline constexpr int pause = 30;
inline constexpr int collection = 40;
inline constexpr int notes = 50;
inline constexpr int note = 51;
inline constexpr int tutorial = 60;
inline constexpr int question = 70;
}  // namespace layer

class Screen {
public:
    virtual ~Screen() = default;
    // One GUI pass of it.
    virtual void Draw() = 0;
    // Its place in the drawing order; no two screens share one.
    virtual int Layer() const = 0;
    // While it is open input to the bar and the table waits.
    virtual bool Modal() const { return true; }
    // It takes all input from the screens under it.
    virtual bool Blocks() const { return false; }
    // Back to how it was before it was first shown.
    virtual void Reset() {}
};

// A screen made of a unit's own drawing and reset.
class UnitScreen final : public Screen {
public:
    struct Kind {
        int layer = 0;
        bool modal = true;
        bool blocks = false;
    };
    UnitScreen(Kind kind, std::function<void()> draw, std::function<void()> reset = {})
        : kind_(kind), draw_(std::move(draw)), reset_(std::move(reset)) {}

    void Draw() override { draw_(); }
    int Layer() const override { return kind_.layer; }
    bool Modal() const override { return kind_.modal; }
    bool Blocks() const override { return kind_.blocks; }
    void Reset() override {
        if (reset_) reset_();
    }

private:
    Kind kind_;
    std::function<void()> draw_, reset_;
};

class ScreenStack {
public:
    explicit ScreenStack(Game& game) : game_(game) {}

    // The base view at the bottom of the stack: what is on show with every modal screen closed.
    View Base() const { return base_; }
    void SetBase(View v) { base_ = v; }
    // The screen that draws view `v`; a view without one draws nothing.
    void SetBaseScreen(View v, Screen& s) { bases_[size_t(v)] = &s; }
    void DrawBase();

    // A screen that can be shown; CloseAll resets every one of them.
    void Register(Screen& s);
    // Puts it on the stack (again it is a no-op).
    void Show(Screen& s);
    void Close(Screen& s);
    // Shown when `open`, closed otherwise.
    void SetOpen(Screen& s, bool open);
    bool IsOpen(const Screen& s) const;
    // The screen drawn last; none when only the base view is on show.
    Screen* Top() const;
    // A modal screen is open: input to the bar and the table waits.
    bool Modal() const;
    // Closes every screen and resets each one's state.
    void CloseAll();
    // Every open modal screen in layer order, each reached as the one before it is done: a screen that one
    // opens on a higher layer draws in the same pass.
    void Draw();
    // Shows `s` and ends when it is closed, on a skip, or in automatic play after `autoClose`
    // seconds (never when negative); closes it then.
    Seq ShowAndWait(Screen& s, float autoClose = -1);

private:
    bool BlockedAbove(int layer) const;

    Game& game_;
    View base_ = View::Boot;
    std::array<Screen*, size_t(View::Search) + 1> bases_{};
    std::vector<Screen*> open_;  // by layer
    std::vector<Screen*> known_;
};

}  // namespace zolva
