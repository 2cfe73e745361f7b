#include "ScriptLang.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

#include "base/Json.hpp"
#include "engine/sys/Utf.hpp"

namespace zolva::script {

namespace {

// These words cannot stand bare where a name is expected. In quotes they can, which is why Name
// quotes them on output: a label called log is written as "log".
const std::set<std::string> kKeywords = {"script", "detached", "if",   "else",  "case", "switch",
                                         "random", "option",   "jump", "label", "run",  "log",
                                         "call",   "not",      "and",  "when",  "true", "false"};

struct Cmp {
    const char* symbol;
    const char* op;
};
// Equality is stored as an empty op, so a node with n = 3 and no op means "== 3". The parser looks
// up by symbol and the Printer by op, so both columns must stay unique.
const Cmp kCmps[] = {{"==", ""},       {"!=", "NotEqual"},      {"<", "Less"}, {"<=", "LessOrEqual"},
                     {">", "Greater"}, {">=", "GreaterOrEqual"}};

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '?';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

bool IsPlainName(const std::string& s) {
    if (s.empty() || !IsIdentStart(s[0])) return false;
    for (char c : s)
        if (!IsIdentChar(c)) return false;
    // A keyword passes the character test but would be read back as syntax, so it does not count
    // as plain.
    return kKeywords.count(s) == 0;
}

std::string Quote(const std::string& s) {
    // Json does the escaping here and the unescaping in Lexer::ReadString, so quoted text reads
    // back unchanged.
    return Json(s).dump();
}

std::string Name(const std::string& s) {
    return IsPlainName(s) ? s : Quote(s);
}

// The voice a spoken line gets when its source names none: "Dialogue \"KEY\"" is the same as
// "Dialogue \"KEY\" \"vo_key\"". An explicit "" keeps a line silent; DialogueNoVoice never gets one.
bool VoicedByDefault(const Node& n) {
    // Parser::Fields fills in the voice and Printer::Fields leaves it out by this same test; if
    // the two disagreed, a round trip would add or lose voices. Without a text key there is
    // nothing to derive a voice from.
    return (n.t == "Dialogue" || n.t == "VoiceSyncDialogue") && !n.s.empty();
}

// ---- lexer

enum class Tok {
    Ident,
    String,
    Number,
    LBrace,
    RBrace,
    LBrack,
    RBrack,
    LParen,
    RParen,
    Assign,
    Compare,
    // Written *name: uses a node that an anchor has already named.
    Ref,
    // Written &name in front of a node: gives it the name that later references use.
    Anchor,
    Semi,
    Comma,
    // Ends a statement just as ';' does. Line breaks inside square brackets produce no token.
    Newline,
    End
};

struct Token {
    Tok kind;
    std::string text;  // identifier, decoded string, number text, comparison symbol, anchor name
    float number = 0;
    int line = 0;
    int column = 0;
};

// Splits one source into tokens and also reports errors for the Parser, which calls Fail with the
// token at fault.
class Lexer {
public:
    Lexer(const SourceFile& f) : file_(f) {}

    std::vector<Token> Run() {
        std::vector<Token> out;
        // Counts square brackets only, so a list may run over several lines. Inside parentheses
        // and braces the line breaks stay, and the parser skips them where it allows them.
        int bracketDepth = 0;
        // The index is set directly, not through Advance, so the first visible character still has
        // column 1.
        if (file_.text.starts_with("\xEF\xBB\xBF")) i_ = 3;  // a byte order mark some editors write
        while (i_ < file_.text.size()) {
            char c = file_.text[i_];
            if (c == '\n') {
                if (bracketDepth == 0) out.push_back(Make(Tok::Newline, "\n"));
                Advance();
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                Advance();
                continue;
            }
            if (c == '#') {
                while (i_ < file_.text.size() && file_.text[i_] != '\n') Advance();
                continue;
            }
            // Made before any character is consumed, so line and column point at the token's
            // start; the kind is replaced below.
            Token t = Make(Tok::End, "");
            if (c == '"') {
                t.kind = Tok::String;
                t.text = ReadString();
            } else if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
                // A '-' or '.' commits to a number at once, as no other token starts with either;
                // a lone '-' then fails as a bad number.
                t.kind = Tok::Number;
                t.number = ReadNumber(t.text);
            } else if (IsIdentStart(c)) {
                t.kind = Tok::Ident;
                t.text = ReadIdent();
            } else if (c == '*' || c == '&') {
                Advance();
                // The name must touch the sign: "* n1" with a space is an error.
                if (i_ >= file_.text.size() || !IsIdentStart(file_.text[i_]))
                    Fail(t, std::string("expected a name after '") + c + "'");
                t.kind = c == '*' ? Tok::Ref : Tok::Anchor;
                t.text = ReadIdent();
            } else if (c == '=' || c == '!' || c == '<' || c == '>') {
                Advance();
                bool eq = i_ < file_.text.size() && file_.text[i_] == '=';
                if (eq) Advance();
                // A single '=' assigns a named field, while "==" compares. '<' and '>' are
                // complete without '=', but '!' is not.
                if (c == '=' && !eq) {
                    t.kind = Tok::Assign;
                    t.text = "=";
                } else {
                    if (c == '!' && !eq) Fail(t, "expected '!='");
                    t.kind = Tok::Compare;
                    t.text = std::string(1, c) + (eq ? "=" : "");
                }
            } else {
                static const std::map<char, Tok> single = {
                    {'{', Tok::LBrace}, {'}', Tok::RBrace}, {'[', Tok::LBrack}, {']', Tok::RBrack},
                    {'(', Tok::LParen}, {')', Tok::RParen}, {';', Tok::Semi},   {',', Tok::Comma}};
                auto it = single.find(c);
                if (it == single.end()) Fail(t, std::string("unexpected character '") + c + "'");
                t.kind = it->second;
                t.text = std::string(1, c);
                if (c == '[') ++bracketDepth;
                // A stray ']' must not take the depth below zero: at -1 the test for line breaks
                // above would drop them for the rest of the file. The parser reports the bracket
                // itself.
                if (c == ']' && bracketDepth > 0) --bracketDepth;
                Advance();
            }
            out.push_back(std::move(t));
        }
        out.push_back(Make(Tok::Newline, "\n"));
        // End has to be the last token, because the parser's Peek and Next clamp to the last
        // element and rely on it to stop.
        out.push_back(Make(Tok::End, ""));
        return out;
    }

