#include "game/Language.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "game/Game.hpp"

namespace zolva {

namespace {

constexpr std::array<std::string_view, 15> kNames = {
    "日本語",   "English", "简体中文", "繁體中文",       "한국어",  "Français",
    "Deutsch",  "Polski",  "Русский",  "Português (BR)", "Español", "Español (Latinoamérica)",
    "Italiano", "Türkçe",  "ไทย",
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

}  // namespace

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
            return (l + "-").find(std::string("-") + part + "-") != std::string::npos;
        };
        if (has("hans") || has("cn") || has("sg")) return "zh-hans";
        if (has("hant") || has("tw") || has("hk") || has("mo")) return "zh-hant";
    }
    return "en";
}

std::string BodyFontFor(std::string_view lang) {
    if (lang == "ja") return "font/ShipporiAntiqueB1-Regular";
    if (lang == "zh-hans") return "font/MiSans-Demibold";
    if (lang == "zh-hant") return "font/MiSansTC-Demibold";
    if (lang == "ko") return "font/MinSans-SemiBold";
    if (lang == "th") return "font/MiSansThai-Demibold";
    return "font/Oswald-Medium";
}

std::string HeadFontFor(std::string_view lang) {
    const char* suffix = lang == "ja"        ? "JP"
                         : lang == "zh-hans" ? "SC"
                         : lang == "zh-hant" ? "TC"
                         : lang == "ko"      ? "KR"
                         : lang == "th"      ? "Thai"
                                             : "";
    return std::string("font/NotoSerif") + suffix + "-Black";
}

std::string_view LanguageName(int position) {
    if (position < 0) position = 0;
    return kNames[std::min<size_t>(size_t(position), kNames.size() - 1)];
}

std::string Game::T(const std::string& key) const {
    if (key.empty()) return {};
    auto it = words.find(key);
    return it == words.end() ? key : it->second;
}

void Game::Language(const std::string& lang) {
    const auto& langs = data->languages;
    const std::string code = std::find(langs.begin(), langs.end(), lang) != langs.end() ? lang : "en";
    settings.lang = code;
    const auto table = ReadJson<TextSet>("Text/text_" + code);
    words.clear();
    // A later duplicate key wins.
    for (size_t i = 0; i < table.k.size() && i < table.v.size(); ++i) words[table.k[i]] = table.v[i];
    mainFont = BodyFontFor(code);
    headFont = HeadFontFor(code);
}

}  // namespace zolva
