/*
 * Walks each script's node tree from its root, notes in which role a node is used, and collects
 * findings about ids, names, fields and text keys. Checker handles one script by itself and hands
 * back the jumps and RunScript targets it met, since those can be judged only after the other
 * scripts have been walked too. Lint then compares targets with the known names, looks for jump
 * labels through the chain of callers, and last adds what Cycles finds. Findings go to one shared
 * list, so their order follows these passes. Describe turns a finding into a line of text.
 */
#include "Lint.hpp"

#include <functional>
#include <map>

#include "Vocabulary.hpp"
#include "stage/Vocabulary.hpp"

namespace zolva::script {

namespace {

// The list a node is reached through decides which rules apply to it. A node may stand in several
// lists and so hold several roles; each role is checked once.
enum class Role { Statement, SwitchCase, Option, Condition };

struct ScriptInfo {
    const Script* script = nullptr;
    // Jump nodes met as statements. A jump in an unreached node is not listed, so its label is not
    // looked up.
    std::vector<int> reachedJumps;
    std::vector<std::pair<int, std::string>> runs;  // RunScript nodes and their targets
};

// Walks one script. The script, the options and the output list are held by reference and must
// outlive the checker; Lint uses it as a temporary for a single Run call.
class Checker {
public:
    Checker(const Script& s, const LintOptions& o, std::vector<Problem>& out)
        : s_(s), options_(o), out_(out) {
        roles_.resize(s.nodes.size());
    }

    // Two passes: the walk from the root fills roles_, then nodes whose role set stayed empty get
    // a check of their name and child ids. Fields, text keys and jump labels of those nodes are
    // not examined.
    ScriptInfo Run() {
        for (int id : s_.root) Visit(id, Role::Statement, "root", -1, true);
        for (size_t i = 0; i < s_.nodes.size(); ++i) {
            const Node& n = s_.nodes[i];
            if (!roles_[i].empty()) continue;
            // Never reached from the root: at least its name must be one the game knows.
            std::string_view t = StripQuestionMarks(n.t);
            if (!InterpreterTypes().count(n.t) && !CommandNames().count(n.t) && !ConditionNames().count(t))
                Add(static_cast<int>(i),
                    "unknown node type \"" + n.t + "\" (node not reached from the root)");
            CheckIds(static_cast<int>(i));
        }
        return info_;
    }

private:
    void Add(int id, std::string message) {
        std::string type = id >= 0 && static_cast<size_t>(id) < s_.nodes.size() ? s_.nodes[size_t(id)].t : "";
        out_.push_back(Problem{s_.name, id, type, std::move(message)});
    }

    // Reports an id that has no node, placed at the parent that lists it, or at the script as a
    // whole when from is -1. Id 7 in list k of node 2, in a script of 5 nodes, gives "id 7 in node
    // 2 k is outside the script's 5 nodes".
    bool InRange(int id, const char* list, int from) {
        if (s_.At(id)) return true;
        std::string where = from < 0 ? "root" : "node " + std::to_string(from) + " " + list;
        out_.push_back(Problem{s_.name, from, from >= 0 ? s_.nodes[size_t(from)].t : "",
                               "id " + std::to_string(id) + " in " + where + " is outside the script's " +
                                   std::to_string(s_.nodes.size()) + " nodes"});
        return false;
    }

    void CheckIds(int id) {
        const Node& n = s_.nodes[size_t(id)];
        for (int c : n.c) InRange(c, "c", id);
        for (int k : n.k) InRange(k, "k", id);
        for (int e : n.e) InRange(e, "e", id);
    }

