#pragma once
// Text for the GUI: fonts by resource name, shaping, line breaking by the language's rules, layout in
// canvas units, and a glyph atlas of CPU pixels that the renderer uploads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Types.hpp"
#include "engine/scene/Text3D.hpp"
#include "engine/sys/Utf.hpp"

namespace zolva {

// TextAnchor (the nine alignments of a label inside its rectangle) is shared with the scene's text.

class Font;
class Content;

struct TextStyle {
    const Font* font = nullptr;
    float size = 16;  // canvas units from line to line scale with it
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = false;  // <b> <i> <color=#rrggbb[aa]> <size=N> and their closing tags
    bool italic = false;
    bool bold = false;
    Color color{1};    // applied when drawing: layouts are shared between colours
    std::string lang;  // language code for line breaking ("ja", "th", ...); empty for the root rules
};

// One glyph placed by a layout: pen position on its baseline, relative to the block's top left
// before alignment.
struct PlacedGlyph {
    uint16_t face = 0;  // index into TextSystem's faces
    uint32_t glyph = 0;
    float x = 0, y = 0;
    float size = 16;
    uint16_t line = 0;
    bool italic = false;  // synthesised slant (the face has no italic of its own)
    bool bold = false;    // synthesised weight
    bool tagged = false;  // a colour tag gives its colour; otherwise the style's colour applies
    Color color{1};       // the tag's colour when tagged
};

struct TextLine {
    float top = 0, height = 0, baseline = 0;
    float width = 0;          // without trailing spaces
    int first = 0, last = 0;  // codepoint range of the line, last exclusive
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;        // widest line
    float height = 0;       // sum of the line heights
    int missingGlyphs = 0;  // characters no font of the chain could show
    std::u32string text;    // the shown characters, markup removed
    // Offset of line `i` inside a rectangle of the given size for the anchor.
    float LineX(int i, float rectWidth, TextAnchor anchor) const;
    float BlockY(float rectHeight, TextAnchor anchor) const;
};

// A cached bitmap of one glyph at one pixel size.
struct AtlasGlyph {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;  // in the page's pixels
    int left = 0, top = 0;           // bitmap offset from the pen position, y up
    int pixelSize = 0;  // the size it was drawn at: large text is drawn at kMaxGlyphPixels and scaled
};
constexpr int kMaxGlyphPixels = 256;

struct AtlasPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // white with the coverage in alpha, so vertex colours tint it
    // Bounds of the pixels changed since the renderer last took them; empty when clean.
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
    uint64_t generation = 0;  // bumped on every eviction, so a renderer can tell the page was reset
    uint64_t lastUsed = 0;
    bool Dirty() const { return dirtyX1 > dirtyX0 && dirtyY1 > dirtyY0; }
    void MarkClean() { dirtyX0 = dirtyY0 = dirtyX1 = dirtyY1 = 0; }
};

struct AtlasLimits {
    int pageSize = 1024;
    int maxPages = 4;
};

class TextSystem {
public:
    // Fonts come through the content door, which must outlive the text system.
    explicit TextSystem(Content& content, AtlasLimits limits = {});
    // A door of its own over the content folder whose "font" folder `fontDir` is.
    explicit TextSystem(std::string fontDir, AtlasLimits limits = {});
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // A font resource such as "font/Oswald-Medium", as the content door finds its files, with the
    // alias table's fallback faces after them. Cached; nullptr (logged once) when it cannot be loaded.
    const Font* LoadFont(std::string_view resource);
    // The font file that serves a resource first, as the scene's 3D text takes it (its name is the
    // resource, so the installed baker finds the whole chain again); null when there is none.
    FontPtr FontFileOf(std::string_view resource);

    // Lays out `text` for a rectangle `width` wide (wrapping only with style.wrap). Cached by text
    // and style, so laying out the same label every pass costs a lookup.
    const TextLayout& Layout(std::string_view text, const TextStyle& style, float width);
    // The height a text needs at a width.
    float MeasureHeight(std::string_view text, const TextStyle& style, float width);

    // The bitmap of a placed glyph at `pixelSize` pixels per em; rasterised on first use. A glyph with
    // no ink (a space) has w = 0. The page is marked used in the current frame.
    AtlasGlyph Glyph(const PlacedGlyph& g, int pixelSize);

    const std::vector<AtlasPage>& Pages() const;
    std::vector<AtlasPage>& Pages();
    // Starts a new frame for the atlas and layout caches: glyphs used in the current frame are never
    // evicted, older pages may be reused; layouts unused for a while are dropped.
    void NextFrame();
    uint64_t Frame() const;
    size_t CachedLayouts() const;
    size_t CachedGlyphs() const;
    size_t FaceCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Rich-text markup as styled characters.
struct MarkupSpan {
    int first = 0, last = 0;  // codepoints of the output, last exclusive
    bool bold = false, italic = false;
    bool hasColor = false;
    Color color{1};
    float size = 0;  // 0: the style's size
};
struct MarkupText {
    std::u32string text;
    std::vector<MarkupSpan> spans;  // cover the text in order
};
// Tags that are unknown, malformed or closed out of order stay in the text as they stand.
MarkupText ParseMarkup(std::u32string_view text);

// Line-break opportunities of a paragraph: positions (codepoint indices) before which a line may
// start, in increasing order, always ending with the paragraph's length.
std::vector<int> LineBreaks(std::u32string_view paragraph, std::string_view lang);

}  // namespace zolva

namespace zolva {

// A baker for the scene's 3D text (the score board) through this text system: shaping, the fonts'
// fallback chains and the alias table, and the plain baker for a font it cannot load. `text` must
// outlive every bake.
TextBaker ShapedBaker(TextSystem& text);
// One bake as the shaped baker does it: null when the font resource cannot be loaded here.
std::optional<BakedText> BakeShaped(TextSystem& text, std::string_view fontName, std::string_view utf8,
                                    int pixelsPerEm, TextAlign align);

}  // namespace zolva
