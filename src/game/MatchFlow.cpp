/*
 * Moves the game between title, battle and search with coroutines that wait on scripts and movies.
 * StartMatch is the shared way into a battle: new games, next rounds, continued battles and
 * showdowns pass through it, and it builds a fresh Match from the current run. EndMatch leads out
 * again, to the search or, after a game over, to the title. LockIn and UseCard are plain calls
 * that act on the running match at once. levelAdvanced_, afterRetry_ and lastWin_ carry how a
 * battle was reached or ended from one flow to the next.
 */
#include "game/MatchFlow.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/System.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "trophies/Trophies.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva {

namespace {

// An empty view means the trick has no script or no sound; callers test for that before using
// either.
struct TrickEntry {
    std::string_view bark;
    std::string_view sound;
};

// Indexed by trick id; trick 9's scene has a script of its own (TrickScene).
constexpr TrickEntry kTricks[] = {
    {"", ""},
    {names::script::CS_Trick_Check, names::sound::trick_check_ignite},
    {names::script::CS_Trick_TwoHand, names::sound::trick_twohand},
    {names::script::CS_Trick_CoolDown, names::sound::trick_icepick},
    {names::script::CS_Trick_DemonBlessing, names::sound::trick_demonblessing},
    {names::script::CS_Trick_MadnessBell, names::sound::trick_bell},
    {names::script::CS_Trick_Breakthrough, names::sound::trick_hammer},
    {names::script::CS_Trick_Doping, names::sound::trick_doping},
    {names::script::CS_Trick_HeavenHell, names::sound::cointoss},
    {"", names::sound::kiss},
    {names::script::CS_Trick_ResetShot, names::sound::trick_resetshot},
};

// The table has eleven entries, so ids 0 to 10 are found, while -1 or 11 gives null instead of
// reading past the array.
const TrickEntry* TrickAt(int id) {
    if (id < 0 || id >= static_cast<int>(std::size(kTricks))) return nullptr;
    return &kTricks[id];
}

}  // namespace

std::string_view MatchFlow::TrickBark(int id) {
    const TrickEntry* e = TrickAt(id);
    return e ? e->bark : std::string_view{};
}

std::string_view MatchFlow::TrickSound(int id) {
    const TrickEntry* e = TrickAt(id);
    return e ? e->sound : std::string_view{};
}

// The name is taken by value so that the coroutine owns it while it is suspended.
Seq MatchFlow::RunScript(std::string name) {
    if (game_.story) co_await game_.story->Run(std::move(name));
}

void MatchFlow::ShowTitle() {
    // ToTitle clears the busy flag before it calls this, so the voice line can play on that path.
    if (!game_.flows->Busy() && game_.media->Voice()) {
        // A draw of 0 gives "sys_window_title_010", otherwise "sys_window_title_020"; when the
        // clip is missing the voice source is left as it was.
        const std::string name =
            std::string("sys_window_title_0") + (game_.shared.Below(2) == 0 ? "10" : "20");
        if (ClipPtr clip = game_.media->Clip(name)) {
            game_.media->Voice()->SetClip(std::move(clip));
            game_.media->Voice()->Play();
        }
    }
    game_.screens->SetBase(View::Title);
    // Only the match and the search are dropped. The run stays, because EndMatch still reads its
    // difficulty after this call and Retry carries its lasting progress over.
    game_.match.reset();
    game_.search.reset();
    game_.searchFlow->SetSoulShown(nullptr);
    game_.titleScreens->SetCredits(false);
    game_.screens->CloseAll();
    game_.turnShow->Stop();
    game_.presentation->ResetPresentation();
    if (game_.bar) {
        game_.bar->Seat();
        game_.bar->Glasses(false);
        game_.bar->Ghosts({});
    }
    game_.fam->FamPlay(std::string(TitleMovie), true);
    // What the table's first frame draws decodes on workers while the title shows.
    game_.engine.content.Prefetch({"ui/vignette", "ui/coinbar", "ui/pause", "ui/next"});
}