    // The message starts with path:line:column. The exception passes through Compile, so a caller
    // gets either a whole result or none.
    [[noreturn]] void Fail(const Token& at, const std::string& message) const {
        throw CompileError(file_.path + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                           ": " + message);
    }

private:
    Token Make(Tok kind, std::string text) const { return Token{kind, std::move(text), 0, line_, column_}; }
    // Keeps line and column in step with the index. Trailing bytes of a UTF-8 character do not
    // move the column, so a two-byte letter counts as one; a tab also counts as one.
    void Advance() {
        if (file_.text[i_] == '\n') {
            ++line_;
            column_ = 1;
        } else if (!Utf8Trail(file_.text[i_])) {
            ++column_;
        }
        ++i_;
    }
    std::string ReadIdent() {
        size_t start = i_;
        while (i_ < file_.text.size() && IsIdentChar(file_.text[i_])) Advance();
        return file_.text.substr(start, i_ - start);
    }
    // Finds the closing quote by hand and leaves decoding to Json, so the escapes are those of
    // JSON. Errors point at the opening quote.
    std::string ReadString() {
        Token at = Make(Tok::String, "");
        size_t start = i_;
        Advance();
        while (i_ < file_.text.size() && file_.text[i_] != '"') {
            if (file_.text[i_] == '\n') Fail(at, "unterminated string");
            // Steps over the backslash so that the Advance below takes the escaped character too;
            // otherwise \" would end the string early.
            if (file_.text[i_] == '\\' && i_ + 1 < file_.text.size()) Advance();
            Advance();
        }
        if (i_ >= file_.text.size()) Fail(at, "unterminated string");
        Advance();
        try {
            // The slice includes both quotes, which makes it a complete JSON text.
            return Json::parse(file_.text.substr(start, i_ - start)).get<std::string>();
        } catch (const std::exception&) {
            Fail(at, "bad escape or text that is not UTF-8 in string");
        }
    }
    // Collects the characters that look like a number, then lets from_chars judge them. Puts the
    // raw text in the parameter and returns the value.
    float ReadNumber(std::string& text) {
        Token at = Make(Tok::Number, "");
        size_t start = i_;
        if (file_.text[i_] == '-') Advance();
        // May match no digits at all. Incomplete forms such as "1e" are caught below, where
        // from_chars stops after the "1" and end falls short of the text's end.
        auto digits = [&] {
            while (i_ < file_.text.size() && file_.text[i_] >= '0' && file_.text[i_] <= '9') Advance();
        };
        digits();
        if (i_ < file_.text.size() && file_.text[i_] == '.') {
            Advance();
            digits();
        }
        if (i_ < file_.text.size() && (file_.text[i_] == 'e' || file_.text[i_] == 'E')) {
            Advance();
            if (i_ < file_.text.size() && (file_.text[i_] == '+' || file_.text[i_] == '-')) Advance();
            digits();
        }
        text = file_.text.substr(start, i_ - start);
        float v = 0;
        // Parses without regard to the locale. A value outside the range of float, such as 1e99,
        // comes back as an error code and is refused.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
            Fail(at, "bad number '" + text + "'");
        // Without this, "12abc" would become the number 12 followed by a name.
        if (i_ < file_.text.size() && IsIdentChar(file_.text[i_])) Fail(at, "bad number '" + text + "...'");
        return v;
    }