    // Checks a node in one role, then descends into its child lists with the role each list gives.
    // The role is stored before the descent, so a node that contains itself stops the recursion at
    // its second visit in the same role; Cycles reports the loop itself.
    void Visit(int id, Role role, const char* list, int from, bool topLevel) {
        // Children out of range are reported once, by CheckIds of their parent.
        if (from < 0 ? !InRange(id, list, from) : !s_.At(id)) return;
        auto& roles = roles_[size_t(id)];
        bool again = roles.count(role) != 0;
        roles.insert(role);
        if (role == Role::Statement && !topLevel && s_.nodes[size_t(id)].t == "Label" &&
            !nestedLabel_.count(id)) {
            // Remembering the id keeps a label shared by several blocks from being reported more
            // than once. A label that the root lists as well can be found by a jump, so the root
            // is searched before anything is reported.
            nestedLabel_.insert(id);
            bool alsoTop = false;
            for (int r : s_.root) alsoTop |= r == id;
            if (!alsoTop)
                Add(id, "label \"" + s_.nodes[size_t(id)].s + "\" is inside a block: a jump never finds it");
        }
        if (again) return;
        CheckIds(id);
        const Node& n = s_.nodes[size_t(id)];
        switch (role) {
            // The child lists of a condition are not followed. Nodes below it get a role only if
            // something else reaches them, for example the same node used as a statement.
            case Role::Condition: {
                std::string_view t = StripQuestionMarks(n.t);
                if (!ConditionNames().count(t)) {
                    if (CommandNames().count(n.t) || InterpreterTypes().count(n.t))
                        Add(id, "\"" + n.t + "\" is not a condition (always false here)");
                    else
                        Add(id, "unknown condition \"" + n.t + "\"");
                } else {
                    CheckFields(id, n, t);
                }
                return;
            }
            case Role::SwitchCase:
                for (int c : n.c) Visit(c, Role::Condition, "c", id, false);
                for (int k : n.k) Visit(k, Role::Statement, "k", id, false);
                return;
            case Role::Option:
                for (int k : n.k) Visit(k, Role::Statement, "k", id, false);
                return;
            case Role::Statement:
                break;
        }
        if (n.t == "If" || n.t == "Case") {
            for (int c : n.c) Visit(c, Role::Condition, "c", id, false);
            for (int k : n.k) Visit(k, Role::Statement, "k", id, false);
            // A Case has its e list checked for range but not walked, so nodes found only there
            // count as unreached.
            if (n.t == "If")
                for (int e : n.e) Visit(e, Role::Statement, "e", id, false);
        } else if (n.t == "Switch") {
            for (int k : n.k) Visit(k, Role::SwitchCase, "k", id, false);
        } else if (n.t == "Random") {
            for (int k : n.k) Visit(k, Role::Option, "k", id, false);
        } else if (n.t == "Jump") {
            info_.reachedJumps.push_back(id);
        } else if (n.t == "RunScript") {
            info_.runs.emplace_back(id, n.s);
        } else if (InterpreterTypes().count(n.t)) {
        } else if (ConditionNames().count(StripQuestionMarks(n.t))) {
            Add(id, "condition \"" + n.t + "\" used as a command does nothing");
        } else if (!CommandNames().count(n.t)) {
            Add(id, "unknown command \"" + n.t + "\"");
        } else {
            // Child lists of a plain command are range-checked by CheckIds above but not walked,
            // so nodes held only by such a command stay without a role and fall to the second pass
            // of Run.
            CheckText(id, n);
            CheckFields(id, n, n.t);
        }
    }

    // A field the command or condition does not read is a slip (a key meant for another field,
    // a number the command ignores). A condition's `b` is its negation, read by the interpreter.
    void CheckFields(int id, const Node& n, std::string_view name) {
        const Word* word = FindWord(name);
        if (!word) return;
        // Vocabulary entries such as l0 or l1, which name a single element, count as reading l as
        // a whole.
        auto reads = [&](std::string_view field) {
            for (const FieldUse& f : word->fields)
                if (f.field == field || (field == "l" && f.field.size() == 2 && f.field[0] == 'l'))
                    return true;
            return false;
        };
        // Present means different from the empty or zero default, so a field written as 0 or ""
        // cannot be told from one left out and is not reported.
        const std::pair<const char*, bool> set[] = {
            {"s", !n.s.empty()},   {"s2", !n.s2.empty()},
            {"op", !n.op.empty()}, {"l", !n.l.empty()},
            {"v", !n.v.empty()},   {"n", n.n != 0},
            {"m", n.m != 0},       {"b", n.b && word->kind != WordKind::Condition}};
        for (const auto& [field, present] : set)
            if (present && !reads(field))
                Add(id, std::string("field ") + field + " is not read by \"" + std::string(name) + "\"");
    }

    void CheckText(int id, const Node& n) {
        if (!options_.textKeys) return;
        auto need = [&](const std::string& key, const char* field) {
            if (!key.empty() && !options_.textKeys->count(key))
                Add(id, std::string("text key \"") + key + "\" (" + field + ") is not in the text table");
        };
        for (const std::string& f : TextKeyFields(n.t)) {
            if (f == "s") need(n.s, "s");
            if (f == "s2") need(n.s2, "s2");
            if (f == "l")
                for (const auto& k : n.l) need(k, "l");
            if (f == "l0" && !n.l.empty()) need(n.l[0], "l[0]");
            // The second element is taken for a text key only in a list of three or more; in a
            // list of two, l[1] is left unchecked.
            if (f == "l1" && n.l.size() > 2) need(n.l[1], "l[1]");
        }
    }

