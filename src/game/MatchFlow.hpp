#pragma once
// The battle's flow: starting, locking in, tricks, the end of a battle, retries, continuing.

#include <string>
#include <string_view>

#include "base/Names.hpp"
#include "engine/seq/Seq.hpp"

namespace zolva {

class Game;

class MatchFlow {
public:
    explicit MatchFlow(Game& game) : game_(game) {}

    // The Fam's looping movie behind the title.
    static constexpr std::string_view TitleMovie = names::movie::t_prerender_title;

    // The script and the sound of a trick id, empty for none or an id outside 0..10.
    static std::string_view TrickBark(int id);
    static std::string_view TrickSound(int id);

    // The title voice when no flow runs, the title view and the Fam's title movie.
    void ShowTitle();
    // Shows the Fam at her idle.
    void EnterBar();
    // The title's continue: a new run over the save file, then ContinueRun as a flow.
    void Continue();
    // Restores the battle or search snapshot over the title and continues from it.
    void Retry();
    // Stops chatter and the flow, clears the overlay and shows the title.
    void ToTitle();
    // Plays the trick in hand slot `i`: burns the card, then its scene or its chatter.
    void UseCard(int i);
    // Locks the shelf in and shuffles the glasses onto the table.
    void LockIn();

    // The opening movie, then the title.
    Seq IntroFlow();
    Seq NewGameFlow(bool hard);
    // A new battle: snapshot, match, save and its start script.
    Seq StartMatch();
    // Win, loss or game over of the battle just ended, then the search or the title.
    Seq EndMatch();
    // Advances the run, then the next battle.
    Seq NextRound();
    // Resumes the saved battle or search.
    Seq ContinueRun();
    // The exit script, then quits the program.
    Seq Leave();
    // The endless showdown mode at the last level.
    Seq Showdowns();
    // The trick's movie, then its script and reaction.
    Seq TrickScene(int id, std::string clip);
    // The named script of the flows' story; nothing without a story or such a script.
    Seq RunScript(std::string name);

    // The last battle's win moved the run to the next level.
    bool LevelAdvanced() const { return levelAdvanced_; }
    void SetLevelAdvanced(bool advanced) { levelAdvanced_ = advanced; }
    // The battle or search running was started by a retry.
    bool AfterRetry() const { return afterRetry_; }
    void SetAfterRetry(bool retried) { afterRetry_ = retried; }
    // The battle that just ended was won.
    bool LastWin() const { return lastWin_; }
    void SetLastWin(bool won) { lastWin_ = won; }
    // The picture of the trick card being burnt, and when it began to burn.
    const std::string& BurnArt() const { return burnArt_; }
    float BurnAt() const { return burnAt_; }
    void Burn(std::string art, float at) {
        burnArt_ = std::move(art);
        burnAt_ = at;
    }

private:
    Game& game_;
    bool levelAdvanced_ = false;
    bool afterRetry_ = false;
    bool lastWin_ = false;
    std::string burnArt_;
    float burnAt_ = -10;
};

}  // namespace zolva
