/*
 * Keeps the open screens in one vector sorted by ascending layer and draws them from the lowest
 * up. Show, Close and CloseAll edit that vector while Top, Modal and Draw read it, so its last
 * element is the screen on top. Draw also sets the shared gui.enabled flag before each screen and
 * leaves it true at the end.
 */
#include "ui/Screens.hpp"

#include <algorithm>
#include <climits>

#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"

namespace zolva {

void ScreenStack::DrawBase() {
    if (Screen* s = bases_[size_t(base_)]) s->Draw();
}

void ScreenStack::Register(Screen& s) {
    if (std::ranges::find(known_, &s) == known_.end()) known_.push_back(&s);
}

void ScreenStack::Show(Screen& s) {
    Register(s);
    if (IsOpen(s)) return;
    // Inserting before the first higher layer keeps open_ sorted: with 10 and 70 open, layer 60
    // goes between them.
    const auto at = std::ranges::find_if(open_, [&](const Screen* o) { return o->Layer() > s.Layer(); });
    open_.insert(at, &s);
}

void ScreenStack::Close(Screen& s) {
    std::erase(open_, &s);
}

void ScreenStack::SetOpen(Screen& s, bool open) {
    if (open)
        Show(s);
    else
        Close(s);
}

bool ScreenStack::IsOpen(const Screen& s) const {
    return std::ranges::find(open_, &s) != open_.end();
}

Screen* ScreenStack::Top() const {
    return open_.empty() ? nullptr : open_.back();
}

bool ScreenStack::Modal() const {
    return std::ranges::any_of(open_, [](const Screen* s) { return s->Modal(); });
}

void ScreenStack::CloseAll() {
    open_.clear();
    for (Screen* s : known_) s->Reset();
}

bool ScreenStack::BlockedAbove(int layer) const {
    return std::ranges::any_of(open_, [&](const Screen* s) { return s->Blocks() && s->Layer() > layer; });
}

void ScreenStack::Draw() {
    Gui& gui = game_.engine.gui;
    // The screens under a box that takes all input wait if one was up as the pass began; a box
    // itself waits while another is open above it.
    const bool underEnabled = !BlockedAbove(INT_MIN);
    // Each step looks up the next layer afresh and holds no iterator, because a screen's Draw may
    // open or close screens and so invalidate one.
    for (int last = INT_MIN;;) {
        const auto next = std::ranges::find_if(open_, [&](const Screen* s) { return s->Layer() > last; });
        if (next == open_.end()) break;
        Screen& s = **next;
        last = s.Layer();
        gui.enabled = s.Blocks() ? !BlockedAbove(last) : underEnabled;
        s.Draw();
    }
    gui.enabled = true;
}

Seq ScreenStack::ShowAndWait(Screen& s, float autoClose) {
    Show(s);
    const float at = float(game_.engine.Time());
    while (IsOpen(s) && !game_.flows->FastForward() &&
           !(autoClose >= 0 && game_.flows->AutoPlay() && float(game_.engine.Time()) - at >= autoClose))
        co_yield NextFrame{};
    Close(s);
}

}  // namespace zolva
