/*
 * Drives the game unattended through coroutines that start flows and then wait for them. One tour
 * plays from the intro into the walk between rounds and captures numbered screens; the other plays
 * the named scripts with pictures, then runs every script of the content without any. A tour hands
 * a flow over and polls Busy between yields, and each such wait has a time limit or a step count,
 * so a stuck flow cannot hold it for good. Both share the error count, which the start of either
 * resets, and end in one log line with the totals.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/SearchFlow.hpp"
#include "game/Tours.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {

namespace {

// Pads with a zero so that file names sort in the order taken: 7 gives "07". From 100 on the
// number simply gets longer.
std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The tour's picture folder, made; empty when it cannot be, with the error logged (so the tour
// counts it and still ends with its final line).
std::string PictureFolder(const std::string& dir) {
    try {
        MakeDir(dir);
        return dir;
    } catch (const std::exception& e) {
        LogError(std::string("tour: no pictures: ") + e.what());
        return {};
    }
}

bool Picked(const Match& m, int glass) {
    return std::find(m.picked.begin(), m.picked.end(), glass) != m.picked.end();
}

}  // namespace

// A value outside the cases prints as "?", so the final line can still be written.
const char* Tours::ViewName(View v) {
    switch (v) {
        case View::Boot:
            return "Boot";
        case View::Intro:
            return "Intro";
        case View::Title:
            return "Title";
        case View::Settings:
            return "Settings";
        case View::Difficulty:
            return "Difficulty";
        case View::Table:
            return "Table";
        case View::Search:
            return "Search";
    }
    return "?";
}

Tours::~Tours() {
    // The listener points at this unit.
    if (listener_) RemoveLogListener(listener_);
}

void Tours::CountErrors() {
    errors_ = 0;
    // The reset comes before this return: a later tour starts from zero but keeps the one
    // listener, since a second would count each error twice.
    if (listener_) return;
    // Warnings and plain lines are part of normal play; only errors mean the tour found a fault.
    listener_ = AddLogListener([this](LogLevel level, std::string_view) {
        if (level == LogLevel::Error) ++errors_;
    });
}

// The step is taken by value so that the coroutine keeps its own copy across the waits. The number
// is used up even without a folder; the first two files are 00_notice.png and 01_intro.png.
Seq Tours::Snap(std::string step) {
    co_yield WaitSeconds{0.5f};
    const std::string name = TwoDigits(shots_++) + "_" + step + ".png";
    if (dir_.empty()) co_return;
    game_.engine.Screenshot(JoinPath(dir_, name));
    // Named in the log so a checker can tell every picture of the path taken was written.
    LogInfo("tour picture: " + name);
    // The caller resumes only after this wait, so it cannot change the screen right behind the
    // capture.
    co_yield WaitSeconds{0.5f};
}

// When the time runs out the flow is left as it is and the tour goes on, so callers check the
// match, the phase or the view afterwards instead of assuming the flow ended.
Seq Tours::Settle() {
    const double until = game_.engine.RealTime() + 90;
    while (game_.flows->Busy() && game_.engine.RealTime() < until) {
        game_.flows->SetFastForward(true);
        co_yield NextFrame{};
    }
    co_yield WaitSeconds{1.2f};
}

Seq Tours::Table() {
    game_.flows->Flow(game_.matchFlow->StartMatch());
    const double until = game_.engine.RealTime() + 60;
    while (game_.flows->Busy() && game_.engine.RealTime() < until) {
        game_.flows->SetFastForward(true);
        co_yield NextFrame{};
    }
    co_yield WaitSeconds{1.0f};
}

Seq Tours::Shots(std::string dir) {
    // Raised before the first wait and lowered just before the final line. An early return added
    // in between would leave Running() above zero for good.
    ++running_;
    shots_ = 0;
    game_.flows->SetAutoPlay(true);
    // Counting starts before the folder is made, so a failure there is already in the total.
    CountErrors();
    dir_ = PictureFolder(dir);
    co_yield WaitSeconds{3};

    co_await Snap("notice");
    game_.flows->Flow(game_.matchFlow->IntroFlow());
    co_yield WaitSeconds{6};
    co_await Snap("intro");
    co_await Settle();
    co_yield WaitSeconds{3};
    co_await Snap("title");

    game_.screens->SetBase(View::Settings);
    co_await Snap("settings");
    game_.screens->SetBase(View::Title);

    game_.flows->Flow(game_.matchFlow->NewGameFlow(false));
    co_yield WaitSeconds{5};
    co_await Snap("opening");
    co_await Settle();
    co_yield WaitSeconds{2};
    co_await Snap("shelf");

    if (game_.match && game_.match->phase == Phase::Shelf) game_.matchFlow->LockIn();
    co_yield WaitSeconds{2};
    co_await Snap("glasses");

    if (game_.run && game_.run->p.hand.empty()) game_.run->p.hand.push_back(1);
    game_.tableScreen->SetShowHand(true);
    co_await Snap("hand");
    game_.tableScreen->SetShowHand(false);

    if (game_.run) game_.run->p.xp = 3000;
    bool deceived = false;
    // Each step either skips the running flow or makes one move that suits the phase. 120 steps of
    // 0.15 seconds bound the round to about 18 seconds of waiting, plus the deception picture.
    for (int step = 0; step < 120 && game_.match && !game_.flows->Ended(); ++step) {
        if (game_.flows->Busy()) {
            game_.flows->SetFastForward(true);
        } else {
            Match& m = *game_.match;
            switch (m.phase) {
                case Phase::Shelf:
                    game_.matchFlow->LockIn();
                    break;
                case Phase::Pick:
                    // Takes glass 0 until it is among the picked ones, then glass 1, so a second
                    // pick does not repeat the first.
                    m.Pick(Picked(m, 0) ? 1 : 0);
                    break;
                case Phase::Target:
                    m.Pick(0);
                    break;
                case Phase::Discard:
                    m.Discard(0);
                    break;
                case Phase::FamRule:
                    // Only the first deception is pictured; later ones are accepted at once.
                    if (!deceived) {
                        deceived = true;
                        co_await Snap("deception");
                    }
                    // The match is looked up again instead of using `m`, because the picture above
                    // waits a second and the match may be gone by then.
                    if (game_.match) game_.match->Accept();
                    break;
                default:
                    break;
            }
        }
        co_yield WaitSeconds{0.15f};
    }
    co_yield WaitSeconds{1};

    co_await Snap("round_end");
    co_await Settle();

    // The walk is toured only if the round really led to the search; otherwise the tour goes
    // straight to its totals.
    if (game_.screens->Base() == View::Search) {
        if (game_.run) game_.run->Earn(300);  // within the cap, or the save written later would be refused
        co_await Snap("walk_start");
        if (game_.bar) game_.bar->walk.SetLook({220, 0});
        co_yield NextFrame{};
        co_yield NextFrame{};
        co_await Snap("walk_turn");
        if (game_.bar) game_.bar->walk.SetLook({-220, 0});
        co_yield NextFrame{};
        co_yield NextFrame{};
        if (game_.bar) game_.bar->Warp(names::warp::OP_EnterBar);
        co_yield NextFrame{};
        co_await Snap("walk_entrance");

        if (game_.bar) game_.bar->Warp(names::warp::AfterInteractGlass);
        if (game_.search && !game_.search->souls.empty()) {
            game_.searchFlow->SetSoulSpot(game_.search->souls.begin()->first);
            game_.searchFlow->SetSoulShown(game_.search->souls.begin()->second);
            co_await Snap("soul");
            game_.searchFlow->TakeSoul(true);
            co_await Settle();
        }

        // Auto play rests here so that the talk can be pictured with its choices open. Clicks
        // carry it there frame by frame, for at most 8 seconds, and auto play returns before the
        // rest is skipped.
        game_.flows->SetAutoPlay(false);
        game_.flows->Flow(game_.searchFlow->Talk());
        const double until = game_.engine.RealTime() + 8;
        while (!game_.dialogue->Choices() && game_.engine.RealTime() < until) {
            game_.flows->SetClicked(true);
            co_yield NextFrame{};
        }
        co_await Snap("talk");

        game_.flows->SetAutoPlay(true);
        co_await Settle();

        // The view is read again because the talk may have left the search.
        if (game_.screens->Base() == View::Search) {
            game_.flows->Flow(game_.searchFlow->FinishSearch());
            co_await Settle();
        }
        co_await Snap("next_round");
    }

    // The level prints one higher than stored, so a stored 0 shows as 1 and a printed 0 means
    // there is no run.
    const int level = game_.run ? game_.run->p.level + 1 : 0;
    const size_t souls = game_.run ? game_.run->p.souls.size() : 0;
    --running_;
    LogInfo("ZOLVASHOTS done errors=" + std::to_string(errors_) + " view=" + ViewName(game_.screens->Base()) +
            " level=" + std::to_string(level) + " souls=" + std::to_string(souls));
}

Seq Tours::Tour(std::string dir, std::vector<std::string> scripts) {
    ++running_;
    game_.flows->SetAutoPlay(true);
    CountErrors();
    dir = PictureFolder(dir);
    co_yield WaitSeconds{3};
    if (game_.run) game_.run->NewGame();

    // The lambda refers to variables in the coroutine's frame, so it must not outlive the tour.
    // Unlike Snap it does not wait; the loops below space the pictures themselves.
    auto picture = [&](const std::string& name) {
        if (dir.empty()) return;
        game_.engine.Screenshot(JoinPath(dir, name + ".png"));
        LogInfo("tour picture: " + name + ".png");
    };

    for (const std::string& name : scripts) {
        co_await Table();
        if (name == "@turn") {
            game_.matchFlow->LockIn();
            // Takes 14 pictures 0.9 seconds apart. The first three come before any pick, and later
            // picks wait until the glasses have stopped shuffling.
            for (int i = 0; i < 14; ++i) {
                if (game_.match && game_.match->phase == Phase::Pick &&
                    !(game_.bar && game_.bar->Shuffling()) && i >= 3)
                    game_.match->Pick(Picked(*game_.match, 0) ? 1 : 0);
                picture("turn_" + TwoDigits(i));
                co_yield WaitSeconds{0.9f};
            }
            continue;
        }
        if (name.find("FamRule") != std::string::npos && game_.match) game_.match->rule = {3, 7};
        game_.flows->Flow(game_.story ? game_.story->Run(name) : Seq{});
        // The flow takes its first step after this one yields.
        co_yield NextFrame{};
        // A script that is over within that one frame gets no pictures.
        if (game_.flows->Busy()) {
            // Each round photographs the page before clicking it away, 1.5 seconds in all, so 24
            // rounds cover about 36 seconds. What is left is then skipped, for at most 30 seconds.
            for (int i = 0; i < 24 && game_.flows->Busy(); ++i) {
                co_yield WaitSeconds{1.1f};
                picture(name + "_" + TwoDigits(i));
                co_yield WaitSeconds{0.4f};
                game_.flows->SetClicked(true);
            }
            const double until = game_.engine.RealTime() + 30;
            while (game_.flows->Busy() && game_.engine.RealTime() < until) {
                game_.flows->SetFastForward(true);
                game_.flows->SetClicked(true);
                co_yield NextFrame{};
            }
        }
        game_.matchFlow->ToTitle();
    }

    co_await Table();
    // A missing resource was named by the start-up already; one that cannot be read is a fault.
    const std::optional<ScriptSet> set = game_.engine.content.Optional<ScriptSet>(
        names::resource::scripts, "no scripts to tour", Content::Absent::Allowed);
    // This counts the scripts in the set, not those that finished.
    const size_t count = set ? set->scripts.size() : 0;
    if (set) {
        for (const Script& script : set->scripts) {
            // A new battle starts only when none is left, so scripts may run one after another on
            // the same battle and see what earlier ones changed.
            if (!game_.match) co_await Table();
            game_.flows->Flow(game_.story ? game_.story->Run(script.name) : Seq{});
            const double until = game_.engine.RealTime() + 15;
            co_yield NextFrame{};
            while (game_.flows->Busy() && game_.engine.RealTime() < until) {
                game_.flows->SetFastForward(true);
                game_.flows->SetClicked(true);
                co_yield NextFrame{};
            }
            if (game_.flows->Busy()) {
                // A warning does not raise the error count, so a script that runs out of its 15
                // seconds shows up only in the log.
                LogWarning("script did not finish: " + script.name);
                game_.matchFlow->ToTitle();
            }
        }
    }

    --running_;
    LogInfo("ZOLVATOUR done errors=" + std::to_string(errors_) + " scripts=" + std::to_string(count));
}

}  // namespace zolva
