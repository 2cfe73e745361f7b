#pragma once
// The widget kit every screen draws with, over the engine's GUI and text services: the virtual
// canvas (900 units high, a 1600-unit group centred on it), pictures, labels, buttons, digits,
// videos, the keyboard focus and the palette. It knows nothing of the controller, so a screen can
// be drawn and tested on it alone.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/Gui.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/text/Text.hpp"
#include "engine/video/Video.hpp"
#include "engine/video/VideoTexture.hpp"

namespace zolva {

class Content;

// A label's style; bold is never rendered, so only the italic ones differ from Normal.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Widgets {
public:
    static constexpr float GroupWidth = 1600;
    static constexpr float CanvasHeight = 900;

    Widgets(Gui& gui, TextSystem& text, Content& content, const Input& input);

    // The focus and click sounds of the buttons, by name; none until set.
    void SetSound(std::function<void(const std::string&)> sound) { sound_ = std::move(sound); }
    // The material that keys the Fam's video background out; plain video until set.
    void SetChroma(MaterialPtr chroma) { chroma_ = std::move(chroma); }
    const MaterialPtr& Chroma() const { return chroma_; }

    // The start of a pass for a screen of `screenW` × `screenH` pixels: the canvas, the label font
    // (null: none), the heading font's file (opened on the first heading) and the language.
    void BeginPass(int screenW, int screenH, const Font* body, const std::string& headFont,
                   const std::string& lang);
    // Pixels per canvas unit (screen height / 900), the canvas width in units, and where the
    // centred 1600-unit group starts on it.
    float Scale() const { return scale_; }
    float Width() const { return width_; }
    float Left() const { return left_; }
    Rect Canvas() const { return Rect{0, 0, width_, CanvasHeight}; }
    Rect Group() const { return Rect{left_, 0, GroupWidth, CanvasHeight}; }

    // The texture at `name` from the content door, which keeps what is off the screen only within
    // its spare budget (so no copy is kept here).
    TexturePtr Art(const std::string& name);

    // "ui/" + name into `r`, tinted on top of the colour multiplier.
    void Pic(Rect r, const std::string& name, Color tint = Color(1),
             ScaleMode mode = ScaleMode::StretchToFill);
    void Fill(Rect r, Color c);
    // `t` scaled to fit inside `r`, centred.
    void Fit(Rect r, const TexturePtr& t);
    // A word-wrapped label.
    void Say(Rect r, const std::string& text, float size, Color colour, TextAnchor anchor, FontStyle style,
             bool shadow);
    // A label in the heading font.
    void Head(Rect r, const std::string& text, float size, Color colour, TextAnchor anchor);
    // An invisible button; true in the pass in which a click on it completes.
    bool Hit(Rect r, bool on);
    // The standard button, with its focus and click sounds.
    bool Brush(Rect r, const std::string& text, bool selected, bool on, float size, bool grey);
    bool Plain(Rect r, const std::string& text, bool on);
    void Panel9(Rect r);
    // Digit images centred on `cx`; characters without one are drawn as text.
    void Number(float cx, float y, float height, const std::string& digits, bool pink);
    // A player's picture over the whole screen: keyed fitted to the height, plain covering it.
    void DrawVideo(const IVideoPlayer& player, bool keyed);
    // The texture of the picture `player` shows now; null while it has none. A player not followed
    // between two repaints is forgotten at the second: players are replaced (a stuck clip loads
    // into a new one), and a kept entry would hold its texture for good and could meet a new
    // player at the same address.
    const TexturePtr& VideoFrame(const IVideoPlayer& player);
    void ForgetUnfollowedVideos();
    bool FollowsVideo(const IVideoPlayer& player) const { return videoFrames_.count(&player) != 0; }
    // The texture kept for `player`'s picture; null when it is not followed.
    TexturePtr FollowedFrame(const IVideoPlayer& player) const {
        const auto it = videoFrames_.find(&player);
        return it == videoFrames_.end() ? nullptr : it->second.texture.Current();
    }
    // Draws with `draw` over the whole canvas from inside the screen group, whose clip would cut
    // it to the group's 1600 units.
    void OnCanvas(const std::function<void(Rect)>& draw);

