#pragma once
// The collection of cards, opened from the pause menu or after a battle with new cards, and the
// page of the trophy list it leads to.

#include "engine/seq/Seq.hpp"
#include "ui/Screens.hpp"

namespace zolva {

class Game;

class Collection {
public:
    explicit Collection(Game& game);

    // A sequence that opens the collection and ends when it closes.
    Seq Show(bool newOnly);
    void DrawCollection();
    // The drink that stands for a trick.
    int DrinkFor(int trick) const;
    bool Open() const;
    void SetOpen(bool open);
    // Trick id whose detail it shows; -1 for none.
    int CardDetail() const { return cardDetail_; }
    void SetCardDetail(int trick) { cardDetail_ = trick; }
    // It shows the new cards.
    bool NewOnly() const { return newOnly_; }
    // The trophy list is a page of it.
    bool TrophiesOpen() const { return trophiesOpen_; }
    void SetTrophiesOpen(bool open) { trophiesOpen_ = open; }
    int TrophyPage() const { return trophyPage_; }
    void SetTrophyPage(int page) { trophyPage_ = page; }

private:
    Game& game_;
    int cardDetail_ = -1;
    bool newOnly_ = false;
    bool trophiesOpen_ = false;  // the trophy list, opened from here
    int trophyPage_ = 0;
    UnitScreen screen_{{layer::collection},
                       [this] { DrawCollection(); },
                       [this] {
                           trophiesOpen_ = false;
                           cardDetail_ = -1;
                       }};
};

}  // namespace zolva
