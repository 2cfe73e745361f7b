#pragma once
// Languages: the text table of the current language, its fonts and the language names.

#include <string>
#include <string_view>
#include <unordered_map>

#include "data/Look.hpp"

namespace zolva {

struct LanguageState {
    std::unordered_map<std::string, std::string> words;
    std::string mainFont;  // font resource names of the current language
    std::string headFont;
    bool textLoaded = false;  // a language has been chosen (its table read, or named as missing)
    LanguageSet languageSet;  // the "languages" resource: names and fonts per code, read once
};

// The language code for a system locale such as "de_DE", "pt-BR", "zh_Hant_TW" or "zh-CN".
std::string LangForLocale(std::string_view locale);

// The entry for a code, else the one for "en", else none.
const LanguageDef* FindLanguage(const LanguageSet& set, std::string_view code);

}  // namespace zolva
