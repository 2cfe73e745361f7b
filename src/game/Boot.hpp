#pragma once
// Start-up and the settings.

#include <string>
#include <vector>

namespace zolva {

class Game;

class Startup {
public:
    explicit Startup(Game& game) : game_(game) {}

    // The start-up: content, settings, language, run, players, bar, then a tour when asked for.
    void Initialise();
    // The same in two halves, so the boot notice is on screen while the rest is set up: everything
    // up to the run (the notice's texts and fonts), then the sound sources, the players, the camera,
    // the bar, the settings applied, the presentation and the tours. The second does nothing unless
    // the first ran since it last did.
    void InitialiseNotice();
    void InitialiseRest();
    // InitialiseNotice ran, InitialiseRest not yet.
    bool Pending() const { return pending_; }
    // Frame rate, quality, render scale and the bar's camera and screen effects from the settings.
    void ApplySettings();
    // The tour switches of the command line: "-zolvashots DIR" and "-zolvatour DIR NAME,NAME,...";
    // a switch without its arguments is ignored.
    void StartTourFromArgs(const std::vector<std::string>& args);

private:
    Game& game_;
    bool pending_ = false;
};

}  // namespace zolva
