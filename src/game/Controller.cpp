/*
 * Runs the game's frame and its two kinds of script: Flow starts one that blocks the game through
 * busy, Chatter one that plays alongside and is dropped as soon as something more important
 * starts. Tick first does what must go on during a flow, such as fades, volumes, input and
 * tallies, and stops there while busy is set. On a free frame it goes on to music, the search
 * focus and the table, where ReactToPhase compares the match with what the last free frame saw and
 * starts the flow or bark that fits.
 */
#include <algorithm>
#include <string>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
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

// Wraps the steps of a flow: after they finish it holds on while a cutscene is still showing,
// until that ends, is clicked or is fast-forwarded. Busy is cleared last, so Tick reacts to the
// match again only once the overlay is reset. A sequence stopped before that point does not clear
// it.
Seq Game::Blocking(Seq steps) {
    co_await steps;
    while (cutsceneOn && !fastForward && !clicked) co_yield NextFrame{};
    dialogue->ResetOverlay();
    fastForward = false;
    busy = false;
}

void Game::Flow(Seq steps) {
    // A bark still running would share the story and the line on screen with the new flow, so it
    // goes first.
    StopBark();
    busy = true;
    flow = engine.sequences.Start(Flatten(Blocking(std::move(steps))));
}

// Does nothing during a flow; otherwise the newest bark replaces the one playing.
void Game::Chatter(std::vector<std::string> scripts) {
    if (busy) return;
    StopBark();
    bark = engine.sequences.Start(Flatten(BarkRun(std::move(scripts))));
}

// The names are taken by value because the sequence is suspended between scripts and outlives the
// caller's list.
Seq Game::BarkRun(std::vector<std::string> scripts) {
    barking = true;
    for (const std::string& name : scripts)
        if (story) co_await story->Run(name);
    barking = false;
    line.reset();
    // Forgets the finished sequence, so a later StopBark does not act on an old handle.
    bark = {};
}

// Flow and Chatter call it whether or not a bark is running, so it has to work with an empty
// handle.
void Game::StopBark() {
    engine.sequences.Stop(bark);
    bark = {};
    barking = false;
    line.reset();
    // A run stopped from outside leaves its nesting counted.
    if (story) story->Reset();
}

void Game::Tally() {
    if (!run) return;
    const Progress& p = run->p;
    const bool inBar = InBar(view);
    if (p.coins != shownCoins) {
        // A negative shown amount means none has been shown yet, so the first one is taken over
        // silently. Going from 5 coins to 3 in the bar gives a pop of -2 and the losing sound;
        // changes outside the bar are only recorded and make no sound later.
        if (shownCoins >= 0 && inBar) {
            coinPop = p.coins - shownCoins;
            coinPopAt = static_cast<float>(engine.Time());
            media->Sound(coinPop > 0 ? names::sound::gaincoins : names::sound::losecoins);
        }
        shownCoins = p.coins;
    }
    if (inBar && p.livesLost > shownLives) media->Sound(names::sound::extinguishlife);
    shownLives = p.livesLost;
}

