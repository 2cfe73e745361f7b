/*
 * Compares a translation with the English table and lists where they differ. CompareWithEnglish
 * indexes the translation by key, then walks the English entries in their own order, so gaps come
 * out in that order and one key can give several. MarkupTags and Placeholders reduce each text to
 * a list, and the two lists are compared whole. A key that only the translation has gives no gap.
 */
#include "check/TextCheck.hpp"

#include <algorithm>
#include <cctype>
#include <map>

namespace zolva::contentcheck {
namespace {

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += p;
    return out.empty() ? "none" : out;
}

// Three words or more: a name, a number or a single word may well stay as it is in another language.
bool IsSentence(std::string_view text) {
    int words = 0;
    bool inWord = false;
    for (unsigned char c : text) {
        const bool letter = std::isalpha(c) != 0;
        if (letter && !inWord) ++words;
        // An apostrophe keeps a word open, so "don't" counts once; a digit or space ends it.
        inWord = letter || (inWord && c == '\'');
    }
    return words >= 3;
}

}  // namespace

std::vector<std::string> MarkupTags(std::string_view text) {
    std::vector<std::string> tags;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const size_t end = text.find('>', i + 1);
        // With no '>' left, no later '<' can be closed either.
        if (end == std::string_view::npos) break;
        std::string_view inside = text.substr(i + 1, end - i - 1);
        const bool closing = !inside.empty() && inside[0] == '/';
        if (closing) inside.remove_prefix(1);
        // In "a < b <b>" the first '<' takes " b <b" as its inside, finds no name and moves on one
        // character, so the real tag is still found.
        size_t n = 0;
        while (n < inside.size() && std::isalpha(static_cast<unsigned char>(inside[n]))) ++n;
        // "<" in running text ("a < b") is no tag: a tag's name follows at once.
        if (n == 0 || (n < inside.size() && inside[n] != '=' && inside[n] != ' ')) continue;
        std::string name(inside.substr(0, n));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // "<Color=red>" becomes "<color>" and "</B>" becomes "</b>".
        tags.push_back((closing ? "</" : "<") + name + ">");
        i = end;
    }
    return tags;
}

std::vector<std::string> Placeholders(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // At least one digit is needed: "{12}" counts, "{}" and "{x}" do not.
        if (j > i + 1 && j < text.size() && text[j] == '}') {
            out.emplace_back(text.substr(i, j - i + 1));
            i = j;
        }
    }
    // Sorting keeps repeats, so a text using "{0}" twice differs from one using it once.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<TranslationGap> CompareWithEnglish(const TextSet& english, const TextSet& other) {
    std::map<std::string_view, std::string_view> theirs;
    // The views point into `other`. For a repeated key emplace keeps the first value, and an entry
    // without its key or value is left out.
    for (size_t i = 0; i < other.k.size() && i < other.v.size(); ++i) theirs.emplace(other.k[i], other.v[i]);
    std::vector<TranslationGap> gaps;
    using Kind = TranslationGap::Kind;
    for (size_t i = 0; i < english.k.size() && i < english.v.size(); ++i) {
        const std::string& key = english.k[i];
        const std::string_view en = english.v[i];
        auto it = theirs.find(key);
        if (it == theirs.end()) {
            gaps.push_back({Kind::Missing, key, {}});
            continue;
        }
        const std::string_view tr = it->second;
        if (tr == en && IsSentence(en)) gaps.push_back({Kind::Untranslated, key, {}});
        // Tags are compared in order, so the same tags rearranged are a gap.
        const auto enTags = MarkupTags(en), trTags = MarkupTags(tr);
        if (enTags != trTags)
            gaps.push_back({Kind::Markup, key, "English has " + Join(enTags) + ", this has " + Join(trTags)});
        const auto enHoles = Placeholders(en), trHoles = Placeholders(tr);
        if (enHoles != trHoles)
            gaps.push_back(
                {Kind::Placeholder, key, "English has " + Join(enHoles) + ", this has " + Join(trHoles)});
    }
    return gaps;
}

}  // namespace zolva::contentcheck
