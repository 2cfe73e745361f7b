#include <algorithm>
#include <exception>
#include <string>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/System.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

struct TrickEntry {
    std::string_view bark;
    std::string_view sound;
};

// Indexed by trick id; trick 9's scene has a script of its own (TrickScene).
constexpr TrickEntry kTricks[] = {
    {"", ""},
    {"CS_Trick_Check", "trick_check_ignite"},
    {"CS_Trick_TwoHand", "trick_twohand"},
    {"CS_Trick_CoolDown", "trick_icepick"},
    {"CS_Trick_DemonBlessing", "trick_demonblessing"},
    {"CS_Trick_MadnessBell", "trick_bell"},
    {"CS_Trick_Breakthrough", "trick_hammer"},
    {"CS_Trick_Doping", "trick_doping"},
    {"CS_Trick_HeavenHell", "cointoss"},
    {"", "kiss"},
    {"CS_Trick_ResetShot", "trick_resetshot"},
};

const TrickEntry* TrickAt(int id) {
    if (id < 0 || id >= static_cast<int>(std::size(kTricks))) return nullptr;
    return &kTricks[id];
}

}  // namespace

std::string_view Game::TrickBark(int id) {
    const TrickEntry* e = TrickAt(id);
    return e ? e->bark : std::string_view{};
}

std::string_view Game::TrickSound(int id) {
    const TrickEntry* e = TrickAt(id);
    return e ? e->sound : std::string_view{};
}

Seq Game::RunScript(std::string name) {
    if (story) co_await story->Run(std::move(name));
}

void Game::ShowTitle() {
    if (!busy && voice) {
        const std::string name = std::string("sys_window_title_0") + (shared.Below(2) == 0 ? "10" : "20");
        if (ClipPtr clip = Clip(name)) {
            voice->SetClip(std::move(clip));
            voice->Play();
        }
    }
    view = View::Title;
    match.reset();
    search.reset();
    soulShown = nullptr;
    credits = false;
    CloseScreens();
    StopTurnShow();
    ResetPresentation();
    if (bar) {
        bar->Seat();
        bar->Glasses(false);
        bar->Ghosts({});
    }
    FamPlay(std::string(TitleMovie), true);
}

void Game::EnterBar() {
    famHidden = false;
    FamAnim("Idle", "");
}

Seq Game::IntroFlow() {
    view = View::Intro;
    const std::string& lang = settings.lang;
    const char* movie = lang == "ja"             ? "t_prerender_op_jp"
                        : lang.starts_with("zh") ? "t_prerender_op_sc"
                                                 : "t_prerender_op_en";
    co_await Cutscene(movie, true);
    ShowTitle();
}

Seq Game::NewGameFlow(bool hard) {
    if (!run) co_return;
    run->NewGame();
    run->p.hard = hard;
    match.reset();
    search.reset();
    view = View::Table;
    levelAdvanced = false;
    afterRetry = false;
    if (bar) {
        bar->Seat();
        bar->Glasses(false);
    }
    EnterBar();
    co_await RunScript("CS_Title_NewGame");
    co_await RunScript("CS_EVENT_000_00");
    run->p.seenHelp = true;
    co_await StartMatch();
}

Seq Game::StartMatch() {
    if (!run) co_return;
    ResetOverlay();
    StopTurnShow();
    kissUsed = false;
    if (bar) bar->walk.SetFamAt(0);
    marked.clear();
    statusOpen = false;
    search.reset();
    soulShown = nullptr;
    view = View::Table;
    showHand = false;

    run->p.inSearch = false;
    battleSave = Snapshot();

    selected = -1;
    gestureAt = -10;
    drinkAt = -10;
    drawn.clear();

    if (bar) {
        bar->Seat();
        bar->Glasses(false);
        bar->Ghosts({});
    }
    EnterBar();

    match = std::make_unique<Match>(*run, [this](const std::string& key) { return T(key); });
    ended = false;
    lastTurn = 0;
    lastPhase = match->phase;

    Save();
    co_await RunScript("CS_Battle_Start");
    // The start script still sees how this battle was reached.
    levelAdvanced = false;
    afterRetry = false;
}

