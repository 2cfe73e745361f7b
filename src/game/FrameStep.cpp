/*
 * Advances the game by one frame: fade, volumes, room, input and tallies first, then, unless a
 * flow is busy, music, the search focus and the battle's reactions. Many reactions compare the
 * match or the run with values kept from an earlier frame, so they fire on a change and not for as
 * long as a state holds. While a flow is busy the later part is skipped and leaves its kept values
 * alone, so a change made meanwhile is noticed on the first free frame. Longer reactions are
 * handed to Flows as a flow or as chatter.
 */
#include "game/FrameStep.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "trophies/Trophies.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {

namespace {

// Moves `from` towards `to` by at most `step`, landing on `to` exactly.
float MoveTowards(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}

bool InBar(View v) {
    return v == View::Table || v == View::Search;
}

// Names the frame step asks for every frame: built once, so an idle frame copies no text.
const std::string kTitleMusic = names::music::bgm010;
const std::string kChallengeMusic = names::music::bgm150_2;
const std::string kFinalMusic = names::music::bgm180;
const std::string kLastMusic = names::music::bgm120;

}  // namespace

// Compares the run's coins and lost lives with what was last shown. Going from 5 coins to 8 in the
// bar gives a pop of 3 and the gain sound; 8 to 5 gives -3 and the loss sound.
void FrameStep::Tally() {
    if (!game_.run) return;
    const Progress& p = game_.run->p;
    const bool inBar = InBar(game_.screens->Base());
    if (p.coins != shownCoins_) {
        // The starting value of -1 means nothing was shown yet, so the first count is taken over
        // without a pop.
        if (shownCoins_ >= 0 && inBar) {
            coinPop_ = p.coins - shownCoins_;
            coinPopAt_ = static_cast<float>(game_.engine.Time());
            game_.media->Sound(coinPop_ > 0 ? names::sound::gaincoins : names::sound::losecoins);
        }
        // Recorded outside the bar too, so a change made there does not pop on entering the bar.
        shownCoins_ = p.coins;
    }
    // One sound for a rise, however many lives it covers.
    if (inBar && p.livesLost > shownLives_) game_.media->Sound(names::sound::extinguishlife);
    shownLives_ = p.livesLost;
}

