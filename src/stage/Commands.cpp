/*
 * Implements the commands a stage script can call, as coroutine bodies that take the game and a
 * node of arguments. RegisterCommands puts the table of names into a StageTable; calling an entry
 * goes through Copied, which starts the body with its own node. Bodies that wait hold the script
 * on a click, a pause, a choice or a screen, while the others change state and end at their first
 * advance. Choices come back through the dialogue's last result, and progress is written to the
 * run, which many bodies check for first.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "screens/Menus.hpp"
#include "screens/Notes.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"
#include "ui/Story.hpp"

namespace zolva {

namespace {

// A body runs at the sequence's first advance, which may come after the caller's node is gone:
// every body keeps its own copy.
using Body = Seq (*)(Game&, Node);

// An ordinary function and not a coroutine: the node is copied into the body's parameter during
// this call, while the caller's node still exists. The game is held by reference and must outlive
// the sequence.
template <Body body>
Seq Copied(Game& g, const Node& n) {
    return body(g, n);
}

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. Not-a-number gives 0, and 5e9 gives 2000000000,
// which still fits an int.
int Whole(float x) {
    // Clamped first: a float past the int's range does not truncate to anything defined.
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(x, -2.0e9f, 2.0e9f));
}

template <class T>
void AddOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

float Now(const Game& g) {
    return static_cast<float>(g.engine.Time());
}

// Dialogue and text.

Seq Dialogue(Game& g, Node n) {
    // An empty key takes the current line away and ends without waiting.
    if (n.s.empty()) {
        g.flows->SetLine(std::nullopt);
        co_return;
    }
    co_await g.dialogue->Say(g.T(n.s), n.s2, n.b);
}

// Without a current soul it ends at once and says nothing.
Seq AcceptDialogue(Game& g, Node) {
    if (g.searchFlow->CurrentSoul())
        co_await g.dialogue->Say(g.T(g.searchFlow->CurrentSoul()->accept), "", false);
}

// Does not wait, so the banner stays up after the command has ended, until HideDeathCall or
// another command sets it. The co_return is what makes a body without a wait a coroutine.
Seq ShowDeathCall(Game& g, Node n) {
    g.storyOverlay->SetBanner(g.T(n.s));
    g.media->Sound(n.s2);
    co_return;
}

Seq HideDeathCall(Game& g, Node) {
    g.storyOverlay->SetBanner({});
    co_return;
}

// Uses the same banner as ShowDeathCall, so it replaces that text and clears it for good after the
// pause.
Seq ShowBlackBelt(Game& g, Node n) {
    g.storyOverlay->SetBanner(g.T(n.s));
    co_await g.dialogue->Pause(2);
    g.storyOverlay->SetBanner({});
}

Seq ShowPopup(Game& g, Node n) {
    g.storyOverlay->SetPopupTitle(g.T(n.s));
    g.storyOverlay->SetPopupText(g.T(n.s2));
    // The picture is optional: it is the first list entry, and an empty list clears the one
    // before.
    g.storyOverlay->SetPopupImage(n.l.empty() ? nullptr : g.dialogue->Img(n.l[0]));
    co_await g.dialogue->WaitClick();
    g.storyOverlay->SetPopupTitle({});
    g.storyOverlay->SetPopupText({});
    g.storyOverlay->SetPopupImage(nullptr);
}

Seq ShowRabbitMemo(Game& g, Node) {
    if (!g.run) co_return;
    std::optional<std::string> id = g.notes->NextNote();
    if (!id) co_return;
    // Recorded before the wait, so the note counts as read even if the sequence is stopped while
    // the popup is up, and the next call moves on to the following note.
    g.run->p.tips.push_back(*id);
    g.media->Sound(names::sound::yourmemoopen);
    const std::string key = Notes::NoteKey(*id);
    g.storyOverlay->SetPopupTitle(g.T(key + "_TITLE"));
    g.storyOverlay->SetPopupText(g.T(key + "_TEXT"));
    co_await g.dialogue->WaitClick();
    g.storyOverlay->SetPopupTitle({});
    g.storyOverlay->SetPopupText({});
}

Seq ShowTipsList(Game& g, Node) {
    g.notes->OpenList();
    g.media->Sound(names::sound::book_open);
    co_await g.screens->ShowAndWait(g.notes->ListScreen(), 0);
}

// Waits and fades.

Seq Wait(Game& g, Node n) {
    co_await g.dialogue->Pause(n.n);
}

Seq WaitNext(Game& g, Node) {
    co_await g.dialogue->WaitClick();
}

Seq FadeOut(Game& g, Node n) {
    co_await g.dialogue->FadeTo(1, n.n, false, n.b);
}

Seq WhiteOut(Game& g, Node n) {
    // The word "black" alone gives a black fade; another word or an empty one gives white.
    co_await g.dialogue->FadeTo(1, n.n, n.s != "black", n.b);
}

Seq FadeIn(Game& g, Node n) {
    // Keeps the colour of the fade that is up, so one command can lift both FadeOut and WhiteOut
    // without a change of colour.
    co_await g.dialogue->FadeTo(0, n.n, g.dialogue->FadeWhite(), n.b);
}

// Tests before its first yield, so it ends at once when no cutscene is on. Otherwise the
// cutscene's end, fast forward or a click ends it, whichever comes first.
Seq WaitFullscreenMovie(Game& g, Node) {
    while (g.flows->CutsceneOn() && !g.flows->FastForward() && !g.flows->Clicked()) co_yield NextFrame{};
}

Seq WaitEvent(Game& g, Node) {
    co_await g.searchFlow->WalkIn();
}

// Choices.

Seq WaitChoice(Game& g, Node n) {
    std::vector<std::string> options;
    for (const std::string& key : n.l) options.push_back(g.T(key));
    co_await g.dialogue->Choose(std::move(options));
}

// Sets the question beside a fixed pair of answers and removes it after the choice. The answer
// itself stays in the dialogue's last result.
Seq WaitConfirm(Game& g, Node n) {
    g.dialogue->SetQuestion(g.T(n.s));
    // Built first: g++ 12 cannot take a braced list inside co_await.
    std::vector<std::string> answers{g.T(names::text::SYS_05BTN_SET_061),
                                     g.T(names::text::SYS_05BTN_SET_062)};
    co_await g.dialogue->Choose(std::move(answers));
    g.dialogue->SetQuestion({});
}

// Offers those keys of the script's list that exist in the data, in the order of the data and not
// of the script. If none is found, it ends without a choice and grants nothing.
Seq WaitPickKeyItems(Game& g, Node n) {
    if (!g.data || !g.run) co_return;
    // Pointers into the data's own list, held across the wait below; that list must not change in
    // the meantime.
    std::vector<const KeyDef*> keys;
    for (const KeyDef& key : g.data->keys)
        if (std::find(n.l.begin(), n.l.end(), key.id) != n.l.end()) keys.push_back(&key);
    if (keys.empty()) co_return;
    std::vector<std::string> options;
    for (const KeyDef* key : keys) options.push_back(g.T(key->name));
    co_await g.dialogue->Choose(std::move(options));
    // The last result counts from one and is held to the list. With three keys a result of 2
    // grants index 1, 0 grants the first and 9 the last.
    const int last = static_cast<int>(keys.size()) - 1;
    g.run->GrantKey(keys[static_cast<size_t>(std::clamp(g.dialogue->LastResult() - 1, 0, last))]->id);
}

Seq SetGlassLabel(Game& g, Node n) {
    g.dialogue->SetGlassLabel(Whole(n.n), g.T(n.s));
    co_return;
}

// The glass is on offer before the presentation starts, so it is already listed while that plays.
Seq AddGlass(Game& g, Node n) {
    g.dialogue->OfferGlass(Whole(n.n));
    co_await g.Present(n);
}

// Also serves BreakAllGlasses. The node is handed on to Present, while the offer and the labels
// are emptied here first.
Seq RemoveAllGlasses(Game& g, Node n) {
    g.dialogue->SetOfferedGlasses({});
    g.dialogue->SetGlassLabels({});
    co_await g.Present(n);
}

Seq WaitSelectGlass(Game& g, Node) {
    // With nothing on offer no pick could end the loop below, so a click takes its place.
    if (g.dialogue->OfferedGlasses().empty()) {
        co_await g.dialogue->WaitClick();
        co_return;
    }
    g.dialogue->SetPickingGlass(true);
    // Clears the result of an earlier choice, which would otherwise end the loop at once as if a
    // glass had been picked.
    g.dialogue->SetLastResult(-1);
    // A skip does not end this wait: the script needs a glass.
    float waited = 0;
    while (g.dialogue->LastResult() <= 0) {
        // Automatic play waits a little over 0.3 seconds and then picks. AutoPick counts from one
        // and is clamped like a choice: with two glasses, 5 takes the second.
        if (g.flows->AutoPlay() && waited > 0.3f && !g.dialogue->OfferedGlasses().empty()) {
            const int last = static_cast<int>(g.dialogue->OfferedGlasses().size()) - 1;
            g.dialogue->SetLastResult(
                g.dialogue
                    ->OfferedGlasses()[static_cast<size_t>(std::clamp(g.dialogue->AutoPick() - 1, 0, last))]);
            // An offered id that is not positive could never count as a pick.
            if (g.dialogue->LastResult() <= 0) g.dialogue->SetLastResult(1);
        }
        co_yield NextFrame{};
        // Added after the yield, so it counts the frames this loop has really waited through.
        waited += g.engine.DeltaTime();
    }
    g.dialogue->SetPickingGlass(false);
    // Drops a click left over from the pick, so that a following wait does not end on it.
    g.flows->SetClicked(false);
}

// Comic pages and endings.

Seq StartComic(Game& g, Node) {
    g.dialogue->SetComicOn(true);
    co_return;
}

Seq ChangeComicImage(Game& g, Node n) {
    g.dialogue->ComicImage(n.s, n.s2);
    co_return;
}

Seq ShowComicChromaKey(Game& g, Node n) {
    g.dialogue->ComicImage(n.s, n.s2);
    // The flag is set again on each call: "*movie" turns it on and another picture turns it off.
    // ChangeComicImage leaves it as it is.
    g.dialogue->SetComicKeyed(n.s == "*movie");
    co_return;
}

Seq ShowComicImageOverlay(Game& g, Node n) {
    g.dialogue->SetComicOver(g.dialogue->Img(n.s));
    co_return;
}

Seq ComicBlackOut(Game& g, Node n) {
    g.dialogue->SetBlackout(true);
    co_await g.dialogue->Pause(n.n);
}

Seq HideComicBlackOut(Game& g, Node) {
    g.dialogue->SetBlackout(false);
    co_return;
}

// Puts back what the comic commands set, with the book, the place of the dialogue and the
// blackout, so that a comic cut short leaves nothing on the screen.
Seq EndComic(Game& g, Node) {
    g.dialogue->SetComicOn(false);
    g.dialogue->SetComicOver(nullptr);
    g.dialogue->SetComic(nullptr);
    g.dialogue->SetComicBook(std::nullopt);
    g.dialogue->SetDialogueAt(std::nullopt);
    g.dialogue->SetBlackout(false);
    // The flag tells whether a movie belongs to the comic; a cutscene started in another way is
    // left running.
    if (g.dialogue->ComicMovie()) {
        g.dialogue->SetComicMovie(false);
        g.media->StopCutscene();
    }
    co_return;
}

Seq ShowEnding(Game& g, Node n) {
    g.storyOverlay->SetEndingImage(g.dialogue->Img(n.s));
    g.storyOverlay->SetEndingName(g.T(n.s2));
    g.storyOverlay->SetEndingHeading(n.l.empty() ? std::string() : g.T(n.l[0]));
    // The list holds the heading, the line and the voice clip, in that order. With fewer than
    // three entries the line is not set and no voice plays, though the heading still shows.
    if (n.l.size() > 2) {
        g.flows->SetLine(g.T(n.l[1]));
        // A missing clip or voice source leaves the line on screen without sound.
        if (ClipPtr clip = g.media->Clip(n.l[2]); clip && g.media->Voice()) {
            g.media->Voice()->SetClip(std::move(clip));
            g.media->Voice()->Play();
        }
    }
    co_return;
}

Seq HideEnding(Game& g, Node) {
    g.storyOverlay->SetEndingImage(nullptr);
    g.flows->SetLine(std::nullopt);
    g.storyOverlay->SetEndingHeading({});
    g.storyOverlay->SetEndingName({});
    if (g.media->Voice()) g.media->Voice()->Stop();
    co_return;
}

Seq PlayStaffRoll(Game& g, Node n) {
    co_await g.presentation->StaffRoll(n.s);
}

// Movies, music and sound.

Seq PlayFullscreenMovie(Game& g, Node n) {
    co_await g.media->Cutscene(n.s, n.b);
}

Seq PlayMovie(Game& g, Node n) {
    co_await g.media->PanelMovie(n.s, n.m > 0);
}

// Also clears the comic's movie flag, so a later EndComic does not stop a cutscene again.
Seq StopMovie(Game& g, Node) {
    g.dialogue->SetComicMovie(false);
    g.media->StopCutscene();
    co_return;
}

// Raises both volumes again, because StopBgm leaves them at zero and a new track would stay
// silent.
Seq PlayBgm(Game& g, Node n) {
    g.media->PlayMusic(n.s);
    g.presentation->SetStoryVolume(1);
    g.presentation->SetVolumeTo(1);
    co_return;
}

Seq StopBgm(Game& g, Node) {
    // Pending music is dropped before the playing track is stopped, so that it cannot start
    // afterwards.
    g.media->DropPendingMusic();
    if (g.media->Music()) {
        g.media->Music()->Stop();
        g.media->Music()->SetClip(nullptr);
    }
    g.presentation->SetStoryVolume(0);
    g.presentation->SetVolumeTo(0);
    co_return;
}

Seq StopSe(Game& g, Node) {
    if (g.media->Voice()) g.media->Voice()->Stop();
    co_return;
}

Seq PlayFamAnim(Game& g, Node n) {
    co_await g.Present(n);
    // The extra pause needs both a name and the flag; otherwise the script goes on as soon as
    // Present ends.
    if (!n.s.empty() && n.b) co_await g.dialogue->Pause(2.2f);
}

// Progress and the run.

Seq AchieveEnding(Game& g, Node n) {
    if (!g.run) co_return;
    const int id = Whole(n.n);
    AddOnce(g.run->p.endings, id);
    AddOnce(g.run->p.runEndings, id);
}

Seq MarkTipAcquired(Game& g, Node n) {
    if (g.run) AddOnce(g.run->p.tips, n.s);
    co_return;
}

Seq MarkPaintingSeen(Game& g, Node n) {
    if (g.run) AddOnce(g.run->p.paintings, n.s);
    co_return;
}

Seq AddCoin(Game& g, Node n) {
    if (g.run) g.run->Earn(Whole(n.n));
    co_return;
}

Seq SetFamInRoom(Game& g, Node n) {
    if (g.run) g.run->p.famRoom = n.b;
    co_return;
}

Seq ClearMorningTalk(Game& g, Node) {
    if (g.run) g.run->p.morningTalk = false;
    co_return;
}

// Sets the morning talk flag that ClearMorningTalk takes away. The count of nights goes up on each
// call, so calling it twice counts two.
Seq RecordOneNight(Game& g, Node) {
    if (!g.run) co_return;
    g.run->p.morningTalk = true;
    g.run->p.nights += 1;
}

Seq UseBarDrink(Game& g, Node) {
    if (g.run) g.run->p.barDrink = true;
    co_return;
}

Seq ApproveLevelAdvance(Game& g, Node) {
    if (g.run) g.run->p.approved = true;
    co_return;
}

Seq SetChallengeBgmLevel(Game& g, Node n) {
    if (g.run) g.run->p.bgmLevel = Whole(n.n);
    co_return;
}

Seq AdvanceChallengeRounds(Game& g, Node n) {
    if (!g.run || !g.data) co_return;
    Progress& p = g.run->p;
    // The level has to be in the table before Level() is used below.
    if (p.level < 0 || static_cast<size_t>(p.level) >= g.data->levels.size()) co_return;
    const int rounds = Whole(n.n);
    // A command body in this file is also called Dialogue; before "::" the lookup skips functions
    // and finds the one from the stage header.
    const int cost = Dialogue::RoundSkipCost(rounds);
    // With too few coins nothing changes: neither coins nor round.
    if (p.coins < cost) co_return;
    p.coins -= cost;
    // The index of the level's last round, or -1 when it has none; the clamp below needs its upper
    // bound raised to 0 for that case.
    const int lastRound = static_cast<int>(g.run->Level().famMax.size()) - 1;
    // The round just won already counts as one of those skipped.
    const long long to = static_cast<long long>(p.round) + rounds - (g.matchFlow->LastWin() ? 1 : 0);
    // The sum is made in long long, since Whole can return 2e9 and adding the round could pass an
    // int's range. From round 2, skipping 3 after a win gives 4; in a level of four rounds that is
    // held to 3.
    p.round = static_cast<int>(std::clamp<long long>(to, 0, std::max(lastRound, 0)));
}

// Needs the drink flag and a match. The flag is read and not cleared here.
Seq ApplyBattleStartBonus(Game& g, Node) {
    if (g.run && g.run->p.barDrink && g.match) g.match->StartBonus();
    co_return;
}

// Does not return to its caller, so script steps after it are not reached. The endings are kept
// first, before the player can leave the screen.
Seq Growth(Game& g, std::string label) {
    g.saves->KeepEndings();
    g.storyOverlay->SetGrowth(std::move(label));
    g.flows->SetFastForward(false);
    // Only the screen's buttons end this, through Game.after; a tour leaves for the title itself.
    float waited = 0;
    for (;;) {
        // Captures the game alone, by reference: the lambda runs after this frame may be gone, so
        // it must not refer to a local.
        if (g.flows->AutoPlay() && waited >= 1) g.flows->SetAfter([&g] { g.matchFlow->ToTitle(); });
        co_yield NextFrame{};
        waited += g.engine.DeltaTime();
    }
}

Seq ShowGrowthScreen(Game& g, Node n) {
    co_await Growth(g, g.T(n.s));
}

Seq ShowGrowthScreenLeftOnly(Game& g, Node) {
    co_await Growth(g, std::string());
}

Seq ShowSoulResult(Game& g, Node) {
    co_await g.menus->SoulResult();
}

// Game control.

Seq StartMainGame(Game& g, Node) {
    g.searchFlow->SetGoMatch(true);
    co_return;
}

Seq StartSearchMode(Game& g, Node n) {
    // The win flag is stored in every case. The level screen and the move to the search follow
    // when a match has ended and the search is not already the base view.
    g.searchFlow->SetSearchWin(n.b);
    if (g.match && g.flows->Ended() && g.screens->Base() != View::Search) {
        // The level screen is waited for first, since it reads the match's experience, and the
        // search is entered after it closes.
        co_await g.menus->LevelScreen();
        g.searchFlow->EnterSearch();
    }
}

// Shares one flag with RetrySearch, so whichever of the two ran last decides.
Seq RetryBattle(Game& g, Node) {
    g.saves->SetRetryBattle(true);
    co_return;
}

Seq RetrySearch(Game& g, Node) {
    g.saves->SetRetryBattle(false);
    co_return;
}

Seq HideSearchFam(Game& g, Node) {
    g.fam->SetHidden(true);
    co_return;
}

Seq ShowSearchFam(Game& g, Node) {
    g.fam->SetHidden(false);
    co_return;
}

Seq SetPlayerInFamRoom(Game& g, Node n) {
    if (g.search) g.search->inRoom = n.b;
    co_return;
}

Seq ShowBoard(Game& g, Node) {
    if (g.bar) g.bar->Seat();
    co_return;
}

Seq SetPlayerLocation(Game& g, Node n) {
    if (g.bar) g.bar->Place(n.v);
    co_return;
}

Seq SetPlayerRotation(Game& g, Node n) {
    // Both numbers are needed; a shorter list leaves the view as it is.
    if (g.bar && n.v.size() >= 2) g.bar->Turn(n.v[0], n.v[1]);
    co_return;
}

Seq WarpPlayer(Game& g, Node n) {
    if (g.bar) g.bar->Warp(n.s);
    co_return;
}

// Stores the present time as the start of the preview, which EndBoardDrinkPreview later
// overwrites.
Seq ShowBoardDrinkPreview(Game& g, Node) {
    g.searchFlow->SetPreviewAt(Now(g));
    if (g.bar) g.bar->Peek(2.8f);
    g.media->Sound(names::sound::judgebottleslotin);
    co_return;
}

Seq EndBoardDrinkPreview(Game& g, Node) {
    // A start time ten seconds before zero, so the preview reads as begun long ago; there is no
    // separate flag for it.
    g.searchFlow->SetPreviewAt(-10);
    co_return;
}

// Pairs a script's name for a command with its function. The name is a bare pointer, so it has to
// be a literal or other text that lasts.
struct Entry {
    const char* name;
    CommandFn fn;
};

// Short for the address of the Copied wrapper around a body, which lets the table below name the
// bodies directly.
template <Body body>
constexpr CommandFn C = &Copied<body>;

// Scripts find a command by the text and not by the function's name, so a body can be renamed
// freely but a string cannot. Several names may share a body: Wait, WaitScriptTime, WaitMovieTime
// and LockInput are all plain pauses.
const Entry kCommands[] = {
    {"Dialogue", C<Dialogue>},
    {"DialogueNoVoice", C<Dialogue>},
    {"VoiceSyncDialogue", C<Dialogue>},
    {"AcceptDialogue", C<AcceptDialogue>},
    {"ShowDeathCall", C<ShowDeathCall>},
    {"HideDeathCall", C<HideDeathCall>},
    {"ShowBlackBelt", C<ShowBlackBelt>},
    {"ShowTutorial", C<ShowPopup>},
    {"ShowItemGet", C<ShowPopup>},
    {"ShowRabbitMemo", C<ShowRabbitMemo>},
    {"ShowTipsList", C<ShowTipsList>},
    {"Wait", C<Wait>},
    {"WaitScriptTime", C<Wait>},
    {"WaitMovieTime", C<Wait>},
    {"LockInput", C<Wait>},
    {"WaitNext", C<WaitNext>},
    {"FadeOut", C<FadeOut>},
    {"WhiteOut", C<WhiteOut>},
    {"FadeIn", C<FadeIn>},
    {"HideWhiteOut", C<FadeIn>},
    {"WaitFullscreenMovie", C<WaitFullscreenMovie>},
    {"WaitEvent", C<WaitEvent>},
    {"WaitChoice", C<WaitChoice>},
    {"WaitChoiceWithHelp", C<WaitChoice>},
    {"WaitConfirm", C<WaitConfirm>},
    {"WaitPickKeyItems", C<WaitPickKeyItems>},
    {"SetGlassLabel", C<SetGlassLabel>},
    {"AddGlass", C<AddGlass>},
    {"RemoveAllGlasses", C<RemoveAllGlasses>},
    {"BreakAllGlasses", C<RemoveAllGlasses>},
    {"WaitSelectGlass", C<WaitSelectGlass>},
    {"StartComic", C<StartComic>},
    {"StartComicNoSkip", C<StartComic>},
    {"ChangeComicImage", C<ChangeComicImage>},
    {"ShowComicChromaKey", C<ShowComicChromaKey>},
    {"ShowComicImageOverlay", C<ShowComicImageOverlay>},
    {"ComicBlackOut", C<ComicBlackOut>},
    {"HideComicBlackOut", C<HideComicBlackOut>},
    {"EndComic", C<EndComic>},
    {"ShowEnding", C<ShowEnding>},
    {"HideEnding", C<HideEnding>},
    {"PlayStaffRoll", C<PlayStaffRoll>},
    {"PlayFullscreenMovie", C<PlayFullscreenMovie>},
    {"PlaySkillMovie", C<PlayFullscreenMovie>},
    {"PlayMovie", C<PlayMovie>},
    {"HideFullscreenMovie", C<StopMovie>},
    {"StopMovie", C<StopMovie>},
    {"PlayBGM", C<PlayBgm>},
    {"StopBGM", C<StopBgm>},
    {"StopSE", C<StopSe>},
    {"PlayFamAnim", C<PlayFamAnim>},
    {"PlayFamAnimNoVoice", C<PlayFamAnim>},
    {"PlayFamAnimKeepCamera", C<PlayFamAnim>},
    {"PlaySearchFamAnim", C<PlayFamAnim>},
    {"AchieveEnding", C<AchieveEnding>},
    {"MarkTipAcquired", C<MarkTipAcquired>},
    {"MarkPaintingSeen", C<MarkPaintingSeen>},
    {"AddCoin", C<AddCoin>},
    {"SetFamInRoom", C<SetFamInRoom>},
    {"ClearFamRoomMorningTalk", C<ClearMorningTalk>},
    {"RecordOneNight", C<RecordOneNight>},
    {"UseBarDrink", C<UseBarDrink>},
    {"ApproveLevelAdvance", C<ApproveLevelAdvance>},
    {"SetChallengeBGMLevel", C<SetChallengeBgmLevel>},
    {"AdvanceChallengeRounds", C<AdvanceChallengeRounds>},
    {"ApplyBattleStartBonus", C<ApplyBattleStartBonus>},
    {"ShowGrowthScreen", C<ShowGrowthScreen>},
    {"ShowGrowthScreenLeftOnly", C<ShowGrowthScreenLeftOnly>},
    {"ShowSoulResult", C<ShowSoulResult>},
    {"StartMainGame", C<StartMainGame>},
    {"RestartMainGame", C<StartMainGame>},
    {"StartSearchMode", C<StartSearchMode>},
    {"RetryFromLastBattleOnRetry", C<RetryBattle>},
    {"RetryFromPreviousSearchOnRetry", C<RetrySearch>},
    {"RetryFromSearchOnRetry", C<RetrySearch>},
    {"HideSearchFam", C<HideSearchFam>},
    {"ShowSearchFam", C<ShowSearchFam>},
    {"SetPlayerInFamRoom", C<SetPlayerInFamRoom>},
    {"ShowBoard", C<ShowBoard>},
    {"SetPlayerLocation", C<SetPlayerLocation>},
    {"SetPlayerRotation", C<SetPlayerRotation>},
    {"WarpPlayer", C<WarpPlayer>},
    {"ShowBoardDrinkPreview", C<ShowBoardDrinkPreview>},
    {"EndBoardDrinkPreview", C<EndBoardDrinkPreview>},
};

}  // namespace

// A command that is missing from kCommands is not registered here, even if its body exists above.
void RegisterCommands(StageTable& table) {
    for (const Entry& e : kCommands) table.Command(e.name, e.fn);
}

}  // namespace zolva
