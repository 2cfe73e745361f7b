#pragma once
// Languages: the text table of the current language, its fonts and the language names.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "data/Look.hpp"

namespace zolva {

class Game;

// The text table of the current language, its fonts and the list of languages.
class Languages {
public:
    explicit Languages(Game& game) : game_(game) {}

    // The translation of a text key: empty for an empty key, the key itself when the table lacks it.
    std::string T(const std::string& key) const;
    // Switches tables, fonts and settings.lang; a code the rules do not list becomes "en".
    void Choose(const std::string& lang);
    // The name of the language at `position` of the rules' list (the last name past the end).
    std::string Name(int position) const;
    // The code of the system's language (LangForLocale of its locale).
    static std::string SystemLang();

    // A language has been chosen (its table read, or named as missing).
    bool Loaded() const { return loaded_; }
    // Font resource names of the current language; empty for the engine's default.
    const std::string& MainFont() const { return mainFont_; }
    const std::string& HeadFont() const { return headFont_; }
    // Shows the current texts in another language's fonts (a language with no table of its own).
    void SetFonts(std::string mainFont, std::string headFont);
    // Puts one text into the current table, over any it had.
    void SetWord(const std::string& key, std::string text) { words_[key] = std::move(text); }
    // The "languages" resource: names and fonts per code, read once by the first Choose.
    const LanguageSet& List() const { return list_; }
    void SetList(LanguageSet list) { list_ = std::move(list); }

private:
    Game& game_;
    std::unordered_map<std::string, std::string> words_;
    std::string mainFont_;
    std::string headFont_;
    bool loaded_ = false;
    LanguageSet list_;
};

// The language code for a system locale such as "de_DE", "pt-BR", "zh_Hant_TW" or "zh-CN".
std::string LangForLocale(std::string_view locale);

// The entry for a code, else the one for "en", else none.
const LanguageDef* FindLanguage(const LanguageSet& set, std::string_view code);

}  // namespace zolva
