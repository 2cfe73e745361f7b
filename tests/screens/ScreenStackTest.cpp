/*
 * Tests the stack that decides which screens draw, in what order, and which of them take input.
 * Most tests use Probe screens that log each draw together with the GUI's enabled flag, so one
 * pass reads as a list such as "low-", "ask+". Probes can also open or close screens while they
 * are being drawn, which pins down what may change within a pass. The last tests cover waiting on
 * a screen from a sequence and the game's real screens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreensFixture.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "screens/Notes.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

// A screen that writes down each pass it is drawn in, with whether it took input, and may act.
struct Probe final : Screen {
    Probe(std::string name, int layer, std::vector<std::string>& log, bool blocks = false, bool modal = true)
        : name(std::move(name)), layer(layer), blocks(blocks), modal(modal), log(log) {}
    void Draw() override {
        log.push_back(name + (gui->enabled ? "+" : "-"));
        // Runs after the entry is logged, so a probe that closes itself here still appears in that
        // pass.
        if (act) act();
    }
    int Layer() const override { return layer; }
    bool Modal() const override { return modal; }
    bool Blocks() const override { return blocks; }
    void Reset() override { ++resets; }

    std::string name;
    int layer;
    bool blocks, modal;
    std::vector<std::string>& log;
    Gui* gui = nullptr;
    std::function<void()> act;
    int resets = 0;
};

// Members are built in this order: the stack needs the rig's game, and the probes keep a reference
// to the log. Of the four probes, tip and ask block the screens under them.
struct StackRig {
    ScreenRig r;
    ScreenStack stack{r.game};
    std::vector<std::string> log;
    Probe low{"low", 10, log}, mid{"mid", 30, log}, tip{"tip", 60, log, true}, ask{"ask", 70, log, true};
    StackRig() {
        for (Probe* p : {&low, &mid, &tip, &ask}) p->gui = &r.engine.gui;
    }
    std::vector<std::string> Pass() {
        // Clearing first makes each result cover a single pass.
        log.clear();
        stack.Draw();
        return log;
    }
};

using Log = std::vector<std::string>;

TEST(ScreenStack, DrawsByLayerWhateverTheOrderShownAndOnlyWhatIsOpen) {
    StackRig s;
    EXPECT_EQ(s.stack.Top(), nullptr);
    s.stack.Show(s.ask);
    s.stack.Show(s.low);
    s.stack.Show(s.tip);
    s.stack.Show(s.low);  // again: still once
    // Both tip and ask block, but only the topmost blocker matters for input: everything below ask
    // is disabled, the tip included.
    EXPECT_EQ(s.Pass(), (Log{"low-", "tip-", "ask+"})) << "a tutorial queued under a question waits under it";
    EXPECT_EQ(s.stack.Top(), &s.ask);
    s.stack.Close(s.ask);
    EXPECT_EQ(s.Pass(), (Log{"low-", "tip+"}));
    s.stack.Close(s.tip);
    EXPECT_EQ(s.Pass(), (Log{"low+"}));
    EXPECT_TRUE(s.r.engine.gui.enabled) << "input is back for what draws after the screens";
}

TEST(ScreenStack, AScreenOpenedAboveInAPassDrawsInItButTheOnesUnderKeepTheirInput) {
    StackRig s;
    s.stack.Show(s.low);
    s.stack.Show(s.mid);
    // The low screen asks a question: it draws this pass, over a screen that still took the click.
    s.low.act = [&] { s.stack.Show(s.ask); };
    // Input is settled by what was open when the pass began. The question opens during the low
    // screen's draw, and even mid, drawn after that, is still enabled; only the next pass disables
    // both.
    EXPECT_EQ(s.Pass(), (Log{"low+", "mid+", "ask+"}));
    s.low.act = nullptr;
    EXPECT_EQ(s.Pass(), (Log{"low-", "mid-", "ask+"}));
    // The question closes itself: nothing under it draws again in the same pass.
    s.ask.act = [&] { s.stack.Close(s.ask); };
    // The two lower screens were disabled for this pass and stay so although the blocker is gone
    // by its end. They get their input back in the next one.
    EXPECT_EQ(s.Pass(), (Log{"low-", "mid-", "ask+"}));
    EXPECT_EQ(s.Pass(), (Log{"low+", "mid+"}));
    // A screen closing one above it: that one is not drawn.
    s.low.act = [&] { s.stack.Close(s.mid); };
    EXPECT_EQ(s.Pass(), (Log{"low+"}));
}

TEST(ScreenStack, ModalCountsOnlyModalScreens) {
    StackRig s;
    // Not modal and not blocking, like a screen that is only used on top of another. It is never
    // drawn here, so it gets no GUI.
    Probe child{"child", 51, s.log, false, false};
    EXPECT_FALSE(s.stack.Modal());
    s.stack.Show(child);
    EXPECT_FALSE(s.stack.Modal()) << "a screen that counts through another is not modal alone";
    s.stack.Show(s.mid);
    EXPECT_TRUE(s.stack.Modal());
}

TEST(ScreenStack, CloseAllResetsEveryScreenItKnowsOpenOrNot) {
    StackRig s;
    // Registering makes a screen known without opening it. Showing one has the same effect, as mid
    // and ask are reset below without being registered.
    s.stack.Register(s.low);
    s.stack.Show(s.mid);
    s.stack.Show(s.ask);
    s.stack.CloseAll();
    EXPECT_FALSE(s.stack.IsOpen(s.mid));
    EXPECT_FALSE(s.stack.IsOpen(s.ask));
    EXPECT_EQ(s.stack.Top(), nullptr);
    EXPECT_EQ(s.low.resets, 1) << "registered, never shown";
    EXPECT_EQ(s.mid.resets, 1);
    EXPECT_EQ(s.ask.resets, 1);
    EXPECT_EQ(s.tip.resets, 0) << "unknown to the stack";
}

TEST(ScreenStack, AWaitEndsWhenTheScreenClosesOnASkipOrInAutomaticPlay) {
    const struct {
        const char* name;
        // A negative time means no closing by itself, even in automatic play; zero ends the wait
        // at once, and 0.6 ends it within the second that the loop lets pass. Outside automatic
        // play the time has no effect.
        float autoClose;
        bool autoPlay;
        std::function<void(StackRig&)> after;  // what happens a second in
        bool endsAtOnce, endsAfter;
    } cases[] = {
        {"closed", -1, false, [](StackRig& s) { s.stack.Close(s.mid); }, false, true},
        {"skipped", -1, false, [](StackRig& s) { s.r.game.flows->SetFastForward(true); }, false, true},
        {"waits for its close", -1, true, [](StackRig&) {}, false, false},
        {"closes itself in automatic play", 0.6f, true, [](StackRig&) {}, false, true},
        {"at once in automatic play", 0, true, [](StackRig&) {}, true, true},
        {"not in a played game", 0.6f, false, [](StackRig&) {}, false, false},
    };
    for (const auto& c : cases) {
        StackRig s;
        s.r.game.flows->SetAutoPlay(c.autoPlay);
        SeqHandle h = s.r.engine.sequences.Start(s.stack.ShowAndWait(s.mid, c.autoClose));
        s.r.Frames(1.0f / 60);
        EXPECT_EQ(!s.r.engine.sequences.Running(h), c.endsAtOnce) << c.name;
        // The row that ends at once has already closed its screen by now, so it is left out of
        // this check.
        if (!c.endsAtOnce) EXPECT_TRUE(s.stack.IsOpen(s.mid)) << c.name;
        s.r.Frames(1);
        c.after(s);
        // Two more frames give the wait time to see what the step above changed.
        s.r.Frames(2.0f / 60);
        EXPECT_EQ(!s.r.engine.sequences.Running(h), c.endsAfter) << c.name;
        EXPECT_EQ(s.stack.IsOpen(s.mid), !c.endsAfter) << c.name << ": the wait closes what it showed";
        // The rows that expect no end are still waiting here, so their sequence is stopped by
        // hand.
        s.r.engine.sequences.Stop(h);
    }
}

// The game's own screens keep their open state on the stack.
TEST(ScreenStack, TheGamesScreensAreOnIt) {
    ScreenRig r;
    r.game.menus->SetPaused(true);
    r.game.menus->Ask("SYS_05BTN_MNU_040", [] {});
    r.game.notes->OpenList();
    r.game.notes->SetNoteOpen("Memo000");
    EXPECT_TRUE(r.game.screens->Modal());
    // Empty text closes the question. With the menu and the list closed as well, the note is all
    // that is left open, which is what the next check needs.
    r.game.menus->SetAskText({});
    r.game.menus->SetPaused(false);
    r.game.notes->SetListOpen(false);
    EXPECT_FALSE(r.game.screens->Modal()) << "a note without its list is not modal";
    r.game.menus->SetTutorials({"HELP_000"});
    EXPECT_TRUE(r.game.screens->Modal());
    // The queue held one entry, so dropping it also has to take the tutorial box off the stack.
    r.game.menus->DropTutorial();
    EXPECT_FALSE(r.game.screens->Modal()) << "the last tutorial read closes the box";
}

}  // namespace
}  // namespace zolva::test
