// Script mode: runs the operations of --do one by one and prints, after each, one JSON line with
// the match, the search and the progress, so a battle can be reproduced and checked exactly.

#include <charconv>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "Sim.hpp"

namespace zolva::sim {

namespace {

// Keeps the text from the first to the last character that is not blank. Text with nothing but
// blanks has no such character, so the first search already returns "", and the second one can
// then rely on finding something. For " deal " the positions are 1 and 4, which gives a length of
// 4.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Splits at any run of blanks, so no word comes out empty and no single value can hold a space. A
// list has to be written without spaces, as in 1,2,3, to arrive as one word.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Keeps empty pieces: "a,,b" gives three items, a trailing separator adds an empty last one, and
// empty text gives one empty item. Callers have to deal with these: RunScript skips them and
// ToInts rejects them through ToInt.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// The whole text must be a number. "12x" stops at the x, so ptr falls short of end, while empty
// text, a leading "+" and a value beyond int also end in the error.
int ToInt(const std::string& s, const std::string& what) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || ptr != end) throw UsageError(what + ": \"" + s + "\" is not a whole number");
    return v;
}

// Text left over after the number, as in "1.5x", drops out of the try block to the same throw as
// text that is no number at all. Catching here matters because std::stof throws
// std::invalid_argument, which RunScript would otherwise report as an InputError.
float ToFloat(const std::string& s, const std::string& what) {
    try {
        size_t used = 0;
        const float v = std::stof(s, &used);
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    throw UsageError(what + ": \"" + s + "\" is not a number");
}

bool ToBool(const std::string& s, const std::string& what) {
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    throw UsageError(what + ": \"" + s + "\" is not true or false");
}

// One bad item rejects the whole list. An empty list has to be written as "[]" or "-", because
// "3,,5" fails at its empty item.
std::vector<int> ToInts(const std::string& s, const std::string& what) {
    std::vector<int> out;
    if (s == "[]" || s == "-") return out;
    for (const auto& part : Split(s, ',')) out.push_back(ToInt(Trim(part), what));
    return out;
}

bool ToWin(const std::string& s) {
    if (s == "win") return true;
    if (s == "lose") return false;
    throw UsageError("expected win or lose, found \"" + s + "\"");
}

// A value for a progress field, typed after the field's current JSON form: a list as
// comma-separated items ("3,3,5", "KEY_A,KEY_B", "[]" for none).
Json ProgressValue(const Json& current, const std::string& text, const std::string& path) {
    // The current value decides how the text is read. A kind not tested below, such as a fraction,
    // an object or null, reaches the throw at the end.
    if (current.is_boolean()) return ToBool(text, path);
    if (current.is_number_integer()) return ToInt(text, path);
    if (current.is_string()) return text;
    if (current.is_array()) {
        Json list = Json::array();
        if (text == "[]" || text == "-") return list;
        const auto parts = Split(text, ',');
        // The type of the items comes from the text, because a list that is empty now has no item
        // to tell it. Only if every item is a whole number are they stored as numbers: "3,5" gives
        // 3 and 5, but "3,KEY_A" gives two strings.
        bool numbers = true;
        for (const auto& part : parts) {
            int v;
            const std::string t = Trim(part);
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            numbers = numbers && ec == std::errc() && ptr == t.data() + t.size();
        }
        for (const auto& part : parts) {
            if (numbers) {
                list.push_back(ToInt(Trim(part), path));
            } else {
                list.push_back(Trim(part));
            }
        }
        return list;
    }
    throw UsageError(path + ": cannot be set");
}

// Accepts the printed name or the number. Both ways rely on the phases being numbered from 0
// without gaps and on GameOver being the last, so a phase added after it would not be found here.
Phase ToPhase(const std::string& s) {
    for (int i = 0; i <= int(Phase::GameOver); ++i) {
        if (s == PhaseName(Phase(i))) return Phase(i);
    }
    const int v = ToInt(s, "match.phase");
    if (v < 0 || v > int(Phase::GameOver)) throw UsageError("match.phase: no phase " + s);
    return Phase(v);
}

// Keeps one run, and at most one match and one search, alive between operations, so each operation
// continues from the state the one before it left. Do is the single entry: it checks the words,
// acts on the run, match or search, and then describes all of them in one line.
class Scenario {
public:
    Scenario(const RulesData& data, const std::optional<Progress>& save, uint64_t seed, bool hard)
        : data_(data), run_(data, save ? &*save : nullptr, seed) {
        // The option can only switch hard on. Without it, the setting that came with the save
        // stays.
        if (hard) run_.p.hard = true;
    }

    // Runs one operation and returns its line.
    Json Do(const std::string& text) {
        const std::vector<std::string> w = Words(text);
        if (w.empty()) throw UsageError("empty operation");
        const std::string& op = w[0];
        Json extra = Json::object();
        // Index 0 is the operation itself, so arg(1) is the first argument.
        auto arg = [&](size_t i) -> const std::string& {
            if (i >= w.size()) throw UsageError(op + ": missing argument " + std::to_string(i));
            return w[i];
        };
        // Here n counts the operation word too, so noMore(2) allows one argument. "pick 3 4" has
        // three words and is refused with "4" as the unexpected one, before the match is touched.
        auto noMore = [&](size_t n) {
            if (w.size() > n) throw UsageError(op + ": unexpected \"" + w[n] + "\"");
        };

        if (op == "set") {
            Set(w);
        } else if (op == "newgame") {
            noMore(1);
            // An open match or search is not dropped here, so the line still prints them until
            // "match" or "search" replaces them.
            run_.NewGame();
        } else {
            if (op == "match") {
                noMore(1);
                // Destroys the old match before the new one is built on the same run; the
                // assignment alone would construct the new one while the old one still existed. If
                // the constructor throws, match_ stays empty and M() reports that there is no
                // match.
                match_.reset();
                match_ = std::make_unique<Match>(run_);
            } else if (op == "deal") {
                noMore(1);
                M().Deal();
            } else if (op == "lockin") {
                noMore(1);
                M().LockIn();
            } else if (op == "reroll") {
                noMore(1);
                M().Reroll();
            } else if (op == "pick") {
                noMore(2);
                M().Pick(ToInt(arg(1), op));
            } else if (op == "use") {
                noMore(2);
                M().Use(ToInt(arg(1), op));
            } else if (op == "discard") {
                noMore(2);
                M().Discard(ToInt(arg(1), op));
            } else if (op == "accept") {
                noMore(1);
                M().Accept();
            } else if (op == "change") {
                noMore(1);
                M().Change();
            } else if (op == "endturn") {
                noMore(1);
                M().EndTurn();
            } else if (op == "resolve") {
                noMore(2);
                if (w.size() == 2 && w[1] != "skip")
                    throw UsageError("resolve: expected \"skip\" or nothing");
                // After the check above, a second word can only be "skip", so the word count alone
                // gives the flag.
                M().Resolve(w.size() == 2);
            } else if (op == "advance") {
                noMore(2);
                extra["levelChanged"] = run_.Advance(ToWin(arg(1)));
            } else if (op == "search") {
                noMore(3);
                // Both arguments are converted before the progress changes, so a bad one leaves no
                // half-opened search behind.
                const bool win = ToWin(arg(1));
                const int alcohol = ToInt(arg(2), op);
                // As the controller does when a search opens.
                run_.p.inSearch = true;
                run_.p.searchWin = win;
                run_.p.searchDrunk = alcohol;
                search_ = run_.StartSearch(win, alcohol);
            } else if (op == "spots") {
                noMore(1);
                Json names = Json::array();
                // S() throws when no search has been opened, while "keyat" below asks the run
                // directly and works without one.
                for (const SpotDef* s : run_.Spots(S())) names.push_back(s->spot);
                extra["spots"] = names;
            } else if (op == "keyat") {
                noMore(3);
                const KeyDef* k = run_.KeyAt(arg(1), ToWin(arg(2)));
                // No key at that place is a normal answer and prints as null.
                extra["key"] = k ? Json(k->id) : Json(nullptr);
            } else if (op == "takesoul") {
                noMore(2);
                extra["accepted"] = run_.AcceptSoul(S(), arg(1));
            } else {
                throw UsageError("unknown operation \"" + op + "\"");
            }
        }

        // The match is null until the first "match", whereas the search key is missing altogether
        // until the first "search". Both are printed after every operation, even one that did not
        // touch them, and fields that belong to one operation are added from extra.
        Json line = {{"op", Trim(text)}};
        line["match"] = match_ ? MatchJson(*match_) : Json(nullptr);
        if (search_) line["search"] = SearchJson(*search_);
        for (auto it = extra.begin(); it != extra.end(); ++it) line[it.key()] = it.value();
        line["progress"] = ToJsonValue(run_.p);
        return line;
    }

private:
    // Operations and settings that need a match reach it through here, so a script in the wrong
    // order gets a usage message instead of a null dereference.
    Match& M() {
        if (!match_) throw UsageError("no match yet: run \"match\" first");
        return *match_;
    }
    SearchState& S() {
        if (!search_) throw UsageError("no search yet: run \"search win|lose ALCOHOL\" first");
        return *search_;
    }

    // Cuts the path at its first dot: "match.gauge" becomes scope "match" and field "gauge". A
    // path without a dot, or with nothing after it, leaves the field empty and is reported as
    // unknown. The check for three words is what lets the setters read w[2].
    void Set(const std::vector<std::string>& w) {
        if (w.size() < 3) throw UsageError("set: expected PATH VALUE");
        const std::string& path = w[1];
        const size_t dot = path.find('.');
        const std::string scope = path.substr(0, dot);
        const std::string field = dot == std::string::npos ? "" : path.substr(dot + 1);
        if (scope == "p" && !field.empty()) {
            SetProgress(field, w);
        } else if (scope == "match" && !field.empty()) {
            SetMatch(field, w);
        } else if (scope == "search" && !field.empty()) {
            SetSearch(field, w);
        } else {
            throw UsageError("unknown path \"" + path + "\" (p.FIELD, match.FIELD or search.FIELD)");
        }
    }

    // The three words are "set", the path and the value.
    static void One(const std::vector<std::string>& w) {
        if (w.size() != 3) throw UsageError("set " + w[1] + ": expected one value");
    }

    void SetProgress(const std::string& field, const std::vector<std::string>& w) {
        One(w);
        // Going through JSON makes every field that the progress writes settable by its JSON name,
        // with no table to maintain here. The change is made in j and read back into a separate
        // object, so any failure on the way leaves run_.p as it was.
        Json j = ToJsonValue(run_.p);
        auto it = j.find(field);
        if (it == j.end()) throw UsageError("unknown path \"p." + field + "\"");
        *it = ProgressValue(*it, w[2], "p." + field);
        Progress next;
        // The value came from the operation and not from a file, so a misfit is turned into a
        // UsageError.
        try {
            next = FromJson<Progress>(j.dump(), "p." + field);
        } catch (const JsonError& e) {
            throw UsageError(e.what());
        }
        // Every line prints the match's limits, which index the level and round, and plays on from
        // there: only a state the game would load.
        CheckPlayable(data_, next);
        run_.p = std::move(next);
    }

    // Expects the index, counted from 0, and the drink id: "set match.glass 2 5" puts drink 5 into
    // the third glass. Both are checked before the glass changes. It uses match_ directly, which
    // is valid because SetMatch has already gone through M().
    void SetGlass(std::vector<Glass>& list, const std::vector<std::string>& w) {
        if (w.size() != 4) throw UsageError("set " + w[1] + ": expected INDEX DRINK");
        const int i = ToInt(w[2], w[1]);
        const int id = ToInt(w[3], w[1]);
        if (i < 0 || i >= int(list.size()))
            throw UsageError(w[1] + ": no glass " + w[2] + " (" + std::to_string(list.size()) + " there)");
        const DrinkDef* drink = nullptr;
        for (const auto& d : data_.drinks)
            if (d.id == id) drink = &d;
        if (!drink) throw UsageError(w[1] + ": no drink " + w[3] + " in the rules");
        Glass& g = list[size_t(i)];
        // Points into data_.drinks, so the rules must outlive the match.
        g.drink = drink;
        // The strength is worked out once, from the match as it is now: a base of 3 with a
        // multiplier of 2 gives 6, unless MaxGlass is lower. For kDrinkFamLevel the base is the
        // current fam, so set match.fam first; changing it later does not alter this glass.
        g.alcohol = std::min(Run::MaxGlass,
                             (id == ids::kDrinkFamLevel ? match_->fam : drink->alcohol) * match_->Mult());
        g.name = drink->name;
    }

    // Fields that take several words are handled first, because One refuses more than one value.
    // The rest are found by name in tables of pointers into the current match, built anew on each
    // call since "match" may have replaced the object. A new plain field needs only an entry in
    // the table of its type.
    void SetMatch(const std::string& field, const std::vector<std::string>& w) {
        Match& m = M();
        if (field == "glass") return SetGlass(m.glasses, w);
        if (field == "shelf") return SetGlass(m.shelf, w);
        if (field == "log") {
            std::string text;
            // Joins the words again with single spaces, so longer runs of blanks shrink to one. A
            // log text cannot contain ";", since RunScript has already split there.
            for (size_t i = 2; i < w.size(); ++i) text += (i > 2 ? " " : "") + w[i];
            m.log = text;
            return;
        }
        One(w);
        const std::string& v = w[2];
        const std::string path = "match." + field;
        const std::map<std::string, int*> ints = {{"player", &m.player},
                                                  {"fam", &m.fam},
                                                  {"turn", &m.turn},
                                                  {"gauge", &m.gauge},
                                                  {"targeting", &m.targeting},
                                                  {"myPicks", &m.myPicks},
                                                  {"famPicks", &m.famPicks},
                                                  {"rerolls", &m.rerolls},
                                                  {"freeChanges", &m.freeChanges},
                                                  {"lastReward", &m.lastReward},
                                                  {"lastFamDrink", &m.lastFamDrink},
                                                  {"xpGain", &m.xpGain},
                                                  {"coolOffUses", &m.coolOffUses},
                                                  {"lastMine", &m.lastMine},
                                                  {"lastGain", &m.lastGain},
                                                  {"coinResult", &m.coinResult},
                                                  {"shelfRerolls", &m.shelfRerolls},
                                                  {"lastBonus", &m.lastBonus},
                                                  {"offerBase", &m.offerBase},
                                                  {"limitTrick", &m.limitTrick},
                                                  {"strongCount", &m.strongCount},
                                                  {"weakCount", &m.weakCount},
                                                  {"targetRank", &m.targetRank},
                                                  {"halveChance", &m.halveChance},
                                                  {"doping", &m.doping},
                                                  {"kiss", &m.kiss},
                                                  {"maxMod", &m.maxMod},
                                                  {"reqOffset", &m.reqOffset}};
        const std::map<std::string, bool*> flags = {{"lastDrank", &m.lastDrank},
                                                    {"byKiss", &m.byKiss},
                                                    {"spits", &m.spits},
                                                    {"overused", &m.overused},
                                                    {"lostByOverkill", &m.lostByOverkill}};
        const std::map<std::string, std::vector<int>*> lists = {{"picked", &m.picked},
                                                                {"rule", &m.rule},
                                                                {"sealedCards", &m.sealedCards},
                                                                {"offer", &m.offer},
                                                                {"lastDrawn", &m.lastDrawn}};
        if (auto it = ints.find(field); it != ints.end()) {
            *it->second = ToInt(v, path);
        } else if (auto f = flags.find(field); f != flags.end()) {
            *f->second = ToBool(v, path);
        } else if (auto l = lists.find(field); l != lists.end()) {
            *l->second = ToInts(v, path);
        } else if (field == "soulCoins") {
            m.soulCoins = ToFloat(v, path);
        } else if (field == "phase") {
            m.phase = ToPhase(v);
        } else if (field == "buffs") {
            // The pairs come as one flat list: "2,3,1,4" gives a buff of amount 2 for 3 turns and
            // one of amount 1 for 4. An odd count is refused before the old buffs are cleared,
            // which also keeps n[i + 1] in range. "[]" removes all buffs.
            const std::vector<int> n = ToInts(v, path);
            if (n.size() % 2) throw UsageError(path + ": expected amount,turns pairs");
            m.buffs.clear();
            for (size_t i = 0; i < n.size(); i += 2) m.buffs.push_back(Buff{n[i], n[i + 1]});
        } else {
            throw UsageError("unknown path \"" + path + "\"");
        }
    }

    void SetSearch(const std::string& field, const std::vector<std::string>& w) {
        SearchState& s = S();
        const std::string path = "search." + field;
        if (field == "soul") {
            if (w.size() != 4) throw UsageError(path + ": expected SPOT SOUL");
            const SoulDef* soul = run_.Soul(w[3]);
            if (!soul) throw UsageError(path + ": no soul " + w[3] + " in the rules");
            // Replaces the soul at this spot, or adds the spot if the search did not have it.
            s.souls[w[2]] = soul;
            return;
        }
        One(w);
        if (field == "win") {
            s.win = ToBool(w[2], path);
        } else if (field == "inRoom") {
            s.inRoom = ToBool(w[2], path);
        } else if (field == "barDrink") {
            s.barDrink = ToBool(w[2], path);
        } else if (field == "count") {
            s.count = ToInt(w[2], path);
        } else {
            throw UsageError("unknown path \"" + path + "\"");
        }
    }

    // Held by reference, so the rules must live longer than the scenario; RunScript declares them
    // first.
    const RulesData& data_;
    Run run_;
    // Declared after run_, so the match is destroyed before the run it was built on.
    std::unique_ptr<Match> match_;
    std::optional<SearchState> search_;
};

}  // namespace