void Game::Tick() {
    if (after) {
        // Moved out and cleared before the call, so that an action which sets a new one does not
        // have it wiped.
        std::function<void()> action = std::move(after);
        after = nullptr;
        action();
        // The action may have replaced the run, the match or the view, so the rest of the frame
        // waits for the next tick.
        return;
    }

    const float dt = engine.DeltaTime();
    const float now = static_cast<float>(engine.Time());
    const bool inBar = InBar(view);

    fade = MoveTowards(fade, fadeTarget, fadeSpeed * dt);
    presentation->UpdatePresentation();

    media->PlayPendingMusic();
    // Volumes are set again each frame, so a moved slider is heard at once. The factors multiply:
    // a story volume of 1, music at 0.5 and master at 0.8 give 0.4.
    if (media->Music()) media->Music()->SetVolume(storyVolume * settings.music * settings.master);
    if (media->Voice()) media->Voice()->SetVolume(settings.voice * settings.master);
    if (media->Sfx()) media->Sfx()->SetVolume(settings.effects * settings.master);

    const TexturePtr picture = fam->FamPicture();
    if (bar) bar->Vazovav(picture, inBar && !fam->Hidden());
    searchFlow->DressRoom(inBar);
    // A running flow holds the player still, except while walking into the search, which is itself
    // a flow that needs movement.
    if (bar)
        bar->walk.Freeze(menus->Modal() || (busy && !searchFlow->WalkingIn()) ||
                         searchFlow->SoulShown() != nullptr || hands->HelpPage() >= 0);

    if (touch->Roaming()) {
        touch->TouchInput();
    } else {
        if (bar) {
            // Without this the last touch values would keep moving and turning the player.
            bar->walk.SetStick(Vec2{0});
            bar->walk.SetLook(Vec2{0});
        }
        touch->Release();
    }

    if (inBar && engine.input.KeyDown(Key::Escape)) {
        // Escape closes one thing at a time: an open question first, then the help page, and only
        // with neither open does it switch the pause.
        if (!menus->AskText().empty()) {
            menus->SetAskText({});
        } else if (hands->HelpPage() < 0) {
            menus->SetPaused(!menus->Paused());
            media->Sound(names::sound::openmenu);
        } else {
            hands->ShowHelp(-1);
        }
    }

    if (autoPlay && !menus->Tutorials().empty()) menus->DropTutorial();

    if (inBar && run) {
        Progress& p = run->p;
        // An id goes into the seen list at once, so two equal cards in a hand are announced as new
        // only once.
        for (int id : p.hand) {
            if (std::find(p.seenCards.begin(), p.seenCards.end(), id) != p.seenCards.end()) continue;
            p.seenCards.push_back(id);
            p.newCards.push_back(id);
        }
    }

    trophies->WatchTrophies();
    Tally();

    // Nothing below runs during a flow, so the last turn and phase keep their old values and a
    // change made meanwhile is noticed on the first free frame.
    if (busy) return;

    if (view == View::Title || view == View::Settings) {
        media->PlayMusic(kTitleMusic);
    } else if (view == View::Search) {
        if (run && run->p.level >= 0 && static_cast<size_t>(run->p.level) < run->data.levels.size())
            media->PlayMusic(run->Level().searchBgm);
        if (searchFlow->SoulShown() || !bar)
            looking.reset();
        else
            looking = bar->Looking(searchFlow->SpotIds());
        // The focus sound plays only when the gaze moves to another spot, not on each frame it
        // rests there.
        if (looking != lastLooked) {
            if (looking) media->Sound(names::sound::searchfocus);
            lastLooked = looking;
        }
        // Comes after the focus check, so the change of focus is still noticed, but Interact is
        // then given no spot.
        if (looking == "Vazovav" && run && run->p.famRoom) looking.reset();
        if (engine.input.KeyDown(KeyOf('e')) && !menus->Modal()) searchFlow->Interact(looking);
    } else if (match) {
        BattleMusic();
    }

    if (view != View::Table || !match) return;
    Match& m = *match;

    const float famMax = static_cast<float>(m.FamMax());
    // Only growth is animated: from 100 to 150 at 25 a second takes two seconds. The first value
    // and any drop are shown at once.
    if (shownMax <= 0 || shownMax > famMax)
        shownMax = famMax;
    else
        shownMax = MoveTowards(shownMax, famMax, 25 * dt);

    if (m.phase == Phase::Shelf && m.turn == 0) {
        menus->Tutorial("HELP_000");
        menus->Tutorial("HELP_010");
    } else if (m.phase == Phase::Pick) {
        menus->Tutorial("HELP_030");
        if (!m.hand.empty()) menus->Tutorial("HELP_020");
    } else if (m.phase == Phase::FamRule) {
        menus->Tutorial("HELP_040");
    }

    if (m.turn != lastTurn) {
        lastTurn = m.turn;
        drawn.clear();
        marked.clear();
        statusOpen = false;
        if (m.lastDrank) {
            drinkAt = now;
            drawn.insert(drawn.end(), m.lastDrawn.begin(), m.lastDrawn.end());
        }
        // Turn 0 has no drink behind it to show. The old show is stopped first so that two never
        // overlap.
        if (m.turn >= 1) {
            turnShow->Stop();
            turnShow->Start(m.lastDrank, m.lastFamDrink);
        }
    }

    ReactToPhase();
}

