#pragma once
// The table screen: shelf, glasses, hand, status and the Fam's house rules.

#include <utility>
#include <vector>

#include "engine/render/Types.hpp"
#include "rules/Match.hpp"
#include "ui/Screens.hpp"

namespace zolva {

class Game;

// The screen owns the table's marks and prompts: what is marked, whether the trick hand and the
// status panel are open, the last turn's draws and the Fam's limit as shown.
class TableScreen {
public:
    explicit TableScreen(Game& game);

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

    // The glasses or cards marked on the screen.
    const std::vector<int>& Marked() const { return marked_; }
    void SetMarked(std::vector<int> marked) { marked_ = std::move(marked); }
    // The trick hand is open.
    bool ShowHand() const { return showHand_; }
    void SetShowHand(bool open) { showHand_ = open; }
    bool StatusOpen() const { return statusOpen_; }
    void SetStatusOpen(bool open) { statusOpen_ = open; }
    // The tricks drawn in the last turn, and when its drink was taken.
    const std::vector<int>& Drawn() const { return drawn_; }
    void SetDrawn(std::vector<int> drawn) { drawn_ = std::move(drawn); }
    float DrinkAt() const { return drinkAt_; }
    void SetDrinkAt(float at) { drinkAt_ = at; }
    // The Fam's limit as shown, eased towards Match.FamMax.
    float ShownMax() const { return shownMax_; }
    void SetShownMax(float max) { shownMax_ = max; }

private:
    void DrawView();

    Game& game_;
    // The table view, in a battle.
    UnitScreen view_{{layer::base, false}, [this] { DrawView(); }};
    std::vector<int> marked_;
    bool showHand_ = false;
    bool statusOpen_ = false;
    std::vector<int> drawn_;
    float drinkAt_ = -10;
    float shownMax_ = 0;
    float coinAt_ = -10;    // the coin toss
    float refuseAt_ = -10;  // the refused house rule
};

}  // namespace zolva
