#pragma once
// The table screen: shelf, glasses, hand, status and the Fam's house rules.

#include "engine/render/Types.hpp"
#include "rules/Match.hpp"

namespace zolva {

class Game;

// The screen reads the controller's fields; only the flourishes' start times are its own.
class TableScreen {
public:
    explicit TableScreen(Game& game) : game_(game) {}

    void DrawTable();
    // Shelf phase: the shelf, its score, reroll and lock in.
    void DrawShelf();
    // Pick and Target phases: the glasses on the table and the confirm button.
    void DrawGlasses();
    // The Fam's house-rule offer.
    void DrawDeception();
    // The choice of surplus trick cards to throw away.
    void DrawDiscard();
    // The shelf's drinks, while the status panel is open.
    void DrawStatus();
    // The trick hand.
    void DrawHand();
    // The last coin change rising from the top of `r`.
    void CoinPop(Rect r);
    // The coin toss, the refusal and the burnt card.
    void DrawFlourishes(const Match& m);
    // The choice hands in a group that starts at `left` on the canvas.
    void ChoiceHandsOn(float left);

    // When the coin toss and the refused house rule's flourishes started.
    float CoinAt() const { return coinAt_; }
    float RefuseAt() const { return refuseAt_; }
    void StartFlourishes(float coinAt, float refuseAt) {
        coinAt_ = coinAt;
        refuseAt_ = refuseAt;
    }

private:
    Game& game_;
    float coinAt_ = -10;    // the coin toss
    float refuseAt_ = -10;  // the refused house rule
};

}  // namespace zolva
