// The GUI pages of the engine check: one per language ("gui_ja", "gui_en", ...), each drawn by the
// GUI toolkit through the frame loop's repaint pass.

#include "Check.hpp"
#include "GuiPage.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva::check {

namespace {

struct GuiPageState {
    std::map<std::string, GuiSample> samples;
    GuiPageStats stats;
    bool samplesRead = false;
};

GuiPageState& State() {
    static GuiPageState s;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The sample paragraphs live with the font subsetting script, beside the content folder.
        std::string path = JoinPath(ContentDir(), "../tools/fonts/samples.json");
        if (FileExists(path)) {
            s.samples = LoadGuiSamples(path);
            s.samplesRead = true;
        }
    }
    return s;
}

void Build(Context& ctx, const GuiPageLanguage& lang) {
    GuiPageState& s = State();
    ctx.Expect(s.samplesRead && s.samples.count(lang.code), "sample text for " + lang.code);
    const float scale = ctx.engine.CanvasScale();
    const float width = ctx.engine.GetBackend().Width() / scale;
    // The pointer rests on the second button, so it shows hovered.
    ctx.pointer = Vec2((width - 1600) / 2 + 1300, 250) * scale;
    ctx.gui = [&ctx, lang, width](Gui& gui) {
        GuiPageState& st = State();
        gui.BeginGroup({(width - 1600) / 2, 0, 1600, 900});
        st.stats = DrawGuiPage(gui, ctx.engine.text, lang, st.samples[lang.code]);
        gui.EndGroup();
    };
}

void Check(Context& ctx, const Image& img, const GuiPageLanguage& lang) {
    GuiPageState& s = State();
    ctx.Expect(!s.stats.fontsMissing, "fonts of " + lang.code + " load");
    ctx.Expect(s.stats.missingGlyphs == 0, lang.code + ": every character has a glyph (missing " +
                                               std::to_string(s.stats.missingGlyphs) + ")");
    const float scale = img.height / 900.0f;
    const float left = (img.width / scale - 1600) / 2;
    auto at = [&](float x, float y) { return Vec2((left + x) * scale, y * scale); };
    ctx.ExpectColor(img, at(1230, 150), {0.2f, 0.12f, 0.18f, 1}, 0.03f, "plain button plate");
    ctx.ExpectColor(img, at(1230, 230), {1, 0.02f, 0.35f, 1}, 0.03f, "hovered button plate");
    ctx.ExpectColor(img, at(45, 135), {0.06f, 0.03f, 0.06f, 1}, 0.05f, "panel behind the paragraph");
    // The paragraph is there: light text pixels on the dark panel.
    int light = 0;
    for (int y = int(at(0, 150).y); y < int(at(0, 400).y); ++y)
        for (int x = int(at(60, 0).x); x < int(at(780, 0).x); ++x) light += img.At(x, y).r > 0.8f;
    ctx.Expect(light > 1500, "paragraph drawn (" + std::to_string(light) + " light pixels)");
    // The clipped group: nothing of its text past its right edge.
    int past = 0;
    for (int y = int(at(0, 770).y); y < int(at(0, 860).y); ++y)
        for (int x = int(at(565, 0).x); x < int(at(600, 0).x); ++x) past += img.At(x, y).r > 0.8f;
    ctx.Expect(past == 0, "text clipped at its group's edge");
}

struct Registrar {
    Registrar() {
        for (const GuiPageLanguage& lang : GuiPageLanguages()) {
            Pages().push_back(Page{"gui_" + lang.code, [lang](Context& ctx) { Build(ctx, lang); },
                                   [lang](Context& ctx, const Image& img) { Check(ctx, img, lang); }});
        }
    }
} registrar;

}  // namespace

}  // namespace zolva::check
