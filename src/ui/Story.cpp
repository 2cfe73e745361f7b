/*
 * Draws the story layer over the current view, back to front, so the order of the calls in
 * DrawStory decides what covers what. What to show comes from the dialogue, flows and media
 * objects and from this class's own optional fields, where an unset one means its part is absent.
 * Presses are not acted on here but passed back as a result, a click flag or a follow-up action.
 * Speech and TypedText share the dialogue's typing clock to reveal a line letter by letter.
 */
#include "ui/Story.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Utf.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "presentation/Present.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva {

// The whole text is returned at every moment, so wrapping and centring do not shift as letters
// appear. With "Hello", a speed of 20 and 0.12 seconds gone, shown is 2.4, n is 2, and "llo" ends
// up inside the clear colour tag.
std::string StoryOverlay::TypedText(const std::string& text, float now) const {
    const float shown = (now - game_.dialogue->TypedAt()) * game_.dialogue->TypeSpeed();
    // The typing clock counts UTF-16 units; the cut is never inside a character.
    const int length = Utf16Length(text);
    // The clamp covers a clock that has not reached the start, which gives 0, and one long past
    // the end, which gives the full length.
    const int n = static_cast<int>(std::clamp(std::floor(shown), 0.0f, static_cast<float>(length)));
    const size_t cut = Utf8CutAfter16(text, n);
    if (cut >= text.size()) return text;
    return text.substr(0, cut) + "<color=#00000000>" + text.substr(cut) + "</color>";
}

void StoryOverlay::Speech(Rect r, const std::string& text) {
    const float now = static_cast<float>(game_.engine.Time());
    // A changed text is what restarts the typing clock. This runs before the repaint test, so the
    // clock starts on whichever pass first brings the new line.
    if (game_.dialogue->TypedLine() != text) {
        game_.dialogue->SetTypedLine(text);
        game_.dialogue->SetTypedAt(now);
    }
    if (!game_.engine.gui.Repaint()) return;
    // This style object is shared through the frame, so the fields the line depends on are set
    // again before each use.
    game_.ui->Speech().size = 32;
    game_.ui->Speech().anchor = TextAnchor::MiddleCenter;
    game_.ui->Speech().italic = true;
    game_.ui->Speech().bold = false;
    game_.ui->Speech().color = Color(1);
    const std::string drawn = TypedText(text, now);
    // The shadow comes first and separately, so the hidden rest stays hidden in it too.
    TextStyle shadow = game_.ui->Speech();
    shadow.color = Color(0, 0, 0, 0.9f);
    game_.engine.gui.Label(Rect{r.x + 2, r.y + 2, r.w, r.h}, drawn, shadow);
    game_.engine.gui.Label(r, drawn, game_.ui->Speech());
}

