/*
 * Draws the whole interface for one GUI event and reacts to that event in the same walk, since the
 * controls report their presses as they are drawn. Layers go from back to front: background, base
 * view, help, controls, story, modals, then the pause button, toasts, skip button and notices. A
 * mouse press that none of them used is handled last, as a click for the running flows or as the
 * start of the intro. Fade is a separate step that fills a given rectangle with black or white.
 */
#include "ui/Frame.hpp"

#include <algorithm>

#include "base/Names.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/Language.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/SearchFlow.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Present.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "trophies/Trophies.hpp"
#include "ui/Screens.hpp"
#include "ui/SearchScreen.hpp"
#include "ui/Story.hpp"
#include "ui/TableScreen.hpp"
#include "ui/TitleScreens.hpp"
#include "ui/Widgets.hpp"

namespace zolva {

void GuiFrame::Draw(Gui& gui) {
    Game& g = game_;
    Widgets& ui = *g.ui;
    // Without a text table every label would show its key.
    if (!g.languages->Loaded()) return;
    const Font* body =
        g.languages->MainFont().empty() ? nullptr : g.engine.text.LoadFont(g.languages->MainFont());
    Backend& screen = g.engine.GetBackend();
    ui.BeginPass(screen.Width(), screen.Height(), body, g.languages->HeadFont(), g.settings.lang);

    // The background, focus and pause rules share this one reading of the view, even if a control
    // changes the view during the walk.
    const View view = g.screens->Base();
    if (gui.Repaint()) {
        ui.ForgetUnfollowedVideos();
        // In the table and the search the controller's own Escape rule answers.
        ui.FocusKeys(view != View::Table && view != View::Search);
    }
    // The pointer took over: the keyboard focus hides until the next key moves it.
    if (gui.EventType() == GuiEventType::MouseDown) ui.HideFocus();

    const Rect canvas = ui.Canvas();
    // While one of these is shown, neither the base view nor the vignette is drawn; a comic movie
    // does not count as a cutscene here.
    const bool overlay = g.dialogue->ComicOn() || g.storyOverlay->EndingImage() ||
                         (g.flows->CutsceneOn() && !g.dialogue->ComicMovie()) || g.presentation->RollShown();
    const bool titleViews =
        view == View::Boot || view == View::Title || view == View::Settings || view == View::Difficulty;
    const bool playViews = view == View::Table || view == View::Search;
    if (titleViews)
        ui.Fill(canvas, Color(0, 0, 0, 1));
    else if (playViews && !overlay)
        ui.Pic(canvas, names::ui::vignette);

    const float left = ui.Left();
    const Rect group = ui.Group();
    // Each layer counts its controls in its own id scope: a control that comes or goes in one never
    // shifts the identity (the press, the keyboard focus) of the others.
    gui.BeginGroup(group);
    gui.PushId("view");
    // A negative help page means none is open. An open page or a modal disables the base view's
    // controls, though the view is still drawn behind them.
    gui.enabled = !g.screens->Modal() && g.hands->HelpPage() < 0;
    if (!overlay) g.screens->DrawBase();
    gui.PopId();
    gui.PushId("help");
    gui.enabled = !g.screens->Modal();
    if (playViews && g.hands->HelpPage() >= 0 && !g.screens->Modal()) g.hands->HelpPanel();
    gui.PopId();
    gui.EndGroup();

    gui.PushId("controls");
    g.searchScreen->DrawControls();
    gui.PopId();

    gui.PushId("story");
    gui.enabled = !g.screens->Modal();
    // This runs outside the group, so the story gets the left offset passed in.
    if (!g.menus->Paused() && g.hands->HelpPage() < 0) g.storyOverlay->DrawStory(left);
    gui.PopId();

    gui.BeginGroup(group);
    gui.PushId("modals");
    g.screens->Draw();
    gui.PopId();
    gui.EndGroup();
    // The story scope leaves controls disabled under a modal; without this the pause and skip
    // buttons would stay disabled too.
    gui.enabled = true;

    gui.PushId("layers");
    if (playViews) {
        // The safe area's inset is divided by the scale to match the other coordinates: an inset
        // of 90 at scale 1.5 gives 60, plus the margin of 40.
        const Rect pause{g.engine.input.safeArea.x / ui.Scale() + 40, 24, 112, 70};
        ui.Pic(pause, names::ui::pause);
        if (ui.HitFocus(pause, true)) {
            g.hands->ShowHelp(-1);
            g.menus->SetPaused(!g.menus->Paused());
            g.media->Sound(names::sound::openmenu);
            // The pause was toggled just above, so this is true only when pausing, not when
            // resuming.
            if (g.menus->Paused() && view == View::Table) g.flows->Chatter({names::script::CS_Battle_Pose});
        }
    }

    g.trophies->DrawTrophy(left);

    if (g.flows->Busy() && !g.storyOverlay->Growth()) {
        const Rect skip{left + 1430, g.dialogue->ComicOn() ? 828.0f : 24.0f, 150, 48};
        if (ui.Brush(skip, g.T(names::text::SYS_05BTN_EVT_000), false, true, 22, false)) {
            g.flows->SetFastForward(true);
            // The button uses up its press, so the code at the end of Draw will not register the
            // click; it has to be set here.
            g.flows->SetClicked(true);
        }
    }

    g.searchScreen->DrawNotices(left);

    if (g.searchFlow->WalkingIn()) {
        const Rect box{left + 640, 740, 320, 52};
        ui.Pic(box, names::ui::box);
        ui.Say(box, g.T(names::text::SYS_05BTN_MOV_000), 28, ui.Cream(), TextAnchor::MiddleCenter,
               FontStyle::Normal, false);
    }

    gui.PopId();

    // Comes after the last control, once this repaint has gone through all of them.
    if (gui.Repaint()) ui.FocusSettle();

    // A press a control took is that control's; only the others reach the waits and the boot notice.
    if (gui.EventType() == GuiEventType::MouseDown && !gui.EventUsed()) {
        g.flows->SetClicked(true);
        // The view is read again because the controls may have changed it. The Busy test keeps
        // further presses from starting the intro while a flow runs. The intro starts even when
        // the startup clip or the voice source is absent.
        if (g.screens->Base() == View::Boot && !g.flows->Busy()) {
            if (ClipPtr startup = g.media->Clip(names::voice::sys_startup_000); startup && g.media->Voice()) {
                g.media->Voice()->SetClip(startup);
                g.media->Voice()->Play();
            }
            g.flows->Flow(g.matchFlow->IntroFlow());
        }
    }
}

void GuiFrame::Fade(Rect full) {
    Game& g = game_;
    // The fade value is used directly as opacity, so 1 hides everything under the rectangle;
    // values up to 0.001 skip the fill.
    if (g.frameStep->Fade() > 0.001f)
        g.ui->Fill(full, g.dialogue->FadeWhite() ? Color(1, 1, 1, g.frameStep->Fade())
                                                 : Color(0, 0, 0, g.frameStep->Fade()));
}

}  // namespace zolva
