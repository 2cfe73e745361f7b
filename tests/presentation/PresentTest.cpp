/*
 * Checks how script commands change the presentation, how its values ease over frames, and what it
 * then draws. Most tests hand a Node to Game::Present, which sets targets, speeds and start times
 * at once; Frames then moves eased values, while Skip moves only the clock for things computed
 * from elapsed time. Drawing tests run one Repaint and read the quads in order, since that order
 * is the layering. Some draws also change state, such as a finished cut-in removing itself. Staff
 * rolls run as sequences under the scheduler, and the last test covers what a reset clears and
 * what it leaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PresentFixture.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Media.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "stage/Dialogue.hpp"
#include "stage/Vocabulary.hpp"

namespace zolva::test {
namespace {

// Builds a command from positional values, so a case can stop at the last field it needs; the rest
// stay empty, zero or false.
Node Cmd(std::string t, std::string s = "", float n = 0, float m = 0, bool b = false,
         std::vector<float> v = {}, std::string s2 = "") {
    // Designated initialisers must follow the order in which Node declares its fields, which
    // differs from the parameter order. The list field `l` has no parameter, so cases that need it
    // write out a Node.
    return Node{
        .t = std::move(t), .s = std::move(s), .s2 = std::move(s2), .v = std::move(v), .n = n, .m = m, .b = b};
}

// A presentation word without a registered command would otherwise only show when a script used
// it. This walks the whole vocabulary, then the names handed on from the game's side.
TEST(Present, EveryPresentationWordHasItsCommand) {
    Show w;
    for (const Word& word : Vocabulary()) {
        if (word.kind == WordKind::Presentation) {
            EXPECT_NE(w.game.stage.FindPresentation(word.name), nullptr) << word.name;
        }
    }
    // The game-side commands that hand their node on.
    for (const char* name : {"PlayFamAnim", "PlayFamAnimNoVoice", "PlayFamAnimKeepCamera",
                             "PlaySearchFamAnim", "AddGlass", "RemoveAllGlasses", "BreakAllGlasses"})
        EXPECT_NE(w.game.stage.FindPresentation(name), nullptr) << name;
}

// No frame runs between command and check, so these rows see targets, speeds and start times, not
// eased values. `before` sets up a state that the command must change or keep.
TEST(Present, EachCommandSetsItsStateAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Show&)> before;
        Node node;
        std::function<void(Show&)> check;
    };
    auto none = [](Show&) {};
    const std::vector<Case> cases = {
        {"hand animation, shortened", none, Cmd("PlayPlayerAnim", "cheer", 3),
         [](Show& w) {
             // `n` limits the frames played. Keeping the last frame is the default, and setting
             // `b` turns it off, as the next row shows.
             EXPECT_EQ(w.game.presentation->PlayerAnimName(), "cheer");
             EXPECT_EQ(w.game.presentation->PlayerFrames(), 3);
             EXPECT_TRUE(w.game.presentation->PlayerKeep());
             EXPECT_FLOAT_EQ(w.game.presentation->PlayerAt(), w.Now());
         }},
        {"hand animation, too many frames, not kept", none, Cmd("PlayPlayerAnim", "cheer", 40, 0, true),
         [](Show& w) {
             // The request for 40 frames is cut down to the eight that "cheer" has.
             EXPECT_EQ(w.game.presentation->PlayerFrames(), 8);
             EXPECT_FALSE(w.game.presentation->PlayerKeep());
         }},
        {"unknown hand animation", none, Cmd("PlayPlayerAnim", "wave", 3),
         [](Show& w) { EXPECT_FALSE(w.game.presentation->PlayerAnimName()); }},
        {"hide hand animation", [](Show& w) { w.game.presentation->SetPlayerAnimName("cheer"); },
         Cmd("HidePlayerAnim"), [](Show& w) { EXPECT_FALSE(w.game.presentation->PlayerAnimName()); }},
        {"Fam animation with a hand animation", none,
         Node{.t = "PlayFamAnim", .s = "Cheers", .l = {"drink"}, .v = {10, 0, 0}, .m = 5},
         [](Show& w) {
             // The first entry of `l` names the hand animation and `m` gives its frame count.
             // Without a Fam animation name in `s`, the hand animation does not start either, as
             // the next row checks.
             EXPECT_EQ(w.game.presentation->PlayerAnimName(), "drink");
             EXPECT_EQ(w.game.presentation->PlayerFrames(), 5);
             EXPECT_TRUE(w.game.presentation->PlayerKeep());
         }},
        {"Fam animation without a name", none, Node{.t = "PlayFamAnim", .l = {"drink"}},
         [](Show& w) { EXPECT_FALSE(w.game.presentation->PlayerAnimName()); }},
        {"darkness", none, Cmd("SetScreenDark", "", 0.5f, 2),
         [](Show& w) {
             EXPECT_FLOAT_EQ(w.game.presentation->DarkTo(), 0.5f);
             // The speed is 1 / m = 1 / 2 and does not depend on the distance, so a target of 0.5
             // is reached in one second, not two. With m = 0 the speed is 100, enough to cover the
             // full range in one frame.
             EXPECT_FLOAT_EQ(w.game.presentation->DarkSpeed(), 0.5f);
         }},
        {"darkness at once", none, Cmd("SetScreenDark", "", 1, 0),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.presentation->DarkSpeed(), 100); }},
        {"darkness reset", [](Show& w) { w.game.presentation->SetDarkTo(1); }, Cmd("ResetScreenDark"),
         [](Show& w) { EXPECT_EQ(w.game.presentation->DarkTo(), 0); }},
        {"vignette", none, Cmd("SetVignette", "", 1.5f, 3),
         [](Show& w) {
             EXPECT_FLOAT_EQ(w.game.presentation->VignetteTo(), 1.5f);
             // The target divided by the time: 1.5 / 3 = 0.5. A target of 0 would give no speed at
             // all, so the next row expects 2 / 1 = 2 instead.
             EXPECT_FLOAT_EQ(w.game.presentation->VignetteSpeed(), 0.5f);
         }},
        {"vignette to nothing still moves", [](Show& w) { w.game.presentation->SetVignette(1); },
         Cmd("SetVignette", "", 0, 1),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.presentation->VignetteSpeed(), 2); }},
        {"vignette reset", [](Show& w) { w.game.presentation->SetVignetteTo(2); },
         Cmd("ResetVignette", "", 0, 0.5f),
         [](Show& w) {
             EXPECT_EQ(w.game.presentation->VignetteTo(), 0);
             // A reset uses the same 2 / m as a target of zero: 2 / 0.5 = 4.
             EXPECT_FLOAT_EQ(w.game.presentation->VignetteSpeed(), 4);
         }},
        {"flash", none, Cmd("RadialBlur"),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.presentation->FlashAt(), w.Now()); }},
        {"level up", none, Cmd("ShowLevelUp"),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.presentation->LevelUpAt(), w.Now()); }},
        {"overkill", none, Cmd("ShowOverkillBonus", "SYS_05BTN_ING_030"),
         [](Show& w) { EXPECT_EQ(w.game.presentation->Overkill(), "Play"); }},
        {"overkill hidden", [](Show& w) { w.game.presentation->SetOverkill("x"); }, Cmd("HideOverkillBonus"),
         [](Show& w) { EXPECT_FALSE(w.game.presentation->Overkill()); }},
        {"sparks", none, Cmd("SpawnEffect"), [](Show& w) { EXPECT_TRUE(w.game.presentation->Fireflies()); }},
        {"sparks stop", [](Show& w) { w.game.presentation->SetFireflies(true); }, Cmd("StopEffect"),
         [](Show& w) { EXPECT_FALSE(w.game.presentation->Fireflies()); }},
        {"sparks stop at once", [](Show& w) { w.game.presentation->SetFireflies(true); },
         Cmd("StopEffectImmediate"), [](Show& w) { EXPECT_FALSE(w.game.presentation->Fireflies()); }},
        {"drunk actor inside a longer name", none, Cmd("SpawnActor", "BP_DrunkEffect_Big"),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.bar->walk.Drunk(), 2); }},
        {"other actor", none, Cmd("SpawnActor", "BP_Smoke"),
         [](Show& w) { EXPECT_EQ(w.game.bar->walk.Drunk(), 0); }},
        {"drunk level", none, Cmd("SetDrunkEffectLevel", "", 3.5f),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.bar->walk.Drunk(), 3.5f); }},
        {"drunk on", none, Cmd("EnableDrunkEffect", "", 0, 0, true),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.bar->walk.Drunk(), 1); }},
        {"drunk on keeps a stronger level", [](Show& w) { w.game.bar->walk.SetDrunk(3); },
         Cmd("EnableDrunkEffect", "", 0, 0, true),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.bar->walk.Drunk(), 3); }},
        {"drunk off", [](Show& w) { w.game.bar->walk.SetDrunk(3); }, Cmd("EnableDrunkEffect"),
         [](Show& w) { EXPECT_EQ(w.game.bar->walk.Drunk(), 0); }},
        {"noise", none, Cmd("ShowNoise"), [](Show& w) { EXPECT_TRUE(w.game.presentation->Noise()); }},
        {"noise off", [](Show& w) { w.game.presentation->SetNoise(true); }, Cmd("HideNoise"),
         [](Show& w) { EXPECT_FALSE(w.game.presentation->Noise()); }},
        {"shake", none, Cmd("CameraShake", "", 0.75f),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.bar->walk.Shaking(), 0.75f); }},
        {"board tilted", none, Cmd("TiltBoard"),
         [](Show& w) { EXPECT_EQ(w.game.presentation->TiltTo(), -7); }},
        {"board straight", [](Show& w) { w.game.presentation->SetTiltTo(-7); },
         Cmd("TiltBoard", "", 0, 0, true), [](Show& w) { EXPECT_EQ(w.game.presentation->TiltTo(), 0); }},
        {"music at once", none, Cmd("SetBGMVolume", "", 0.5f, 0),
         [](Show& w) {
             EXPECT_FLOAT_EQ(w.game.presentation->VolumeTo(), 0.5f);
             // A time of 0 gives speed 100. Otherwise the speed is the distance from the present
             // volume, 1, over the time: 0.8 / 2 = 0.4. The row with 0.98 gets 0.025 rather than
             // 0.01, which fits a distance taken as at least 0.05.
             EXPECT_FLOAT_EQ(w.game.presentation->VolumeSpeed(), 100);
         }},
        {"music, a small step over time", none, Cmd("SetBGMVolume", "", 0.98f, 2),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.presentation->VolumeSpeed(), 0.025f); }},
        {"music, a large step over time", none, Cmd("SetBGMVolume", "", 0.2f, 2),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.presentation->VolumeSpeed(), 0.4f); }},
        {"voice effect", none, Cmd("SetVoiceEffect"),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.media->Voice()->Pitch(), 0.84f); }},
        {"voice effect off", [](Show& w) { w.game.media->Voice()->SetPitch(0.5f); }, Cmd("ClearVoiceEffect"),
         [](Show& w) { EXPECT_FLOAT_EQ(w.game.media->Voice()->Pitch(), 1); }},
        {"sound once", none, Cmd("PlaySE", "kiss"),
         [](Show& w) {
             // Without `s2` the sound is a one-off and must leave the voice source untouched.
             EXPECT_EQ(w.Once(), std::vector<std::string>{"snd/kiss"});
             EXPECT_FALSE(w.game.media->Voice()->Clip());
         }},
        {"sound on the voice", none, Cmd("PlaySE", "kiss", 0, 0, false, {}, "1"),
         [](Show& w) {
             // With "1" in `s2` the clip is loaded on the voice source and played there, so no
             // one-off is recorded.
             ASSERT_TRUE(w.game.media->Voice()->Clip());
             EXPECT_EQ(w.game.media->Voice()->Clip()->name, "snd/kiss");
             EXPECT_TRUE(w.game.media->Voice()->IsPlaying());
             EXPECT_TRUE(w.Once().empty());
         }},
        {"missing sound", none, Cmd("PlaySE", "nosuchsound", 0, 0, false, {}, "1"),
         [](Show& w) {
             // A missing clip must reach neither the voice source nor the one-off records.
             EXPECT_FALSE(w.game.media->Voice()->Clip());
             EXPECT_TRUE(w.Once().empty());
         }},
        {"pause without a movie player", none, Cmd("PauseMovie"),
         [](Show& w) { EXPECT_FALSE(w.game.media->CutVideo()); }},
        {"missing image is still placed", none,
         Cmd("ShowScreenImage", "nothing", 2, 0, false, {50, 50, 20, 0}),
         [](Show& w) {
             ASSERT_EQ(w.game.presentation->Placed().size(), 1u);
             // The entry is kept with an empty texture. The drawing code has to allow for this,
             // and PlacedImagesSitRotateAndFadeIn checks that it draws nothing.
             EXPECT_FALSE(w.game.presentation->Placed()[0].tex);
             EXPECT_EQ(w.game.presentation->Placed()[0].v, (std::vector<float>{50, 50, 20, 0}));
             // `n` is the fade-in time in seconds, counted from `at`.
             EXPECT_FLOAT_EQ(w.game.presentation->Placed()[0].fade, 2);
             EXPECT_FLOAT_EQ(w.game.presentation->Placed()[0].at, w.Now());
         }},
        {"glow image", none, Cmd("ShowGlowImage", "nothing"),
         [](Show& w) { EXPECT_EQ(w.game.presentation->Placed().size(), 1u); }},
        {"images hidden", [](Show& w) { w.game.presentation->SetPlaced(std::vector<Placed2D>(2)); },
         Cmd("HideGlowImages"), [](Show& w) { EXPECT_TRUE(w.game.presentation->Placed().empty()); }},
        {"comic flipbook by key", none, Cmd("ShowComicFlipbook", "Walk", 0, 0, false, {50, 40, 30}),
         [](Show& w) {
             // A book can be found by its key, as here, or by its name, as with "Bottle" in the
             // next row. Comic books loop until replaced or cleared.
             ASSERT_TRUE(w.game.dialogue->ComicBook());
             EXPECT_EQ(w.game.dialogue->ComicBook()->book->key, "Walk");
             EXPECT_TRUE(w.game.dialogue->ComicBook()->loop);
             EXPECT_EQ(w.game.dialogue->ComicBook()->v, (std::vector<float>{50, 40, 30}));
         }},
        {"comic flipbook without a place", none, Cmd("ShowComicFlipbook", "Bottle"),
         [](Show& w) {
             ASSERT_TRUE(w.game.dialogue->ComicBook());
             // An absent place stays unset instead of becoming an empty list, so drawing can tell
             // the two apart.
             EXPECT_FALSE(w.game.dialogue->ComicBook()->v);
         }},
        {"missing flipbook", none, Cmd("ShowComicFlipbook", "Nowhere"),
         [](Show& w) { EXPECT_FALSE(w.game.dialogue->ComicBook()); }},
        {"full-screen flipbook", none, Cmd("PlayFullscreenFlipbook", "Walk", 0.6f),
         [](Show& w) {
             ASSERT_TRUE(w.game.presentation->FullBook());
             EXPECT_FLOAT_EQ(w.game.presentation->FullBook()->opacity, 0.6f);
             EXPECT_TRUE(w.game.presentation->FullBook()->loop);
         }},
        {"full-screen flipbook without opacity is invisible", none, Cmd("PlayFullscreenFlipbook", "Walk"),
         [](Show& w) {
             // `n` is the opacity and has no default other than 0, so the book is set and running
             // but cannot be seen.
             ASSERT_TRUE(w.game.presentation->FullBook());
             EXPECT_EQ(w.game.presentation->FullBook()->opacity, 0);
         }},
        {"full-screen flipbook stopped",
         [](Show& w) { w.game.presentation->SetFullBook(w.game.presentation->Book("Walk", true, {})); },
         Cmd("StopFullscreenFlipbook"), [](Show& w) { EXPECT_FALSE(w.game.presentation->FullBook()); }},
        {"cut-in without a battle", none, Cmd("PlayFamTrickCutIn"),
         [](Show& w) { EXPECT_FALSE(w.game.presentation->CutIn()); }},
        {"comic move",
         [](Show& w) {
             // Both ends are set to the same pose, so the page stands still there before the move
             // begins.
             w.game.dialogue->SetComicFrom(Vec3(10, 0, 1));
             w.game.dialogue->SetComicTo(Vec3(10, 0, 1));
         },
         Cmd("MoveComicImage", "", 2, 0, false, {0, 20, 1.5f}),
         [](Show& w) {
             // The move starts from the pose the page has now, so a new move does not make it
             // jump.
             EXPECT_EQ(w.game.dialogue->ComicFrom(), Vec3(10, 0, 1));
             // The three numbers are x, y and scale. With fewer than three, the target falls back
             // to the resting pose (0, 0, 1), as the next row checks.
             EXPECT_EQ(w.game.dialogue->ComicTo(), Vec3(0, 20, 1.5f));
             EXPECT_FLOAT_EQ(w.game.presentation->ComicMoveAt(), w.Now());
             EXPECT_FLOAT_EQ(w.game.presentation->ComicMoveTime(), 2);
         }},
        {"comic move with too few numbers", none, Cmd("MoveComicImage", "", 2, 0, false, {0, 20}),
         [](Show& w) { EXPECT_EQ(w.game.dialogue->ComicTo(), Vec3(0, 0, 1)); }},
        {"speech box placed", none, Cmd("SetComicDialoguePosition", "", 0, 0, false, {30, 70}),
         [](Show& w) { EXPECT_EQ(w.game.dialogue->DialogueAt(), Vec2(30, 70)); }},
        {"speech box back", [](Show& w) { w.game.dialogue->SetDialogueAt(Vec2(1, 1)); },
         Cmd("SetComicDialoguePosition", "", 0, 0, true, {30, 70}),
         [](Show& w) { EXPECT_FALSE(w.game.dialogue->DialogueAt()); }},
        {"an unknown name", none, Cmd("NoSuchCommand", "cheer", 3),
         [](Show& w) { EXPECT_FALSE(w.game.presentation->PlayerAnimName()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        // Moves the clock off its start, so that a start time taken from Now() can be told from a
        // value left at zero.
        w.Skip(4);
        c.before(w);
        const Seq result = w.game.Present(c.node);
        // The returned sequence must already be finished: these commands never make a script wait.
        EXPECT_TRUE(result.Done());
        c.check(w);
    }
}

// Goes through Game::Do and the scheduler instead of Present, with chatter switched on. The
// command must still take effect and end within one frame.
TEST(Present, CommandsActInChatterToo) {
    Show w;
    w.game.flows->SetBarking(true);
    const SeqHandle h = w.Start(w.game.Do(Cmd("SetScreenDark", "", 0.7f, 1)));
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FLOAT_EQ(w.game.presentation->DarkTo(), 0.7f);
}

// The only book on offer joins the two keys in the opposite order to the rules, so a lookup that
// simply joined them in rule order would find nothing.
TEST(Present, CutInPlaysTheActiveRulesBookOnce) {
    Show w;
    w.game.match = std::make_unique<Match>(*w.game.run);
    // Rules with the cut-in keys "Card" and "Bottle", in that order.
    const auto withKey = [&](const std::string& key) {
        // The ids come from the rules data by key, so renumbering the rules does not break the
        // test. 0 means no such key, and the assertions below stop the test then.
        for (const FamDef& f : w.game.data->famSkills)
            if (f.cutIn == key) return f.id;
        return 0;
    };
    const int card = withKey("Card"), bottle = withKey("Bottle");
    ASSERT_NE(card, 0);
    ASSERT_NE(bottle, 0);
    w.game.match->rule = {card, bottle};
    // Replaces the fixture's books, so no other one can match.
    w.game.fam->SetAnims(std::make_shared<AnimSet>(
        AnimSet{.books = {BookDef{.name = "BottleCard", .fps = 12, .frames = {0}}}}));
    w.game.Present(Cmd("PlayFamTrickCutIn"));
    ASSERT_TRUE(w.game.presentation->CutIn());
    EXPECT_EQ(w.game.presentation->CutIn()->book->name, "BottleCard");
    // Unlike the comic and full-screen books, a cut-in does not loop; DrawEffects removes it after
    // its last frame.
    EXPECT_FALSE(w.game.presentation->CutIn()->loop);
}

// Each eased value moves by at most its rate per frame and lands on its target exactly.
TEST(Present, EasingReachesTheTargetsAtTheirRates) {
    struct Case {
        const char* what;
        Node node;
        std::function<float(const Game&)> value;
        int frames;  // at 60 frames per second
        float expected;
    };
    // Each reader returns the eased value itself, not its target or speed.
    const auto dark = [](const Game& g) { return g.presentation->Dark(); };
    const auto vignette = [](const Game& g) { return g.presentation->Vignette(); };
    const auto tilt = [](const Game& g) { return g.presentation->Tilt(); };
    const auto volume = [](const Game& g) { return g.presentation->StoryVolume(); };
    // Tilt moves 7 / 0.175 = 40 per second: after 6 frames it has gone 4, and by frame 11 it would
    // be past 7, so it stops at -7. The slow music moves 0.025 per second, which is 0.01 in 24
    // frames, and has covered its 0.02 before frame 60.
    const std::vector<Case> cases = {
        {"darkness half way", Cmd("SetScreenDark", "", 0.5f, 2), dark, 30, 0.25f},
        {"darkness after a second", Cmd("SetScreenDark", "", 0.5f, 2), dark, 60, 0.5f},
        {"darkness stays", Cmd("SetScreenDark", "", 0.5f, 2), dark, 120, 0.5f},
        {"vignette after three seconds", Cmd("SetVignette", "", 1.5f, 3), vignette, 180, 1.5f},
        {"tilt lands after 0.175 seconds", Cmd("TiltBoard"), tilt, 11, -7},
        {"tilt on its way", Cmd("TiltBoard"), tilt, 6, -4},
        {"music at once", Cmd("SetBGMVolume", "", 0.5f, 0), volume, 1, 0.5f},
        {"music slowly", Cmd("SetBGMVolume", "", 0.98f, 2), volume, 24, 0.99f},
        {"music slowly lands", Cmd("SetBGMVolume", "", 0.98f, 2), volume, 60, 0.98f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        w.game.Present(c.node);
        w.Frames(c.frames);
        EXPECT_NEAR(c.value(w.game), c.expected, 1e-4f);
    }
}

// The reset over one second runs at speed 2, so 30 frames take 1.5 down to 0.5. The next 45 frames
// would go well below zero; the exact comparison shows that the value stops there.
TEST(Present, ResetVignetteClearsItAtItsSpeed) {
    Show w;
    w.game.Present(Cmd("SetVignette", "", 1.5f, 3));
    w.Frames(180);
    w.game.Present(Cmd("ResetVignette", "", 0, 1));
    w.Frames(30);
    EXPECT_NEAR(w.game.presentation->Vignette(), 0.5f, 1e-4f);
    w.Frames(45);
    EXPECT_EQ(w.game.presentation->Vignette(), 0);
}

// The pose is worked out from the clock at each call, so Skip is enough and no frame has to run.
// Half way through the two seconds, each part is half way from (0, 0, 1) to its target.
TEST(Present, ComicPoseMovesSmoothly) {
    Show w;
    w.game.Present(Cmd("MoveComicImage", "", 2, 0, false, {20, -10, 2}));
    EXPECT_EQ(w.game.presentation->ComicPose(), Vec3(0, 0, 1));
    w.Skip(1);
    const Vec3 half = w.game.presentation->ComicPose();
    EXPECT_NEAR(half.x, 10, 1e-3f);
    EXPECT_NEAR(half.y, -5, 1e-3f);
    EXPECT_NEAR(half.z, 1.5f, 1e-3f);
    w.Skip(0.5f);
    // 3q² − 2q³ at q = 0.75.
    EXPECT_NEAR(w.game.presentation->ComicPose().x, 20 * 0.84375f, 1e-3f);
    // Progress stops at the end of the move, so a long wait does not carry the page past its
    // target.
    w.Skip(5);
    EXPECT_EQ(w.game.presentation->ComicPose(), Vec3(20, -10, 2));
    // A move that takes no time has no progress to work out, and the pose is simply the target.
    w.game.presentation->SetComicMoveTime(0);
    EXPECT_EQ(w.game.presentation->ComicPose(), Vec3(20, -10, 2));
}

// Which frame image a flipbook shows `seconds` after it started; empty when it shows none.
std::string FrameAt(Show& w, const std::string& book, bool loop, float seconds) {
    // The book is made before the clock moves, so `seconds` counts from its start. DrawBook is
    // called directly, without the rest of the effects.
    w.game.presentation->SetFullBook(w.game.presentation->Book(book, loop, std::nullopt));
    EXPECT_TRUE(w.game.presentation->FullBook()) << book;
    w.Skip(seconds);
    w.Repaint([&] { w.game.presentation->DrawBook(w.game.presentation->FullBook(), Rect{0, 0, 900, 900}); });
    const std::vector<std::string> shown = w.Textures();
    // A book shows one frame at a time; none at all is allowed and returned as an empty name.
    EXPECT_LE(shown.size(), 1u);
    return shown.empty() ? "" : shown[0];
}

// The position is seconds × fps, rounded down: 0.26 × 12 = 3.12 picks the fourth entry, image 7.
// At 0.34 s it is 4, past the end: a single run shows nothing, and a loop wraps to entry 0.
// Likewise 0.42 s gives 5, which wraps to entry 1, image 5.
TEST(Present, FlipbooksShowTheirFramesInTime) {
    struct Case {
        const char* book;
        bool loop;
        float seconds;
        const char* image;
    };
    // "Walk": frames 0, 5, 2, 7 at 12 per second; "Slow": frames 3, 4 at fps 0, so one per second.
    const Case cases[] = {
        {"Walk", false, 0, "fb/Bottle_0"},
        {"Walk", false, 0.09f, "fb/Bottle_5"},
        {"Walk", false, 0.26f, "fb/Bottle_7"},
        {"Walk", false, 0.34f, ""},
        {"Walk", true, 0.34f, "fb/Bottle_0"},
        {"Walk", true, 0.42f, "fb/Bottle_5"},
        {"Slow", false, 0.9f, "fb/Bottle_3"},
        {"Slow", false, 1.1f, "fb/Bottle_4"},
        {"Slow", false, 2.1f, ""},
        {"Slow", true, 2.1f, "fb/Bottle_3"},
    };
    for (const Case& c : cases) {
        Show w;
        EXPECT_EQ(FrameAt(w, c.book, c.loop, c.seconds), c.image) << c.book << " at " << c.seconds;
    }
}

TEST(Present, FlipbookDrawsAtItsOpacityFittedIntoItsPlace) {
    Show w;
    w.game.Present(Cmd("PlayFullscreenFlipbook", "Walk", 0.4f));
    w.Repaint([&] { w.game.presentation->DrawEffects(Rect{0, 0, 1600, 900}); });
    const auto quads = w.QuadsOf("fb/Bottle_0");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);
    // The square (350, 0, 900, 900), the frame fitted in it.
    EXPECT_NEAR(quads[0].rect.x + quads[0].rect.w / 2, 800, 1e-3f);
    // The 720 × 560 shape is wider than it is high, so the square's width of 900 is the limit and
    // the height follows as 700.
    EXPECT_NEAR(quads[0].rect.w, 900, 1e-3f);
}

// Nothing but drawing ends a cut-in here: no frame is stepped, yet the value is gone after the
// pass that finds its time over.
TEST(Present, CutInClearsItselfWhenItsFramesAreOver) {
    struct Case {
        const char* book;
        float seconds;
        bool shown;
    };
    // Twelve frames at 24 per second last half a second; two at fps 0 last two.
    const Case cases[] = {
        {"Cut", 0.49f, true}, {"Cut", 0.51f, false}, {"Slow", 1.9f, true}, {"Slow", 2.1f, false}};
    for (const Case& c : cases) {
        Show w;
        // Set directly, because the command needs a battle with matching rules.
        w.game.presentation->SetCutIn(w.game.presentation->Book(c.book, false, std::nullopt));
        w.Skip(c.seconds);
        w.Repaint([&] { w.game.presentation->DrawEffects(Rect{0, 0, 1600, 900}); });
        EXPECT_EQ(w.game.presentation->CutIn().has_value(), c.shown) << c.book << " at " << c.seconds;
        // A cut-in is one plain fill and one picture; both must vanish together, or the fill would
        // be left covering the screen.
        EXPECT_EQ(w.Fills().size(), c.shown ? 1u : 0u) << c.book << " at " << c.seconds;
        EXPECT_EQ(w.Textures().size(), c.shown ? 1u : 0u) << c.book << " at " << c.seconds;
    }
}

TEST(Present, EffectsLayerDarknessVignetteTintAndFlash) {
    Show w;
    w.Picture("ui/vignette");
    // Above 1 the vignette needs two layers, since one quad's opacity cannot exceed 1: a full one,
    // then a second with the remaining 0.5.
    w.game.presentation->SetVignette(1.5f);
    w.game.presentation->SetDark(0.5f);
    w.game.bar->walk.SetDrunk(2);
    w.Skip(10);
    // Half way through a flash of 0.35 seconds: it starts at 0.8 and fades evenly, so 0.4 is left.
    w.game.presentation->SetFlashAt(w.Now() - 0.175f);
    // The rectangle is wider than the page and starts left of it; the layers must fill all of it,
    // not just the page.
    w.Repaint([&] { w.game.presentation->DrawEffects(Rect{-100, 0, 1800, 900}); });
    const auto vignettes = w.QuadsOf("ui/vignette");
    ASSERT_EQ(vignettes.size(), 2u);
    EXPECT_FLOAT_EQ(vignettes[0].color.a, 1);
    EXPECT_FLOAT_EQ(vignettes[1].color.a, 0.5f);
    EXPECT_EQ(vignettes[0].rect, (Rect{-100, 0, 1800, 900}));
    const auto fills = w.Fills();
    ASSERT_EQ(fills.size(), 3u);
    // Full darkness is not fully black: the value is multiplied by 0.85, and 0.5 × 0.85 = 0.425.
    EXPECT_NEAR(fills[0].color.a, 0.425f, 1e-5f);
    // The tint pulses with the clock between 0.4 and 1 of its strength. Time has not moved since
    // the pass, so the same wave can be worked out here.
    const float wave = 0.7f + 0.3f * std::sin(2.3f * w.Now());
    EXPECT_NEAR(fills[1].color.r, 0.6f, 1e-5f);
    EXPECT_NEAR(fills[1].color.a, 0.1f * wave, 1e-5f);
    EXPECT_NEAR(fills[2].color.a, 0.4f, 1e-4f);
}

// Very small values count as off, so 0.01 adds no quad, and a flash is finished by 0.36 seconds.
TEST(Present, QuietEffectsDrawNothing) {
    Show w;
    w.Picture("ui/vignette");
    w.game.presentation->SetVignette(0.01f);
    w.game.presentation->SetDark(0.01f);
    w.Skip(10);
    w.game.presentation->SetFlashAt(w.Now() - 0.36f);
    w.Repaint([&] { w.game.presentation->DrawEffects(Rect{0, 0, 1600, 900}); });
    EXPECT_TRUE(w.list.quads.empty());
}

// The strength multiplies what the commands ask for: a shake of 2 becomes 1, a sway of 3 becomes
// 1.5, and the flash starts at 0.4 instead of 0.8.
TEST(Present, ComfortTonesDownFlashShakeAndSway) {
    Show w;
    w.game.presentation->SetEffectStrength(0.5f);
    w.game.Present(Cmd("CameraShake", "", 2));
    w.game.Present(Cmd("SetDrunkEffectLevel", "", 3));
    EXPECT_FLOAT_EQ(w.game.bar->walk.Shaking(), 1);
    EXPECT_FLOAT_EQ(w.game.bar->walk.Drunk(), 1.5f);
    // The tint of a drunk view is a plain fill too, and would be counted beside the flash.
    w.game.bar->walk.SetDrunk(0);
    w.Skip(10);
    w.game.Present(Cmd("RadialBlur"));
    w.Repaint([&] { w.game.presentation->DrawEffects(Rect{0, 0, 1600, 900}); });
    ASSERT_EQ(w.Fills().size(), 1u);
    EXPECT_NEAR(w.Fills()[0].color.a, 0.4f, 1e-5f);
}

TEST(Present, NoiseTilesWithAFreshOffsetEachPass) {
    Show w;
    w.game.presentation->SetNoise(true);
    w.Repaint([&] { w.game.presentation->DrawEffects(Rect{0, 0, 1600, 900}); });
    auto first = w.QuadsOf("ui/noise");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FLOAT_EQ(first[0].color.a, 0.22f);
    // The picture repeats every 400 units: 1600 / 400 = 4 across and 900 / 400 = 2.25 down.
    EXPECT_FLOAT_EQ(first[0].uv.w, 4);
    EXPECT_FLOAT_EQ(first[0].uv.h, 2.25f);
    w.Repaint([&] { w.game.presentation->DrawEffects(Rect{0, 0, 1600, 900}); });
    auto second = w.QuadsOf("ui/noise");
    ASSERT_EQ(second.size(), 1u);
    // A new offset for each pass makes the noise flicker even though the clock has stood still.
    EXPECT_NE(first[0].uv, second[0].uv);
}

TEST(Present, PlacedImagesSitRotateAndFadeIn) {
    Show w;
    w.Picture("img/wide", 8, 4);
    // The command looks the picture up by the short name given here, not by its content path.
    w.game.dialogue->SetImage("wide", w.game.ui->Art("img/wide"));
    w.Skip(10);
    // The four numbers are the centre in percent of the page, the height in percent of the page's
    // height, and the angle. The next two commands lack a picture or enough numbers, so they are
    // placed but not drawn.
    w.game.Present(Cmd("ShowScreenImage", "wide", 2, 0, false, {25, 50, 20, 30}));
    w.game.Present(Cmd("ShowScreenImage", "missing", 0, 0, false, {25, 50, 20, 30}));
    w.game.Present(Cmd("ShowScreenImage", "wide", 0, 0, false, {25, 50}));
    w.Skip(0.5f);
    w.Repaint([&] { w.game.presentation->DrawPlaced(Rect{0, 0, 1600, 900}); });
    ASSERT_EQ(w.list.quads.size(), 1u);
    const GuiQuad& q = w.list.quads[0];
    // 20% of 900 high, twice as wide, centred at (400, 450), a quarter faded in, turned 30 degrees.
    EXPECT_NEAR(q.rect.h, 180, 1e-3f);
    EXPECT_NEAR(q.rect.w, 360, 1e-3f);
    EXPECT_NEAR(q.rect.x, 220, 1e-3f);
    EXPECT_NEAR(q.rect.y, 360, 1e-3f);
    // Half a second into a fade of two seconds: 0.5 / 2 = 0.25.
    EXPECT_NEAR(q.color.a, 0.25f, 1e-5f);
    EXPECT_NEAR(q.angle, 30, 1e-3f);
}

TEST(Present, TitlesShowTheLevelUpBandForTwoAndAHalfSeconds) {
    Show w;
    w.Skip(10);
    w.game.Present(Cmd("ShowLevelUp"));
    w.Skip(2.4f);
    w.Repaint([&] { w.game.presentation->DrawTitles(Rect{0, 0, 1600, 900}); });
    // At 2.4 seconds the band is still up; the skip below brings it to 2.6, past its end, and then
    // neither band nor text may remain.
    EXPECT_EQ(w.QuadsOf("ui/band").size(), 1u);
    EXPECT_GT(w.list.quads.size(), 1u) << "the title is drawn over the band";
    w.Skip(0.2f);
    w.Repaint([&] { w.game.presentation->DrawTitles(Rect{0, 0, 1600, 900}); });
    EXPECT_TRUE(w.list.quads.empty());
}

TEST(Present, ComicPageDrawsThePageAtItsPoseThenItsOverlayAndFlipbook) {
    Show w;
    w.game.dialogue->SetComic(w.Picture("img/page", 16, 9));
    w.game.dialogue->SetComicOver(w.Picture("img/over", 16, 9));
    // Equal ends hold the page at a fixed pose without a running move.
    w.game.dialogue->SetComicFrom(Vec3(10, -10, 0.5f));
    w.game.dialogue->SetComicTo(Vec3(10, -10, 0.5f));
    w.game.Present(Cmd("ShowComicFlipbook", "Walk", 0, 0, false, {50, 50, 20}));
    const Rect full{-100, 0, 1800, 900}, page{0, 0, 1600, 900};
    w.Repaint([&] { w.game.presentation->DrawComic(full, page); });
    ASSERT_EQ(w.list.quads.size(), 4u);
    EXPECT_FALSE(w.list.quads[0].texture);
    // Black covers the full area first, including the strips beside the page, so nothing shows
    // around a page drawn smaller.
    EXPECT_EQ(w.list.quads[0].rect, full);
    EXPECT_EQ(w.list.quads[0].color, Color(0, 0, 0, 1));
    // Half the page's size, its centre moved by 10% of the width right and 10% of the height up.
    EXPECT_EQ(w.list.quads[1].texture->name, "img/page");
    // The centre is at 800 + 160 = 960 and 450 - 90 = 360; taking half of 800 × 450 from it gives
    // (560, 135). A negative y in the pose moves the page up.
    EXPECT_EQ(w.list.quads[1].rect, (Rect{560, 135, 800, 450}));
    EXPECT_EQ(w.list.quads[2].texture->name, "img/over");
    // The overlay keeps the page's own rectangle and does not follow the pose.
    EXPECT_EQ(w.list.quads[2].rect, page);
    // 20% of the page high, as wide as the book's shape, centred on the page.
    const GuiQuad& book = w.list.quads[3];
    EXPECT_EQ(book.texture->name, "fb/Bottle_0");
    EXPECT_NEAR(book.rect.h, 180, 1e-3f);
    EXPECT_NEAR(book.rect.w, 180 * 720.0f / 560, 1e-3f);
    EXPECT_NEAR(book.rect.x + book.rect.w / 2, 800, 1e-3f);
    EXPECT_NEAR(book.rect.y + book.rect.h / 2, 450, 1e-3f);
}

// Without the glow texture the sparks are skipped rather than drawn as plain quads, so the first
// pass must be empty although they are switched on.
TEST(Present, SparksFloatOnlyWithTheGlowImage) {
    Show w;
    w.game.presentation->SetFireflies(true);
    w.Repaint([&] { w.game.presentation->DrawEffects(Rect{0, 0, 1600, 900}); });
    EXPECT_TRUE(w.list.quads.empty());
    w.game.bar->look.Build();  // makes the soft spot the sparks are drawn with
    const TexturePtr glow = w.game.bar->look.SpotTexture();
    ASSERT_TRUE(glow);
    w.Repaint([&] { w.game.presentation->DrawEffects(Rect{0, 0, 1600, 900}); });
    // 46 sparks, every third drawn twice.
    EXPECT_EQ(w.list.quads.size(), 46u + 16u);
    for (const GuiQuad& q : w.list.quads) {
        EXPECT_EQ(q.texture, glow);
        EXPECT_GE(q.rect.w, 6);
        // The sparks move in a band 720 high whose lower edge is at 760, so no centre may lie
        // above 40 or below 760.
        EXPECT_GT(q.rect.y + q.rect.h / 2, 760 - 720 - 1e-3f);
        EXPECT_LE(q.rect.y + q.rect.h / 2, 760 + 1e-3f);
    }
}

TEST(StaffRoll, LastsUntilItsLastLineHasLeft) {
    Show w;
    const SeqHandle h = w.Start(w.game.presentation->StaffRoll("Twenty"));
    // Finish counts the steps up to its limit of 4000, well above the roughly 1427 frames
    // expected, so a roll that never ends fails the check instead of hanging.
    const int frames = w.Finish(h);
    // (20 × 62 + 900) / 90 seconds.
    EXPECT_NEAR(static_cast<float>(frames) * w.dt, 23.78f, 0.05f);
    EXPECT_FALSE(w.game.presentation->RollShown());
    // -1 marks that no roll is running; a start time left behind would look like a roll still
    // under way.
    EXPECT_EQ(w.game.presentation->RollAt(), -1);
}

TEST(StaffRoll, EndsEarlyOrAtOnce) {
    struct Case {
        const char* what;
        const char* roll;
        std::function<void(Show&)> during;
        int atMost;
    };
    const std::vector<Case> cases = {
        {"a click", "Twenty", [](Show& w) { w.game.flows->SetClicked(true); }, 3},
        {"a skip", "Twenty", [](Show& w) { w.game.flows->SetFastForward(true); }, 3},
        {"a roll the content lacks", "Nowhere", [](Show&) {}, 1},
        {"a roll without lines", "Empty", [](Show&) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        const SeqHandle h = w.Start(w.game.presentation->StaffRoll(c.roll));
        // Lets the roll get going before the click or skip arrives. A missing or empty roll has
        // already ended by now.
        w.Frames(2);
        c.during(w);
        // The limit is the real test: if the roll needs more frames, Finish gives up and the next
        // check sees it still running.
        w.Finish(h, c.atMost);
        EXPECT_FALSE(w.Running(h));
        EXPECT_FALSE(w.game.presentation->RollShown());
        // The click that ends the roll is used up by it, so whatever the script does next does not
        // see it again.
        EXPECT_FALSE(w.game.flows->Clicked());
    }
}

TEST(StaffRoll, LinesScrollUpByKind) {
    Show w;
    w.Start(w.game.presentation->StaffRoll("Mixed"));
    w.Frame();
    ASSERT_TRUE(w.game.presentation->RollShown());
    // Sets the time to exactly five seconds after the roll's own start, which the frame step has
    // already moved away from. At 90 units per second the lines have then risen by 450.
    w.Skip(5 - (w.Now() - w.game.presentation->RollAt()));
    w.Repaint([&] { w.game.presentation->DrawTitles(Rect{0, 0, 1600, 900}); });
    // Black at 0.9 first, then the lines: the top one at 920 − 450.
    ASSERT_FALSE(w.list.quads.empty());
    EXPECT_FALSE(w.list.quads[0].texture);
    EXPECT_NEAR(w.list.quads[0].color.a, 0.9f, 1e-5f);
    EXPECT_GT(w.list.quads.size(), 10u);
    float top = 1e9f;
    // Finds the highest textured quad; the black fill has no texture and would otherwise win. The
    // top line starts at 470 and lines are 62 apart, so its glyphs must begin within that first
    // line.
    for (const GuiQuad& q : w.list.quads)
        if (q.texture) top = std::min(top, q.rect.y);
    EXPECT_GT(top, 470);
    EXPECT_LT(top, 530);
}

// Switches on nearly everything the commands can set, so that a field forgotten by the reset shows
// up here. The commands end at once, so their order does not matter.
TEST(Reset, ClearsThePresentationButLeavesCutInFlashAndEasedValues) {
    Show w;
    w.Picture("img/wide");
    w.game.Present(Cmd("PlayFullscreenFlipbook", "Walk", 1));
    w.game.Present(Cmd("ShowComicFlipbook", "Walk"));
    w.game.Present(Cmd("SpawnEffect"));
    w.game.Present(Cmd("ShowNoise"));
    w.game.Present(Cmd("SetScreenDark", "", 1, 1));
    w.game.Present(Cmd("SetVignette", "", 2, 1));
    w.game.Present(Cmd("SetBGMVolume", "", 0.2f, 1));
    w.game.Present(Cmd("ShowOverkillBonus", "X"));
    w.game.Present(Cmd("PlayPlayerAnim", "cheer"));
    w.game.Present(Cmd("TiltBoard"));
    w.game.Present(Cmd("ShowLevelUp"));
    w.game.Present(Cmd("ShowScreenImage", "wide"));
    w.game.Present(Cmd("SetVoiceEffect"));
    w.game.Present(Cmd("SetDrunkEffectLevel", "", 3));
    w.game.Present(Cmd("CameraShake", "", 3));
    w.game.Present(Cmd("RadialBlur"));
    w.game.Present(Cmd("SetComicDialoguePosition", "", 0, 0, false, {1, 2}));
    w.game.presentation->SetCutIn(w.game.presentation->Book("Cut", false, std::nullopt));
    // Six frames leave tilt and volume part way to their targets; at rest, a reset that wrongly
    // jumped them could go unnoticed.
    w.Frames(6);
    // Taken just before the reset, as these three must come through it unchanged.
    const float tilt = w.game.presentation->Tilt(), volume = w.game.presentation->StoryVolume(),
                flashAt = w.game.presentation->FlashAt();
    w.game.presentation->ResetPresentation();
    EXPECT_FALSE(w.game.presentation->FullBook());
    EXPECT_FALSE(w.game.dialogue->ComicBook());
    EXPECT_FALSE(w.game.presentation->Fireflies());
    EXPECT_FALSE(w.game.presentation->Noise());
    // Darkness and vignette lose both value and target at once. The sum is zero only if all four
    // are, as long as none is negative.
    EXPECT_EQ(w.game.presentation->Dark() + w.game.presentation->DarkTo() + w.game.presentation->Vignette() +
                  w.game.presentation->VignetteTo(),
              0);
    EXPECT_EQ(w.game.presentation->VolumeTo(), 1);
    // Only the target and the speed are reset; the volume itself gets there in the next frame,
    // which is why it is still unchanged below.
    EXPECT_EQ(w.game.presentation->VolumeSpeed(), 100);
    EXPECT_FALSE(w.game.presentation->Overkill());
    EXPECT_FALSE(w.game.presentation->PlayerAnimName());
    EXPECT_EQ(w.game.presentation->TiltTo(), 0);
    // A start at -10 lies far more than the band's two and a half seconds in the past, so no
    // level-up title is shown even when the clock is near zero.
    EXPECT_EQ(w.game.presentation->LevelUpAt(), -10);
    EXPECT_TRUE(w.game.presentation->Placed().empty());
    EXPECT_FALSE(w.game.dialogue->DialogueAt());
    EXPECT_FLOAT_EQ(w.game.media->Voice()->Pitch(), 1);
    EXPECT_EQ(w.game.bar->walk.Drunk(), 0);
    EXPECT_EQ(w.game.bar->walk.Shaking(), 0);
    EXPECT_TRUE(w.game.presentation->CutIn());
    EXPECT_EQ(w.game.presentation->FlashAt(), flashAt);
    // The tilt goes back by easing towards its new target of 0, so a reset does not make the board
    // jump.
    EXPECT_EQ(w.game.presentation->Tilt(), tilt);
    EXPECT_EQ(w.game.presentation->StoryVolume(), volume);
}

}  // namespace
}  // namespace zolva::test