void MatchFlow::EnterBar() {
    game_.fam->SetHidden(false);
    game_.fam->FamAnim(names::fam::Idle, "");
}

Seq MatchFlow::IntroFlow() {
    game_.screens->SetBase(View::Intro);
    const std::string& lang = game_.settings.lang;
    // Japanese needs the exact code, Chinese only the prefix, so "zh-CN" gets the sc movie; other
    // codes fall through to the English one.
    const auto movie = lang == names::language::ja ? names::movie::t_prerender_op_jp
                       : lang.starts_with("zh")    ? names::movie::t_prerender_op_sc
                                                   : names::movie::t_prerender_op_en;
    co_await game_.media->Cutscene(movie, true);
    ShowTitle();
}

Seq MatchFlow::NewGameFlow(bool hard) {
    if (!game_.run) co_return;
    game_.run->NewGame();
    // Set after NewGame, so the chosen difficulty stands whatever NewGame does to the record.
    game_.run->p.hard = hard;
    game_.match.reset();
    game_.search.reset();
    game_.screens->SetBase(View::Table);
    levelAdvanced_ = false;
    afterRetry_ = false;
    if (game_.bar) {
        game_.bar->Seat();
        game_.bar->Glasses(false);
    }
    EnterBar();
    co_await RunScript(names::script::CS_Title_NewGame);
    co_await RunScript(names::script::CS_EVENT_000_00);
    // Set before StartMatch, so that its snapshot and save already include it.
    game_.run->p.seenHelp = true;
    co_await StartMatch();
}

Seq MatchFlow::StartMatch() {
    if (!game_.run) co_return;
    game_.dialogue->ResetOverlay();
    game_.turnShow->Stop();
    game_.turnShow->OweKiss(false);
    if (game_.bar) game_.bar->walk.SetFamAt(0);
    game_.tableScreen->SetMarked({});
    game_.tableScreen->SetStatusOpen(false);
    game_.search.reset();
    game_.searchFlow->SetSoulShown(nullptr);
    // Saves::Save writes the run only while the base view is Table or Search, so this must come
    // before the save below.
    game_.screens->SetBase(View::Table);
    game_.tableScreen->SetShowHand(false);

    // Cleared before the snapshot is taken: ContinueRun reads this flag to decide between a new
    // battle and the search.
    game_.run->p.inSearch = false;
    // Taken before the match exists, so a retry returns to the progress as it stood at the start
    // of the battle.
    game_.saves->SetBattleSnapshot(game_.saves->Snapshot());

    game_.hands->Select(-1);
    game_.hands->EndGesture();
    game_.tableScreen->SetDrinkAt(-10);
    game_.tableScreen->SetDrawn({});

    if (game_.bar) {
        game_.bar->Seat();
        game_.bar->Glasses(false);
        game_.bar->Ghosts({});
    }
    EnterBar();

    // The callback captures this object, so the match must not outlive it; each text is looked up
    // when the match asks for it.
    game_.match =
        std::make_unique<Match>(*game_.run, [this](const std::string& key) { return game_.T(key); });
    game_.flows->SetEnded(false);
    game_.frameStep->SetLastTurn(0);
    game_.frameStep->SetLastPhase(game_.match->phase);

    // Saving before the script keeps the battle resumable if the player leaves during it. Save
    // logs a failure rather than throwing, so the battle starts regardless.
    game_.saves->Save();
    co_await RunScript(names::script::CS_Battle_Start);
    // The start script still sees how this battle was reached.
    levelAdvanced_ = false;
    afterRetry_ = false;
}

