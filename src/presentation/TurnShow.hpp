#pragma once
// The turn show after every turn and the house rules' cut-ins.

#include <string>

#include "engine/seq/Scheduler.hpp"

namespace zolva {

class Game;

// The cheers, the drink and the judge beat after every turn; it runs beside the flows.
class TurnShow {
public:
    explicit TurnShow(Game& game) : game_(game) {}

    // Starts the show of a turn, replacing none: stop a running one first.
    void Start(bool youDrank, int herDrink) { Run(Show(youDrank, herDrink)); }
    // Starts `show` as the running show.
    void Run(Seq show);
    // Cheers, the drink, the judge beat and her reaction, then "Idle".
    Seq Show(bool youDrank, int herDrink);
    // Stops the running show without returning the Fam to idle.
    void Stop();
    // The running show; empty once it has ended or been stopped.
    SeqHandle Handle() const { return show_; }

    // Trick 9 was played: the next show cheers it, once.
    void OweKiss(bool owed) { kissOwed_ = owed; }
    bool KissOwed() const { return kissOwed_; }
    // When the show last glanced at the board (-10: never), which brings up its gains.
    float BoardAt() const { return boardAt_; }
    void GlancedAt(float at) { boardAt_ = at; }

    // The cut-in of the house rules in force: "None", one key, or the first two by rank.
    std::string CutInKey() const;

private:
    Game& game_;
    SeqHandle show_;
    bool kissOwed_ = false;
    float boardAt_ = -10;
};

}  // namespace zolva
