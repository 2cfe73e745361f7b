/*
 * Draws a screen's controls through the GUI and tells the caller which were clicked or pressed.
 * BeginPass comes first, as the scale, canvas width and label font used by the other calls are set
 * there. Keyboard focus spans two repaints: FocusKeys moves over the list the previous repaint
 * left, Focus builds the new list as controls are drawn, and FocusSettle mends the focus at the
 * end. Labels share one mutable style, which Say rewrites per call and Head borrows with another
 * font.
 */
#include "ui/Widgets.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Names.hpp"
#include "data/Look.hpp"
#include "engine/content/Content.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Utf.hpp"

namespace zolva {

namespace {

// Reads four entries without checking the size, so LoadPalette converts colours only after
// CheckPalette has reported nothing.
Color ToColor(const std::vector<float>& c) {
    return Color(c[0], c[1], c[2], c[3]);
}

Vec2 Centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

Widgets::Widgets(Gui& gui, TextSystem& text, Content& content, const Input& input)
    : gui_(gui), text_(text), content_(content), input_(input) {}

void Widgets::BeginPass(int screenW, int screenH, const Font* body, const std::string& headFont,
                        const std::string& lang) {
    // Made once, so what a caller sets through Speech() lasts across passes; only the font and
    // language are refreshed below.
    if (!stylesMade_) {
        label_ = TextStyle{};
        label_.wrap = true;
        label_.richText = false;
        speech_ = label_;
        speech_.richText = true;
        stylesMade_ = true;
    }
    label_.font = speech_.font = body;
    label_.lang = speech_.lang = lang;
    headFont_ = headFont;
    screenW_ = std::max(screenW, 1);
    screenH_ = std::max(screenH, 1);
    // On 2560 × 1080 the scale is 1.2, the canvas about 2133 units wide and the group starts near
    // 267. On 1440 × 1080 the canvas is 1200 wide and the group starts at -200, so its sides lie
    // off the screen.
    scale_ = float(screenH_) / CanvasHeight;
    width_ = float(screenW) / scale_;
    left_ = (width_ - GroupWidth) / 2;
}

TexturePtr Widgets::Art(const std::string& name) {
    return content_.Texture(name);
}

void Widgets::Pic(Rect r, const std::string& name, Color tint, ScaleMode mode) {
    // Returning before Art keeps the other passes from asking the content for a texture.
    if (!gui_.Repaint()) return;
    gui_.DrawTexture(r, Art("ui/" + name), mode, tint);
}

void Widgets::Fill(Rect r, Color c) {
    gui_.Fill(r, c);
}

void Widgets::Fit(Rect r, const TexturePtr& t) {
    gui_.DrawTexture(r, t, ScaleMode::ScaleToFit);
}

void Widgets::Say(Rect r, const std::string& text, float size, Color colour, TextAnchor anchor,
                  FontStyle style, bool shadow) {
    if (!gui_.Repaint() || text.empty()) return;
    label_.size = size;
    label_.anchor = anchor;
    label_.italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    label_.bold = false;
    label_.color = colour;
    if (shadow)
        gui_.LabelWithShadow(r, text, label_, Vec2(2, 2), Color(0, 0, 0, 0.9f));
    else
        gui_.Label(r, text, label_);
}

void Widgets::Head(Rect r, const std::string& text, float size, Color colour, TextAnchor anchor) {
    const Font* body = label_.font;
    // Say draws with whatever font `label_` holds, so the heading font is swapped in and the body
    // font put back for later labels. An empty name gives a null font.
    label_.font = headFont_.empty() ? nullptr : text_.LoadFont(headFont_);
    Say(r, text, size, colour, anchor, FontStyle::Normal, false);
    label_.font = body;
}

bool Widgets::Hit(Rect r, bool on) {
    const bool was = gui_.enabled;
    // `on` can only narrow the GUI's state: a control inside a disabled screen stays disabled. The
    // old state is restored for the controls that follow.
    gui_.enabled = was && on;
    const bool hit = gui_.Hit(r);
    gui_.enabled = was;
    return hit;
}

bool Widgets::Brush(Rect r, const std::string& text, bool selected, bool on, float size, bool grey) {
    // One id serves both the keyboard focus and the click; letting each take its own would make
    // them two controls to the GUI.
    const std::uint64_t id = gui_.NextId();
    const FocusAnswer key = Focus(r, on, false, id);
    const bool hover = on && gui_.Hover(r);
    const bool idle = !selected && !hover && !key.focused;
    Pic(r, idle ? names::ui::btn_off : names::ui::btn_on,
        idle && !grey ? Color(0.02f, 0.01f, 0.02f, 1) : Color(1));
    Color textColour = Color(1);
    // An idle grey button keeps its dark text whether it is on or not; the others show pink when
    // on and grey when off.
    if (idle) textColour = grey ? Color(0.25f, 0.23f, 0.27f, 1) : on ? pink_ : grey_;
    Say(Rect{r.x, r.y - 3, r.w, r.h}, text, size, textColour, TextAnchor::MiddleCenter, FontStyle::Normal,
        false);
    // The order of the tests matters: HoverMovesTo records the button as it answers, so it may run
    // only in a repaint with the pointer on it.
    if (gui_.Repaint() && hover && HoverMovesTo(Centre(r))) Sound(names::sound::focusbutton);
    const bool was = gui_.enabled;
    gui_.enabled = was && on;
    const bool result = gui_.HitId(r, id) || key.pressed;
    gui_.enabled = was;
    if (result) Sound(names::sound::clickbutton);
    return result;
}

bool Widgets::HoverMovesTo(Vec2 centre) {
    const Vec2 d = centre - hovered_;
    // Centres closer than 0.00001 units count as the same button, so leaving a button and coming
    // back to it without touching another stays silent.
    if (d.x * d.x + d.y * d.y < 1e-10f) return false;
    hovered_ = centre;
    return true;
}

bool Widgets::Plain(Rect r, const std::string& text, bool on) {
    return Brush(r, text, false, on, 28, true);
}

void Widgets::Panel9(Rect r) {
    Pic(r, names::ui::panel);
}

namespace {

template <class List>
int IndexOf(const List& list, std::uint64_t id) {
    const auto it = std::ranges::find_if(list, [id](const auto& f) { return f.id == id; });
    return it == list.end() ? -1 : int(it - list.begin());
}

}  // namespace

void Widgets::FocusKeys(bool backAllowed) {
    // Swapped, not moved: both lists keep their room, so an idle frame allocates nothing.
    std::swap(lastFocusables_, focusables_);
    focusables_.clear();
    enterKey_ = backKey_ = false;
    slideKey_ = 0;
    const int count = int(lastFocusables_.size());
    auto at = [&]() -> int { return focusShown_ ? IndexOf(lastFocusables_, focus_) : -1; };
    auto move = [&](int step) {
        if (count == 0) return;
        const int now = at();
        // With no focus shown, a step forward starts at the first control and a step back at the
        // last. Otherwise it wraps: among 3 controls, -1 from index 0 gives (0 - 1 + 3) % 3 = 2.
        const int next = now < 0 ? (step > 0 ? 0 : count - 1) : (now + step + count) % count;
        focus_ = lastFocusables_[size_t(next)].id;
        focusShown_ = true;
    };
    for (Key k : input_.keysDown) {
        const bool onSlider = focusShown_ && at() >= 0 && focusSlider_;
        switch (k) {
            case Key::Tab:
                move(input_.KeyHeld(Key::Shift) ? -1 : 1);
                break;
            case Key::Down:
                move(1);
                break;
            case Key::Up:
                move(-1);
                break;
            case Key::Right:
            case Key::Left:
                if (onSlider)
                    slideKey_ += k == Key::Right ? 0.05f : -0.05f;
                else
                    move(k == Key::Right ? 1 : -1);
                break;
            case Key::Enter:
                // Armed only when the focused control was in the last repaint; Focus hands the
                // press out when that control is drawn again.
                enterKey_ = focusShown_ && at() >= 0;
                break;
            case Key::Escape:
                backKey_ = backAllowed;
                break;
            default:
                break;
        }
    }
}

void Widgets::FocusSettle() {
    if (focusAt_) {
        // The rectangle must match exactly. Until a control is drawn there the request stays
        // pending and is tried again at the next settling.
        const auto it =
            std::ranges::find_if(focusables_, [&](const Focusable& f) { return f.r == *focusAt_; });
        if (it != focusables_.end()) {
            focus_ = it->id;
            focusSlider_ = it->slider;
            focusShown_ = true;
            focusAt_.reset();
        }
    }
    if (!focusShown_ || IndexOf(focusables_, focus_) >= 0) return;
    if (focusables_.empty()) {
        focusShown_ = false;
    } else {
        focus_ = focusables_.front().id;
        focusSlider_ = focusables_.front().slider;
    }
}

Widgets::FocusAnswer Widgets::Focus(Rect r, bool on, bool slider) {
    return Focus(r, on, slider, gui_.NextId());
}

Widgets::FocusAnswer Widgets::Focus(Rect r, bool on, bool slider, std::uint64_t id) {
    // Controls that are off or disabled are never listed, so the keys skip them. Other passes than
    // the repaint add nothing, which keeps each control from being listed again per event.
    if (!gui_.Repaint() || !on || !gui_.enabled) return {};
    focusables_.push_back(Focusable{id, r, slider});
    if (!focusShown_ || focus_ != id) return {};
    focusSlider_ = slider;
    const float t = 3;
    Fill(Rect{r.x - t, r.y - t, r.w + 2 * t, t}, green_);
    Fill(Rect{r.x - t, r.y + r.h, r.w + 2 * t, t}, green_);
    Fill(Rect{r.x - t, r.y, t, r.h}, green_);
    Fill(Rect{r.x + r.w, r.y, t, r.h}, green_);
    FocusAnswer answer{true, enterKey_};
    // Cleared once handed out, so one Enter presses one control.
    enterKey_ = false;
    return answer;
}

bool Widgets::HitFocus(Rect r, bool on) {
    const std::uint64_t id = gui_.NextId();
    const FocusAnswer key = Focus(r, on, false, id);
    const bool was = gui_.enabled;
    gui_.enabled = was && on;
    const bool hit = gui_.HitId(r, id);
    gui_.enabled = was;
    return hit || key.pressed;
}

bool Widgets::BackKey() {
    if (!backKey_ || !gui_.Repaint() || !gui_.enabled) return false;
    // Taken by the first caller; an Escape nobody takes is dropped by the next FocusKeys.
    backKey_ = false;
    return true;
}

void Widgets::OnCanvas(const std::function<void(Rect)>& draw) {
    // Only at depth 1 can the group be closed and reopened as it was; at any other depth `draw`
    // runs in the groups already open.
    if (gui_.GroupDepth() != 1) {
        draw(Canvas());
        return;
    }
    gui_.EndGroup();
    draw(Canvas());
    gui_.BeginGroup(Group());
}

void Widgets::Number(float cx, float y, float height, const std::string& digits, bool pink) {
    if (!gui_.Repaint()) return;
    struct Glyph {
        std::string text;
        TexturePtr image;
        float w = 0;
    };
    std::vector<Glyph> glyphs;
    float total = 0;
    for (char32_t c : DecodeUtf8(digits)) {
        Glyph g;
        g.text = EncodeUtf8(std::u32string(1, c));
        g.image = Art(std::string("ui/") + (pink ? "p" : "n") + g.text);
        // An image without height is treated as missing, which also avoids dividing by zero.
        if (g.image && g.image->Height() > 0) {
            g.w = float(g.image->Width()) * height / float(g.image->Height());
            total += 0.9f * g.w;
        } else {
            g.image = nullptr;
        }
        glyphs.push_back(std::move(g));
    }
    // Two images of 100 × 200 at height 100 are 50 wide each and advance 45, so the total is 90
    // and they start at cx - 45 and cx.
    float x = cx - total / 2;
    for (const Glyph& g : glyphs) {
        if (g.image) {
            gui_.DrawTexture(Rect{x, y, g.w, height}, g.image);
            x += 0.9f * g.w;  // neighbours overlap by a tenth
        } else {
            Say(Rect{x, y, 0.6f * height, height}, g.text, std::floor(0.8f * height), cream_,
                TextAnchor::MiddleCenter, FontStyle::Normal, false);
            x += 0.6f * height;
        }
    }
}

const TexturePtr& Widgets::VideoFrame(const IVideoPlayer& player) {
    FollowedVideo& f = videoFrames_[&player];
    f.followed = true;
    return f.texture.Follow(player);
}

void Widgets::ForgetUnfollowedVideos() {
    // An entry survives only if VideoFrame was called for it since the last call here; clearing
    // the flags starts the next round.
    std::erase_if(videoFrames_, [](const auto& entry) { return !entry.second.followed; });
    for (auto& [player, f] : videoFrames_) f.followed = false;
}

void Widgets::DrawVideo(const IVideoPlayer& player, bool keyed) {
    if (!gui_.Repaint()) return;
    const TexturePtr& picture = VideoFrame(player);
    if (!picture) return;
    const float sw = float(screenW_), sh = float(screenH_);
    const float pw = float(picture->Width()), ph = float(picture->Height());
    float w = sh * pw / ph, h = sh;
    // A 640 × 480 picture on 1920 × 1080 is first 1440 × 1080. Keyed, it stays so, with 240 pixels
    // free on each side; plain, it grows to 1920 × 1440 and loses 180 at top and bottom.
    if (!keyed && w < sw) {
        w = sw;
        h = w * ph / pw;
    }
    const bool wasPixels = gui_.PixelSpace();
    // The rectangle is in screen pixels, not canvas units; the former mode is restored for the
    // widgets drawn next.
    gui_.SetPixelSpace(true);
    gui_.DrawTexture(Rect{(sw - w) / 2, (sh - h) / 2, w, h}, picture, ScaleMode::StretchToFill, Color(1),
                     keyed ? chroma_ : nullptr);
    gui_.SetPixelSpace(wasPixels);
}

void Widgets::LoadPalette() {
    const std::optional<PaletteDef> read = content_.Optional<PaletteDef>("palette", "the colours stay white");
    if (!read) return;
    const PaletteDef& p = *read;
    // Checked as a whole before the first assignment, so a bad table never leaves a mix of old and
    // new colours.
    if (const std::string why = CheckPalette(p); !why.empty()) {
        LogError("content: palette: " + why + "; the colours stay white");
        return;
    }
    pink_ = ToColor(p.Pink);
    cream_ = ToColor(p.Cream);
    ink_ = ToColor(p.Ink);
    grey_ = ToColor(p.Grey);
    green_ = ToColor(p.Green);
    panel_ = ToColor(p.Panel);
}

}  // namespace zolva