Seq MatchFlow::EndMatch() {
    if (!game_.match || !game_.run) co_return;
    // The phase is read once: a script may change the match while the flow waits.
    const Phase phase = game_.match->phase;
    co_await game_.dialogue->Pause(2.5f);
    game_.turnShow->Stop();
    if (game_.bar) game_.bar->Glasses(false);

    if (phase == Phase::GameOver) {
        co_await RunScript(names::script::CS_EVENT_020_00);
        co_await RunScript(names::script::CS_Battle_GameOver);
        // Merges what carries over, and the coins, into the save on disk; the run itself is
        // written only when no save can be loaded.
        game_.saves->KeepEndings();
        co_await game_.menus->LevelScreen();
        std::vector<std::string> options{game_.T(names::text::SYS_05BTN_END_000),
                                         game_.T(names::text::SYS_05BTN_TTL_000)};
        co_await game_.dialogue->Choose(std::move(options));
        const bool again = game_.dialogue->LastResult() == 2;
        // ShowTitle leaves this flag alone, so it lasts until a continued battle's start script;
        // NewGameFlow and Showdowns clear it first.
        afterRetry_ = true;
        ShowTitle();
        if (again) {
            // Must follow ShowTitle, which sets the base view to Title.
            game_.screens->SetBase(View::Difficulty);
            game_.titleScreens->SetHardPicked(game_.run->p.hard);
        }
        co_return;
    }

    // Game over has returned above, so any phase other than RoundWon counts as a loss here.
    lastWin_ = phase == Phase::RoundWon;
    if (lastWin_) {
        if (!game_.run->p.famWon) {
            // Set before the wait, so the first-win script is not chosen again even if the flow is
            // stopped midway.
            game_.run->p.famWon = true;
            co_await RunScript(names::script::CS_EVENT_010_00);
        } else {
            co_await RunScript(names::script::CS_Battle_Win);
        }
    } else {
        co_await RunScript(names::script::CS_Battle_Lose);
    }
    game_.searchFlow->EnterSearch();
    co_await RunScript(std::string(lastWin_ ? names::script::CS_Search_StartFromWin
                                            : names::script::CS_Search_StartFromLose));
}

Seq MatchFlow::NextRound() {
    if (!game_.run) co_return;
    // Uses the result EndMatch stored; the next start script can then see whether the level rose.
    levelAdvanced_ = game_.run->Advance(lastWin_);
    co_await StartMatch();
}

void MatchFlow::Continue() {
    if (!game_.data) return;
    // Loaded before anything changes: with no usable save, the current run and view stay as they
    // are.
    std::optional<Progress> saved = game_.saves->Load();
    if (!saved) return;
    game_.run = std::make_unique<Run>(*game_.data, std::move(*saved), TickCount());
    game_.screens->SetBase(View::Table);
    game_.flows->Flow(ContinueRun());
}

Seq MatchFlow::ContinueRun() {
    co_await RunScript(names::script::CS_Title_Continue);
    // Checked after the script, since the run could have gone while the flow waited.
    if (!game_.run) co_return;
    // Progress holds no half-played battle to return to, so a save made in one starts that battle
    // over.
    if (!game_.run->p.inSearch) {
        co_await StartMatch();
        co_return;
    }
    game_.match.reset();
    game_.searchFlow->OpenSearch();
    if (!game_.run->p.searchWin && game_.bar) game_.bar->Warp(names::warp::Lose);
}

void MatchFlow::Retry() {
    if (!game_.run || !game_.data) return;
    // Stops the running flow and drops the match before RestoreSnapshot replaces the run they
    // worked on.
    ToTitle();
    // Without a readable snapshot or save the player stays on the title.
    if (!game_.saves->RestoreSnapshot(TickCount())) return;
    game_.screens->SetBase(View::Table);
    game_.flows->Flow(ContinueRun());
}

void MatchFlow::ToTitle() {
    game_.flows->StopBark();
    // The flow is stopped before its handle and busy flag are cleared; otherwise it could go on
    // running behind the title.
    game_.engine.sequences.Stop(game_.flows->FlowHandle());
    game_.flows->FlowHandle() = {};
    game_.flows->SetFastForward(false);
    game_.flows->SetBusy(false);
    game_.menus->SetPaused(false);
    game_.hands->Select(-1);
    game_.hands->ShowHelp(-1);
    game_.turnShow->Stop();
    game_.dialogue->ResetOverlay();
    // Silences the old line first, because ShowTitle may start a new one on the same source.
    if (game_.media->Voice()) game_.media->Voice()->Stop();
    ShowTitle();
}

