// Line-break opportunities from ICU: spaces for the alphabets, between characters for Japanese and
// Chinese (with their rules for punctuation that may not start or end a line), and between words for
// Thai, which ICU finds with its dictionary.

#include <map>
#include <memory>
#include <string>

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include "base/Names.hpp"
#include "engine/sys/Log.hpp"
#include "engine/text/Text.hpp"

namespace zolva {

namespace {

struct BreakerDeleter {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};

std::string IcuLocale(std::string_view lang) {
    // Strict rules for Japanese and Chinese: no small kana, prolonged sound mark or closing
    // punctuation at the start of a line.
    if (lang.empty()) return "root";
    if (lang == names::language::ja) return "ja@lb=strict";
    if (lang == names::language::zh_hans) return "zh_Hans@lb=strict";
    if (lang == names::language::zh_hant) return "zh_Hant@lb=strict";
    std::string out(lang);
    for (char& c : out)
        if (c == '-') c = '_';
    return out;
}

// Break iterators are costly to open, so one is kept per locale (the GUI runs on one thread).
UBreakIterator* Breaker(std::string_view lang) {
    static std::map<std::string, std::unique_ptr<UBreakIterator, BreakerDeleter>, std::less<>> cache;
    auto it = cache.find(lang);
    if (it != cache.end()) return it->second.get();
    UErrorCode err = U_ZERO_ERROR;
    UBreakIterator* b = ubrk_open(UBRK_LINE, IcuLocale(lang).c_str(), nullptr, 0, &err);
    if (U_FAILURE(err)) {
        LogWarning(std::string("text: no line breaker for ") + std::string(lang) + ": " + u_errorName(err));
        b = nullptr;
    }
    return cache.emplace(std::string(lang), std::unique_ptr<UBreakIterator, BreakerDeleter>(b))
        .first->second.get();
}

}  // namespace

std::vector<int> LineBreaks(std::u32string_view paragraph, std::string_view lang) {
    std::vector<int> out;
    const int n = static_cast<int>(paragraph.size());
    if (n == 0) {
        out.push_back(0);
        return out;
    }
    std::vector<int> toCodepoint;  // UTF-16 index -> codepoint index
    const std::u16string utf16 = ToUtf16(paragraph, &toCodepoint);
    toCodepoint.push_back(n);

    UBreakIterator* b = Breaker(lang);
    if (!b) b = Breaker("");
    UErrorCode err = U_ZERO_ERROR;
    if (b)
        ubrk_setText(b, reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()),
                     &err);
    if (!b || U_FAILURE(err)) {
        // Without ICU's rules every character boundary is allowed: text still fits its box.
        for (int i = 1; i <= n; ++i) out.push_back(i);
        return out;
    }
    for (int32_t p = ubrk_following(b, 0); p != UBRK_DONE; p = ubrk_next(b)) {
        int cp = toCodepoint[p];
        if (out.empty() || out.back() != cp) out.push_back(cp);
    }
    if (out.empty() || out.back() != n) out.push_back(n);
    if (lang == names::language::ko) {
        // Korean wraps at its spaces, not between the syllables of a word.
        auto hangul = [](char32_t c) {
            return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) ||
                   (c >= 0x3130 && c <= 0x318F);
        };
        std::erase_if(out, [&](int p) { return p < n && hangul(paragraph[p - 1]) && hangul(paragraph[p]); });
    }
    // Detach from our buffer, which dies with this call.
    ubrk_setText(b, nullptr, 0, &err);
    return out;
}

}  // namespace zolva