    const Script& s_;
    const LintOptions& options_;
    std::vector<Problem>& out_;
    std::vector<std::set<Role>> roles_;
    std::set<int> nestedLabel_;
    ScriptInfo info_;
};

bool HasTopLabel(const Script& s, const std::string& label) {
    for (int id : s.root) {
        const Node* n = s.At(id);
        if (n && n->t == "Label" && n->s == label) return true;
    }
    return false;
}

}  // namespace

// Depth-first search over the child lists. Meeting a node in state 1 means it is its own ancestor
// on the current path; meeting one in state 2 is plain sharing, which is allowed. With k=[1] in
// node 0 and e=[0] in node 1, the walk goes 0, 1, 0 and reports node 0. Each node serves as a
// start, so loops that the root does not reach are found too.
std::vector<Problem> Cycles(const ScriptSet& set) {
    std::vector<Problem> out;
    for (const Script& s : set.scripts) {
        // 0 unseen, 1 on the path, 2 done; edges are every child list the interpreter may follow.
        std::vector<int> state(s.nodes.size(), 0);
        std::function<void(int)> walk = [&](int id) {
            if (!s.At(id)) return;
            int& st = state[size_t(id)];
            if (st == 2) return;
            if (st == 1) {
                out.push_back(Problem{s.name, id, s.nodes[size_t(id)].t,
                                      "node " + std::to_string(id) + " contains itself: it would never end"});
                return;
            }
            st = 1;
            const Node& n = s.nodes[size_t(id)];
            for (const auto* list : {&n.c, &n.k, &n.e})
                for (int child : *list) walk(child);
            state[size_t(id)] = 2;
        };
        for (size_t i = 0; i < s.nodes.size(); ++i) walk(static_cast<int>(i));
    }
    return out;
}

std::vector<Problem> Lint(const ScriptSet& set, const LintOptions& options) {
    std::vector<Problem> out;
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < set.scripts.size(); ++i) {
        // The entry ends up at the last script of a name, and only that one is walked below. With
        // three scripts of one name, two findings are made, one for each script that is replaced.
        auto [it, fresh] = byName.emplace(set.scripts[i].name, i);
        if (!fresh) {
            out.push_back(Problem{set.scripts[it->second].name, -1, "",
                                  "script name used again later: the later script replaces this one"});
            it->second = i;
        }
    }
    std::map<std::string, ScriptInfo> infos;
    for (const auto& [name, index] : byName) infos[name] = Checker(set.scripts[index], options, out).Run();
    for (auto& [name, info] : infos) info.script = &set.scripts[byName[name]];

    // RunScript edges turned around: for each target, the scripts that run it. Unknown targets are
    // left out, so a name found by following this map is also a key of infos, which the label
    // search below relies on.
    std::map<std::string, std::set<std::string>> callers;
    for (const auto& [name, info] : infos) {
        for (const auto& [id, target] : info.runs) {
            if (!infos.count(target)) {
                out.push_back(Problem{name, id, "RunScript", "runs unknown script \"" + target + "\""});
            } else {
                callers[target].insert(name);
            }
        }
    }
    for (const auto& [name, info] : infos) {
        // The scripts whose top-level labels a jump here can reach: this one and every caller chain.
        std::set<std::string> reach = {name};
        std::vector<std::string> todo = {name};
        while (!todo.empty()) {
            std::string cur = todo.back();
            todo.pop_back();
            // insert fails for a name already in reach, which ends the search when scripts run
            // each other in a ring. If A runs B and B runs C, a jump in C looks for its label in
            // C, B and A.
            for (const auto& c : callers[cur])
                if (reach.insert(c).second) todo.push_back(c);
        }
        for (int id : info.reachedJumps) {
            const std::string& label = info.script->nodes[size_t(id)].s;
            bool found = false;
            for (const auto& r : reach) found |= HasTopLabel(*infos[r].script, label);
            if (!found)
                out.push_back(Problem{
                    name, id, "Jump",
                    "jump to \"" + label +
                        "\": no top-level label of that name here or in a script that runs this one"});
        }
    }
    // Cycles covers the whole set, including scripts replaced by a later one of the same name,
    // which the checker skipped.
    for (auto& p : Cycles(set)) out.push_back(std::move(p));
    return out;
}

// Positions are found by script index and node id, which relies on Compile adding both lists in
// step. A finding about a whole script has node -1 and gets the script name alone in front of its
// message.
std::string Describe(const Problem& p, const Compiled* sources, const ScriptSet* set) {
    if (sources && set && p.node >= 0) {
        for (size_t i = 0; i < set->scripts.size() && i < sources->positions.size(); ++i) {
            if (set->scripts[i].name != p.script) continue;
            const auto& pos = sources->positions[i];
            if (size_t(p.node) < pos.size()) {
                const SourcePos& sp = pos[size_t(p.node)];
                return sp.file + ":" + std::to_string(sp.line) + ":" + std::to_string(sp.column) + ": " +
                       p.script + ": " + p.message;
            }
        }
    }
    std::string where = p.script;
    if (p.node >= 0) where += ": node " + std::to_string(p.node) + " (" + p.type + ")";
    return where + ": " + p.message;
}

}  // namespace zolva::script