Seq MatchFlow::Leave() {
    co_await RunScript(names::script::CS_Title_Exit);
    game_.engine.Quit();
}

Seq MatchFlow::Showdowns() {
    if (!game_.run || game_.run->data.levels.empty()) co_return;
    game_.run->NewGame();
    // Levels count from 0, so five levels give 4; the guard above keeps an empty list from giving
    // -1.
    game_.run->p.level = static_cast<int>(game_.run->data.levels.size()) - 1;
    // Set by hand because Advance is not called here, so the start script sees the level as newly
    // reached.
    levelAdvanced_ = true;
    afterRetry_ = false;
    game_.match.reset();
    game_.search.reset();
    game_.screens->SetBase(View::Table);
    if (game_.bar) {
        game_.bar->Seat();
        game_.bar->Glasses(false);
    }
    EnterBar();
    co_await StartMatch();
}

void MatchFlow::LockIn() {
    if (!game_.match || game_.match->phase != Phase::Shelf) return;
    game_.match->LockIn();
    if (game_.bar) {
        game_.bar->Glasses(true);
        game_.bar->Shuffle();
    }
    game_.media->Sound(names::sound::putglass);
    game_.turnShow->Stop();
    game_.fam->FamAnim(names::fam::Shuffle, "");
    game_.flows->Chatter({names::script::CS_Battle_Bottle_Confirm});
}

void MatchFlow::UseCard(int i) {
    if (!game_.match || i < 0 || i >= static_cast<int>(game_.match->hand.size())) return;
    // A card the rules would refuse burns nothing and earns nothing.
    if (!game_.match->CanUse(i)) return;
    Match& m = *game_.match;
    // Copied before Use, after which this slot may no longer hold the same card.
    const int id = m.hand[static_cast<size_t>(i)];
    std::string clip;
    int rank = 0;
    try {
        clip = m.Trick(id).video;
        // A negative rank becomes 0, so the picture name stays well formed: card 5 at rank -1
        // gives "card5_0". If either lookup throws, the card is neither burnt nor used.
        rank = std::max(m.Rank(id), 0);
    } catch (const std::exception& e) {
        LogError(e.what());
        return;
    }
    burnArt_ = "card" + std::to_string(id) + "_" + std::to_string(rank);
    burnAt_ = static_cast<float>(game_.engine.Time());
    game_.media->Sound(names::sound::trickcardvanish);
    if (const std::string_view sound = TrickSound(id); !sound.empty()) game_.media->Sound(std::string(sound));

    m.Use(i);

    game_.trophies->Trophy(3);
    if (id == 9) game_.trophies->Trophy(26);
    game_.tableScreen->SetShowHand(false);
    // famPicks is read after Use, so it reflects the trick's own effect.
    if (id == 5 && m.famPicks == 2 && game_.bar) game_.bar->Effect(-1, names::effect::confuse);
    // StartMatch resets this debt, so it does not carry into another battle.
    if (id == 9) game_.turnShow->OweKiss(true);

    // An overused trick keeps its burn, sound and trophies but gets no scene or chatter.
    if (m.overused) return;
    // A movie takes precedence: its scene runs the script afterwards, so the chatter branch is
    // only for tricks without one.
    if (!clip.empty()) {
        game_.flows->Flow(TrickScene(id, std::move(clip)));
    } else if (const std::string_view bark = TrickBark(id); !bark.empty()) {
        game_.flows->Chatter({std::string(bark), std::string(bark) + "_Reaction"});
    }
}

Seq MatchFlow::TrickScene(int id, std::string clip) {
    co_await game_.media->Cutscene(std::move(clip), true);
    // Trick 9 has an empty bark in the table, so its script is named here; another trick without a
    // bark ends after its movie.
    const std::string script = id == 9 ? names::script::CS_Trick_ZolvaKiss : std::string(TrickBark(id));
    if (script.empty()) co_return;
    co_await RunScript(script);
    co_await RunScript(script + "_Reaction");
}

}  // namespace zolva
