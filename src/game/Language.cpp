/*
 * Chooses the language and supplies its texts and fonts. A system locale is reduced to one of the
 * game's codes; Choose checks a code against the rules' list, stores it in the settings and loads
 * its words, which T then looks up. Each step has a fallback: English for an unknown language or a
 * table that does not load, and the key itself for a missing text.
 */
#include "game/Language.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/System.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast is needed because tolower is undefined for negative char values.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

}  // namespace

// Cuts the encoding, then matches the part before the first hyphen. "zh_TW.UTF-8" becomes "zh-tw"
// and gives "zh-hant"; "pt_PT" gives "pt-br", as the region counts only for "zh".
std::string LangForLocale(std::string_view locale) {
    const std::string l = Lower(locale.substr(0, locale.find('.')));  // "de_DE.UTF-8"
    const std::string language = l.substr(0, l.find('-'));
    static const std::pair<const char*, const char*> plain[] = {
        {"fr", "fr"},    {"de", "de"}, {"it", "it"}, {"ja", "ja"}, {"ko", "ko"}, {"pl", "pl"},
        {"pt", "pt-br"}, {"ru", "ru"}, {"es", "es"}, {"th", "th"}, {"tr", "tr"},
    };
    for (const auto& [from, to] : plain)
        if (language == from) return to;
    if (language == "zh") {
        // Only a script or a region tells the two apart; a bare "zh" is unspecified.
        auto has = [&](const char* part) {
            // The hyphens on both sides make a part match whole, also at the end of the string.
            return (l + "-").find(std::string("-") + part + "-") != std::string::npos;
        };
        if (has("hans") || has("cn") || has("sg")) return "zh-hans";
        if (has("hant") || has("tw") || has("hk") || has("mo")) return "zh-hant";
    }
    return "en";
}

// Falls back to the English entry, and to null when the set has none. The pointer is into `set`
// and is valid only while that set is unchanged.
const LanguageDef* FindLanguage(const LanguageSet& set, std::string_view code) {
    const LanguageDef* en = nullptr;
    for (const LanguageDef& l : set.languages) {
        if (l.code == code) return &l;
        if (l.code == names::language::en) en = &l;
    }
    return en;
}

std::string Languages::Name(int position) const {
    const auto& names = list_.languages;
    // Checked before the clamp, whose upper bound would be -1 for an empty list. Otherwise -1
    // gives the first name and a position past the end the last.
    if (names.empty()) return {};
    position = std::clamp(position, 0, int(names.size()) - 1);
    return names[size_t(position)].name;
}

std::string Languages::T(const std::string& key) const {
    if (key.empty()) return {};
    auto it = words_.find(key);
    return it == words_.end() ? key : it->second;
}

std::string Game::T(const std::string& key) const {
    return languages->T(key);
}

void Languages::SetFonts(std::string mainFont, std::string headFont) {
    mainFont_ = std::move(mainFont);
    headFont_ = std::move(headFont);
}

// The rules must be loaded, as their list decides which codes are accepted. The old words are
// cleared first, so none of the former language shows through.
void Languages::Choose(const std::string& lang) {
    const auto& langs = game_.data->languages;
    const std::string code = std::find(langs.begin(), langs.end(), lang) != langs.end() ? lang : "en";
    game_.settings.lang = code;
    words_.clear();
    auto load = [&](const std::string& c) {
        const auto table = game_.engine.content.Optional<TextSet>("Text/text_" + c);
        if (!table) return false;
        // A later duplicate key wins.
        for (size_t i = 0; i < table->k.size() && i < table->v.size(); ++i) words_[table->k[i]] = table->v[i];
        return true;
    };
    // A table that cannot be read is named once; the English texts stand in for it, and with no
    // English either every text shows as its key.
    if (!load(code) && code != names::language::en) load("en");
    loaded_ = true;
    // Read once and kept; an empty list is tried again on the next call.
    if (list_.languages.empty())
        list_ = game_.engine.content.Optional<LanguageSet>("languages").value_or(LanguageSet{});
    // Looked up by the chosen code even when the English texts stood in, so the fonts remain those
    // of the chosen language.
    const LanguageDef* def = FindLanguage(list_, code);
    mainFont_ = def ? def->bodyFont : std::string();
    headFont_ = def ? def->headFont : std::string();
}

// Only the first system locale counts; the later ones are not tried when it maps to English.
std::string Languages::SystemLang() {
    const auto& locales = System().languages;
    return locales.empty() ? "en" : LangForLocale(locales.front());
}

}  // namespace zolva
