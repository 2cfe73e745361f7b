/*
 * Immediate-mode drawing and hit testing for a GUI that is run again for each event. BeginPass
 * takes an event and resets the pass state. The draw calls then turn group-local rectangles into
 * quads in the caller's list, and do so only on a repaint, while HitId answers mouse presses and
 * releases. EndPass uploads the glyph atlas pixels that Label asked for. A press is remembered
 * between passes by its id, so controls must be given the same ids in the press pass and the
 * release pass.
 */
#include "engine/gui/Gui.hpp"

#include <algorithm>
#include <cmath>

namespace zolva {

namespace {

constexpr float kPi = 3.14159265358979f;

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that don't meet give zero width or height, never a negative size.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Gui::Gui(TextSystem& text) : text_(text) {}

// The event is stored before Repaint is asked. A scale of zero or less becomes 1, since positions
// are divided by it. The remembered press is deliberately not reset here: it has to last from the
// mouse-down pass to the mouse-up pass.
void Gui::BeginPass(const GuiEvent& event, GuiList& list, float scale) {
    event_ = event;
    list_ = &list;
    scale_ = scale > 0 ? scale : 1;
    used_ = false;
    ids_.assign(1, IdScope{});
    enabled = true;
    color = Color(1);
    pixelSpace_ = false;
    xform_ = Xform();
    groups_.clear();
    if (Repaint()) {
        list.Clear();
        list.scale = scale_;
        text_.NextFrame();
    }
}

void Gui::EndPass() {
    if (Repaint()) SyncAtlas();
    // A release ends the press even if the pressed control was disabled or not run in this pass,
    // so no later release can match it.
    if (event_.type == GuiEventType::MouseUp) pressed_ = false;
    groups_.clear();
    list_ = nullptr;
}

// Turning 90 degrees about (10, 0) from no rotation gives t = (10, -10): the pivot is taken off,
// the rest turned, and the pivot added back, so (10, 0) maps to itself.
void Gui::RotateAroundPivot(float degrees, Vec2 pivot) {
    // The new rotation applies after the current one, about the pivot as it now lies on the canvas.
    Vec2 p = Origin() + pivot;
    Vec2 pc{xform_.c * p.x - xform_.s * p.y + xform_.t.x, xform_.s * p.x + xform_.c * p.y + xform_.t.y};
    float a = degrees * kPi / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    Xform next;
    next.c = c * xform_.c - s * xform_.s;
    next.s = s * xform_.c + c * xform_.s;
    Vec2 t = xform_.t - pc;
    next.t = Vec2{c * t.x - s * t.y, s * t.x + c * t.y} + pc;
    next.degrees = xform_.degrees + degrees;
    xform_ = next;
}

void Gui::ResetRotation() {
    xform_ = Xform();
}

// Origins and clips are kept in canvas units, without rotation. A nested clip is cut to its
// parent's, but the origin stays at the group's own corner: inside a 100-wide group at x 10, a
// 50-wide one at x 80 starts at 90 and is clipped to 90..110.
void Gui::BeginGroup(const Rect& r) {
    Vec2 origin = Origin() + Vec2(r.x, r.y);
    Rect clip{origin.x, origin.y, r.w, r.h};
    if (!groups_.empty()) clip = Intersect(clip, groups_.back().clip);
    groups_.push_back({origin, clip});
}

void Gui::EndGroup() {
    if (!groups_.empty()) groups_.pop_back();
}

Vec2 Gui::CanvasPointer() const {
    return pixelSpace_ ? event_.position : event_.position / scale_;
}

Vec2 Gui::Pointer() const {
    Vec2 p = CanvasPointer();
    // In pixel space the rotation is not undone; the result is in pixels from the group's origin.
    if (pixelSpace_) return p - Origin() * scale_;
    // Undo the rotation: local = R^-1 (p - t).
    Vec2 d = p - xform_.t;
    Vec2 local{xform_.c * d.x + xform_.s * d.y, -xform_.s * d.x + xform_.c * d.y};
    return local - Origin();
}

bool Gui::PointerIn(const Rect& r) const {
    if (!r.Contains(Pointer())) return false;
    if (!Clipped()) return true;
    // Clips are in canvas units even in pixel space, so the raw position is divided by the scale
    // here whatever space Pointer used.
    Vec2 canvas = event_.position / scale_;
    return ClipRect().Contains(canvas);
}

Rect Gui::ToCanvas(const Rect& r) const {
    // In pixel space the rectangle is already in pixels and only the group origin needs scaling:
    // origin 50 at scale 2 puts x 10 at 110.
    Vec2 o = pixelSpace_ ? Origin() * scale_ : Origin();
    return {r.x + o.x, r.y + o.y, r.w, r.h};
}

void Gui::Emit(const Rect& rect, const Rect& uv, const TexturePtr& t, Color c, const MaterialPtr& m) {
    // Zero alpha drops a plain quad only; one with a material is still recorded.
    if (c.a <= 0 && !m) return;
    GuiQuad q;
    q.rect = rect;
    q.uv = uv;
    q.texture = t;
    q.color = c;
    q.material = m;
    q.pixels = pixelSpace_;
    if (Clipped()) {
        q.clipped = true;
        Rect clip = ClipRect();
        q.clip =
            pixelSpace_ ? Rect{clip.x * scale_, clip.y * scale_, clip.w * scale_, clip.h * scale_} : clip;
    }
    if (std::fabs(xform_.degrees) > 1e-4f) {
        // x -> R x + t is a rotation about the pivot p with (I - R) p = t.
        float a = 1 - xform_.c, b = xform_.s;  // I - R = [[a, b], [-b, a]]
        float det = a * a + b * b;
        Vec2 t = pixelSpace_ ? xform_.t * scale_ : xform_.t;
        if (det > 1e-8f) {
            // The quad keeps its unrotated rectangle and carries angle and pivot instead. For 90
            // degrees with t = (10, -10), a and b are 1 and det is 2, which gives back the pivot
            // (10, 0).
            q.pivot = Vec2{(a * t.x - b * t.y) / det, (b * t.x + a * t.y) / det};
            q.angle = xform_.degrees;
        } else {
            // Near a whole turn I - R is almost zero and no pivot can be solved for, so only the
            // shift is applied.
            q.rect.x += t.x;
            q.rect.y += t.y;
        }
    } else if (xform_.t != Vec2(0)) {
        // Opposite turns about different pivots cancel in angle but can leave a shift.
        Vec2 t = pixelSpace_ ? xform_.t * scale_ : xform_.t;
        q.rect.x += t.x;
        q.rect.y += t.y;
    }
    list_->Add(q);
}

void Gui::DrawTexture(const Rect& r, const TexturePtr& t, ScaleMode mode, Color tint,
                      const MaterialPtr& material) {
    if (!Repaint() || !t || t->Width() <= 0 || t->Height() <= 0) return;
    Rect dest = r;
    Rect uv{0, 0, 1, 1};
    float texAspect = static_cast<float>(t->Width()) / static_cast<float>(t->Height());
    // A zero-height rectangle borrows the texture's aspect to avoid dividing by zero.
    float rectAspect = r.h != 0 ? r.w / r.h : texAspect;
    // Fitting shrinks the destination, cropping shrinks the uv. A 200x100 picture in a 100x100
    // rectangle is fitted at height 50, 25 down, or cropped to the middle half of its width (uv.x
    // 0.25, uv.w 0.5).
    if (mode == ScaleMode::ScaleToFit) {
        if (texAspect > rectAspect) {
            dest.h = r.w / texAspect;
            dest.y = r.y + (r.h - dest.h) / 2;
        } else {
            dest.w = r.h * texAspect;
            dest.x = r.x + (r.w - dest.w) / 2;
        }
    } else if (mode == ScaleMode::ScaleAndCrop) {
        if (texAspect > rectAspect) {
            uv.w = rectAspect / texAspect;
            uv.x = (1 - uv.w) / 2;
        } else {
            uv.h = texAspect / rectAspect;
            uv.y = (1 - uv.h) / 2;
        }
    }
    Emit(ToCanvas(dest), uv, t, color * tint, material);
}

void Gui::DrawTextureUV(const Rect& r, const TexturePtr& t, const Rect& uv, Color tint,
                        const MaterialPtr& material) {
    if (!Repaint() || !t) return;
    Emit(ToCanvas(r), uv, t, color * tint, material);
}

void Gui::Fill(const Rect& r, Color c) {
    if (!Repaint()) return;
    Emit(ToCanvas(r), Rect{0, 0, 1, 1}, nullptr, color * c, nullptr);
}

float Gui::TextHeight(std::string_view text, const TextStyle& style, float width) {
    return text_.MeasureHeight(text, style, width);
}

void Gui::Label(const Rect& r, std::string_view text, const TextStyle& style, const Color* shadow) {
    if (!Repaint() || text.empty() || !style.font) return;
    const TextLayout& layout = text_.Layout(text, style, r.w);
    if (layout.glyphs.empty()) return;
    const Rect base = ToCanvas(r);
    const float unitPixels = pixelSpace_ ? 1.0f : scale_;
    // Rounding before a rotation would not land on whole pixels, so only upright text is snapped:
    // at scale 1.5, pen 10.3 is 15.45 pixels, rounded to 15, which is 10 units.
    const bool snap = std::fabs(xform_.degrees) < 1e-4f;
    const float top = layout.BlockY(r.h, style.anchor);
    // Line offsets once per line, not per glyph.
    std::vector<float> lineX(layout.lines.size());
    for (size_t i = 0; i < layout.lines.size(); ++i)
        lineX[i] = layout.LineX(static_cast<int>(i), r.w, style.anchor);

    for (const PlacedGlyph& g : layout.glyphs) {
        const Color& gc = g.tagged ? g.color : style.color;
        // A shadow ignores colour tags but fades with the glyph: alpha 0.5 over a 0.5 glyph gives
        // 0.25.
        Color c = shadow ? Color(shadow->r, shadow->g, shadow->b, shadow->a * gc.a) : gc;
        c *= color;
        if (c.a <= 0) continue;
        // Size 20 at scale 1.5 asks for a 30-pixel glyph; if the atlas gives that size, k is 1 /
        // 1.5 and 30 atlas pixels cover 20 units.
        float pixelSize = g.size * unitPixels;
        int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
        AtlasGlyph a = text_.Glyph(g, px);
        if (a.w == 0 || a.page < 0) continue;
        // Atlas pixels to canvas units (large text is drawn at the atlas's largest size and scaled).
        float k = pixelSize / static_cast<float>(a.pixelSize) / unitPixels;
        float penX = base.x + lineX[g.line] + g.x;
        float penY = base.y + top + g.y;
        if (snap) {
            // Whole pixels keep small text sharp.
            penX = std::round(penX * unitPixels) / unitPixels;
            penY = std::round(penY * unitPixels) / unitPixels;
        }
        Rect q{penX + a.left * k, penY - a.top * k, a.w * k, a.h * k};
        while (pages_.size() <= static_cast<size_t>(a.page)) {
            const AtlasPage& page = text_.Pages()[pages_.size()];
            pages_.push_back(std::make_shared<Texture>(page.width, page.height));
            pages_.back()->name = "gui/glyphs" + std::to_string(pages_.size() - 1);
            // The all-ones generation marks a texture whose pixels were never uploaded. SyncAtlas
            // fills it at the end of the pass, after every Label has placed its glyphs.
            pageGenerations_.push_back(~uint64_t(0));
        }
        const AtlasPage& page = text_.Pages()[a.page];
        Rect uv{a.x / static_cast<float>(page.width), a.y / static_cast<float>(page.height),
                a.w / static_cast<float>(page.width), a.h / static_cast<float>(page.height)};
        Emit(q, uv, pages_[a.page], c, nullptr);
    }
}

void Gui::LabelWithShadow(const Rect& r, std::string_view text, const TextStyle& style, Vec2 offset,
                          Color shadowColor) {
    // The shadow is added first so that the text follows it in the list.
    Label(Rect{r.x + offset.x, r.y + offset.y, r.w, r.h}, text, style, &shadowColor);
    Label(r, text, style);
}

void Gui::SyncAtlas() {
    auto& pages = text_.Pages();
    if (pages_.size() > pages.size()) {
        pages_.resize(pages.size());
        pageGenerations_.resize(pages.size());
    }
    std::vector<uint8_t> rows;
    for (size_t i = 0; i < pages_.size(); ++i) {
        AtlasPage& page = pages[i];
        // A new or resized page is uploaded whole, which covers its dirty area too.
        if (pageGenerations_[i] == ~uint64_t(0) || pages_[i]->Width() != page.width) {
            pages_[i]->SetPixels(page.width, page.height, page.rgba.data());
            pageGenerations_[i] = page.generation;
            page.MarkClean();
            continue;
        }
        if (!page.Dirty()) continue;
        int w = page.dirtyX1 - page.dirtyX0, h = page.dirtyY1 - page.dirtyY0;
        rows.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            // Page rows lie page.width apart, so the dirty rectangle is packed into tight rows
            // first. In a 256-wide page, a corner at (10, 20) starts at byte (20 * 256 + 10) * 4 =
            // 20520.
            const uint8_t* src =
                &page.rgba[(static_cast<size_t>(page.dirtyY0 + y) * page.width + page.dirtyX0) * 4];
            std::copy(src, src + w * 4, &rows[static_cast<size_t>(y) * w * 4]);
        }
        pages_[i]->UpdateRegion(page.dirtyX0, page.dirtyY0, w, h, rows.data());
        pageGenerations_[i] = page.generation;
        page.MarkClean();
    }
}

namespace {

// splitmix64's finaliser: neighbouring counts and keys land far apart.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    // Adding 1 to b lets count 0 change the seed as well.
    std::uint64_t z = a + 0x9e3779b97f4a7c15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keys and counts never meet: a key's id is mixed from a seed of its own.
constexpr std::uint64_t kKeyed = 0x6b657965642d6964ull;

}  // namespace

// The id depends on how many unkeyed ids the scope gave out before, so adding or skipping a
// control shifts those after it. IdFor doesn't use the count and stays stable.
std::uint64_t Gui::NextId() {
    IdScope& scope = ids_.back();
    return Mix(scope.seed, scope.counted++);
}

std::uint64_t Gui::IdFor(std::uint64_t key) const {
    return Mix(ids_.back().seed ^ kKeyed, key);
}

void Gui::PushId(std::uint64_t key) {
    // The scope's count starts at 0, so pushing the same key twice under one parent repeats the
    // same ids.
    ids_.push_back(IdScope{Mix(ids_.back().seed, ~key), 0});
}

void Gui::PushId(std::string_view key) {
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    // Unsigned bytes keep non-ASCII characters from being sign-extended into the hash.
    for (unsigned char c : key) h = (h ^ c) * 0x100000001b3ull;
    PushId(h);
}

void Gui::PopId() {
    if (ids_.size() > 1) ids_.pop_back();
}

bool Gui::HitId(const Rect& r, std::uint64_t id) {
    if (!enabled) return false;
    switch (event_.type) {
        case GuiEventType::MouseDown:
            if (!used_ && PointerIn(r)) {
                pressed_ = true;
                pressedId_ = id;
                UseEvent();
            }
            return false;
        case GuiEventType::MouseUp:
            // The release belongs to the control that took the press, wherever the pointer is now;
            // it counts as a click only if still inside.
            if (!used_ && pressed_ && id == pressedId_) {
                pressed_ = false;
                UseEvent();
                return PointerIn(r);
            }
            return false;
        default:
            return false;
    }
}

void Gui::AddQuad(const GuiQuad& q) {
    // The quad is added as given: no group origin, tint, clip or rotation is applied.
    if (Repaint() && list_) list_->Add(q);
}

}  // namespace zolva
