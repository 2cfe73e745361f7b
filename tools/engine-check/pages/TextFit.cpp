// The text-fit pages of the engine check: for every language ("text_fit_de", ...), the longest text
// of its table for each widget that wraps (the spoken line, the card panel's description, a
// tutorial page, a note's popup), laid out in that widget's box at the size the screens draw it.
// A text taller than its box would be cut off or run into the next widget.

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Check.hpp"
#include "GuiPage.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva::check {

namespace {

// The boxes and sizes as the screens use them (ui/Story.cpp, overlays/Hands.cpp).
struct Widget {
    const char* what;
    std::regex keys;
    Rect box;  // size of the screen's box, placed on this page at its own spot
    float size;
    bool italic;
    Vec2 at;
    // Lines the box is made for; 0: whatever its height holds. The spoken line's box is as high as
    // two lines of English, so a third line is the overflow there, whatever the face's leading.
    int lines = 0;
};

const std::vector<Widget>& Widgets() {
    static const std::vector<Widget> w = {
        {"spoken line",
         std::regex("SYS_DIALOGUE_(?!.*_(TITLE|TEXT)$).*"),
         {0, 0, 1100, 86},
         32,
         true,
         {250, 40},
         2},
        {"card description", std::regex("TRICK_\\d+_DESC_\\d+"), {0, 0, 720, 130}, 26, false, {40, 250}},
        {"tutorial page", std::regex("HELP_\\d+_TEXT"), {0, 0, 860, 400}, 26, false, {40, 440}},
        {"note popup",
         std::regex("SYS_(MEMO_\\d+|DIALOGUE_FEMMEART_\\d+)_TEXT"),
         {0, 0, 680, 200},
         24,
         false,
         {880, 250}},
    };
    return w;
}

struct Fit {
    std::string key, text;
    float height = 0, allowed = 0;
};

struct FitState {
    std::vector<Fit> longest;  // one per widget
    int missingGlyphs = 0;
    bool fontMissing = false, tableRead = false;
};

FitState& State(const std::string& code) {
    static std::map<std::string, FitState> states;
    return states[code];
}

void Build(Context& ctx, const GuiPageLanguage& lang) {
    FitState& s = State(lang.code);
    s = FitState{};
    std::vector<std::pair<std::string, std::string>> table;
    const std::string path = JoinPath(ContentDir(), "Text/text_" + lang.code + ".json");
    if (FileExists(path)) {
        auto j = nlohmann::json::parse(ReadFile(path));
        const auto& k = j["k"];
        const auto& v = j["v"];
        for (size_t i = 0; i < k.size() && i < v.size(); ++i)
            table.emplace_back(k[i].get<std::string>(), v[i].get<std::string>());
        s.tableRead = true;
    }
    TextStyle style;
    style.font = ctx.engine.text.LoadFont(lang.body);
    style.lang = lang.code;
    if (!style.font) {
        s.fontMissing = true;
        return;
    }
    for (const Widget& w : Widgets()) {
        Fit best;
        TextStyle st = style;
        st.size = w.size;
        st.italic = w.italic;
        for (const auto& [key, text] : table) {
            if (!std::regex_match(key, w.keys)) continue;
            const auto& layout = ctx.engine.text.Layout(text, st, w.box.w);
            s.missingGlyphs += layout.missingGlyphs;
            const float h = ctx.engine.gui.TextHeight(text, st, w.box.w);
            if (h > best.height) best = {key, text, h, 0};
        }
        best.allowed = w.lines > 0
                           ? ctx.engine.gui.TextHeight(std::string(w.lines - 1, '\n') + "M", st, w.box.w)
                           : w.box.h;
        s.longest.push_back(best);
    }
    const float scale = ctx.engine.CanvasScale();
    const float width = ctx.engine.GetBackend().Width() / scale;
    ctx.gui = [&ctx, lang, width, style](Gui& gui) {
        FitState& st = State(lang.code);
        gui.BeginGroup({(width - 1600) / 2, 0, 1600, 900});
        gui.Fill({0, 0, 1600, 900}, Color(0.1f, 0.07f, 0.1f, 1));
        TextStyle note = style;
        note.size = 16;
        note.wrap = false;
        note.color = Color(0.62f, 0.6f, 0.64f, 1);
        for (size_t i = 0; i < Widgets().size() && i < st.longest.size(); ++i) {
            const Widget& w = Widgets()[i];
            const Rect box{w.at.x, w.at.y, w.box.w, w.box.h};
            gui.Fill(box, Color(0.06f, 0.03f, 0.06f, 1));
            gui.Fill({box.x, box.y + box.h, box.w, 2}, Color(1, 0.02f, 0.35f, 1));
            gui.Label({box.x, box.y - 20, box.w, 20}, std::string(w.what) + ": " + st.longest[i].key, note);
            TextStyle t = style;
            t.size = w.size;
            t.italic = w.italic;
            t.anchor = TextAnchor::MiddleCenter;
            t.color = Color(1, 0.97f, 0.9f, 1);
            gui.Label(box, st.longest[i].text, t);
        }
        gui.EndGroup();
    };
}

void Check(Context& ctx, const Image&, const GuiPageLanguage& lang) {
    const FitState& s = State(lang.code);
    ctx.Expect(s.tableRead, "Text/text_" + lang.code + ".json read");
    ctx.Expect(!s.fontMissing, "body font of " + lang.code + " loads");
    ctx.Expect(s.missingGlyphs == 0, lang.code + ": every character of the table has a glyph (missing " +
                                         std::to_string(s.missingGlyphs) + ")");
    for (size_t i = 0; i < Widgets().size() && i < s.longest.size(); ++i) {
        const Widget& w = Widgets()[i];
        const Fit& f = s.longest[i];
        ctx.Expect(!f.key.empty(), lang.code + ": the table has texts for the " + w.what);
        ctx.Expect(f.height <= f.allowed, lang.code + ": " + f.key + " fits the " + w.what + " (" +
                                              std::to_string(int(f.height)) + " of " +
                                              std::to_string(int(f.allowed)) + " high)");
    }
}

struct Registrar {
    Registrar() {
        for (const GuiPageLanguage& lang : GuiPageLanguages())
            Pages().push_back(Page{"text_fit_" + lang.code, [lang](Context& ctx) { Build(ctx, lang); },
                                   [lang](Context& ctx, const Image& img) { Check(ctx, img, lang); }});
    }
} registrar;

}  // namespace

}  // namespace zolva::check