void Game::BattleMusic() {
    if (!run) return;
    const Progress& p = run->p;
    const auto& levels = run->data.levels;
    if (p.level < 0 || static_cast<size_t>(p.level) >= levels.size()) return;
    const std::string* name = nullptr;
    // The last entry whose threshold is reached wins, so the order of the list matters: with
    // thresholds 0, 30 and 60, a value of 40 plays the second.
    for (const BgmDef& entry : levels[static_cast<size_t>(p.level)].bgm)
        if (entry.minAlcohol <= match->player) name = &entry.clip;
    // On the last level a bgmLevel of 1 to 3 plays the challenge music, 4 the final one and 5 or
    // more the last one, whatever the list gave.
    if (static_cast<size_t>(p.level) + 1 == levels.size() && p.bgmLevel >= 1)
        name = p.bgmLevel <= 3 ? &kChallengeMusic : p.bgmLevel == 4 ? &kFinalMusic : &kLastMusic;
    if (name) media->PlayMusic(*name);
}

void Game::ReactToPhase() {
    Match& m = *match;
    // Tested before the phase, so overuse decides the ending even if the match has also been won
    // or lost. The flag makes each ending start once, as the phase can stay the same after its
    // flow is over.
    if (m.overused && !ended) {
        ended = true;
        saves->SetRetryBattle(true);
        Flow(story ? story->Run(names::script::CS_EVENT_END06_00) : Seq{});
        return;
    }
    switch (m.phase) {
        case Phase::RoundWon:
        case Phase::GameOver:
            if (!ended) {
                ended = true;
                Flow(matchFlow->EndMatch());
                return;
            }
            break;
        case Phase::Lost:
            if (!ended) {
                ended = true;
                turnShow->Stop();
                fam->FamAnim(names::fam::Win_A, "");
                Flow(matchFlow->EndMatch());
                return;
            }
            break;
        case Phase::Shelf:
            if (lastPhase != Phase::Shelf && bar) bar->Glasses(false);
            break;
        default:
            break;
    }

    if (m.phase == Phase::Pick) {
        // Remembers that a new round of picking began; the prompt itself waits until the shuffle
        // and the turn show are both over, then plays once.
        if (lastPhase == Phase::Shelf) glassPrompt = true;
        const bool shuffling = bar && bar->Shuffling();
        if (glassPrompt && !shuffling && !engine.sequences.Running(turnShow->Handle())) {
            glassPrompt = false;
            Chatter({names::script::CS_Battle_Glass_Wait_Select});
        }
    }

    if (static_cast<int>(m.picked.size()) > lastPicked) Chatter({names::script::CS_Battle_Glass_Selected});
    // Follows the count down as well, so the first pick after the list is emptied is noticed.
    lastPicked = static_cast<int>(m.picked.size());

    if (showHand != handWasShown) {
        // Recorded in every phase, so a hand opened outside Pick does not cause a late bark.
        handWasShown = showHand;
        if (m.phase == Phase::Pick)
            Chatter({showHand ? names::script::CS_Battle_Trick_Wait_Select
                              : names::script::CS_Battle_Trick_Select_End});
    }

    if (m.phase == Phase::FamRule && lastPhase != Phase::FamRule) {
        if (!m.offer.empty()) args["FamSkillID"] = m.offer.front();
        turnShow->Stop();
        fam->FamAnim(names::fam::Suggest, "");
        Chatter({names::script::CS_Battle_FamRule_Suggest});
    }

    // Must stay last, since the tests above compare the current phase with the previous one.
    lastPhase = m.phase;
}

}  // namespace zolva
