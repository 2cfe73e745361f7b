#pragma once
// The controller's flows and chatter and the skips every wait looks at.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/seq/Scheduler.hpp"
#include "game/Controller.hpp"

namespace zolva {

class Game;

class Flows {
public:
    explicit Flows(Game& game) : game_(game) {}

    // Runs `steps`, waits for a still-playing cutscene, then closes the flow.
    Seq Blocking(Seq steps);
    // Stops chatter, sets busy and starts the flow; a running flow is not stopped.
    void Flow(Seq steps);
    // Chatter over `scripts` when no flow runs; replaces running chatter.
    void Chatter(std::vector<std::string> scripts);
    Seq BarkRun(std::vector<std::string> scripts);
    void StopBark();

    // A flow runs: most input and every phase reaction wait.
    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    // The running flow and the running chatter.
    SeqHandle FlowHandle() const { return flow_; }
    SeqHandle BarkHandle() const { return bark_; }
    // Chatter is speaking: commands run in bark mode.
    bool Barking() const { return barking_; }
    void SetBarking(bool barking) { barking_ = barking; }
    // The line being spoken.
    const std::optional<std::string>& Line() const { return line_; }
    void SetLine(std::optional<std::string> line) { line_ = std::move(line); }
    // One deferred action for the next frame step; taking it leaves none.
    bool HasAfter() const { return static_cast<bool>(after_); }
    void SetAfter(std::function<void()> action) { after_ = std::move(action); }
    std::function<void()> TakeAfter() {
        std::function<void()> action = std::move(after_);
        after_ = nullptr;
        return action;
    }
    // Skip: every wait of the running flow ends at once.
    bool FastForward() const { return fastForward_; }
    void SetFastForward(bool on) { fastForward_ = on; }
    // A press no widget took, not yet consumed by a wait.
    bool Clicked() const { return clicked_; }
    void SetClicked(bool clicked) { clicked_ = clicked; }
    // A full-screen cutscene movie plays.
    bool CutsceneOn() const { return cutsceneOn_; }
    void SetCutsceneOn(bool on) { cutsceneOn_ = on; }
    // The tours play by themselves.
    bool AutoPlay() const { return autoPlay_; }
    void SetAutoPlay(bool on) { autoPlay_ = on; }
    // The end of the current match has been started.
    bool Ended() const { return ended_; }
    void SetEnded(bool ended) { ended_ = ended; }
    // The scripts' arguments ("FamSkillID" while a rule is offered).
    const std::map<std::string, int>& Args() const { return args_; }
    void SetArg(const std::string& name, int value) { args_[name] = value; }

private:
    Game& game_;
    bool busy_ = false;
    SeqHandle flow_;
    SeqHandle bark_;
    bool barking_ = false;
    std::optional<std::string> line_;
    std::function<void()> after_;
    bool fastForward_ = false;
    bool clicked_ = false;
    bool cutsceneOn_ = false;
    bool autoPlay_ = false;
    bool ended_ = false;
    std::map<std::string, int> args_;
};

}  // namespace zolva
