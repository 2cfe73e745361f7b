/*
 * Walks the nodes of a script and runs them one after another, handing every type it does not know
 * to the stage as a command. A jump is only a label name left in `jump`: while it is set, lists
 * and loops stop, until a run finds the label at its own top level and goes on from there.
 */
#include "story/Story.hpp"

namespace zolva {

// The scripts are copied, so the set may go away; the stage is only pointed to and must outlive
// the story.
Story::Story(const ScriptSet& set, IStage& s) : stage(&s) {
    for (const Script& script : set.scripts) scripts.insert_or_assign(script.name, script);
}

void Story::Reset() {
    jump.reset();
    depth = 0;
}

Seq Story::Run(std::string name) {
    auto it = scripts.find(name);
    // An unknown name, or a tenth nested run, ends without an effect.
    if (it == scripts.end() || depth >= MaxDepth) co_return;
    const Script& s = it->second;
    if (depth == 0) {
        jump.reset();
        jumps = 0;
    }
    ++depth;
    size_t i = 0;
    for (;;) {
        while (i < s.root.size() && !jump) {
            if (const Node* n = s.At(s.root[i])) co_await Step(s, *n);
            ++i;
        }
        if (!jump) break;
        // The last top-level label of that name wins; labels inside blocks are never found.
        std::optional<size_t> found;
        for (size_t j = 0; j < s.root.size(); ++j) {
            const Node* n = s.At(s.root[j]);
            if (n && n->t == "Label" && n->s == *jump) found = j;
        }
        if (!found) break;  // the jump travels outward to the enclosing run
        jump.reset();
        ++jumps;
        // The jump is already cleared here, so only this run ends; an enclosing one goes on with
        // its next node.
        if (jumps >= MaxJumps) break;
        i = *found;
    }
    --depth;
    if (depth == 0) jump.reset();
}

bool Story::All(const Script& s, const std::vector<int>& conditions) {
    for (int id : conditions) {
        const Node* n = s.At(id);
        if (!n) continue;
        // `b` set turns the answer round. An empty list holds.
        if (stage->Condition(*n) == n->b) return false;
    }
    return true;
}

Seq Story::List(const Script& s, const std::vector<int>& ids) {
    for (int id : ids) {
        if (jump) co_return;
        if (const Node* n = s.At(id)) co_await Step(s, *n);
    }
}

Seq Story::Step(const Script& s, const Node& n) {
    const std::string& t = n.t;
    if (t == "Jump") {
        jump = n.s;
    } else if (t == "Case") {
        if (All(s, n.c)) co_await List(s, n.k);
    } else if (t == "If") {
        if (All(s, n.c))
            co_await List(s, n.k);
        else
            co_await List(s, n.e);
    } else if (t == "Random") {
        float total = 0;
        for (int id : n.k) {
            if (const Node* o = s.At(id)) total += o->n;
        }
        // The roll comes before the test for an empty list, so such a node still uses up one roll.
        const int r = stage->Roll(10000);
        if (n.k.empty()) co_return;
        // With weights 1 and 3, a roll of 2499 gives 0.9996 and picks the first; 2500 gives
        // exactly 1, which falls to 0, not below, and picks the second.
        float threshold = total * (static_cast<float>(r) / 10000.0f);
        for (int id : n.k) {
            const Node* o = s.At(id);
            if (!o) continue;
            threshold -= o->n;
            if (threshold < 0) {
                co_await List(s, o->k);
                co_return;
            }
        }
    } else if (t == "RunScript") {
        co_await Run(n.s);
    } else if (t == "Label" || t == "Log" || t == "CallFunction") {
    } else if (t == "Switch") {
        for (int id : n.k) {
            const Node* c = s.At(id);
            if (c && All(s, c->c)) {
                co_await List(s, c->k);
                co_return;
            }
        }
    } else {
        co_await stage->Do(n);
    }
}

}  // namespace zolva
