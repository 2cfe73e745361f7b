#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/SearchFlow.hpp"
#include "stage/Dialogue.hpp"

namespace zolva {

namespace {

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

const char* Game::ViewName(View v) {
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

void Game::CountErrors() {
    tourErrors = 0;
    if (tourListener) return;
    // Warnings and plain lines are part of normal play; only errors mean the tour found a fault.
    tourListener = AddLogListener([this](LogLevel level, std::string_view) {
        if (level == LogLevel::Error) ++tourErrors;
    });
}

Seq Game::Snap(std::string step) {
    co_yield WaitSeconds{0.5f};
    const std::string name = TwoDigits(tourShots++) + "_" + step + ".png";
    if (tourDir.empty()) co_return;
    engine.Screenshot(JoinPath(tourDir, name));
    // Named in the log so a checker can tell every picture of the path taken was written.
    LogInfo("tour picture: " + name);
    co_yield WaitSeconds{0.5f};
}

Seq Game::Settle() {
    const double until = engine.RealTime() + 90;
    while (busy && engine.RealTime() < until) {
        fastForward = true;
        co_yield NextFrame{};
    }
    co_yield WaitSeconds{1.2f};
}

Seq Game::Table() {
    Flow(matchFlow->StartMatch());
    const double until = engine.RealTime() + 60;
    while (busy && engine.RealTime() < until) {
        fastForward = true;
        co_yield NextFrame{};
    }
    co_yield WaitSeconds{1.0f};
}

Seq Game::Shots(std::string dir) {
    ++toursRunning;
    tourShots = 0;
    autoPlay = true;
    CountErrors();
    tourDir = PictureFolder(dir);
    co_yield WaitSeconds{3};

    co_await Snap("notice");
    Flow(matchFlow->IntroFlow());
    co_yield WaitSeconds{6};
    co_await Snap("intro");
    co_await Settle();
    co_yield WaitSeconds{3};
    co_await Snap("title");

    view = View::Settings;
    co_await Snap("settings");
    view = View::Title;

    Flow(matchFlow->NewGameFlow(false));
    co_yield WaitSeconds{5};
    co_await Snap("opening");
    co_await Settle();
    co_yield WaitSeconds{2};
    co_await Snap("shelf");

    if (match && match->phase == Phase::Shelf) matchFlow->LockIn();
    co_yield WaitSeconds{2};
    co_await Snap("glasses");

    if (run && run->p.hand.empty()) run->p.hand.push_back(1);
    showHand = true;
    co_await Snap("hand");
    showHand = false;

    if (run) run->p.xp = 3000;
    bool deceived = false;
    for (int step = 0; step < 120 && match && !ended; ++step) {
        if (busy) {
            fastForward = true;
        } else {
            Match& m = *match;
            switch (m.phase) {
                case Phase::Shelf:
                    matchFlow->LockIn();
                    break;
                case Phase::Pick:
                    m.Pick(Picked(m, 0) ? 1 : 0);
                    break;
                case Phase::Target:
                    m.Pick(0);
                    break;
                case Phase::Discard:
                    m.Discard(0);
                    break;
                case Phase::FamRule:
                    if (!deceived) {
                        deceived = true;
                        co_await Snap("deception");
                    }
                    if (match) match->Accept();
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

    if (view == View::Search) {
        if (run) run->Earn(300);  // within the cap, or the save written later would be refused
        co_await Snap("walk_start");
        if (bar) bar->walk.SetLook({220, 0});
        co_yield NextFrame{};
        co_yield NextFrame{};
        co_await Snap("walk_turn");
        if (bar) bar->walk.SetLook({-220, 0});
        co_yield NextFrame{};
        co_yield NextFrame{};
        if (bar) bar->Warp("OP_EnterBar");
        co_yield NextFrame{};
        co_await Snap("walk_entrance");

        if (bar) bar->Warp("AfterInteractGlass");
        if (search && !search->souls.empty()) {
            searchFlow->SetSoulSpot(search->souls.begin()->first);
            searchFlow->SetSoulShown(search->souls.begin()->second);
            co_await Snap("soul");
            searchFlow->TakeSoul(true);
            co_await Settle();
        }

        autoPlay = false;
        Flow(searchFlow->Talk());
        const double until = engine.RealTime() + 8;
        while (!dialogue->Choices() && engine.RealTime() < until) {
            clicked = true;
            co_yield NextFrame{};
        }
        co_await Snap("talk");

        autoPlay = true;
        co_await Settle();

        if (view == View::Search) {
            Flow(searchFlow->FinishSearch());
            co_await Settle();
        }
        co_await Snap("next_round");
    }

    const int level = run ? run->p.level + 1 : 0;
    const size_t souls = run ? run->p.souls.size() : 0;
    --toursRunning;
    LogInfo("ZOLVASHOTS done errors=" + std::to_string(tourErrors) + " view=" + ViewName(view) +
            " level=" + std::to_string(level) + " souls=" + std::to_string(souls));
}

Seq Game::Tour(std::string dir, std::vector<std::string> scripts) {
    ++toursRunning;
    autoPlay = true;
    CountErrors();
    dir = PictureFolder(dir);
    co_yield WaitSeconds{3};
    if (run) run->NewGame();

    auto picture = [&](const std::string& name) {
        if (dir.empty()) return;
        engine.Screenshot(JoinPath(dir, name + ".png"));
        LogInfo("tour picture: " + name + ".png");
    };

    for (const std::string& name : scripts) {
        co_await Table();
        if (name == "@turn") {
            matchFlow->LockIn();
            for (int i = 0; i < 14; ++i) {
                if (match && match->phase == Phase::Pick && !(bar && bar->Shuffling()) && i >= 3)
                    match->Pick(Picked(*match, 0) ? 1 : 0);
                picture("turn_" + TwoDigits(i));
                co_yield WaitSeconds{0.9f};
            }
            continue;
        }
        if (name.find("FamRule") != std::string::npos && match) match->rule = {3, 7};
        Flow(story ? story->Run(name) : Seq{});
        // The flow takes its first step after this one yields.
        co_yield NextFrame{};
        if (busy) {
            for (int i = 0; i < 24 && busy; ++i) {
                co_yield WaitSeconds{1.1f};
                picture(name + "_" + TwoDigits(i));
                co_yield WaitSeconds{0.4f};
                clicked = true;
            }
            const double until = engine.RealTime() + 30;
            while (busy && engine.RealTime() < until) {
                fastForward = true;
                clicked = true;
                co_yield NextFrame{};
            }
        }
        matchFlow->ToTitle();
    }

    co_await Table();
    ContentProblem problem;
    const std::optional<ScriptSet> set = engine.content.Read<ScriptSet>("scripts", problem);
    // A missing resource was named by the start-up already; one that cannot be read is a fault.
    if (problem.kind == ContentProblem::Kind::Missing)
        LogWarning("tour: no scripts resource (" + problem.file + ")");
    else if (problem)
        LogError("tour: " + problem.file + ": " + problem.why);
    const size_t count = set ? set->scripts.size() : 0;
    if (set) {
        for (const Script& script : set->scripts) {
            if (!match) co_await Table();
            Flow(story ? story->Run(script.name) : Seq{});
            const double until = engine.RealTime() + 15;
            co_yield NextFrame{};
            while (busy && engine.RealTime() < until) {
                fastForward = true;
                clicked = true;
                co_yield NextFrame{};
            }
            if (busy) {
                LogWarning("script did not finish: " + script.name);
                matchFlow->ToTitle();
            }
        }
    }

    --toursRunning;
    LogInfo("ZOLVATOUR done errors=" + std::to_string(tourErrors) + " scripts=" + std::to_string(count));
}

}  // namespace zolva