    // Held by reference, and Fail reads its path long after Run has finished, so the source must
    // outlive the lexer and the parser that owns it.
    const SourceFile& file_;
    size_t i_ = 0;
    int line_ = 1;
    int column_ = 1;
};

// ---- parser

class Parser {
public:
    Parser(const SourceFile& f, Compiled& out, std::set<std::string>& names)
        : file_(f), lexer_(f), out_(out), names_(names) {
        // The whole text is lexed here, so a bad character near the end is reported before any
        // syntax error near the start.
        toks_ = lexer_.Run();
    }

    void File() {
        for (;;) {
            SkipSeparators();
            if (Peek().kind == Tok::End) return;
            const Token& t = Peek();
            if (t.kind != Tok::Ident || t.text != "script") Fail(t, "expected 'script'");
            Next();
            Script();
        }
    }

private:
    // Clamped to the final End token, so looking past the end is harmless. The returned reference
    // stays valid after Next, since toks_ does not change once the constructor has filled it.
    const Token& Peek(size_t ahead = 0) const { return toks_[std::min(pos_ + ahead, toks_.size() - 1)]; }
    const Token& Next() { return toks_[std::min(pos_++, toks_.size() - 1)]; }
    bool IsWord(const Token& t, const char* w) const { return t.kind == Tok::Ident && t.text == w; }
    [[noreturn]] void Fail(const Token& at, const std::string& message) const { lexer_.Fail(at, message); }
    void SkipNewlines() {
        while (Peek().kind == Tok::Newline) Next();
    }
    void SkipSeparators() {
        while (Peek().kind == Tok::Newline || Peek().kind == Tok::Semi) Next();
    }
    const Token& Expect(Tok kind, const char* what) {
        if (Peek().kind != kind) Fail(Peek(), std::string("expected ") + what);
        return Next();
    }
    std::string ReadName(const char* what) {
        const Token& t = Peek();
        // A string is accepted whatever it says; a bare word only if it is not a keyword.
        if (t.kind == Tok::String || (t.kind == Tok::Ident && !kKeywords.count(t.text))) return Next().text;
        Fail(t, std::string("expected ") + what);
    }

    void Script() {
        const Token& at = Peek();
        std::string name = ReadName("a script name");
        // names_ is shared by all sources of one Compile call, so the same name in two files is
        // refused as well.
        if (names_.count(name)) Fail(at, "script " + name + " is defined twice");
        names_.insert(name);
        script_ = zolva::Script{};
        script_.name = name;
        positions_.clear();
        anchors_.clear();
        script_.root = Block();
        // A detached block may follow on a later line.
        size_t save = pos_;
        SkipNewlines();
        if (IsWord(Peek(), "detached")) {
            Next();
            // The returned ids are dropped on purpose: the nodes are already in script_.nodes, and
            // being absent from root is what makes them detached. Anchors of the main block can
            // still be referred to from inside nested blocks here.
            Block(true);
        } else {
            pos_ = save;
        }
        // Pushed together with the positions, so that index i in both vectors means the same
        // script.
        out_.set.scripts.push_back(std::move(script_));
        out_.positions.push_back(std::move(positions_));
    }

    std::vector<int> Block(bool detached = false) {
        Expect(Tok::LBrace, "'{'");
        std::vector<int> ids;
        for (;;) {
            SkipSeparators();
            if (Peek().kind == Tok::RBrace) {
                Next();
                return ids;
            }
            if (Peek().kind == Tok::End) Fail(Peek(), "expected '}'");
            // Only the block's own level is checked. Its ids are thrown away, so a bare reference
            // there would leave no trace, while one inside a nested block lands in that node's
            // list.
            if (detached && Peek().kind == Tok::Ref)
                Fail(Peek(), "a reference in a detached block does nothing");
            ids.push_back(Statement());
            // The token is only looked at, not taken: a '}' must remain for the next turn of the
            // loop, which closes the block.
            Tok k = Peek().kind;
            if (k != Tok::Newline && k != Tok::Semi && k != Tok::RBrace)
                Fail(Peek(), "expected the end of the statement");
        }
    }

    // Finds only anchors met earlier in the same script. A node's anchor is registered before its
    // children are read, so a child can refer to the node around it; such loops are accepted here
    // and are what Cycles in Lint.hpp looks for.
    int Resolve(const Token& ref) {
        auto it = anchors_.find(ref.text);
        if (it == anchors_.end())
            Fail(ref, "no node &" + ref.text + " defined before this point in the script");
        return it->second;
    }

    // The id is the node's index. Callers create the parent before reading its children, so new
    // children get higher ids than their parent; positions_ grows in step, so the same index finds
    // the source position.
    int NewNode(const Token& at, const std::string& type, const std::optional<Token>& anchor) {
        int id = static_cast<int>(script_.nodes.size());
        script_.nodes.push_back(Node{});
        script_.nodes.back().t = type;
        positions_.push_back(SourcePos{file_.path, at.line, at.column});
        if (anchor) {
            if (anchors_.count(anchor->text)) Fail(*anchor, "anchor &" + anchor->text + " is defined twice");
            anchors_[anchor->text] = id;
        }
        return id;
    }
    // The reference holds only until the next NewNode, which may move the vector's storage. Look
    // the node up again after reading children instead of keeping a reference across that.
    Node& At(int id) { return script_.nodes[static_cast<size_t>(id)]; }