// `full` spans the whole canvas and is used for fills and fades; `group` is the centred 1600 by
// 900 area in which pictures and text are placed.
void StoryOverlay::DrawStory(float left) {
    Gui& gui = game_.engine.gui;
    const Rect full{0, 0, game_.ui->Width(), 900};
    const Rect group{left, 0, 1600, 900};
    const Color black(0, 0, 0, 1);

    // In a comic the fade is painted first and so lies under the pictures. Outside comics it comes
    // later, above the cutscene and effects, and an ending picture goes without it.
    if (game_.dialogue->ComicOn()) {
        game_.frame->Fade(full);
        game_.presentation->DrawComic(full, group);
        game_.ui->Pic(group, names::ui::frame);
    }
    game_.presentation->DrawPlaced(group);
    if (game_.flows->CutsceneOn() && !game_.dialogue->ComicMovie() && game_.media->CutVideo()) {
        // A keyed video gets no black behind it, so the view underneath stays visible around its
        // picture.
        if (!game_.media->CutKeyed()) game_.ui->Fill(full, black);
        game_.ui->DrawVideo(*game_.media->CutVideo(), game_.media->CutKeyed());
    }
    game_.presentation->DrawEffects(full);
    if (endingImage_) {
        game_.ui->Fill(full, black);
        if (gui.Repaint()) game_.ui->Fit(Rect{left + 300, 110, 1000, 560}, endingImage_);
        game_.ui->Say(Rect{left, 40, 1600, 60}, endingHeading_, 40, game_.ui->Pink(),
                      TextAnchor::MiddleCenter, FontStyle::Bold, false);
        game_.ui->Say(Rect{left, 700, 1600, 60}, endingName_, 34, game_.ui->Cream(), TextAnchor::MiddleCenter,
                      FontStyle::Normal, false);
    }
    // The blackout hides the comic, cutscene, effects and ending, while the banner, titles, line
    // and choices are drawn later and stay readable.
    if (game_.dialogue->Blackout()) game_.ui->Fill(full, black);
    if (!game_.dialogue->ComicOn() && !endingImage_) game_.frame->Fade(full);

    if (banner_ && !banner_->empty()) {
        game_.ui->Pic(Rect{0, 340, game_.ui->Width(), 220}, names::ui::band);
        game_.ui->Say(Rect{0, 410, game_.ui->Width(), 80}, *banner_, 40, game_.ui->Cream(),
                      TextAnchor::MiddleCenter, FontStyle::Bold, true);
    }
    game_.presentation->DrawTitles(full);

    if (game_.flows->Line() && !game_.flows->Line()->empty()) {
        float x = left + 800;
        // The line sits low over a comic or an ending and at the top of the screen otherwise.
        float y = game_.dialogue->ComicOn() || endingImage_ ? 770.0f : 44.0f;
        if (game_.dialogue->ComicOn() && game_.dialogue->DialogueAt()) {
            // The position is in hundredths of the group, and 43 is half the line's height of 86.
            // A value of (50, 80) gives x as left + 800 and y as 720 - 43 = 677.
            x = left + 16 * game_.dialogue->DialogueAt()->x;
            y = 9 * game_.dialogue->DialogueAt()->y - 43;
        }
        Speech(Rect{x - 550, y, 1100, 86}, *game_.flows->Line());
        if (game_.flows->Busy()) game_.ui->Pic(Rect{x - 14, y + 88, 28, 13}, names::ui::next);
    }

    if (popupTitle_) {
        game_.ui->Fill(Rect{left + 420, 130, 760, 640}, game_.ui->Panel());
        if (gui.Repaint() && popupImage_) game_.ui->Fit(Rect{left + 620, 150, 360, 260}, popupImage_);
        game_.ui->Say(Rect{left + 440, 420, 720, 50}, *popupTitle_, 32, game_.ui->Pink(),
                      TextAnchor::MiddleCenter, FontStyle::Bold, false);
        game_.ui->Say(Rect{left + 460, 480, 680, 200}, popupText_.value_or(""), 24, game_.ui->Cream(),
                      TextAnchor::MiddleCenter, FontStyle::Normal, false);
        if (game_.ui->Brush(Rect{left + 660, 692, 280, 56}, game_.T(names::text::SYS_05BTN_MNU_060), true,
                            true, 26, false))
            game_.flows->SetClicked(true);
    }

    if (game_.dialogue->Choices() && !game_.dialogue->Choices()->empty()) {
        const std::vector<std::string>& options = *game_.dialogue->Choices();
        const int n = static_cast<int>(options.size());
        // Two bare options go onto the hands on the table and search views. A question, a glass
        // choice, another view or a different number of options uses the button list instead.
        const bool onHands = n == 2 && (!game_.dialogue->Question() || game_.dialogue->Question()->empty()) &&
                             !game_.dialogue->PickingGlass() &&
                             (game_.screens->Base() == View::Table || game_.screens->Base() == View::Search);
        if (onHands) {
            game_.tableScreen->ChoiceHandsOn(left);
            gui.BeginGroup(group);
            // Results count from 1 here and in the list below: the left hand answers options[0]
            // with 1, the right hand options[1] with 2.
            if (game_.menus->OnHand(false, options[0], true)) game_.dialogue->SetLastResult(1);
            if (game_.menus->OnHand(true, options[1], true)) game_.dialogue->SetLastResult(2);
            gui.EndGroup();
        } else {
            if (game_.dialogue->Question() && !game_.dialogue->Question()->empty()) {
                game_.ui->Fill(Rect{left + 450, 160, 700, 130}, game_.ui->Panel());
                game_.ui->Say(Rect{left + 470, 170, 660, 110}, *game_.dialogue->Question(), 30,
                              game_.ui->Cream(), TextAnchor::MiddleCenter, FontStyle::Bold, false);
            }
            // Up to three options start at 336. Each further one lifts the list by 40, about half
            // of the 81 unit row step, so it grows both ways: five options start at 256.
            const float top = 336 - 40 * static_cast<float>(std::max(0, n - 3));
            for (int i = 0; i < n; ++i) {
                const Rect r{left + 606, top + 81 * static_cast<float>(i), 390, 64};
                if (game_.ui->Brush(r, options[static_cast<size_t>(i)], false, true, 26, true))
                    game_.dialogue->SetLastResult(i + 1);
            }
        }
    }

    if (game_.dialogue->PickingGlass()) {
        const int n = static_cast<int>(game_.dialogue->OfferedGlasses().size());
        for (int k = 0; k < n; ++k) {
            const int drink = game_.dialogue->OfferedGlasses()[static_cast<size_t>(k)];
            // The glasses are 360 apart around the centre: three of them have their left edges at
            // 290, 650 and 1010 within the group.
            const float x = left + 800 + 360 * (static_cast<float>(k) - static_cast<float>(n - 1) / 2) - 150;
            const Rect box{x, 330, 300, 330};
            game_.ui->Fill(box, Color(0, 0, 0, gui.Hover(box) ? 0.8f : 0.55f));
            if (gui.Repaint())
                game_.ui->Fit(Rect{x + 50, 346, 200, 220}, game_.ui->Art("drink" + std::to_string(drink)));
            const auto label = game_.dialogue->GlassLabels().find(drink);
            game_.ui->Say(Rect{x, 576, 300, 70},
                          label == game_.dialogue->GlassLabels().end() ? std::string() : label->second, 28,
                          game_.ui->Cream(), TextAnchor::MiddleCenter, FontStyle::Bold, false);
            if (game_.ui->Hit(box, true)) {
                // The answer is the drink's id, unlike the choices above, which answer with a
                // position.
                game_.dialogue->SetLastResult(drink);
                game_.media->Sound(names::sound::textconfirm);
            }
        }
    }

    if (growth_) DrawGrowth(left);

    // Changed settings are applied and saved on a repaint, and clearing the flag keeps the
    // following passes from saving again.
    if (game_.titleScreens->Dirty() && gui.Repaint()) {
        game_.titleScreens->SetDirty(false);
        game_.startup->ApplySettings();
        game_.saves->Save();
    }
}

