#pragma once
// The engine check's GUI page: one screen per language drawn with the GUI toolkit.

#include <map>
#include <string>

#include "engine/gui/Gui.hpp"

namespace zolva {

struct GuiSample {
    std::string title, button, text;
};

struct GuiPageLanguage {
    int index = 0;  // position in the language list
    std::string code, body, head;
};

struct GuiPageStats {
    int missingGlyphs = 0;
    int clicks = 0;
    bool fontsMissing = false;
};

// The fifteen languages with their body and heading fonts.
const std::vector<GuiPageLanguage>& GuiPageLanguages();
// Sample texts by language code from a JSON file {code: {title, button, text}}.
std::map<std::string, GuiSample> LoadGuiSamples(const std::string& path);
// Draws the page on a 1600 x 900 canvas in the current pass.
GuiPageStats DrawGuiPage(Gui& gui, TextSystem& text, const GuiPageLanguage& lang, const GuiSample& sample);

}  // namespace zolva