    std::optional<Token> Anchor() {
        if (Peek().kind != Tok::Anchor) return std::nullopt;
        return Next();
    }

    int Statement() {
        // Yields the existing id, so one node can appear in several lists without being copied.
        if (Peek().kind == Tok::Ref) return Resolve(Next());
        std::optional<Token> anchor = Anchor();
        return NodeBody(anchor);
    }

    // A node after its optional anchor, in statement form.
    int NodeBody(const std::optional<Token>& anchor) {
        const Token head = Peek();
        if (head.kind == Tok::Ident && kKeywords.count(head.text)) {
            Next();
            const std::string& w = head.text;
            if (w == "if" || w == "case") {
                int id = NewNode(head, w == "if" ? "If" : "Case", anchor);
                std::vector<int> c = Conditions();
                At(id).c = c;
                std::vector<int> k = Block();
                At(id).k = k;
                // Only "if" takes an else among the keyword forms. After a case, the word falls
                // through to an error about the statement.
                if (w == "if") {
                    std::vector<int> e;
                    if (ElseFollows()) e = Block();
                    At(id).e = e;
                }
                return id;
            }
            if (w == "switch" || w == "random") {
                int id = NewNode(head, w == "switch" ? "Switch" : "Random", anchor);
                std::vector<int> k = Block();
                At(id).k = k;
                return id;
            }
            if (w == "option") {
                int id = NewNode(head, "Option", anchor);
                // The weight is required, even when it is 0, and is stored in n.
                At(id).n = Expect(Tok::Number, "the option's weight").number;
                std::vector<int> k = Block();
                At(id).k = k;
                return id;
            }
            if (w == "jump" || w == "label" || w == "run") {
                int id = NewNode(head, w == "jump" ? "Jump" : w == "label" ? "Label" : "RunScript", anchor);
                At(id).s = ReadName(w == "run" ? "a script name" : "a label name");
                return id;
            }
            // These short forms take no fields. A node of the same type with fields is written in
            // the general form, as Log or CallFunction.
            if (w == "log" || w == "call") return NewNode(head, w == "log" ? "Log" : "CallFunction", anchor);
            Fail(head, "'" + w + "' cannot start a statement");
        }
        if (head.kind != Tok::Ident && head.kind != Tok::String) Fail(head, "expected a statement");
        Next();
        // In the general form the head word is the node's type as it stands. Keywords are lower
        // case, so "If" or "Option" also come here and give the same types as the keywords.
        // Whether the type is known is not checked.
        int id = NewNode(head, head.text, anchor);
        Fields(id, false);
        if (IsWord(Peek(), "when")) {
            Next();
            std::vector<int> c = Conditions();
            At(id).c = c;
        }
        // The brace must be on the same line as the head, because a line break has already ended
        // the statement by now.
        if (Peek().kind == Tok::LBrace) {
            std::vector<int> k = Block();
            At(id).k = k;
            if (ElseFollows()) {
                std::vector<int> e = Block();
                At(id).e = e;
            }
        }
        return id;
    }

    bool ElseFollows() {
        size_t save = pos_;
        SkipNewlines();
        if (IsWord(Peek(), "else")) {
            Next();
            return true;
        }
        // The skipped line breaks must be given back: Block needs one after the statement and
        // would otherwise fail on the next statement's first word.
        pos_ = save;
        return false;
    }

    std::vector<int> Conditions() {
        std::vector<int> ids;
        // No conditions at all is valid: "if {" gives a node with an empty c.
        if (Peek().kind == Tok::LBrace) return ids;
        for (;;) {
            ids.push_back(Condition());
            if (!IsWord(Peek(), "and")) return ids;
            Next();
            // A condition list may break after "and" but not before it.
            SkipNewlines();
        }
    }

    int Condition() {
        if (Peek().kind == Tok::Ref) return Resolve(Next());
        if (Peek().kind == Tok::LParen) {
            Next();
            SkipNewlines();
            // Parentheses hold a full statement, which lets a condition carry conditions, children
            // or an else of its own. No comparison can be written in this form, so there op and n
            // are set as fields.
            int id = Statement();
            SkipNewlines();
            Expect(Tok::RParen, "')'");
            return id;
        }
        // The anchor comes before "not", the same order in which Printer::Condition writes them.
        std::optional<Token> anchor = Anchor();
        bool negate = false;
        if (IsWord(Peek(), "not")) {
            Next();
            negate = true;
        }
        const Token head = Peek();
        if (head.kind == Tok::String || (head.kind == Tok::Ident && !kKeywords.count(head.text)))
            Next();
        else
            Fail(head, "expected a condition");
        int id = NewNode(head, head.text, anchor);
        Fields(id, true);
        if (negate) {
            if (At(id).b) Fail(head, "b set twice");
            // Negation is stored in b, so "not" together with b=true would set the field twice and
            // is refused.
            At(id).b = true;
        }
        return id;
    }

