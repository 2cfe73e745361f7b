#pragma once
// The immediate-mode GUI: each pass lays the whole screen out again; the calls that draw a control
// also report its input in the same pass. One pass runs per pointer event and one repaint per frame;
// only the repaint fills the draw list. Rectangles are (x, y, w, h) in canvas units relative to the
// current group; the scale turns canvas units into pixels.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/render/Gui.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/text/Text.hpp"

namespace zolva {

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

class Gui {
public:
    explicit Gui(TextSystem& text);

    // Starts a pass for `event` (pointer in pixels). The draw list is cleared and filled only when
    // the event is a repaint. State (enabled, colour, rotation, groups) starts fresh every pass.
    void BeginPass(const GuiEvent& event, GuiList& list, float scale = 1);
    // Ends the pass: uploads changed glyph pixels after a repaint; a release ends any press.
    void EndPass();

    GuiEventType EventType() const { return event_.type; }
    bool Repaint() const { return event_.type == GuiEventType::Repaint; }
    bool EventUsed() const { return used_; }
    // Consumes the event: controls later in the pass no longer see it.
    void UseEvent() { used_ = true; }

    // The pointer in the current group's units (rotation undone) and in pixels.
    Vec2 Pointer() const;
    Vec2 PointerPixels() const { return event_.position; }
    // The pointer lies in `r` (left and top inclusive) and inside every enclosing group's clip.
    bool PointerIn(const Rect& r) const;
    // PointerIn while the GUI is enabled.
    bool Hover(const Rect& r) const { return enabled && PointerIn(r); }

    // Global state, saved and restored by the widgets around their calls.
    bool enabled = true;
    Color color{1, 1, 1, 1};  // multiplies everything drawn
    struct State {
        bool enabled;
        Color color;
    };
    State Save() const { return {enabled, color}; }
    void Restore(const State& s) {
        enabled = s.enabled;
        color = s.color;
    }

    // Pixels per canvas unit for this pass.
    float Scale() const { return scale_; }
    // Rotates what follows by `degrees` clockwise about `pivot` (current group units), on top of any
    // rotation already set.
    void RotateAroundPivot(float degrees, Vec2 pivot);
    void ResetRotation();
    // Draws in pixels from the screen's top-left (the canvas scale suspended) until turned off.
    void SetPixelSpace(bool on) { pixelSpace_ = on; }
    bool PixelSpace() const { return pixelSpace_; }

    // Groups nest: each has its own origin and clips what is drawn and clicked inside it.
    void BeginGroup(const Rect& r);
    void EndGroup();
    int GroupDepth() const { return static_cast<int>(groups_.size()); }

    // A texture into `r` with the scale mode, tinted on top of the colour multiplier; through
    // `material` when given. Nothing when the texture is null.
    void DrawTexture(const Rect& r, const TexturePtr& t, ScaleMode mode = ScaleMode::StretchToFill,
                     Color tint = Color(1), const MaterialPtr& material = nullptr);
    // Part `uv` of a texture stretched into `r` (uv beyond 0..1 tiles with a repeating texture; a
    // negative width mirrors).
    void DrawTextureUV(const Rect& r, const TexturePtr& t, const Rect& uv, Color tint = Color(1),
                       const MaterialPtr& material = nullptr);
    // A plain white fill multiplied by `c` and the colour multiplier.
    void Fill(const Rect& r, Color c);
    // A label laid out in `r` with `style` (the style's colour, multiplied by the colour multiplier).
    // With `shadow`, every glyph takes that colour instead (its alpha times the glyph's own alpha).
    void Label(const Rect& r, std::string_view text, const TextStyle& style, const Color* shadow = nullptr);
    // The label with a shadow copy first: `shadowColor` at `r` moved by `offset`.
    void LabelWithShadow(const Rect& r, std::string_view text, const TextStyle& style, Vec2 offset,
                         Color shadowColor);
    float TextHeight(std::string_view text, const TextStyle& style, float width);

    // Control identity. A control is known by an id, not its rectangle, so it may move or grow
    // between the press and the release and keep the keyboard focus. `NextId` takes the next of the
    // current scope's count (stable, since every pass lays out the same controls in the same order);
    // `IdFor(key)` makes one from the caller's key in the current scope, for controls that come and
    // go, and does not shift the counted ones. `PushId` opens a scope with its own count under a key,
    // so controls appearing or disappearing inside it never shift the identity of those outside;
    // `PopId` closes it (the outermost scope stays). Scopes start afresh every pass.
    std::uint64_t NextId();
    std::uint64_t IdFor(std::uint64_t key) const;
    void PushId(std::uint64_t key);
    void PushId(std::string_view key);
    void PopId();
    int IdDepth() const { return static_cast<int>(ids_.size()); }

    // An invisible button: true in the pass in which a click on it completes (pressed on it and
    // released over it), known by the next counted id, `IdFor(key)`, or an id the caller took. It
    // takes no input while the GUI is disabled, and a disabled call still takes its id.
    bool Hit(const Rect& r) { return HitId(r, NextId()); }
    bool Hit(const Rect& r, std::uint64_t key) { return HitId(r, IdFor(key)); }
    bool HitId(const Rect& r, std::uint64_t id);

    // A quad as the renderer takes it, in the repaint pass only: no group, rotation or colour
    // multiplier applies (tools that check the renderer's handling of the list).
    void AddQuad(const GuiQuad& q);

    TextSystem& Text() { return text_; }
    // Atlas page textures (for tests and tools); one per glyph page.
    const std::vector<TexturePtr>& AtlasTextures() const { return pages_; }

private:
    struct Group {
        Vec2 origin;  // canvas units
        Rect clip;    // canvas units, axis-aligned on the screen
    };
    struct Xform {
        float c = 1, s = 0;  // rotation
        Vec2 t{0, 0};        // translation after it (canvas units)
        float degrees = 0;
    };

    Vec2 Origin() const { return groups_.empty() ? Vec2(0) : groups_.back().origin; }
    bool Clipped() const { return !groups_.empty(); }
    Rect ClipRect() const { return groups_.empty() ? Rect{} : groups_.back().clip; }
    Vec2 CanvasPointer() const;
    Rect ToCanvas(const Rect& r) const;
    void Emit(const Rect& canvasRect, const Rect& uv, const TexturePtr& t, Color c, const MaterialPtr& m);
    void SyncAtlas();

    TextSystem& text_;
    GuiEvent event_;
    GuiList* list_ = nullptr;
    float scale_ = 1;
    bool used_ = false;
    bool pixelSpace_ = false;
    Xform xform_;
    std::vector<Group> groups_;

    struct IdScope {
        std::uint64_t seed = 0;     // from the keys of the scopes around it
        std::uint64_t counted = 0;  // ids taken by count so far in this scope
    };
    std::vector<IdScope> ids_{IdScope{}};
    bool pressed_ = false;
    std::uint64_t pressedId_ = 0;  // the control the press went down on

    std::vector<TexturePtr> pages_;
    std::vector<uint64_t> pageGenerations_;
};

}  // namespace zolva
