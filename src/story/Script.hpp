#pragma once
// The records of the "scripts" resource: scripts of numbered nodes. A node's id is its index in
// its script's `nodes`; `root`, `k`, `e` and `c` all index that list.

#include <string>
#include <vector>

#include "base/Fields.hpp"

namespace zolva {

struct Node {
    std::string t;   // interpreter type, condition name or command name
    std::string s;   // first text argument
    std::string s2;  // second text argument
    std::string op;  // comparison of a numeric condition
    std::vector<std::string> l;
    std::vector<float> v;
    float n = 0;
    float m = 0;
    bool b = false;      // negates a condition; per command otherwise
    std::vector<int> k;  // body, options or cases
    std::vector<int> e;  // else branch
    std::vector<int> c;  // guarding conditions
    ZOLVA_FIELDS(t, s, s2, op, l, v, n, m, b, k, e, c)
};

struct Script {
    // Bounds of a script's shape: no written script nests a dozen deep or runs a thousand steps, and
    // the interpreter walks nested nodes on its stack within one frame.
    static constexpr int MaxNesting = 64;
    static constexpr long MaxSteps = 100000;  // nodes a run can visit, each repeat counted

    std::string name;
    std::vector<int> root;
    std::vector<Node> nodes;
    ZOLVA_FIELDS(name, root, nodes)

    // What makes the script unusable, naming it and the node: a node inside its own body, nodes
    // nested past MaxNesting, or bodies that repeat each other past MaxSteps. Empty when usable; the
    // JSON reader refuses a script with a problem.
    std::string Problem() const;

    // The node with that id, or null for an id outside `nodes` (such ids are skipped).
    const Node* At(int id) const {
        return id >= 0 && static_cast<size_t>(id) < nodes.size() ? &nodes[static_cast<size_t>(id)] : nullptr;
    }
};

struct ScriptSet {
    std::vector<Script> scripts;
    ZOLVA_FIELDS(scripts)
};

}  // namespace zolva
