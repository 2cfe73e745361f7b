#pragma once
// The frame step: the engine calls it once per frame. It eases the fade and the music, counts the
// coins and lives on show and reacts to the match's turns, phases and picks.

#include <optional>
#include <string>

#include "rules/Match.hpp"

namespace zolva {

class Game;

class FrameStep {
public:
    explicit FrameStep(Game& game) : game_(game) {}

    void Tick();
    // The coin and life sounds.
    void Tally();
    // The battle music: the level's table by the player's alcohol, or the challenge music.
    void BattleMusic();
    // The reactions to the match's phase, its picks and the trick hand.
    void ReactToPhase();

    // Match.turn, Match.phase and picks seen last frame.
    int LastTurn() const { return lastTurn_; }
    void SetLastTurn(int turn) { lastTurn_ = turn; }
    Phase LastPhase() const { return lastPhase_; }
    void SetLastPhase(Phase phase) { lastPhase_ = phase; }
    int LastPicked() const { return lastPicked_; }
    // The prompt to choose a glass is owed.
    bool GlassPrompt() const { return glassPrompt_; }
    // Whether the trick hand was open last frame.
    bool HandWasShown() const { return handWasShown_; }

    // The screen fade, eased towards its target at its speed per second.
    float Fade() const { return fade_; }
    void SetFade(float fade) { fade_ = fade; }
    float FadeTarget() const { return fadeTarget_; }
    void SetFadeTarget(float target) { fadeTarget_ = target; }
    float FadeSpeed() const { return fadeSpeed_; }
    void SetFadeSpeed(float speed) { fadeSpeed_ = speed; }

    // The coins and lives on show (-1 coins: nothing shown yet), the last coin change and when
    // it came.
    int ShownCoins() const { return shownCoins_; }
    void SetShownCoins(int coins) { shownCoins_ = coins; }
    int ShownLives() const { return shownLives_; }
    int CoinPop() const { return coinPop_; }
    void SetCoinPop(int change) { coinPop_ = change; }
    float CoinPopAt() const { return coinPopAt_; }
    void SetCoinPopAt(float at) { coinPopAt_ = at; }

private:
    Game& game_;
    int lastTurn_ = 0;
    Phase lastPhase_ = Phase::Shelf;
    int lastPicked_ = 0;
    bool glassPrompt_ = false;
    bool handWasShown_ = false;
    float fade_ = 0, fadeTarget_ = 0;
    float fadeSpeed_ = 4;
    int shownCoins_ = -1;
    int shownLives_ = 0;
    int coinPop_ = 0;
    float coinPopAt_ = -10;
    std::optional<std::string> lastLooked_;  // the search spot looked at last frame
};

}  // namespace zolva