    // Positional and named fields; with `comparison`, an optional trailing `OP number`.
    void Fields(int id, bool comparison) {
        // Holds each field given so far, whether by position or by name, so that "a" followed by
        // s="b" fails instead of silently replacing the first.
        std::set<std::string> named;
        // Texts and numbers are counted apart, so they can mix: "a" 1 2 "b" gives s = a, n = 1, m
        // = 2, s2 = b. Named fields do not move the counters: after n=3 a bare 4 is still taken
        // for n and fails.
        int strings = 0, numbers = 0;
        auto once = [&](const Token& at, const std::string& field) {
            if (!named.insert(field).second) Fail(at, field + " set twice");
        };
        for (;;) {
            const Token t = Peek();
            if (t.kind == Tok::String) {
                Next();
                if (strings >= 2) Fail(t, "at most two text arguments (s, s2)");
                std::string field = strings++ == 0 ? "s" : "s2";
                once(t, field);
                (field == "s" ? At(id).s : At(id).s2) = t.text;
            } else if (t.kind == Tok::Number) {
                Next();
                if (numbers >= 2) Fail(t, "at most two number arguments (n, m)");
                std::string field = numbers++ == 0 ? "n" : "m";
                once(t, field);
                (field == "n" ? At(id).n : At(id).m) = t.number;
            } else if (t.kind == Tok::LBrack) {
                ListValue(id, t, once, "");
            } else if (t.kind == Tok::Ident && Peek(1).kind == Tok::Assign && !kKeywords.count(t.text)) {
                Next();
                Next();
                NamedValue(id, t, once);
            } else {
                // The token is left in place for the caller, which decides whether it may follow
                // the fields.
                break;
            }
        }
        // Asks whether s2 was given, not whether it is empty, since the node alone cannot tell an
        // explicit "" from none.
        if (!named.count("s2") && VoicedByDefault(At(id))) At(id).s2 = DefaultVoice(At(id).s);
        if (comparison && Peek().kind == Tok::Compare) {
            const Token c = Next();
            const Token& num = Expect(Tok::Number, "a number after the comparison");
            // The number goes to n, so a condition with a bare number before its comparison, such
            // as 5 >= 3, sets n twice and fails. With just ">= 3" it ends up with n = 3 and op =
            // GreaterOrEqual.
            once(c, "n");
            once(c, "op");
            At(id).n = num.number;
            for (const Cmp& cmp : kCmps)
                if (c.text == cmp.symbol) At(id).op = cmp.op;
        }
    }

    // Reads both bare lists, where field is empty and the content picks l or v, and named ones,
    // where the content must fit the name.
    template <class Once>
    void ListValue(int id, const Token& at, Once& once, const std::string& field) {
        Expect(Tok::LBrack, "'['");
        std::vector<std::string> strings;
        std::vector<float> numbers;
        // The loop tests for ']' again after a comma, so a trailing comma as in [1, 2,] is
        // accepted. Reaching End inside the list fails as an unexpected item.
        while (Peek().kind != Tok::RBrack) {
            const Token& t = Next();
            if (t.kind == Tok::String)
                strings.push_back(t.text);
            else if (t.kind == Tok::Number)
                numbers.push_back(t.number);
            else
                Fail(t, "expected a text or a number in the list");
            if (Peek().kind == Tok::Comma)
                Next();
            else if (Peek().kind != Tok::RBrack)
                Fail(Peek(), "expected ',' or ']'");
        }
        Next();
        if (!strings.empty() && !numbers.empty()) Fail(at, "a list holds texts (l) or numbers (v), not both");
        std::string target = field;
        if (target.empty()) {
            // With no items there is nothing to tell l from v.
            if (strings.empty() && numbers.empty()) Fail(at, "an empty list needs its name: l=[] or v=[]");
            target = strings.empty() ? "v" : "l";
        }
        if (target == "l" && !numbers.empty()) Fail(at, "l holds texts");
        if (target == "v" && !strings.empty()) Fail(at, "v holds numbers");
        once(at, target);
        if (target == "l")
            At(id).l = strings;
        else
            At(id).v = numbers;
    }

    // Handles one name=value pair once the name and '=' have been taken. Each name here is the
    // Node member it sets.
    template <class Once>
    void NamedValue(int id, const Token& key, Once& once) {
        const std::string& f = key.text;
        if (f == "s" || f == "s2" || f == "op") {
            once(key, f);
            const std::string& v = Expect(Tok::String, "a text").text;
            (f == "s" ? At(id).s : f == "s2" ? At(id).s2 : At(id).op) = v;
        } else if (f == "n" || f == "m") {
            once(key, f);
            float v = Expect(Tok::Number, "a number").number;
            (f == "n" ? At(id).n : At(id).m) = v;
        } else if (f == "b") {
            once(key, f);
            const Token& v = Next();
            if (!IsWord(v, "true") && !IsWord(v, "false")) Fail(v, "expected true or false");
            At(id).b = v.text == "true";
        } else if (f == "l" || f == "v") {
            ListValue(id, key, once, f);
        } else {
            Fail(key, "unknown field " + f + " (fields: s s2 op l v n m b)");
        }
    }

