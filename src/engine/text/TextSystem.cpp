/*
 * Loads fonts, lays out text and keeps a glyph atlas. LoadFont builds a chain of face indices;
 * Layout decodes the text, picks a face for each character, shapes runs with HarfBuzz, breaks
 * lines and caches the result. Glyph later rasterises a placed glyph with FreeType into an atlas
 * page. The frame counter ties the caches together: whatever is used gets the current frame's
 * number, and NextFrame and Allocate drop or reuse by age. All of it shares one HarfBuzz buffer
 * and the FreeType faces' settings, so calls must not overlap.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include "engine/content/Content.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/text/Text.hpp"

namespace zolva {

// A font resource: the faces tried in order for each character (the shared fallback included), and
// those tried first for italic text.
class Font {
public:
    std::string name;
    std::vector<uint16_t> regular;
    // Ends with the whole regular chain, so it is not empty for a font that loaded.
    std::vector<uint16_t> italic;
};

namespace {

// One font file, opened by both libraries: HarfBuzz shapes with it and FreeType draws it. Both
// handles are null while the face is only named.
struct Face {
    std::string path;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    float upem = 1000;
    // The descender is positive downwards here, so ascender plus descender is the full height.
    float ascender = 0.9f, descender = 0.25f, lineHeight = 1.2f;  // in ems
    bool isItalic = false, isBold = false;
    int pixelSize = 0;      // the size FreeType is set to
    bool unusable = false;  // a named face whose file could not be opened
};

// Decides three things: which characters keep the previous face, which do not count in a line's
// width at its end, and which are left out of the placed glyphs.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B);
}

// Characters that draw nothing and need no glyph of their own.
bool IsIgnorable(char32_t c) {
    return c < 0x20 || (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

// Marks, the zero-width joiner and variation selectors should share a face with the character
// before them, because a change of face ends the run and HarfBuzz can combine only within one.
bool ClingsToPrevious(char32_t c) {
    hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// Packs face, glyph, pixel size and style into 16 bits each, from the top down. Face 2, glyph 36,
// 32 pixels, bold gives 0x0002002400200002. Colour is left out because the atlas holds white
// glyphs that are tinted when drawn.
uint64_t GlyphKey(const PlacedGlyph& g, int px) {
    uint64_t flags = (g.italic ? 1u : 0u) | (g.bold ? 2u : 0u);
    return (uint64_t(g.face) << 48) | (uint64_t(g.glyph & 0xFFFF) << 32) | (uint64_t(px & 0xFFFF) << 16) |
           flags;
}

// A row of glyphs across a page: y is its top, h its fixed height and x the next free column.
struct Shelf {
    int y = 0, h = 0, x = 0;
};

// The packing state of the page at the same index in pages, so both vectors must grow and shrink
// together. The keys tell which cached glyphs go when the page is cleared.
struct PageState {
    std::vector<Shelf> shelves;
    int nextY = 0;
    std::vector<uint64_t> keys;
};

struct CachedLayout {
    TextLayout layout;
    uint64_t lastFrame = 0;
};

// An empty border around each glyph, so that blended sampling at its edge does not pick up a
// neighbour's ink.
constexpr int kPad = 1;

}  // namespace

struct TextSystem::Impl {
    std::unique_ptr<Content> ownContent;  // when made from a font folder alone
    Content* content = nullptr;
    AtlasLimits limits;
    FT_Library ft = nullptr;
    hb_buffer_t* buffer = nullptr;
    // Entries are not removed or reordered, since chains, layouts and glyph keys store indices
    // into this list. The pointers keep a Face in place while the vector grows.
    std::vector<std::unique_ptr<Face>> faces;
    std::map<std::string, uint16_t> faceByPath;
    // A null value records a resource that failed to load.
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    // FontFileOf's answers: the scene's text rebakes when its font is another pointer, so a
    // resource always gives the same file, read once.
    std::map<std::string, FontPtr, std::less<>> files;
    bool fallbackRead = false;
    std::vector<uint16_t> fallback;
    std::unordered_set<char32_t> reportedMissing;

    std::vector<AtlasPage> pages;
    std::vector<PageState> pageStates;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    bool warnedOverLimit = false;
    // Starts at 1 so that a page's initial lastUsed of 0 already counts as an earlier frame.
    uint64_t frame = 1;

    std::unordered_map<std::string, CachedLayout> layouts;

    // The faces must go before the library: FT_Done_FreeType frees the faces it still owns, and
    // releasing one after that would free it twice.
    ~Impl() {
        for (auto& f : faces) {
            if (f->hb) hb_font_destroy(f->hb);
            if (f->ft) FT_Done_Face(f->ft);
        }
        if (buffer) hb_buffer_destroy(buffer);
        if (ft) FT_Done_FreeType(ft);
    }

    // `path` comes from the content door, already confined to the content folder. A face opened
    // `later` is only named: its file is read when a character first asks for it (Ready).
    int OpenFace(const std::string& path, bool later = false) {
        auto known = faceByPath.find(path);
        if (known != faceByPath.end()) {
            // The path may be known only by name, from the fallback list; a caller that needs it
            // now has it opened here.
            if (!later && !Ready(known->second)) return -1;
            return known->second;
        }
        auto face = std::make_unique<Face>();
        face->path = path;
        if (later) {
            faces.push_back(std::move(face));
            const auto index = static_cast<uint16_t>(faces.size() - 1);
            faceByPath.emplace(path, index);
            return index;
        }
        if (!Load(*face)) return -1;
        faces.push_back(std::move(face));
        uint16_t index = static_cast<uint16_t>(faces.size() - 1);
        faceByPath.emplace(path, index);
        return index;
    }

    // Whether face `f` is open, opening it now if it was only named; a file that cannot be read
    // is warned about once and never tried again.
    bool Ready(int f) {
        Face& face = *faces[static_cast<size_t>(f)];
        if (face.ft) return true;
        if (face.unusable) return false;
        // Kept so that the next character to ask gets its answer without touching the file.
        face.unusable = !Load(face);
        return !face.unusable;
    }

    bool Load(Face& face_) {
        Face* face = &face_;
        const std::string& path = face->path;
        if (FT_New_Face(ft, path.c_str(), 0, &face->ft) != 0) {
            face->ft = nullptr;
            LogWarning("text: font file unreadable: " + path);
            return false;
        }
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        hb_face_t* hbFace = hb_face_create(blob, 0);
        // The font holds its own reference to the face, and the face to the blob, so both can be
        // released right away.
        face->hb = hb_font_create(hbFace);
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        // A font without outlines can report 0 units per em, which would otherwise be a division
        // by zero below.
        face->upem = static_cast<float>(face->ft->units_per_EM ? face->ft->units_per_EM : 1000);
        face->ascender = face->ft->ascender / face->upem;
        // FreeType gives the descender as a negative number: -250 at 1000 units per em becomes
        // 0.25.
        face->descender = -face->ft->descender / face->upem;
        // Some fonts state a height smaller than their own extent; the larger of the two keeps
        // lines from running into each other.
        face->lineHeight = std::max(face->ft->height / face->upem, face->ascender + face->descender);
        face->isItalic = (face->ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        face->isBold = (face->ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        return true;
    }

    void ReadFallback() {
        if (fallbackRead) return;
        fallbackRead = true;
        // Every font tries these after its own, but most text never needs them: an English
        // player's never reads the CJK files.
        fallback = OpenList(content->FallbackFonts(), true);
    }

    std::vector<uint16_t> OpenList(const std::vector<std::string>& paths, bool later = false) {
        std::vector<uint16_t> out;
        for (const auto& path : paths) {
            int face = OpenFace(path, later);
            if (face >= 0) out.push_back(static_cast<uint16_t>(face));
        }
        return out;
    }

    // Keeps the order and skips faces already present: {0, 1} with {1, 2} becomes {0, 1, 2}. The
    // earlier place wins, so a font's own faces stay ahead of the fallback.
    static void Append(std::vector<uint16_t>& chain, const std::vector<uint16_t>& more) {
        for (uint16_t f : more)
            if (std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
    }

    const Font* LoadFont(std::string_view resource) {
        auto known = fonts.find(resource);
        // This may be the null of an earlier failure, which is how the warning below is given once
        // for each resource.
        if (known != fonts.end()) return known->second.get();
        ReadFallback();
        auto font = std::make_unique<Font>();
        font->name = std::string(resource);
        std::string key(resource);
        if (auto files = content->FontFilesOf(key)) {
            font->regular = OpenList(files->regular);
            font->italic = OpenList(files->italic);
        }
        // Tested before the fallback is added; afterwards the chain could be filled by the
        // fallback alone, and a missing font would pass as loaded.
        if (font->regular.empty()) {
            LogWarning("text: no font " + key);
            fonts.emplace(key, nullptr);
            return nullptr;
        }
        Append(font->regular, fallback);
        std::vector<uint16_t> italic = font->italic;
        // With italic {1} and regular {0, 3, 4} the italic chain becomes {1, 0, 3, 4}. A character
        // without an italic glyph is thus still found and gets a synthesised slant.
        Append(italic, font->regular);
        font->italic = italic;
        auto* out = font.get();
        fonts.emplace(key, std::move(font));
        return out;
    }

    // --- layout ---

    struct ShapedGlyph {
        uint16_t face;
        uint32_t glyph;
        // Index in the paragraph of the first character this glyph stands for; a ligature has one
        // glyph for several characters, an accented letter may have several glyphs with one
        // cluster.
        int cluster;
        int span;
        float advance, dx, dy;  // canvas units
    };

    // Builds the cache key from raw bytes. Anchor and colour are left out because they do not
    // change the layout. The font's address can stand for the font since loaded fonts are kept as
    // long as the text system.
    static std::string LayoutKey(std::string_view text, const TextStyle& s, float width) {
        std::string key;
        key.reserve(text.size() + 48);
        auto put = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
        // Without wrapping the width has no effect, so all widths share one entry under -1.
        float w = s.wrap ? width : -1.0f;
        put(&s.font, sizeof(s.font));
        put(&s.size, sizeof(float));
        put(&w, sizeof(float));
        char flags = static_cast<char>((s.richText ? 1 : 0) | (s.italic ? 2 : 0) | (s.bold ? 4 : 0));
        key.push_back(flags);
        key.append(s.lang);
        // Ends the language code, so that its last letters cannot be confused with the first
        // letters of the text.
        key.push_back('\0');
        key.append(text);
        return key;
    }

    // The reference stays good while other layouts are added, since the map does not move its
    // elements. It ends when NextFrame drops the entry, so callers should ask again each frame.
    const TextLayout& Layout(std::string_view text, const TextStyle& style, float width) {
        std::string key = LayoutKey(text, style, width);
        auto it = layouts.find(key);
        if (it != layouts.end()) {
            it->second.lastFrame = frame;
            return it->second.layout;
        }
        CachedLayout& entry = layouts[key];
        entry.lastFrame = frame;
        Build(entry.layout, text, style, width);
        return entry.layout;
    }

    // Fills an empty layout: one LayoutParagraph call for each stretch between line breaks, with
    // `top` carrying the height from one to the next. Without a font, or without characters, there
    // are no lines and the height is 0.
    void Build(TextLayout& out, std::string_view utf8, const TextStyle& style, float width) {
        MarkupText m;
        std::u32string decoded = DecodeUtf8(utf8);
        if (style.richText) {
            m = ParseMarkup(decoded);
        } else {
            m.text = std::move(decoded);
            if (!m.text.empty()) m.spans.push_back({0, static_cast<int>(m.text.size())});
        }
        // Replaced one for one, so the character ranges of the spans still hold.
        for (auto& c : m.text)
            if (c == '\t') c = ' ';
        out.text = m.text;
        const Font* font = style.font;
        if (!font || font->regular.empty() || m.text.empty()) return;

        // The span index of each character, for direct lookup while runs and lines are built.
        std::vector<int> spanOf(m.text.size(), 0);
        for (size_t s = 0; s < m.spans.size(); ++s)
            for (int i = m.spans[s].first; i < m.spans[s].last; ++i) spanOf[i] = static_cast<int>(s);

        // The font's first regular face sets height and baseline for all lines, so a character
        // from a fallback face does not shift its line.
        const Face& primary = *faces[font->regular[0]];
        float top = 0;
        size_t start = 0;
        // The <= gives a text that ends in a line break its last empty line: for "a\n" the second
        // round starts at 2, the text's length, and adds it.
        while (start <= m.text.size()) {
            size_t end = start;
            while (end < m.text.size() && m.text[end] != '\n' && m.text[end] != 0x2028) ++end;
            LayoutParagraph(out, m, spanOf, static_cast<int>(start), static_cast<int>(end), style, width,
                            primary, top);
            if (end >= m.text.size()) break;
            start = end + 1;
        }
        out.height = top;
        for (const auto& l : out.lines) out.width = std::max(out.width, l.width);
    }

    float SpanSize(const MarkupText& m, int span, const TextStyle& style) const {
        float s = m.spans.empty() ? 0 : m.spans[span].size;
        return s > 0 ? s : style.size;
    }

    // Works in stages over indices relative to p0: a face and a script for each character, shaping
    // by runs, advances by cluster, line ranges, then placed glyphs. Spans and the stored line
    // ranges use indices of the whole text, hence the p0 + i.
    void LayoutParagraph(TextLayout& out, const MarkupText& m, const std::vector<int>& spanOf, int p0, int p1,
                         const TextStyle& style, float maxWidth, const Face& primary, float& top) {
        const int n = p1 - p0;
        const char32_t* text = m.text.data();
        std::u32string_view para(text + p0, n);
        if (n == 0) {
            float size = style.size;
            // An empty line takes its height from the line break's own size tag, or at the end of
            // the text from the character before it.
            if (!m.spans.empty() && p0 < static_cast<int>(spanOf.size()))
                size = SpanSize(m, spanOf[p0], style);
            else if (!m.spans.empty() && p0 > 0)
                size = SpanSize(m, spanOf[p0 - 1], style);
            TextLine line;
            line.top = top;
            line.height = primary.lineHeight * size;
            line.baseline = top + primary.ascender * size;
            line.first = line.last = p0;
            out.lines.push_back(line);
            top += line.height;
            return;
        }

        // Which face draws each character, and the script for shaping.
        std::vector<uint16_t> faceOf(n);
        std::vector<hb_script_t> scriptOf(n);
        hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
        for (int i = 0; i < n; ++i) {
            char32_t c = para[i];
            int span = spanOf[p0 + i];
            bool italic = style.italic || (!m.spans.empty() && m.spans[span].italic);
            const auto& chain = italic ? style.font->italic : style.font->regular;
            int chosen = -1;
            // Spaces and marks stay with the face before them, which avoids needless run breaks.
            // The face must still be in the chain, as a switch between italic and regular may have
            // changed it.
            if (i > 0 && (ClingsToPrevious(c) || IsSpace(c) || IsIgnorable(c))) {
                chosen = faceOf[i - 1];
                if (std::find(chain.begin(), chain.end(), chosen) == chain.end()) chosen = -1;
            }
            if (chosen < 0) {
                for (uint16_t f : chain) {
                    // Ready opens a fallback file here, when the search first reaches it.
                    if (Ready(f) && FT_Get_Char_Index(faces[f]->ft, c) != 0) {
                        chosen = f;
                        break;
                    }
                }
            }
            if (chosen < 0) {
                // The first face of either chain was opened when the font loaded, so shaping has a
                // valid font to work with and draws its missing-glyph shape.
                chosen = chain[0];
                if (!IsSpace(c) && !IsIgnorable(c)) {
                    ++out.missingGlyphs;
                    // The count above includes repeats, but the log gets each character once for
                    // the lifetime of the text system.
                    if (reportedMissing.insert(c).second) {
                        char buf[16];
                        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
                        LogWarning(std::string("text: no glyph for ") + buf + " in " + style.font->name);
                    }
                }
            }
            faceOf[i] = static_cast<uint16_t>(chosen);
            scriptOf[i] = hb_unicode_script(uf, c);
        }
        // Punctuation, digits and marks have no script of their own and take the one before them.
        // In "(a)" the closing bracket becomes Latin here, while the opening one stays invalid
        // until the loop below gives it the first script found. A paragraph with no script at all
        // is shaped as Latin.
        hb_script_t last = HB_SCRIPT_INVALID;
        for (int i = 0; i < n; ++i) {
            hb_script_t& s = scriptOf[i];
            if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN)
                s = last;
            else
                last = s;
        }
        hb_script_t firstReal = HB_SCRIPT_LATIN;
        for (int i = 0; i < n; ++i)
            if (scriptOf[i] != HB_SCRIPT_INVALID) {
                firstReal = scriptOf[i];
                break;
            }
        for (int i = 0; i < n && scriptOf[i] == HB_SCRIPT_INVALID; ++i) scriptOf[i] = firstReal;

        // Shape each run of one face, one style span and one script.
        std::vector<ShapedGlyph> shaped;
        shaped.reserve(n + 8);
        hb_language_t language =
            style.lang.empty() ? hb_language_get_default() : hb_language_from_string(style.lang.c_str(), -1);
        int runStart = 0;
        // Goes one step past the end so that the last run is closed by the same code as the
        // others.
        for (int i = 1; i <= n; ++i) {
            if (i < n && faceOf[i] == faceOf[runStart] && spanOf[p0 + i] == spanOf[p0 + runStart] &&
                scriptOf[i] == scriptOf[runStart])
                continue;
            const Face& face = *faces[faceOf[runStart]];
            int span = spanOf[p0 + runStart];
            float scale = SpanSize(m, span, style) / face.upem;
            hb_buffer_clear_contents(buffer);
            // The whole paragraph is passed with the run as a window, so HarfBuzz sees the
            // neighbouring characters, and the clusters come back as paragraph indices.
            hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(para.data()), n, runStart,
                                i - runStart);
            // Left to right also keeps the clusters in rising order, which the placement loop
            // below depends on.
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, scriptOf[runStart]);
            hb_buffer_set_language(buffer, language);
            hb_shape(face.hb, buffer, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned g = 0; g < count; ++g) {
                shaped.push_back({faceOf[runStart], info[g].codepoint, static_cast<int>(info[g].cluster),
                                  span, pos[g].x_advance * scale, pos[g].x_offset * scale,
                                  pos[g].y_offset * scale});
            }
            runStart = i;
        }

        // Advances per character (on the first character of each cluster) and where clusters start.
        std::vector<float> adv(n + 1, 0.0f);
        std::vector<char> clusterStart(n + 1, 0);
        clusterStart[0] = clusterStart[n] = 1;
        for (const auto& g : shaped) {
            adv[g.cluster] += g.advance;
            clusterStart[g.cluster] = 1;
        }
        // Running sums, so the width of any range is one subtraction.
        std::vector<float> prefix(n + 1, 0.0f);
        for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + adv[i];
        // Spaces at the end of a range do not count, so a word still fits when only the space
        // after it would pass the edge.
        auto visibleEnd = [&](int s, int e) {
            while (e > s && IsSpace(para[e - 1])) --e;
            return e;
        };
        auto widthOf = [&](int s, int e) { return prefix[visibleEnd(s, e)] - prefix[s]; };

        std::vector<std::pair<int, int>> lines;
        // A width of zero, a negative one or NaN means no limit, as !(maxWidth > 0) covers all
        // three.
        if (!style.wrap || !(maxWidth > 0)) {
            lines.push_back({0, n});
        } else {
            std::vector<int> breaks = LineBreaks(para, style.lang);
            // The slack absorbs rounding, so a box made exactly as wide as its measured text does
            // not wrap.
            const float limit = maxWidth + 0.01f;
            int s = 0;
            size_t b = 0;
            while (s < n) {
                int fit = -1;
                while (b < breaks.size() && breaks[b] <= s) ++b;
                // Takes the furthest break that fits. With breaks at 4, 8 and 11 and room up to 9
                // characters of equal width, fit ends at 8 and the next line starts there.
                size_t k = b;
                while (k < breaks.size() && widthOf(s, breaks[k]) <= limit) fit = breaks[k++];
                if (fit < 0) {
                    // One word wider than the box: cut it between clusters, at least one per line.
                    int next = k < breaks.size() ? breaks[k] : n;
                    // Taking one cluster even when it is too wide guarantees that s moves on and
                    // the loop ends.
                    fit = s + 1;
                    while (fit < n && !clusterStart[fit]) ++fit;
                    for (int c = fit + 1; c <= next; ++c) {
                        if (!clusterStart[c]) continue;
                        if (widthOf(s, c) > limit) break;
                        fit = c;
                    }
                }
                lines.push_back({s, fit});
                s = fit;
            }
        }

        size_t g = 0;
        for (auto [s, e] : lines) {
            float ascent = 0, lineHeight = 0;
            for (int i = s; i < std::max(e, s + 1) && i < n; ++i) {
                float size = SpanSize(m, spanOf[p0 + i], style);
                // Lines grow with their largest size tag: sizes 16 and 32 on one line give the
                // height and ascent of 32.
                ascent = std::max(ascent, primary.ascender * size);
                lineHeight = std::max(lineHeight, primary.lineHeight * size);
            }
            TextLine line;
            line.top = top;
            line.height = lineHeight;
            line.baseline = top + ascent;
            line.width = widthOf(s, e);
            line.first = p0 + s;
            line.last = p0 + e;
            uint16_t lineIndex = static_cast<uint16_t>(out.lines.size());
            float pen = 0;
            // g runs on across the lines, so each shaped glyph is visited once. This works because
            // both clusters and lines are in rising order.
            while (g < shaped.size() && shaped[g].cluster < e) {
                const auto& sg = shaped[g++];
                if (sg.cluster < s) continue;
                const MarkupSpan* span = m.spans.empty() ? nullptr : &m.spans[sg.span];
                const Face& face = *faces[sg.face];
                PlacedGlyph pg;
                pg.face = sg.face;
                pg.glyph = sg.glyph;
                pg.x = pen + sg.dx;
                // HarfBuzz offsets point up while layout coordinates point down.
                pg.y = line.baseline - sg.dy;
                pg.size = SpanSize(m, sg.span, style);
                pg.line = lineIndex;
                // A slant or weight is synthesised only when the chosen face lacks it, otherwise
                // it would be applied twice.
                pg.italic = (style.italic || (span && span->italic)) && !face.isItalic;
                pg.bold = (style.bold || (span && span->bold)) && !face.isBold;
                pg.tagged = span && span->hasColor;
                if (pg.tagged) pg.color = span->color;
                pen += sg.advance;
                // A space moves the pen but is not stored, as it has nothing to draw.
                if (!IsSpace(para[sg.cluster])) out.glyphs.push_back(pg);
            }
            out.lines.push_back(line);
            top += lineHeight;
        }
    }

    // --- atlas ---

    AtlasPage& NewPage() {
        AtlasPage page;
        page.width = page.height = limits.pageSize;
        page.rgba.assign(static_cast<size_t>(page.width) * page.height * 4, 0);
        for (size_t i = 0; i < page.rgba.size(); i += 4)
            page.rgba[i] = page.rgba[i + 1] = page.rgba[i + 2] = 255;
        // The page starts wholly dirty so that the renderer uploads all of it, the empty parts
        // included.
        page.dirtyX1 = page.width;
        page.dirtyY1 = page.height;
        pages.push_back(std::move(page));
        pageStates.emplace_back();
        return pages.back();
    }

    // Empties a page for reuse. Its glyph entries must go with it, or later lookups would point at
    // other glyphs' pixels. Only alpha is cleared, as the colour channels stay white.
    void Evict(int p) {
        for (uint64_t k : pageStates[p].keys) glyphs.erase(k);
        pageStates[p] = PageState();
        AtlasPage& page = pages[p];
        for (size_t i = 3; i < page.rgba.size(); i += 4) page.rgba[i] = 0;
        page.dirtyX0 = page.dirtyY0 = 0;
        page.dirtyX1 = page.width;
        page.dirtyY1 = page.height;
        ++page.generation;
    }

    // Finds room for a w by h box and gives its corner. It tries a shelf of similar height first,
    // then a new shelf, then any shelf tall enough.
    bool Place(int p, int w, int h, int& x, int& y) {
        PageState& st = pageStates[p];
        const int size = pages[p].width;
        for (auto& shelf : st.shelves) {
            // The box must fill at least three quarters of the shelf's height: a shelf of 30 takes
            // heights 23 to 30 here, so small glyphs do not use up tall shelves.
            if (h <= shelf.h && shelf.x + w <= size && h * 4 >= shelf.h * 3) {
                x = shelf.x;
                y = shelf.y;
                shelf.x += w;
                return true;
            }
        }
        if (st.nextY + h <= pages[p].height && w <= size) {
            st.shelves.push_back({st.nextY, h, w});
            x = 0;
            y = st.nextY;
            st.nextY += h;
            return true;
        }
        // Shelves of another height may still have room at their ends.
        for (auto& shelf : st.shelves) {
            if (h <= shelf.h && shelf.x + w <= size) {
                x = shelf.x;
                y = shelf.y;
                shelf.x += w;
                return true;
            }
        }
        return false;
    }

    // Looks for room in the existing pages, newest first, then adds a page up to the limit, then
    // clears the page unused for longest. The result is -1 when the box does not fit even an empty
    // page.
    int Allocate(int w, int h, int& x, int& y) {
        for (int p = static_cast<int>(pages.size()) - 1; p >= 0; --p)
            if (Place(p, w, h, x, y)) return p;
        if (static_cast<int>(pages.size()) < limits.maxPages) {
            NewPage();
            int p = static_cast<int>(pages.size()) - 1;
            if (Place(p, w, h, x, y)) return p;
            return -1;
        }
        int victim = -1;
        for (int p = 0; p < static_cast<int>(pages.size()); ++p)
            if (pages[p].lastUsed < frame && (victim < 0 || pages[p].lastUsed < pages[victim].lastUsed))
                victim = p;
        if (victim < 0) {
            // Everything is in use by this very frame: go over the limit until it passes.
            if (!warnedOverLimit) LogWarning("text: glyph atlas over its page limit for one frame");
            warnedOverLimit = true;
            NewPage();
            victim = static_cast<int>(pages.size()) - 1;
        } else {
            Evict(victim);
        }
        return Place(victim, w, h, x, y) ? victim : -1;
    }

    // Returns the cached bitmap or draws it now. The pixel size is clamped, and the result's
    // pixelSize tells the caller which size to scale from.
    AtlasGlyph Glyph(const PlacedGlyph& g, int px) {
        int used = std::clamp(px, 1, kMaxGlyphPixels);
        uint64_t key = GlyphKey(g, used);
        auto it = glyphs.find(key);
        if (it != glyphs.end()) {
            // Marks the page on a cache hit too; without this a page in steady use would look old
            // and be cleared.
            if (it->second.page >= 0) pages[it->second.page].lastUsed = frame;
            return it->second;
        }
        AtlasGlyph out;
        out.pixelSize = used;
        if (g.face >= faces.size()) return out;
        Face& face = *faces[g.face];
        if (face.pixelSize != used) {
            FT_Set_Pixel_Sizes(face.ft, 0, used);
            face.pixelSize = used;
        }
        // In 16.16 fixed point 0x3700 is about 0.215, so a point moves right by that share of its
        // height.
        FT_Matrix shear{0x10000, 0x3700, 0, 0x10000};  // about 12 degrees
        // The transform stays on the face between calls, so it is set each time, with null to undo
        // an earlier slant.
        FT_Set_Transform(face.ft, g.italic ? &shear : nullptr, nullptr);
        if (FT_Load_Glyph(face.ft, g.glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
            // Failures are cached with page -1, so a broken glyph is not loaded again on each
            // draw.
            glyphs.emplace(key, out);
            return out;
        }
        FT_GlyphSlot slot = face.ft->glyph;
        // The strength is in 1/64 pixel and comes to 1/24 of the size: 48 pixels gives 128, or 2
        // pixels. It must come before rendering, since it works on the outline.
        if (g.bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, used * 64 / 24);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            glyphs.emplace(key, out);
            return out;
        }
        const FT_Bitmap& bm = slot->bitmap;
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        out.w = static_cast<int>(bm.width);
        out.h = static_cast<int>(bm.rows);
        if (out.w == 0 || out.h == 0) {
            out.w = out.h = 0;
            glyphs.emplace(key, out);
            return out;
        }
        int x = 0, y = 0;
        int p = Allocate(out.w + 2 * kPad, out.h + 2 * kPad, x, y);
        // Not cached, unlike the failures above, so a later call tries for room again.
        if (p < 0) return AtlasGlyph{};
        AtlasPage& page = pages[p];
        for (int r = 0; r < out.h; ++r) {
            const uint8_t* src = bm.buffer + r * bm.pitch;
            // Writes inside the border, and only to alpha, since the page is already white.
            uint8_t* dst = &page.rgba[(static_cast<size_t>(y + kPad + r) * page.width + x + kPad) * 4];
            for (int c = 0; c < out.w; ++c) dst[c * 4 + 3] = src[c];
        }
        // The dirty box covers the border as well and grows to hold all changes until the renderer
        // calls MarkClean.
        if (!page.Dirty()) {
            page.dirtyX0 = x;
            page.dirtyY0 = y;
            page.dirtyX1 = x + out.w + 2 * kPad;
            page.dirtyY1 = y + out.h + 2 * kPad;
        } else {
            page.dirtyX0 = std::min(page.dirtyX0, x);
            page.dirtyY0 = std::min(page.dirtyY0, y);
            page.dirtyX1 = std::max(page.dirtyX1, x + out.w + 2 * kPad);
            page.dirtyY1 = std::max(page.dirtyY1, y + out.h + 2 * kPad);
        }
        page.lastUsed = frame;
        out.page = p;
        out.x = x + kPad;
        out.y = y + kPad;
        glyphs.emplace(key, out);
        pageStates[p].keys.push_back(key);
        return out;
    }

    void NextFrame() {
        ++frame;
        // Pages added past the limit go again once no frame needs them.
        while (static_cast<int>(pages.size()) > limits.maxPages && pages.back().lastUsed + 1 < frame) {
            // Only the last page can be dropped, because glyphs store page numbers and removing
            // one in the middle would shift the others.
            int p = static_cast<int>(pages.size()) - 1;
            for (uint64_t k : pageStates[p].keys) glyphs.erase(k);
            pages.pop_back();
            pageStates.pop_back();
        }
        if (frame % 64 == 0 || layouts.size() > 8192) {
            // Normally layouts unused for more than 600 frames go, checked every 64 frames. Above
            // 8192 entries only those used in the frame that just ended are kept.
            uint64_t keep = layouts.size() > 8192 ? 1 : 600;
            for (auto it = layouts.begin(); it != layouts.end();) {
                if (it->second.lastFrame + keep < frame)
                    it = layouts.erase(it);
                else
                    ++it;
            }
        }
    }
};

// The free space is negative when a line is wider than the rectangle: a line of 120 centred in 100
// starts at -10 and sticks out equally on both sides.
float TextLayout::LineX(int i, float rectWidth, TextAnchor anchor) const {
    float free = rectWidth - lines[i].width;
    switch (anchor) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return free * 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return free;
        default:
            return 0;
    }
}

// As LineX, but for the height of the whole block, so the lines move down together.
float TextLayout::BlockY(float rectHeight, TextAnchor anchor) const {
    float free = rectHeight - height;
    switch (anchor) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return free * 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return free;
        default:
            return 0;
    }
}

TextSystem::TextSystem(Content& content, AtlasLimits limits) : impl_(std::make_unique<Impl>()) {
    impl_->content = &content;
    impl_->limits = limits;
    // If this throws, the Impl's destructor still runs, with null handles that it skips.
    if (FT_Init_FreeType(&impl_->ft) != 0) throw std::runtime_error("text: FreeType did not start");
    impl_->buffer = hb_buffer_create();
}

TextSystem::TextSystem(std::string fontDir, AtlasLimits limits) : impl_(std::make_unique<Impl>()) {
    while (fontDir.size() > 1 && fontDir.back() == '/') fontDir.pop_back();
    // Trailing slashes are removed first because the parent of "data/font/" is "data/font", while
    // "data/font" gives the wanted "data".
    impl_->ownContent = std::make_unique<Content>(std::filesystem::path(fontDir).parent_path().string());
    impl_->content = impl_->ownContent.get();
    impl_->limits = limits;
    if (FT_Init_FreeType(&impl_->ft) != 0) throw std::runtime_error("text: FreeType did not start");
    impl_->buffer = hb_buffer_create();
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
TextSystem::~TextSystem() = default;

const Font* TextSystem::LoadFont(std::string_view resource) {
    return impl_->LoadFont(resource);
}

// Gives the same pointer for a resource on each later call. A font that did not load gives null,
// and a file that cannot be read throws FileError out of ReadFile.
FontPtr TextSystem::FontFileOf(std::string_view resource) {
    if (auto it = impl_->files.find(resource); it != impl_->files.end()) return it->second;
    const Font* font = impl_->LoadFont(resource);
    if (!font) return nullptr;
    auto file = std::make_shared<FontFile>();
    file->name = std::string(resource);
    // Takes the first regular face only; the rest of the chain is found again by the resource
    // name.
    file->bytes = ReadFile(impl_->faces[font->regular[0]]->path);
    return impl_->files.emplace(std::string(resource), std::move(file)).first->second;
}

const TextLayout& TextSystem::Layout(std::string_view text, const TextStyle& style, float width) {
    return impl_->Layout(text, style, width);
}

float TextSystem::MeasureHeight(std::string_view text, const TextStyle& style, float width) {
    // Fills the same cache as Layout, so measuring a text and then drawing it at that width builds
    // it once.
    return impl_->Layout(text, style, width).height;
}

AtlasGlyph TextSystem::Glyph(const PlacedGlyph& g, int pixelSize) {
    return impl_->Glyph(g, pixelSize);
}

const std::vector<AtlasPage>& TextSystem::Pages() const {
    return impl_->pages;
}
// The renderer needs write access to mark pages clean. Glyph and NextFrame can add or remove
// pages, so references into the vector should not be kept across them.
std::vector<AtlasPage>& TextSystem::Pages() {
    return impl_->pages;
}
void TextSystem::NextFrame() {
    impl_->NextFrame();
}
uint64_t TextSystem::Frame() const {
    return impl_->frame;
}
size_t TextSystem::CachedLayouts() const {
    return impl_->layouts.size();
}
size_t TextSystem::CachedGlyphs() const {
    return impl_->glyphs.size();
}
size_t TextSystem::FaceCount() const {
    return impl_->faces.size();
}

}  // namespace zolva