void FrameStep::Tick() {
    if (game_.flows->HasAfter()) {
        // Taking the action empties the slot before the call, so the action can set a new one,
        // which then waits for the next tick. The rest of this frame is skipped, as the action may
        // have changed the state it reads.
        std::function<void()> action = game_.flows->TakeAfter();
        action();
        return;
    }

    const float dt = game_.engine.DeltaTime();
    const float now = static_cast<float>(game_.engine.Time());
    const bool inBar = InBar(game_.screens->Base());

    // Scaled by the frame time: at the starting speed of 4, a fade from 0 to 1 takes a quarter of
    // a second at any frame rate.
    fade_ = MoveTowards(fade_, fadeTarget_, fadeSpeed_ * dt);
    game_.presentation->UpdatePresentation();

    game_.media->PlayPendingMusic();
    if (game_.media->Music())
        game_.media->Music()->SetVolume(game_.presentation->StoryVolume() * game_.settings.music *
                                        game_.settings.master);
    if (game_.media->Voice()) game_.media->Voice()->SetVolume(game_.settings.voice * game_.settings.master);
    if (game_.media->Sfx()) game_.media->Sfx()->SetVolume(game_.settings.effects * game_.settings.master);

    const TexturePtr picture = game_.fam->FamPicture();
    if (game_.bar) game_.bar->Vazovav(picture, inBar && !game_.fam->Hidden());
    game_.searchFlow->DressRoom(inBar);
    // A busy flow holds the player still, except while the search flow is walking them in. A help
    // page of -1 means that help is closed.
    if (game_.bar)
        game_.bar->walk.Freeze(game_.screens->Modal() ||
                               (game_.flows->Busy() && !game_.searchFlow->WalkingIn()) ||
                               game_.searchFlow->SoulShown() != nullptr || game_.hands->HelpPage() >= 0);

    if (game_.touch->Roaming()) {
        game_.touch->TouchInput();
    } else {
        // Zeroed so that a stick held when roaming ends does not leave its last value in the walk.
        if (game_.bar) {
            game_.bar->walk.SetStick(Vec2{0});
            game_.bar->walk.SetLook(Vec2{0});
        }
        game_.touch->Release();
    }

    // One press undoes one layer: an open question is dropped first, then an open help page is
    // closed, and only with neither does the key toggle the pause.
    if (inBar && game_.engine.input.KeyDown(Key::Escape)) {
        if (!game_.menus->AskText().empty()) {
            game_.menus->SetAskText({});
        } else if (game_.hands->HelpPage() < 0) {
            game_.menus->SetPaused(!game_.menus->Paused());
            game_.media->Sound(names::sound::openmenu);
        } else {
            game_.hands->ShowHelp(-1);
        }
    }

    if (game_.flows->AutoPlay() && !game_.menus->Tutorials().empty()) game_.menus->DropTutorial();

    if (inBar && game_.run) {
        Progress& p = game_.run->p;
        // Hand cards not seen before are recorded as seen and as new. An id held twice is added
        // once, because its first copy is already in seenCards when the second is checked.
        for (int id : p.hand) {
            if (std::find(p.seenCards.begin(), p.seenCards.end(), id) != p.seenCards.end()) continue;
            p.seenCards.push_back(id);
            p.newCards.push_back(id);
        }
    }

    game_.trophies->WatchTrophies();
    Tally();

    // Trophies and tallies above also run during a flow; music, search input and match reactions
    // below wait for its end.
    if (game_.flows->Busy()) return;

    if (game_.screens->Base() == View::Title || game_.screens->Base() == View::Settings) {
        game_.media->PlayMusic(kTitleMusic);
    } else if (game_.screens->Base() == View::Search) {
        // The level is checked against the table before Level() is asked for its music.
        if (game_.run && game_.run->p.level >= 0 &&
            static_cast<size_t>(game_.run->p.level) < game_.run->data.levels.size())
            game_.media->PlayMusic(game_.run->Level().searchBgm);
        if (game_.searchFlow->SoulShown() || !game_.bar)
            game_.searchFlow->SetLooking(std::nullopt);
        else
            game_.searchFlow->SetLooking(game_.bar->Looking(game_.searchFlow->SpotIds()));
        // The focus sound plays when the gaze moves to another spot, not on each frame it rests
        // there; looking away updates the kept spot silently.
        if (game_.searchFlow->Looking() != lastLooked_) {
            if (game_.searchFlow->Looking()) game_.media->Sound(names::sound::searchfocus);
            lastLooked_ = game_.searchFlow->Looking();
        }
        // Cleared after lastLooked_ has taken the spot, so the next frame sees no change, and
        // Interact below gets no spot.
        if (game_.searchFlow->Looking() == "Vazovav" && game_.run && game_.run->p.famRoom)
            game_.searchFlow->SetLooking(std::nullopt);
        if (game_.engine.input.KeyDown(KeyOf('e')) && !game_.screens->Modal())
            game_.searchFlow->Interact(game_.searchFlow->Looking());
    } else if (game_.match) {
        BattleMusic();
    }

    if (game_.screens->Base() != View::Table || !game_.match) return;
    Match& m = *game_.match;

    // The shown maximum drops to a lower value at once but climbs by 25 a second, so 40 to 50
    // takes 0.4 seconds. A value of zero or less counts as not yet set and jumps straight to the
    // maximum.
    const float famMax = static_cast<float>(m.FamMax());
    if (game_.tableScreen->ShownMax() <= 0 || game_.tableScreen->ShownMax() > famMax)
        game_.tableScreen->SetShownMax(famMax);
    else
        game_.tableScreen->SetShownMax(MoveTowards(game_.tableScreen->ShownMax(), famMax, 25 * dt));

    // These requests are repeated on every free frame the phase lasts, not made once on entry.
    if (m.phase == Phase::Shelf && m.turn == 0) {
        game_.menus->Tutorial("HELP_000");
        game_.menus->Tutorial("HELP_010");
    } else if (m.phase == Phase::Pick) {
        game_.menus->Tutorial("HELP_030");
        if (!m.hand.empty()) game_.menus->Tutorial("HELP_020");
    } else if (m.phase == Phase::FamRule) {
        game_.menus->Tutorial("HELP_040");
    }

    // A new turn clears the last turn's drawn and marked cards and closes the status. The drawn
    // cards are then set again if something was drunk, so the clearing has to come first.
    if (m.turn != lastTurn_) {
        lastTurn_ = m.turn;
        game_.tableScreen->SetDrawn({});
        game_.tableScreen->SetMarked({});
        game_.tableScreen->SetStatusOpen(false);
        if (m.lastDrank) {
            game_.tableScreen->SetDrinkAt(now);
            game_.tableScreen->SetDrawn(m.lastDrawn);
        }
        // Turn 0 has no drink before it to show. A show still running is stopped before the new
        // one starts.
        if (m.turn >= 1) {
            game_.turnShow->Stop();
            game_.turnShow->Start(m.lastDrank, m.lastFamDrink);
        }
    }

    ReactToPhase();
}