    const SourceFile& file_;
    Lexer lexer_;
    Compiled& out_;
    // Filled once by the constructor; code throughout the parser keeps references into it, so it
    // must not change afterwards.
    std::vector<Token> toks_;
    size_t pos_ = 0;
    zolva::Script script_;
    std::vector<SourcePos> positions_;
    std::map<std::string, int> anchors_;
    std::set<std::string>& names_;
};

// ---- decompiler

bool Zero(float v) {
    // Negative zero does not count as zero, so it is written out and its sign survives a round
    // trip.
    return v == 0 && !std::signbit(v);
}

// Writes one script as source that Parser accepts. Nodes reached from root come first and the rest
// go into a detached block, so no node is lost.
class Printer {
public:
    explicit Printer(const zolva::Script& s)
        : s_(s), visited_(s.nodes.size(), false), refs_(s.nodes.size(), 0) {
        std::vector<int>& refs = refs_;
        // Counts how often each node is listed in root or in another node's c, k or e. Ids that At
        // does not find are skipped here and in printing.
        auto count = [&](const std::vector<int>& ids) {
            for (int id : ids)
                if (s.At(id)) ++refs[static_cast<size_t>(id)];
        };
        count(s.root);
        for (const Node& n : s.nodes) {
            count(n.c);
            count(n.k);
            count(n.e);
        }
        // A node listed twice, say in root and in some k, is printed as "&n5 ..." the first time
        // and "*n5" the second, so the anchor has to be known before the first printing.
        for (size_t i = 0; i < refs.size(); ++i) shared_.push_back(refs[i] > 1);
    }

    // Meant to run once per Printer: visited_ and detached_ keep their contents, so a second call
    // would print references in place of nodes.
    std::string Print() {
        out_ = "script " + Name(s_.name) + " ";
        Block(s_.root, 0);
        for (size_t i = 0; i < s_.nodes.size(); ++i) {
            if (visited_[i]) continue;
            // A node first seen inside an earlier detached node was printed there. One printed here
            // before the node that refers to it needs its anchor even if referred to only once.
            if (refs_[i] > 0) shared_[i] = true;
            // Statement appends to out_, so the main text is set aside while the detached node is
            // written into an empty buffer.
            std::string saved = std::move(out_);
            out_.clear();
            Statement(static_cast<int>(i), 1);
            detached_ += "    " + out_ + "\n";
            out_ = std::move(saved);
        }
        if (!detached_.empty()) out_ += " detached {\n" + detached_ + "}";
        out_ += "\n";
        return out_;
    }

private:
    static std::string Indent(int depth) { return std::string(static_cast<size_t>(depth) * 4, ' '); }

    void Block(const std::vector<int>& ids, int depth) {
        std::vector<int> valid;
        // Filtered before the test for emptiness, so a list with nothing but unknown ids prints as
        // "{ }".
        for (int id : ids)
            if (s_.At(id)) valid.push_back(id);
        if (valid.empty()) {
            out_ += "{ }";
            return;
        }
        out_ += "{\n";
        for (int id : valid) {
            out_ += Indent(depth + 1);
            Statement(id, depth + 1);
            out_ += "\n";
        }
        out_ += Indent(depth) + "}";
    }

    // Returns true if the caller should print the node in full, false if a reference was written
    // instead.
    bool Begin(int id) {
        if (visited_[static_cast<size_t>(id)]) {
            out_ += "*n" + std::to_string(id);
            return false;
        }
        // Marked before the children are printed, so a node that contains itself comes out as a
        // reference and the recursion ends.
        visited_[static_cast<size_t>(id)] = true;
        if (shared_[static_cast<size_t>(id)]) out_ += "&n" + std::to_string(id) + " ";
        return true;
    }

    // True if the node holds nothing that its keyword form cannot express. Any other field sends
    // it to Generic, since the short form would drop it.
    static bool NoExtras(const Node& n, bool allowS, bool allowN) {
        return (allowS || n.s.empty()) && n.s2.empty() && n.op.empty() && n.l.empty() && n.v.empty() &&
               (allowN || Zero(n.n)) && Zero(n.m) && !n.b;
    }

