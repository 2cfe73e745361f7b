/*
 * Turns rich-text markup into plain characters plus spans of equal style. ParseMarkup walks the
 * input once with a current state: an opening tag saves that state on a stack and changes a copy,
 * a closing tag restores it, and each other character is appended under it. ParseColor and
 * ParseSize judge the values, and a value they refuse leaves its whole tag in the text.
 */
#include <charconv>
#include <optional>

#include "engine/text/Text.hpp"

namespace zolva {

namespace {

enum class Tag { Bold, Italic, Color, Size };

struct Open {
    Tag tag;
    MarkupSpan state;  // the state before the tag opened
};

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Takes #rrggbb, #rrggbbaa or a lower-case name from the table, with or without double quotes
// around it. Anything else is refused.
std::optional<Color> ParseColor(std::u32string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Alpha stays 1 when only six digits are given: #ff8000 gives 1, 128/255, 0 and 1.
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size() / 2; ++i) {
            int hi = HexDigit(v[2 * i]), lo = HexDigit(v[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    struct Named {
        std::u32string_view name;
        Color c;
    };
    static const Named named[] = {
        {U"black", {0, 0, 0, 1}},           {U"white", {1, 1, 1, 1}},      {U"red", {1, 0, 0, 1}},
        {U"green", {0, 0.5f, 0, 1}},        {U"lime", {0, 1, 0, 1}},       {U"blue", {0, 0, 1, 1}},
        {U"yellow", {1, 0.92f, 0.016f, 1}}, {U"cyan", {0, 1, 1, 1}},       {U"magenta", {1, 0, 1, 1}},
        {U"grey", {0.5f, 0.5f, 0.5f, 1}},   {U"orange", {1, 0.65f, 0, 1}}, {U"purple", {0.5f, 0, 0.5f, 1}},
    };
    for (const auto& n : named)
        if (n.name == v) return n.c;
    return std::nullopt;
}

std::optional<float> ParseSize(std::u32string_view v) {
    std::string ascii;
    for (char32_t c : v) {
        // Refused before the narrowing below, which would otherwise turn a wide character into
        // some unrelated ASCII one.
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    float value = 0;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // The whole value must be a number, so "12px" is refused. Writing !(value > 0) also turns away
    // NaN, which a plain value <= 0 would let through.
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !(value > 0) || value > 1000)
        return std::nullopt;
    return value;
}

// Leaves out first and last, which say where a span lies and not how it looks.
bool SameState(const MarkupSpan& a, const MarkupSpan& b) {
    return a.bold == b.bold && a.italic == b.italic && a.hasColor == b.hasColor && a.color == b.color &&
           a.size == b.size;
}

}  // namespace

MarkupText ParseMarkup(std::u32string_view in) {
    MarkupText out;
    std::vector<Open> stack;
    MarkupSpan state;

    auto append = [&](char32_t c) {
        int at = static_cast<int>(out.text.size());
        // A span starts with the first character of a new state, not with the tag, so "<b></b>"
        // leaves no empty span and equal neighbours share one.
        if (out.spans.empty() || !SameState(out.spans.back(), state)) {
            MarkupSpan s = state;
            s.first = s.last = at;
            out.spans.push_back(s);
        }
        out.text.push_back(c);
        out.spans.back().last = at + 1;
    };

    // Applies the tag between '<' and '>' when it is one we know; false leaves it as text.
    auto apply = [&](std::u32string_view tag) {
        if (!tag.empty() && tag[0] == '/') {
            std::u32string_view name = tag.substr(1);
            Tag want;
            if (name == U"b")
                want = Tag::Bold;
            else if (name == U"i")
                want = Tag::Italic;
            else if (name == U"color")
                want = Tag::Color;
            else if (name == U"size")
                want = Tag::Size;
            else
                return false;
            // Only the innermost open tag can be closed: in "<b><i>x</b>" the "</b>" stays as text
            // and both styles remain on.
            if (stack.empty() || stack.back().tag != want) return false;
            // Restoring the saved state, not clearing a flag, is what makes nesting work: after
            // "<b><b>x</b>" the text is still bold.
            state = stack.back().state;
            stack.pop_back();
            return true;
        }
        MarkupSpan next = state;
        Tag kind;
        if (tag == U"b") {
            kind = Tag::Bold;
            next.bold = true;
        } else if (tag == U"i") {
            kind = Tag::Italic;
            next.italic = true;
        } else if (tag.starts_with(U"color=")) {
            auto c = ParseColor(tag.substr(6));
            if (!c) return false;
            kind = Tag::Color;
            next.hasColor = true;
            next.color = *c;
        } else if (tag.starts_with(U"size=")) {
            auto s = ParseSize(tag.substr(5));
            if (!s) return false;
            kind = Tag::Size;
            next.size = *s;
        } else {
            return false;
        }
        // Saved only once the value has been accepted, so a refused tag leaves neither a stack
        // entry nor a changed state.
        stack.push_back({kind, state});
        state = next;
        return true;
    };

    size_t i = 0;
    while (i < in.size()) {
        if (in[i] == '<') {
            size_t close = in.find('>', i + 1);
            // A '<' before the next '>' means this one opens no tag: in "a < b <i>c</i>" the first
            // stays as text and the <i> still works.
            size_t reopen = in.find('<', i + 1);
            if (close != std::u32string_view::npos &&
                (reopen == std::u32string_view::npos || close < reopen) &&
                apply(in.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        append(in[i]);
        ++i;
    }
    return out;
}

}  // namespace zolva
