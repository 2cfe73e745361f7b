// The GUI page of the engine check: panels, buttons (plain, hovered, pressed, disabled), a heading
// and a paragraph of sample text in one language, the fifteen language names in that language's
// font, markup, a clipped group and a rotated bar. One picture per language.

#include "GuiPage.hpp"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/sys/Files.hpp"

namespace zolva {

namespace {

const Color kPink{1, 0.02f, 0.35f, 1}, kCream{1, 0.97f, 0.9f, 1}, kInk{0.07f, 0.04f, 0.07f, 1},
    kGrey{0.62f, 0.6f, 0.64f, 1}, kGreen{0.2f, 0.85f, 0.55f, 1}, kPanel{0.06f, 0.03f, 0.06f, 0.93f};

const char* kNames[] = {"日本語",   "English",        "简体中文", "繁體中文",
                        "한국어",   "Français",       "Deutsch",  "Polski",
                        "Русский",  "Português (BR)", "Español",  "Español (Latinoamérica)",
                        "Italiano", "Türkçe",         "ไทย"};

void Frame(Gui& gui, const Rect& r, Color c) {
    gui.Fill({r.x, r.y, r.w, 2}, c);
    gui.Fill({r.x, r.y + r.h - 2, r.w, 2}, c);
    gui.Fill({r.x, r.y, 2, r.h}, c);
    gui.Fill({r.x + r.w - 2, r.y, 2, r.h}, c);
}

// A button as the screens draw it: a plate, a label, and the click from the invisible button.
bool Button(Gui& gui, const Rect& r, const std::string& text, bool on, TextStyle style) {
    auto saved = gui.Save();
    if (!on) gui.enabled = false;
    bool hover = gui.Hover(r);
    gui.Fill(r, hover ? kPink : Color(0.2f, 0.12f, 0.18f, 1));
    style.anchor = TextAnchor::MiddleCenter;
    style.color = hover ? Color(1) : (on ? kPink : kGrey);
    gui.Label({r.x, r.y - 3, r.w, r.h}, text, style);
    bool clicked = gui.Hit(r);
    gui.Restore(saved);
    return clicked;
}

}  // namespace

const std::vector<GuiPageLanguage>& GuiPageLanguages() {
    static const std::vector<GuiPageLanguage> langs = [] {
        const char* codes[] = {"ja", "en",    "zh-hans", "zh-hant", "ko", "fr", "de", "pl",
                               "ru", "pt-br", "es",      "es-419",  "it", "tr", "th"};
        std::vector<GuiPageLanguage> out;
        for (int i = 0; i < 15; ++i) {
            std::string c = codes[i];
            GuiPageLanguage l{i, c, "font/Oswald-Medium", "font/NotoSerif-Black"};
            if (c == "ja") l.body = "font/ShipporiAntiqueB1-Regular", l.head = "font/NotoSerifJP-Black";
            if (c == "zh-hans") l.body = "font/MiSans-Demibold", l.head = "font/NotoSerifSC-Black";
            if (c == "zh-hant") l.body = "font/MiSansTC-Demibold", l.head = "font/NotoSerifTC-Black";
            if (c == "ko") l.body = "font/MinSans-SemiBold", l.head = "font/NotoSerifKR-Black";
            if (c == "th") l.body = "font/MiSansThai-Demibold", l.head = "font/NotoSerifThai-Black";
            out.push_back(l);
        }
        return out;
    }();
    return langs;
}

std::map<std::string, GuiSample> LoadGuiSamples(const std::string& path) {
    std::map<std::string, GuiSample> out;
    auto j = nlohmann::json::parse(ReadFile(path));
    for (const auto& [code, v] : j.items())
        out[code] = {v.value("title", ""), v.value("button", ""), v.value("text", "")};
    return out;
}

GuiPageStats DrawGuiPage(Gui& gui, TextSystem& text, const GuiPageLanguage& lang, const GuiSample& sample) {
    GuiPageStats stats;
    TextStyle body;
    body.font = text.LoadFont(lang.body);
    body.lang = lang.code;
    TextStyle head = body;
    head.font = text.LoadFont(lang.head);
    if (!body.font || !head.font) {
        stats.fontsMissing = true;
        return stats;
    }
    auto count = [&](std::string_view s, const TextStyle& st, float w) {
        stats.missingGlyphs += text.Layout(s, st, w).missingGlyphs;
    };

    gui.Fill({0, 0, 1600, 900}, Color(0.1f, 0.07f, 0.1f, 1));
    gui.BeginGroup({0, 0, 1600, 900});

    // Heading and the language code.
    head.size = 46;
    head.anchor = TextAnchor::MiddleCenter;
    head.color = kGreen;
    gui.Fill({430, 20, 740, 80}, kPanel);
    gui.Label({430, 24, 740, 70}, sample.title, head);
    count(sample.title, head, 740);
    TextStyle small = body;
    small.size = 18;
    small.wrap = false;
    small.color = kGrey;
    gui.Label({40, 40, 390, 30}, lang.code + "  " + lang.body, small);

    // The paragraph on a panel, upper left, with its measured height framed.
    TextStyle para = body;
    para.size = 28;
    para.color = kCream;
    const Rect panel{40, 130, 760, 430};
    gui.Fill(panel, kPanel);
    const Rect textRect{60, 150, 720, 390};
    float h = gui.TextHeight(sample.text, para, textRect.w);
    Frame(gui, {textRect.x - 4, textRect.y - 2, textRect.w + 8, h + 4}, Color(0.3f, 0.3f, 0.35f, 1));
    gui.LabelWithShadow(textRect, sample.text, para, {2, 2}, Color(0, 0, 0, 0.9f));
    count(sample.text, para, textRect.w);

    // The same paragraph narrower, centred and italic, on a light panel.
    TextStyle narrow = para;
    narrow.size = 22;
    narrow.italic = true;
    narrow.anchor = TextAnchor::MiddleCenter;
    narrow.color = kInk;
    gui.Fill({830, 130, 360, 430}, kCream);
    gui.Label({845, 140, 330, 410}, sample.text, narrow);
    count(sample.text, narrow, 330);

    // Buttons: plain, hovered (the pointer is over it), selected-looking, disabled.
    TextStyle btn = body;
    btn.size = 28;
    Rect buttons[] = {{1220, 140, 340, 64}, {1220, 220, 340, 64}, {1220, 300, 340, 64}};
    for (int i = 0; i < 3; ++i) {
        if (Button(gui, buttons[i], sample.button, i != 2, btn)) ++stats.clicks;
        count(sample.button, btn, buttons[i].w);
    }
    // Markup: bold, italic, colours, size.
    TextStyle rich = body;
    rich.size = 26;
    rich.richText = true;
    rich.color = kCream;
    const std::string markup = "<b>" + sample.button + "</b> <i>" + sample.button +
                               "</i> <color=#ff0559ff>Pink</color> "
                               "<color=#33d98cff>Green</color> <size=40>40</size>";
    gui.Fill({1220, 390, 340, 170}, kPanel);
    gui.Label({1230, 400, 320, 150}, markup, rich);
    count(markup, rich, 320);

    // The fifteen language names in this language's body font (the language buttons show them).
    TextStyle names = body;
    names.size = 24;
    names.anchor = TextAnchor::MiddleCenter;
    names.color = kCream;
    for (int i = 0; i < 15; ++i) {
        Rect r{40.0f + (i % 5) * 304, 590.0f + (i / 5) * 52, 296, 44};
        gui.Fill(r, i == lang.index ? Color(0.45f, 0.05f, 0.2f, 1) : Color(0.16f, 0.1f, 0.15f, 1));
        gui.Label(r, kNames[i], names);
        count(kNames[i], names, r.w);
    }

    // A group clips: the text runs past its right edge and is cut there.
    gui.BeginGroup({40, 760, 520, 110});
    gui.Fill({0, 0, 520, 110}, Color(0.2f, 0.1f, 0.2f, 1));
    TextStyle clipStyle = para;
    clipStyle.wrap = false;
    clipStyle.size = 34;
    gui.Label({10, 10, 2000, 50}, sample.text, clipStyle);
    gui.EndGroup();
    Frame(gui, {40, 760, 520, 110}, kGreen);

    // Two rotated bars crossing like an X, the colour multiplier at half.
    auto saved = gui.Save();
    gui.color = Color(1, 1, 1, 0.5f);
    for (float angle : {-38.0f, 38.0f}) {
        gui.RotateAroundPivot(angle, {800, 815});
        gui.Fill({620, 800, 360, 30}, kPink);
        gui.ResetRotation();
    }
    gui.Restore(saved);

    // Nine alignments in one box.
    TextStyle anchor = body;
    anchor.size = 18;
    anchor.color = kCream;
    const Rect box{1090, 760, 470, 110};
    gui.Fill(box, kPanel);
    for (int a = 0; a < 9; ++a) {
        anchor.anchor = static_cast<TextAnchor>(a);
        gui.Label(box, std::to_string(a + 1), anchor);
    }
    gui.EndGroup();
    return stats;
}

}  // namespace zolva