void StoryOverlay::DrawGrowth(float left) {
    game_.ui->Fill(Rect{0, 0, game_.ui->Width(), 900}, Color(0.03f, 0.01f, 0.04f, 0.97f));
    game_.ui->Pic(Rect{left + 430, 130, 740, 128}, names::ui::heading);
    if (game_.run) {
        game_.ui->Say(Rect{left + 430, 162, 740, 60}, "Level " + std::to_string(game_.run->PlayerLevel() + 1),
                      46, game_.ui->Green(), TextAnchor::MiddleCenter, FontStyle::Bold, false);
        const Progress& p = game_.run->p;
        const std::string stats = "Alcohol tolerance  " + std::to_string(game_.run->BaseMax()) +
                                  "\nHand limit  " + std::to_string(game_.run->HandLimit()) +
                                  "\nExperience  " + std::to_string(p.xp) + "\nCoins  " +
                                  std::to_string(p.coins) + "\nEndings  " + std::to_string(p.endings.size());
        game_.ui->Say(Rect{left + 300, 320, 1000, 260}, stats, 30, game_.ui->Cream(), TextAnchor::UpperCenter,
                      FontStyle::Bold, false);
    }
    // A set but empty growth_ means the screen is up without a retry button. The end button then
    // sits centred at 660; with a retry, the pair at 480 and 840 is symmetric about 800.
    const bool retry = growth_ && !growth_->empty();
    const Rect end{retry ? left + 480 : left + 660, 660, 280, 60};
    if (game_.ui->Brush(end, game_.T(names::text::SYS_05BTN_END_000), false, true, 26, true))
        game_.flows->SetAfter([this] { game_.matchFlow->ToTitle(); });
    if (retry && game_.ui->Brush(Rect{left + 840, 660, 280, 60}, *growth_, true, true, 26, false))
        game_.flows->SetAfter([this] { game_.matchFlow->Retry(); });
}

}  // namespace zolva