// Picks the clip by level and alcohol. The loop does not stop at a match, so the last fitting
// entry wins and the table has to be in rising order: with minimums 0, 30 and 60, an alcohol of 45
// gives the second clip.
void FrameStep::BattleMusic() {
    if (!game_.run) return;
    const Progress& p = game_.run->p;
    const auto& levels = game_.run->data.levels;
    if (p.level < 0 || static_cast<size_t>(p.level) >= levels.size()) return;
    const std::string* name = nullptr;
    for (const BgmDef& entry : levels[static_cast<size_t>(p.level)].bgm)
        if (entry.minAlcohol <= game_.match->player) name = &entry.clip;
    // Only the last level has these overrides: bgmLevel 1 to 3 gives the challenge music, 4 the
    // final and 5 or more the last; at 0 the table's clip stays.
    if (static_cast<size_t>(p.level) + 1 == levels.size() && p.bgmLevel >= 1)
        name = p.bgmLevel <= 3 ? &kChallengeMusic : p.bgmLevel == 4 ? &kFinalMusic : &kLastMusic;
    if (name) game_.media->PlayMusic(*name);
}

void FrameStep::ReactToPhase() {
    Match& m = *game_.match;
    // Tested before the phase, so overuse takes precedence over a win or loss in the same frame.
    // Ended is set before the flow starts, so the end is started once although the condition still
    // holds on later frames.
    if (m.overused && !game_.flows->Ended()) {
        game_.flows->SetEnded(true);
        game_.saves->SetRetryBattle(true);
        game_.flows->Flow(game_.story ? game_.story->Run(names::script::CS_EVENT_END06_00) : Seq{});
        return;
    }
    switch (m.phase) {
        case Phase::RoundWon:
        case Phase::GameOver:
            if (!game_.flows->Ended()) {
                game_.flows->SetEnded(true);
                game_.flows->Flow(game_.matchFlow->EndMatch());
                return;
            }
            break;
        case Phase::Lost:
            if (!game_.flows->Ended()) {
                game_.flows->SetEnded(true);
                game_.turnShow->Stop();
                game_.fam->FamAnim(names::fam::Win_A, "");
                game_.flows->Flow(game_.matchFlow->EndMatch());
                return;
            }
            break;
        case Phase::Shelf:
            if (lastPhase_ != Phase::Shelf && game_.bar) game_.bar->Glasses(false);
            break;
        default:
            break;
    }

    if (m.phase == Phase::Pick) {
        // lastPhase_ is Shelf for only one frame of the new phase, so the owed prompt is kept in a
        // flag until the shuffle and the turn show are over.
        if (lastPhase_ == Phase::Shelf) glassPrompt_ = true;
        const bool shuffling = game_.bar && game_.bar->Shuffling();
        if (glassPrompt_ && !shuffling && !game_.engine.sequences.Running(game_.turnShow->Handle())) {
            glassPrompt_ = false;
            game_.flows->Chatter({names::script::CS_Battle_Glass_Wait_Select});
        }
    }

    // Chatter replaces running chatter, so when several reactions below fire in one frame, the
    // last call is the one that goes on speaking.
    if (static_cast<int>(m.picked.size()) > lastPicked_)
        game_.flows->Chatter({names::script::CS_Battle_Glass_Selected});
    // Follows the count down as well, so picks made after the list was emptied are noticed again.
    lastPicked_ = static_cast<int>(m.picked.size());

    if (game_.tableScreen->ShowHand() != handWasShown_) {
        handWasShown_ = game_.tableScreen->ShowHand();
        if (m.phase == Phase::Pick)
            game_.flows->Chatter({game_.tableScreen->ShowHand() ? names::script::CS_Battle_Trick_Wait_Select
                                                                : names::script::CS_Battle_Trick_Select_End});
    }

    if (m.phase == Phase::FamRule && lastPhase_ != Phase::FamRule) {
        // Set before the chatter starts, so the script can read it. Only the first offered rule is
        // passed, and an empty offer leaves the former value.
        if (!m.offer.empty()) game_.flows->SetArg("FamSkillID", m.offer.front());
        game_.turnShow->Stop();
        game_.fam->FamAnim(names::fam::Suggest, "");
        game_.flows->Chatter({names::script::CS_Battle_FamRule_Suggest});
    }

    // Has to come last, as the checks above need the previous phase.
    lastPhase_ = m.phase;
}

}  // namespace zolva
