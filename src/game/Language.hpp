#pragma once
// Languages: the text table of the current language, its fonts and the language names.

#include <string>
#include <string_view>
#include <unordered_map>

namespace zolva {

struct LanguageState {
    std::unordered_map<std::string, std::string> words;
    std::string mainFont;  // font resource names of the current language
    std::string headFont;
};

// The language code for a system locale such as "de_DE", "pt-BR", "zh_Hant_TW" or "zh-CN".
std::string LangForLocale(std::string_view locale);

// The body and heading font resources of a language code.
std::string BodyFontFor(std::string_view lang);
std::string HeadFontFor(std::string_view lang);

// The display name of the language at `position` of the rules' language list.
std::string_view LanguageName(int position);

}  // namespace zolva
