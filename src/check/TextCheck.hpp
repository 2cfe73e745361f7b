#pragma once
// A translation against the English table: keys it lacks, sentences left in English, and markup or
// "{n}" placeholders that differ (an unbalanced tag breaks the line it is in; a lost placeholder
// drops the number the screen puts there).

#include <string>
#include <string_view>
#include <vector>

#include "data/Settings.hpp"

namespace zolva::contentcheck {

struct TranslationGap {
    enum class Kind { Missing, Untranslated, Markup, Placeholder };
    Kind kind = Kind::Missing;
    std::string key;
    std::string detail;  // for markup and placeholders: what English has and what the translation has
};

// The rich-text tags of a text in order, by name ("<color>", "</color>", "<b>"); attribute values
// are the translator's to change.
std::vector<std::string> MarkupTags(std::string_view text);
// The "{n}" placeholders of a text, sorted (a translation may reorder them).
std::vector<std::string> Placeholders(std::string_view text);

std::vector<TranslationGap> CompareWithEnglish(const TextSet& english, const TextSet& other);

}  // namespace zolva::contentcheck
