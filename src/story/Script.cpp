#include "story/Script.hpp"

#include <algorithm>
#include <utility>

namespace zolva {

namespace {

// The nodes the interpreter may run when it runs `n`: an If's or Case's body and else branch, and the
// bodies of a Switch's cases or a Random's options (those holders are never run themselves). Every
// other node is a condition or a command, which never walk lists.
std::vector<int> RunsNext(const Script& s, const Node& n) {
    std::vector<int> out;
    if (n.t == "If" || n.t == "Case") {
        out = n.k;
        out.insert(out.end(), n.e.begin(), n.e.end());
    } else if (n.t == "Switch" || n.t == "Random") {
        for (int id : n.k)
            if (const Node* holder = s.At(id)) out.insert(out.end(), holder->k.begin(), holder->k.end());
    }
    std::erase_if(out, [&](int id) { return !s.At(id); });
    return out;
}

}  // namespace

std::string Script::Problem() const {
    const auto where = [&](size_t id) {
        return "script \"" + name + "\": node " + std::to_string(id) + " (" + nodes[id].t + ")";
    };
    // Depth-first without recursion, since the shape is what is in doubt. A node's steps are itself
    // plus its children's, kept saturated at MaxSteps + 1 so no sum overflows.
    enum : char { Unseen, Open, Done };
    std::vector<char> state(nodes.size(), Unseen);
    std::vector<long> steps(nodes.size(), 0);
    std::vector<int> height(nodes.size(), 0);
    struct Frame {
        size_t id;
        std::vector<int> next;
        size_t at = 0;
    };
    std::vector<Frame> stack;
    for (size_t startId = 0; startId < nodes.size(); ++startId) {
        if (state[startId] != Unseen) continue;
        stack.push_back({startId, RunsNext(*this, nodes[startId])});
        state[startId] = Open;
        while (!stack.empty()) {
            Frame& f = stack.back();
            bool descended = false;
            while (f.at < f.next.size()) {
                const auto c = static_cast<size_t>(f.next[f.at++]);
                if (state[c] == Open) return where(c) + " is inside its own body";
                if (state[c] == Unseen) {
                    state[c] = Open;
                    stack.push_back({c, RunsNext(*this, nodes[c])});
                    descended = true;
                    break;
                }
            }
            if (descended) {
                if (static_cast<int>(stack.size()) > MaxNesting)
                    return where(stack.back().id) + " is nested more than " + std::to_string(MaxNesting) +
                           " deep";
                continue;
            }
            long total = 1;
            int deepest = 0;
            for (int child : f.next) {
                total = std::min(total + steps[static_cast<size_t>(child)], MaxSteps + 1);
                deepest = std::max(deepest, height[static_cast<size_t>(child)]);
            }
            steps[f.id] = total;
            height[f.id] = deepest + 1;
            state[f.id] = Done;
            if (height[f.id] > MaxNesting)
                return where(f.id) + " holds nodes nested more than " + std::to_string(MaxNesting) + " deep";
            if (total > MaxSteps)
                return where(f.id) + " repeats its body past " + std::to_string(MaxSteps) + " steps";
            stack.pop_back();
        }
    }
    long total = 0;
    for (int id : root) {
        if (id < 0 || static_cast<size_t>(id) >= nodes.size()) continue;
        total = std::min(total + steps[static_cast<size_t>(id)], MaxSteps + 1);
        if (total > MaxSteps)
            return "script \"" + name + "\": root repeats its nodes past " + std::to_string(MaxSteps) +
                   " steps";
    }
    return {};
}

}  // namespace zolva
