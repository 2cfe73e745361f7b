#pragma once
// What scripts call back: the game answers conditions, executes commands and rolls dice.

#include "engine/seq/Seq.hpp"
#include "story/Script.hpp"

namespace zolva {

class IStage {
public:
    virtual ~IStage() = default;
    // Whether the condition `n.t` names holds now. The negation `n.b` is the interpreter's.
    virtual bool Condition(const Node& n) = 0;
    // A sequence that executes the command; one that takes no time ends at its first advance.
    // `n` outlives the sequence (it belongs to the interpreter's script set).
    virtual Seq Do(const Node& n) = 0;
    // A uniform integer in [0, max).
    virtual int Roll(int max) = 0;
};

}  // namespace zolva