    void Statement(int id, int depth) {
        if (!Begin(id)) return;
        const Node& n = s_.nodes[static_cast<size_t>(id)];
        const bool noKids = n.k.empty() && n.e.empty() && n.c.empty();
        if (n.t == "If" && NoExtras(n, false, false)) {
            out_ += "if";
            Conditions(n.c, depth);
            out_ += " ";
            Block(n.k, depth);
            if (!n.e.empty()) {
                out_ += " else ";
                Block(n.e, depth);
            }
        } else if (n.t == "Case" && NoExtras(n, false, false) && n.e.empty()) {
            // A Case with an else list does not come here but goes to Generic, because the parser
            // takes no else after "case".
            out_ += "case";
            Conditions(n.c, depth);
            out_ += " ";
            Block(n.k, depth);
        } else if ((n.t == "Switch" || n.t == "Random") && NoExtras(n, false, false) && n.c.empty() &&
                   n.e.empty()) {
            out_ += n.t == "Switch" ? "switch " : "random ";
            Block(n.k, depth);
        } else if (n.t == "Option" && NoExtras(n, false, true) && n.c.empty() && n.e.empty()) {
            // The weight is written even when it is 0, since the parser insists on a number here.
            out_ += "option " + FormatNumber(n.n) + " ";
            Block(n.k, depth);
        } else if ((n.t == "Jump" || n.t == "Label" || n.t == "RunScript") && NoExtras(n, true, false) &&
                   noKids) {
            out_ += (n.t == "Jump" ? "jump " : n.t == "Label" ? "label " : "run ") + Name(n.s);
        } else if ((n.t == "Log" || n.t == "CallFunction") && NoExtras(n, false, false) && noKids) {
            out_ += n.t == "Log" ? "log" : "call";
        } else {
            // The type name is written in full, as in "If", which the parser reads in its general
            // form.
            Generic(n, depth);
        }
    }

    void Generic(const Node& n, int depth) {
        out_ += Name(n.t);
        Fields(n, false);
        // Written only if at least one condition will follow, because the parser rejects a bare
        // "when".
        if (std::any_of(n.c.begin(), n.c.end(), [&](int id) { return s_.At(id) != nullptr; })) {
            out_ += " when";
            Conditions(n.c, depth);
        }
        if (!n.k.empty() || !n.e.empty()) {
            out_ += " ";
            // Printed even when only e has nodes: the parser looks for else after a block, so the
            // result is "{ } else {".
            Block(n.k, depth);
            if (!n.e.empty()) {
                out_ += " else ";
                Block(n.e, depth);
            }
        }
    }

    void Fields(const Node& n, bool condition) {
        // Decides how s2 is written: without an s before it, a bare text would be read back as s,
        // so it needs its name.
        const bool sPositional = !n.s.empty();
        if (sPositional) out_ += " " + Quote(n.s);
        // For a voiced type, s = HELLO with s2 = vo_hello prints just "HELLO", while an empty s2
        // must be printed as "" or the parser would add the voice.
        const bool writeS2 = VoicedByDefault(n) ? n.s2 != DefaultVoice(n.s) : !n.s2.empty();
        if (writeS2) out_ += sPositional ? " " + Quote(n.s2) : " s2=" + Quote(n.s2);
        if (!n.l.empty()) out_ += " " + StringList(n.l);
        if (!n.v.empty()) out_ += " " + NumberList(n.v);
        const char* symbol = nullptr;
        if (condition) {
            // An empty op matches "==", but with n at zero that is also how a condition without a
            // comparison looks, so nothing is written. With n = 3 it prints "== 3"; with op Less
            // and n = 0 it prints "< 0".
            for (const Cmp& c : kCmps)
                if (n.op == c.op && (!n.op.empty() || !Zero(n.n))) symbol = c.symbol;
        }
        const bool nPositional = !symbol && !Zero(n.n);
        if (nPositional) out_ += " " + FormatNumber(n.n);
        // A bare m is possible only after a bare n. With n = 0 and m = 2 it must be "m=2", or the
        // 2 would be read as n.
        if (!Zero(n.m)) out_ += (nPositional ? " " : " m=") + FormatNumber(n.m);
        // Covers statements, which have no comparison syntax, and conditions whose op is not in
        // kCmps.
        if (!symbol && !n.op.empty()) out_ += " op=" + Quote(n.op);
        // For a condition in short form, Condition has already written b as "not".
        if (n.b && !condition) out_ += " b=true";
        // The comparison comes last because the parser stops reading fields once it meets one.
        if (symbol) out_ += std::string(" ") + symbol + " " + FormatNumber(n.n);
    }

    void Conditions(const std::vector<int>& ids, int depth) {
        bool first = true;
        for (int id : ids) {
            // Skipped before the separator is written, so an unknown id leaves no dangling "and".
            if (!s_.At(id)) continue;
            out_ += first ? " " : " and ";
            first = false;
            Condition(id, depth);
        }
    }

    void Condition(int id, int depth) {
        const Node& n = s_.nodes[static_cast<size_t>(id)];
        if (visited_[static_cast<size_t>(id)]) {
            // Already printed, so this writes just the reference.
            Begin(id);
            return;
        }
        if (!n.k.empty() || !n.e.empty() || !n.c.empty()) {
            // Children matter only where the node also runs as a statement: keep it whole.
            out_ += "(";
            // Statement calls Begin itself; calling it here first would mark the node as visited
            // and leave only a reference to it.
            Statement(id, depth);
            out_ += ")";
            return;
        }
        Begin(id);
        if (n.b) out_ += "not ";
        out_ += Name(n.t);
        Fields(n, true);
    }

