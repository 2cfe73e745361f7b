#pragma once
// The small shared tables of "languages" and "palette": the generators read their sources too, so
// a language's name, its fonts and the game's colours are written in one place.

#include <string>
#include <vector>

#include "base/Fields.hpp"

namespace zolva {

struct LanguageDef {
    std::string code;
    std::string name;      // shown on its button in every language
    std::string bodyFont;  // font resources
    std::string headFont;
    ZOLVA_FIELDS(code, name, bodyFont, headFont)
};

struct LanguageSet {
    std::vector<LanguageDef> languages;  // in the settings screen's order
    ZOLVA_FIELDS(languages)
};

// Colours as r, g, b, a in 0..1.
struct PaletteDef {
    std::vector<float> Pink, Cream, Ink, Grey, Green, Panel;
    ZOLVA_FIELDS(Pink, Cream, Ink, Grey, Green, Panel)
};

// Empty when every colour has four components in 0..1, else what is wrong first.
std::string CheckPalette(const PaletteDef& p);

}  // namespace zolva