    // The style of spoken lines: the label's with markup on; the story overlay sets it per line.
    TextStyle& Speech() { return speech_; }
    // The centre of the button that last played its focus sound, and a move of the pointer onto a
    // button at `centre`: true when that is another button than the last, whose sound is owed.
    Vec2 Hovered() const { return hovered_; }
    bool HoverMovesTo(Vec2 centre);

    // This frame's keys, at the start of its repaint: Tab, Shift+Tab and the arrows move the focus
    // over the controls of the last repaint (Left and Right adjust a focused slider), Enter arms the
    // focused control and, when `backAllowed`, Escape the screen's way back.
    void FocusKeys(bool backAllowed);
    // At the end of the repaint: a focus whose control is gone moves to the first control.
    void FocusSettle();
    // The pointer took over: the focus hides until the next key moves it.
    void HideFocus() { focusShown_ = false; }
    // Shows the focus on the control drawn at `r` (in its group's units), as keys would have moved
    // it, from the first repaint that draws one there.
    void FocusAt(Rect r) { focusAt_ = r; }
    struct FocusAnswer {
        bool focused = false;
        bool pressed = false;  // Enter pressed it in this pass
    };
    // Registers the control `id` (the GUI's next id when not given) at `r` for the keyboard when
    // `on` and the GUI is enabled, and draws the focus on it.
    FocusAnswer Focus(Rect r, bool on, bool slider = false);
    FocusAnswer Focus(Rect r, bool on, bool slider, std::uint64_t id);
    // `Hit` that Enter can press too, when it has the focus.
    bool HitFocus(Rect r, bool on);
    // Escape, taken once by the first screen asking while the GUI is enabled.
    bool BackKey();
    // Left or Right this frame on a focused slider, in steps of 0.05.
    float SlideKey() const { return slideKey_; }

    // The palette, from the "palette" resource (the generators paint with the same table); white
    // until then. A missing or bad one is logged and leaves it as it was.
    void LoadPalette();
    Color Pink() const { return pink_; }
    Color Cream() const { return cream_; }
    Color Ink() const { return ink_; }
    Color Grey() const { return grey_; }
    Color Green() const { return green_; }
    Color Panel() const { return panel_; }

private:
    void Sound(const std::string& name) {
        if (sound_) sound_(name);
    }

    Gui& gui_;
    TextSystem& text_;
    Content& content_;
    const Input& input_;
    std::function<void(const std::string&)> sound_;
    MaterialPtr chroma_;

    float scale_ = 1;
    float width_ = GroupWidth;
    float left_ = 0;
    int screenW_ = 1, screenH_ = 1;
    bool stylesMade_ = false;
    TextStyle label_;   // every label: word wrap on, markup off
    TextStyle speech_;  // `label_` with markup on
    std::string headFont_;
    Vec2 hovered_{0, 0};

    struct FollowedVideo {
        VideoTexture texture;
        bool followed = false;
    };
    std::map<const IVideoPlayer*, FollowedVideo> videoFrames_;

    // The focusable controls of the last repaint in drawing order; the focused one is known by its
    // control id, so it stays put when controls come and go around it or it moves.
    struct Focusable {
        std::uint64_t id = 0;
        Rect r;
        bool slider = false;
    };
    std::vector<Focusable> focusables_, lastFocusables_;
    bool focusShown_ = false;  // no focus is drawn until a key moves it
    std::uint64_t focus_ = 0;
    bool focusSlider_ = false;
    std::optional<Rect> focusAt_;
    bool enterKey_ = false;
    bool backKey_ = false;
    float slideKey_ = 0;

    Color pink_{1}, cream_{1}, ink_{1}, grey_{1}, green_{1}, panel_{1};
};

}  // namespace zolva