    static std::string StringList(const std::vector<std::string>& l) {
        std::string out = "[";
        for (size_t i = 0; i < l.size(); ++i) out += (i ? ", " : "") + Quote(l[i]);
        return out + "]";
    }
    static std::string NumberList(const std::vector<float>& v) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + FormatNumber(v[i]);
        return out + "]";
    }

    // Only a reference, so the script must outlive the Printer.
    const zolva::Script& s_;
    std::vector<bool> visited_;
    std::vector<int> refs_;
    std::vector<bool> shared_;
    std::string out_;
    std::string detached_;
};

// Starts with a comma, so it can only follow another member of the same JSON object.
void WriteIds(std::string& out, const char* key, const std::vector<int>& ids) {
    out += ",\"";
    out += key;
    out += "\":[";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(ids[i]);
    }
    out += "]";
}

}  // namespace

std::string DefaultVoice(const std::string& textKey) {
    // Only A to Z are lowered, independent of locale, and other bytes stay as they are: Ch1_Intro
    // gives vo_ch1_intro.
    std::string out = "vo_" + textKey;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string FormatNumber(float v) {
    // "-0" would read back as the integer 0 in JSON.
    if (v == 0 && std::signbit(v)) return "-0.0";
    char buf[64];
    // Gives the shortest text that reads back as the same float, so 0.1f is "0.1" and not a longer
    // expansion. The value must be finite, as JSON has no number for infinity.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, end);
}

Compiled Compile(const std::vector<SourceFile>& sources) {
    Compiled out;
    // Lives outside the loop so that duplicate names are found across sources. Scripts keep the
    // order of the sources and their order within each.
    std::set<std::string> names;
    for (const SourceFile& f : sources) {
        Parser p(f, out, names);
        p.File();
    }
    return out;
}

// Writes each node on its own line with its fields in a fixed order, so a small edit gives a small
// difference. Fields that are empty, zero or false are left out, and a reader has to assume those
// values for them; root and nodes are written even when empty.
std::string WriteScripts(const ScriptSet& set) {
    std::string out = "{\"scripts\":[";
    for (size_t si = 0; si < set.scripts.size(); ++si) {
        const zolva::Script& s = set.scripts[si];
        out += si ? ",\n" : "\n";
        out += "{\"name\":" + Quote(s.name);
        WriteIds(out, "root", s.root);
        out += ",\"nodes\":[";
        for (size_t i = 0; i < s.nodes.size(); ++i) {
            const Node& n = s.nodes[i];
            out += i ? ",\n" : "\n";
            out += "{\"t\":" + Quote(n.t);
            if (!n.s.empty()) out += ",\"s\":" + Quote(n.s);
            if (!n.s2.empty()) out += ",\"s2\":" + Quote(n.s2);
            if (!n.op.empty()) out += ",\"op\":" + Quote(n.op);
            if (!n.l.empty()) {
                out += ",\"l\":[";
                for (size_t j = 0; j < n.l.size(); ++j) out += (j ? "," : "") + Quote(n.l[j]);
                out += "]";
            }
            if (!n.v.empty()) {
                out += ",\"v\":[";
                for (size_t j = 0; j < n.v.size(); ++j) out += (j ? "," : "") + FormatNumber(n.v[j]);
                out += "]";
            }
            // Negative zero passes this test and is written as -0.0.
            if (!Zero(n.n)) out += ",\"n\":" + FormatNumber(n.n);
            if (!Zero(n.m)) out += ",\"m\":" + FormatNumber(n.m);
            if (n.b) out += ",\"b\":true";
            if (!n.k.empty()) WriteIds(out, "k", n.k);
            if (!n.e.empty()) WriteIds(out, "e", n.e);
            if (!n.c.empty()) WriteIds(out, "c", n.c);
            out += "}";
        }
        out += "]}";
    }
    out += "\n]}\n";
    return out;
}

std::string Decompile(const ScriptSet& set) {
    // Later entries overwrite earlier ones, leaving the index of the last script of each name.
    std::map<std::string, size_t> last;
    for (size_t i = 0; i < set.scripts.size(); ++i) last[set.scripts[i].name] = i;
    std::string out;
    for (size_t i = 0; i < set.scripts.size(); ++i) {
        // Only the last script of a name is printed; Compile would refuse the output if a name
        // appeared twice.
        if (last[set.scripts[i].name] != i) continue;
        if (!out.empty()) out += "\n";
        // With three scripts of one name, the third is printed and this counts 2. The note is
        // written as a '#' comment, which the Lexer skips, so the text still compiles.
        size_t earlier = 0;
        for (size_t j = 0; j < i; ++j) earlier += set.scripts[j].name == set.scripts[i].name ? 1 : 0;
        if (earlier)
            out += "# " + std::to_string(earlier) +
                   " earlier script(s) of this name dropped: the game runs only this one\n";
        out += Printer(set.scripts[i]).Print();
    }
    return out;
}

}  // namespace zolva::script
