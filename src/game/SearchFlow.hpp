#pragma once
// The search's flow: entering the bar, walking in, spots, souls, keys and the way back.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Rules.hpp"
#include "engine/seq/Seq.hpp"

namespace zolva {

// The score board's eight lines (two headings, then her and your drink, limit and gain) and
// whether the gains show.
struct BoardText {
    std::array<std::string, 8> lines;
    bool gains = false;
};

class Game;
struct SpotDef;

class SearchFlow {
public:
    explicit SearchFlow(Game& game) : game_(game) {}

    // From the battle just ended into its search.
    void EnterSearch();
    // Starts, or after a continue or retry restarts, the search recorded in the progress.
    void OpenSearch();
    // (spot id, soul id) of every soul still waiting, in the search's soul table order.
    std::vector<std::pair<std::string, std::string>> Haunted() const;
    // The spots the player can look at: the stool, the rabbit's spot, then the search's spots.
    std::vector<std::string> SpotIds() const;
    // Acts on the spot in view; none does nothing.
    void Interact(const std::optional<std::string>& id);
    void MeetSoul(const SoulDef& soul, const std::string& spot);
    // The soul screen's answer for the soul on show.
    void TakeSoul(bool accept);

    // Talking to the Fam.
    Seq Talk();
    // A spot's script and the key that lies there.
    Seq Visit(const SpotDef& spot);
    // Leaving from the stool.
    Seq FinishSearch();
    // Runs the soul's scripts while it is being taken.
    Seq Swallow(const SoulDef& soul);
    // The walk from the entrance to the table.
    Seq WalkIn();

    // Back to walking after an action that did not end the search.
    void ResumeWalking();
    // The bar's dressing for this frame: grading, rack, board, glows, candles and keys.
    void DressRoom(bool inBar);
    void WriteScore();
    // What the dressing shows this frame: the drunken sway, the spot glows (spot, a soul waits there),
    // the candles lit and the board's writing (none: the board is cleared).
    float Drunkenness() const;
    std::vector<std::pair<std::string, bool>> SpotGlows() const;
    int LitCandles() const;
    std::optional<BoardText> Writing() const;

    // The souls point into the rules, which outlive every search.
    // The soul being met: the soul screen is up, the bar frozen; and its spot.
    const SoulDef* SoulShown() const { return soulShown_; }
    void SetSoulShown(const SoulDef* soul) { soulShown_ = soul; }
    const std::string& SoulSpot() const { return soulSpot_; }
    void SetSoulSpot(std::string spot) { soulSpot_ = std::move(spot); }
    // The soul being swallowed, for the scripts.
    const SoulDef* CurrentSoul() const { return currentSoul_; }
    void SetCurrentSoul(const SoulDef* soul) { currentSoul_ = soul; }
    // Where the rabbit sits in this search.
    const std::optional<std::string>& BunnySpot() const { return bunnySpot_; }
    void SetBunnySpot(std::optional<std::string> spot) { bunnySpot_ = std::move(spot); }
    // Walking from the entrance to the table.
    bool WalkingIn() const { return walkingIn_; }
    void SetWalkingIn(bool walking) { walkingIn_ = walking; }
    // The soul screen's hint card is open.
    bool CardHint() const { return cardHint_; }
    void SetCardHint(bool open) { cardHint_ = open; }
    // A battle starts when the running search script ends.
    bool GoMatch() const { return goMatch_; }
    void SetGoMatch(bool go) { goMatch_ = go; }
    // The search about to start, or running, follows a win.
    bool SearchWin() const { return searchWin_; }
    void SetSearchWin(bool win) { searchWin_ = win; }
    // When the board's drink preview started.
    float PreviewAt() const { return previewAt_; }
    void SetPreviewAt(float at) { previewAt_ = at; }
    // The spot looked at.
    const std::optional<std::string>& Looking() const { return looking_; }
    void SetLooking(std::optional<std::string> id) { looking_ = std::move(id); }

private:
    Game& game_;
    const SoulDef* soulShown_ = nullptr;
    std::string soulSpot_;
    const SoulDef* currentSoul_ = nullptr;
    std::optional<std::string> bunnySpot_;
    bool walkingIn_ = false;
    bool cardHint_ = false;
    bool goMatch_ = false;
    bool searchWin_ = false;
    float previewAt_ = -10;
    std::optional<std::string> looking_;
};

}  // namespace zolva