// The rules come first because the save is checked against them. The operations then share one
// Scenario, and the first that fails ends the script.
int RunScript(const Options& o) {
    const RulesData data = LoadRules(o.rulesPath);
    const std::optional<Progress> save = LoadSave(o.savePath, data);
    Scenario scenario(data, save, o.seed, o.hard);
    const std::vector<std::string> ops = Split(o.ops, ';');
    // Empty pieces are skipped but still counted, so in "match;;deal" an error in "deal" names
    // operation 3.
    for (size_t i = 0; i < ops.size(); ++i) {
        const std::string op = Trim(ops[i]);
        if (op.empty()) continue;  // a trailing ";"
        try {
            // Do finishes before its line is written, so a failed operation prints no line of its
            // own.
            std::cout << scenario.Do(op).dump() << "\n";
        } catch (const UsageError& e) {
            // Pushes out the lines of the operations that worked before the error travels up, so
            // they come before any message about it.
            std::cout.flush();
            throw UsageError("operation " + std::to_string(i + 1) + " \"" + op + "\": " + e.what());
        } catch (const std::invalid_argument& e) {
            // The parsing helpers above report UsageError, so this kind comes from the calls
            // underneath and is passed on as an InputError, which has a different exit status.
            std::cout.flush();
            throw InputError("operation " + std::to_string(i + 1) + " \"" + op + "\": " + e.what());
        }
    }
    return 0;
}

}  // namespace zolva::sim