Seq Game::EndMatch() {
    if (!match || !run) co_return;
    // The phase is read once: a script may change the match while the flow waits.
    const Phase phase = match->phase;
    co_await Pause(2.5f);
    StopTurnShow();
    if (bar) bar->Glasses(false);

    if (phase == Phase::GameOver) {
        co_await RunScript("CS_EVENT_020_00");
        co_await RunScript("CS_Battle_GameOver");
        KeepEndings();
        co_await LevelScreen();
        std::vector<std::string> options{T("SYS_05BTN_END_000"), T("SYS_05BTN_TTL_000")};
        co_await Choose(std::move(options));
        const bool again = lastResult == 2;
        afterRetry = true;
        ShowTitle();
        if (again) {
            view = View::Difficulty;
            hardPicked = run->p.hard;
        }
        co_return;
    }

    lastWin = phase == Phase::RoundWon;
    if (lastWin) {
        if (!run->p.famWon) {
            run->p.famWon = true;
            co_await RunScript("CS_EVENT_010_00");
        } else {
            co_await RunScript("CS_Battle_Win");
        }
    } else {
        co_await RunScript("CS_Battle_Lose");
    }
    EnterSearch();
    co_await RunScript(std::string(lastWin ? "CS_Search_StartFromWin" : "CS_Search_StartFromLose"));
}

Seq Game::NextRound() {
    if (!run) co_return;
    levelAdvanced = run->Advance(lastWin);
    co_await StartMatch();
}

void Game::Continue() {
    if (!data) return;
    std::optional<Progress> saved = Load();
    if (!saved) return;
    run = std::make_unique<Run>(*data, std::move(*saved), TickCount());
    view = View::Table;
    Flow(ContinueRun());
}

Seq Game::ContinueRun() {
    co_await RunScript("CS_Title_Continue");
    if (!run) co_return;
    if (!run->p.inSearch) {
        co_await StartMatch();
        co_return;
    }
    match.reset();
    OpenSearch();
    if (!run->p.searchWin && bar) bar->Warp("Lose");
}

void Game::Retry() {
    if (!run || !data) return;
    ToTitle();
    // Without a readable snapshot or save the player stays on the title.
    if (!RestoreSnapshot(TickCount())) return;
    view = View::Table;
    Flow(ContinueRun());
}

void Game::ToTitle() {
    StopBark();
    engine.sequences.Stop(flow);
    flow = {};
    fastForward = false;
    busy = false;
    paused = false;
    selected = -1;
    helpPage = -1;
    StopTurnShow();
    ResetOverlay();
    if (voice) voice->Stop();
    ShowTitle();
}

Seq Game::Leave() {
    co_await RunScript("CS_Title_Exit");
    engine.Quit();
}

Seq Game::Showdowns() {
    if (!run || run->data.levels.empty()) co_return;
    run->NewGame();
    run->p.level = static_cast<int>(run->data.levels.size()) - 1;
    levelAdvanced = true;
    afterRetry = false;
    match.reset();
    search.reset();
    view = View::Table;
    if (bar) {
        bar->Seat();
        bar->Glasses(false);
    }
    EnterBar();
    co_await StartMatch();
}

void Game::LockIn() {
    if (!match || match->phase != Phase::Shelf) return;
    match->LockIn();
    if (bar) {
        bar->Glasses(true);
        bar->Shuffle();
    }
    Sound("putglass");
    StopTurnShow();
    FamAnim("Shuffle", "");
    Chatter({"CS_Battle_Bottle_Confirm"});
}

void Game::UseCard(int i) {
    if (!match || i < 0 || i >= static_cast<int>(match->hand.size())) return;
    // A card the rules would refuse burns nothing and earns nothing.
    if (!match->CanUse(i)) return;
    Match& m = *match;
    const int id = m.hand[static_cast<size_t>(i)];
    std::string clip;
    int rank = 0;
    try {
        clip = m.Trick(id).video;
        rank = std::max(m.Rank(id), 0);
    } catch (const std::exception& e) {
        LogError(e.what());
        return;
    }
    burnArt = "card" + std::to_string(id) + "_" + std::to_string(rank);
    burnAt = static_cast<float>(engine.Time());
    Sound("trickcardvanish");
    if (const std::string_view sound = TrickSound(id); !sound.empty()) Sound(std::string(sound));

    m.Use(i);

    Trophy(3);
    if (id == 9) Trophy(26);
    showHand = false;
    if (id == 5 && m.famPicks == 2 && bar) bar->Effect(-1, "confuse");
    if (id == 9) kissUsed = true;

    if (m.overused) return;
    if (!clip.empty()) {
        Flow(TrickScene(id, std::move(clip)));
    } else if (const std::string_view bark = TrickBark(id); !bark.empty()) {
        Chatter({std::string(bark), std::string(bark) + "_Reaction"});
    }
}

Seq Game::TrickScene(int id, std::string clip) {
    co_await Cutscene(std::move(clip), true);
    const std::string script = id == 9 ? "CS_Trick_ZolvaKiss" : std::string(TrickBark(id));
    if (script.empty()) co_return;
    co_await RunScript(script);
    co_await RunScript(script + "_Reaction");
}

}  // namespace zolva
