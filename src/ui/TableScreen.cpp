/*
 * Runs the table view in immediate mode: each pass reads the match, draws what its phase calls for
 * and turns presses into match calls. DrawTable is the hub: it waits out flows, drinking and the
 * board look, picks the phase's view, then lays the hand, status and effects over it. A press may
 * change the phase or end the match, so the match is checked again afterwards. marked_ is shared,
 * holding glass indices in DrawGlasses and hand indices in DrawDiscard. Stamps such as coinAt_
 * start effects that DrawFlourishes plays in later passes.
 */
#include "ui/TableScreen.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Menus.hpp"

namespace zolva {

namespace {

constexpr float kBoardLook = 1.9f;
constexpr float kGestureTime = 0.8f;
constexpr float kCoinPopTime = 1.4f;

bool Holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Drops the marks that no longer name an entry of a list of `count`.
void DropStale(std::vector<int>& marks, int count) {
    std::erase_if(marks, [count](int i) { return i < 0 || i >= count; });
}

// Marks `i`, or unmarks it when marked; a full list gives up its oldest mark first.
void ToggleMark(std::vector<int>& marks, int i, int most) {
    // With marks {0, 2} and most at 2, toggling 3 gives {2, 3}, while toggling 0 gives {2}.
    if (auto it = std::find(marks.begin(), marks.end(), i); it != marks.end()) {
        marks.erase(it);
        return;
    }
    // This also guards the loop below: with most at 0 its condition would stay true on an empty
    // list and erase from nothing.
    if (most <= 0) return;
    while (static_cast<int>(marks.size()) >= most) marks.erase(marks.begin());
    marks.push_back(i);
}

// A multiplier in tenths as "0.#": 15 is "1.5", 20 is "2".
std::string Tenths(int times10) {
    // The sign is taken apart because integer division drops it for small values: -5 / 10 is 0,
    // yet the result has to be "-0.5".
    const std::string sign = times10 < 0 ? "-" : "";
    const int v = std::abs(times10);
    if (v % 10 == 0) return sign + std::to_string(v / 10);
    return sign + std::to_string(v / 10) + "." + std::to_string(v % 10);
}

// Line breaks become spaces, so a card's description runs on as one paragraph wherever it is
// shown.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// What the hand and the discard view need to draw one card. `known` is set once the lookups have
// succeeded, and callers show a description only when it is true.
struct CardText {
    std::string art;
    std::string name;
    std::string desc;
    int rank = 0;  // as the rules give it, below 0 when it cannot be played yet
    bool known = false;
};

// The card picture and the texts of hand card `id`; a card the rules do not know shows its
// number's picture and no text.
CardText DescribeCard(const Game& g, const Match& m, int id) {
    CardText c;
    try {
        const TrickDef& t = m.Trick(id);
        c.rank = m.Rank(id);
        // A card that cannot be played yet has a rank below 0 and borrows the picture and text of
        // rank 0, while c.rank keeps the negative value for the caller.
        const int shown = std::max(c.rank, 0);
        c.name = g.T(t.name);
        // A card with fewer texts than ranks keeps an empty description instead of reading past
        // the end of the list.
        if (shown < static_cast<int>(t.desc.size()))
            c.desc = OneLine(g.T(t.desc[static_cast<size_t>(shown)]));
        c.known = true;
        c.art = "card" + std::to_string(id) + "_" + std::to_string(shown);
    } catch (const std::exception&) {
        c.art = "card" + std::to_string(id) + "_0";
    }
    return c;
}

}  // namespace

// The stack holds on to the address of view_, so this object may not move or go away while the
// table can be the base view.
TableScreen::TableScreen(Game& game) : game_(game) {
    game_.screens->SetBaseScreen(View::Table, view_);
}

void TableScreen::DrawView() {
    if (game_.match) DrawTable();
}

void TableScreen::DrawTable() {
    if (!game_.match || !game_.run) return;
    Match& m = *game_.match;
    Gui& gui = game_.engine.gui;
    const float now = static_cast<float>(game_.engine.Time());
    // The drink is timed from drinkAt_. Until DrinkUntil seconds have passed the animation plays
    // and the controls stay away.
    const bool drinking = now - drinkAt_ < PlayerHands::DrinkUntil;

    // Discarding replaces the whole table, and it is tested before the board look, so that pause
    // does not hold it back.
    if (m.phase == Phase::Discard && !game_.flows->Busy() && !drinking) {
        DrawDiscard();
        return;
    }
    // For 1.9 seconds after the board is shown nothing of the table is drawn, which also keeps its
    // controls from being pressed.
    if (now - game_.turnShow->BoardAt() < kBoardLook) return;

    if (m.phase == Phase::Shelf && !game_.flows->Busy() && !drinking) {
        game_.ui->Pic(Rect{1146, 170, 412, 36}, names::ui::banner);
        // Level, round and turn are counted from 0 in the data and shown from 1.
        game_.ui->Say(Rect{1146, 170, 412, 36},
                      "Level " + std::to_string(game_.run->p.level + 1) + "   Round " +
                          std::to_string(game_.run->p.round + 1),
                      23, game_.ui->Ink(), TextAnchor::MiddleCenter, FontStyle::Bold, false);
        game_.ui->Say(Rect{1146, 208, 412, 40},
                      game_.T(names::text::SYS_05BTN_TURN_020) + "  " + std::to_string(m.turn + 1), 30,
                      game_.ui->Cream(), TextAnchor::MiddleCenter, FontStyle::Bold, true);
        const Rect help{1502, 170, 36, 36};
        game_.ui->Pic(help, names::ui::help);
        if (game_.ui->Hit(help, true)) {
            game_.hands->ShowHelp(0);
            game_.media->Sound(names::sound::openinfopanel);
        }
    }

    game_.ui->Pic(Rect{-20, 330, 372, 88}, names::ui::coinbar);
    game_.ui->Say(Rect{40, 330, 220, 86}, std::to_string(game_.run->p.coins), 46, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Bold, true);
    CoinPop(Rect{40, 296, 220, 46});

    if (!m.buffs.empty())
        game_.ui->Say(Rect{1175, 585, 200, 30}, "Demon's Liver x" + std::to_string(m.buffs.size()), 18,
                      game_.ui->Green(), TextAnchor::MiddleLeft, FontStyle::Bold, true);

    for (size_t k = 0; k < m.rule.size(); ++k) {
        // Ribbons stack downwards 50 units apart, so the third one, k = 2, sits at 196. A rule
        // that is not found leaves its ribbon blank and the rest still draw.
        const float y = 96 + 50 * static_cast<float>(k);
        const Rect ribbon{40, y, 330, 42};
        game_.ui->Pic(ribbon, names::ui::obi_pink);
        const FamDef* rule = m.Fam(m.rule[k]);
        if (!rule) continue;
        game_.ui->Say(ribbon, game_.T(rule->name), 24, game_.ui->Cream(), TextAnchor::MiddleCenter,
                      FontStyle::Normal, false);
        if (gui.PointerIn(ribbon)) {
            game_.ui->Fill(Rect{380, y, 380, 150}, game_.ui->Panel());
            game_.ui->Say(Rect{394, y + 8, 352, 134}, game_.T(rule->desc), 19, game_.ui->Cream(),
                          TextAnchor::MiddleCenter, FontStyle::Normal, false);
        }
    }

    // This stands before the return below because the animation has to run while drinking, when
    // the controls are withheld.
    game_.hands->DrinkAnimation();
    if (game_.flows->Busy() || drinking) return;

    if (!m.log.empty() && !game_.flows->Line())
        game_.ui->Say(Rect{380, 92, 840, 34}, m.log, 22, game_.ui->Cream(), TextAnchor::MiddleCenter,
                      FontStyle::Italic, true);

    // While a card is selected, everything up to the restore below is drawn but takes no input,
    // leaving the presses to the card panel. The old value is kept because the caller may already
    // have switched input off.
    const bool wasEnabled = gui.enabled;
    if (game_.hands->Selected() >= 0) gui.enabled = false;

    switch (m.phase) {
        case Phase::Shelf:
            DrawShelf();
            break;
        case Phase::Pick:
        case Phase::Target:
            DrawGlasses();
            break;
        case Phase::FamRule:
            DrawDeception();
            break;
        default:
            break;
    }
    // A control above may have ended the battle's phase or the match itself.
    if (!game_.match) {
        // `m` refers into the match and must not be touched once the match is gone. The input flag
        // is put back here too, since this path skips the restore at the end.
        gui.enabled = wasEnabled;
        return;
    }

    const int cards = static_cast<int>(m.hand.size());
    const Rect handButton{1300, 398, 300, 70};
    game_.ui->Fill(handButton, Color(0, 0, 0, 0.6f));
    game_.ui->Say(handButton, game_.T(names::text::SYS_05BTN_ING_091) + " (" + std::to_string(cards) + ")",
                  25, cards > 0 ? game_.ui->Cream() : game_.ui->Grey(), TextAnchor::MiddleCenter,
                  FontStyle::Bold, false);
    // An empty hand greys the button and refuses the press, so showHand_ then keeps its last
    // value.
    if (game_.ui->Hit(handButton, cards > 0)) {
        showHand_ = !showHand_;
        game_.media->Sound(names::sound::checkbutton);
    }

    if (m.phase == Phase::Pick) {
        const Rect status{1300, 476, 300, 60};
        game_.ui->Fill(status, Color(0, 0, 0, 0.6f));
        game_.ui->Say(status, game_.T(names::text::SYS_05BTN_ING_090), 25, game_.ui->Cream(),
                      TextAnchor::MiddleCenter, FontStyle::Normal, false);
        if (game_.ui->Hit(status, true)) {
            // The panel's state outlives the phase: left open, it shows again the next time
            // glasses are picked.
            statusOpen_ = !statusOpen_;
            game_.media->Sound(names::sound::checkbutton);
        }
        if (statusOpen_) DrawStatus();
    }

    // For 0.8 seconds after a gesture the hands are drawn here. The shelf and rule phases are left
    // out because their own views already draw the hands, and so is a selected card.
    if (showHand_) DrawHand();
    if (game_.hands->CurrentGesture() && now - game_.hands->GestureAt() < kGestureTime &&
        game_.hands->Selected() < 0 && m.phase != Phase::Shelf && m.phase != Phase::FamRule)
        game_.hands->ChoiceHands(false);

    // Input comes back before the card panel is drawn, or the panel would be as dead as the
    // controls under it. The match is then looked up again, not reached through `m`, in case the
    // panel ended it.
    gui.enabled = wasEnabled;
    if (game_.hands->Selected() >= 0) game_.hands->CardPanel();
    if (game_.match) DrawFlourishes(*game_.match);
}

void TableScreen::DrawShelf() {
    Match& m = *game_.match;
    Gui& gui = game_.engine.gui;
    // The resting hands are drawn only without a selected card.
    if (game_.hands->Selected() < 0) game_.hands->ChoiceHands(true);

    const int n = static_cast<int>(m.shelf.size());
    for (int i = 0; i < n; ++i) {
        const Glass& g = m.shelf[static_cast<size_t>(i)];
        // Glasses are spaced 108 apart around 800: three of them stand at 692, 800 and 908.
        const float x = 800 + 108 * (static_cast<float>(i) - static_cast<float>(n - 1) / 2);
        // A drink with more than 4 alcohol gets the taller picture. The top is 532 - h, so both
        // sizes stand on the same line at 532.
        const float h = g.drink && g.drink->alcohol > 4 ? 240.0f : 190.0f;
        const Rect glass{x - 52, 532 - h, 104, h};
        if (g.drink) game_.ui->Fit(glass, game_.ui->Art("drink" + std::to_string(g.drink->id)));
        if (gui.PointerIn(glass))
            game_.ui->Say(Rect{x - 150, 536, 300, 34}, g.name, 24, game_.ui->Cream(),
                          TextAnchor::MiddleCenter, FontStyle::Normal, true);
        // The number is the glass's own alcohol, whereas the height above follows the drink's, so
        // the two need not agree.
        game_.ui->Number(x, 532 - h - 70, 68, std::to_string(g.alcohol), false);
    }

    game_.ui->Pic(Rect{392, 578, 818, 190}, names::ui::box);
    game_.ui->Pic(Rect{566, 598, 470, 38}, names::ui::btn_on);
    game_.ui->Say(Rect{566, 600, 470, 32}, game_.T(names::text::SYS_05BTN_ING_010), 22, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Bold, false);
    game_.ui->Say(Rect{474, 662, 240, 34},
                  game_.T(names::text::SYS_05BTN_ING_011) + " : " + std::to_string(m.BaseScore()), 24,
                  game_.ui->Cream(), TextAnchor::MiddleLeft, FontStyle::Bold, false);
    // The bonus is kept in tenths as a whole number, so 15 reads as 1.5.
    game_.ui->Say(Rect{706, 662, 250, 34},
                  game_.T(names::text::SYS_05BTN_ING_012) + " : \u00d7 " + Tenths(m.TypeBonusTimes10()), 24,
                  game_.ui->Cream(), TextAnchor::MiddleLeft, FontStyle::Bold, false);
    game_.ui->Say(Rect{474, 712, 400, 34}, "House Special : " + std::to_string(m.HouseSpecials()), 24,
                  game_.ui->Cream(), TextAnchor::MiddleLeft, FontStyle::Bold, false);
    game_.ui->Pic(Rect{972, 672, 68, 68}, names::ui::coin);
    game_.ui->Say(Rect{1052, 682, 140, 50}, "+ " + std::to_string(m.Bonus()), 36, game_.ui->Cream(),
                  TextAnchor::MiddleLeft, FontStyle::Bold, false);

    const int cost = m.RerollCost();
    // Too few coins grey the button and also disable its press area, so Reroll is not reached.
    // That area is a little taller than the picture, 128 against 116.
    const bool afford = game_.run->p.coins >= cost;
    game_.ui->Pic(Rect{-14, 618, 392, 116}, names::ui::btn_on, afford ? Color(1) : game_.ui->Grey());
    game_.ui->Say(Rect{60, 628, 250, 46}, game_.T(names::text::SYS_05BTN_ING_000), 36, Color(1),
                  TextAnchor::MiddleCenter, FontStyle::Bold, false);
    game_.ui->Pic(Rect{110, 682, 46, 46}, names::ui::coin);
    game_.ui->Say(Rect{170, 680, 120, 48}, std::to_string(cost), 32, Color(1), TextAnchor::MiddleLeft,
                  FontStyle::Bold, false);
    if (game_.ui->Hit(Rect{-14, 612, 392, 128}, afford)) {
        m.Reroll();
        game_.hands->Gesture(false, names::hand::no);
        game_.media->Sound(names::sound::bottlechange);
    }

    const Rect lock{1286, 686, 340, 76};
    game_.ui->Pic(lock, names::ui::brush, gui.Hover(lock) ? game_.ui->Pink() : Color(0.7f, 0.7f, 0.7f, 1));
    game_.ui->Say(lock, game_.T(names::text::SYS_05BTN_ING_001), 32, Color(1), TextAnchor::MiddleCenter,
                  FontStyle::Bold, false);
    if (game_.ui->Hit(lock, true)) {
        game_.hands->Gesture(true, names::hand::yes);
        game_.media->Sound(names::sound::clickbutton_important);
        // LockIn comes last, so nothing in this method reads the match after it; DrawTable checks
        // that the match is still there.
        game_.matchFlow->LockIn();
    }
}

void TableScreen::DrawGlasses() {
    Match& m = *game_.match;
    Gui& gui = game_.engine.gui;
    const float now = static_cast<float>(game_.engine.Time());
    // The glass's point on the table, in the units of the centred group.
    auto onScreen = [&](int i) -> std::optional<Vec2> {
        if (!game_.bar) return std::nullopt;
        const std::optional<Vec2> px = game_.bar->GlassOnScreen(i);
        if (!px) return std::nullopt;
        // Dividing by the scale turns pixels into canvas units, and taking off Left moves them
        // into the centred group. At scale 1.2 with Left at 100, pixel (1200, 600) becomes (900,
        // 500).
        return Vec2{px->x / game_.ui->Scale() - game_.ui->Left(), px->y / game_.ui->Scale()};
    };

    // During the shuffle the labels follow the moving glasses and their numbers come from the
    // shelf, not from m.glasses. The return keeps a glass from being marked before the shuffle is
    // over.
    if (game_.bar && game_.bar->Shuffling()) {
        for (int i = 0; i < static_cast<int>(m.shelf.size()); ++i) {
            const std::optional<Vec2> at = onScreen(i);
            if (!at) continue;
            if (game_.bar->NumbersShowing())
                game_.ui->Number(at->x, at->y - 150, 56,
                                 std::to_string(m.shelf[static_cast<size_t>(i)].alcohol), true);
            else
                game_.ui->Head(Rect{at->x - 66, at->y - 144, 132, 60}, "?", 46, game_.ui->Cream(),
                               TextAnchor::MiddleCenter);
        }
        return;
    }

    const int count = static_cast<int>(m.glasses.size());
    // The required picks are capped at the glasses there are, so three picks with two glasses left
    // ask for two and the button can still be reached.
    const int need = std::min(m.myPicks, count);
    // Marks are indices, so those beyond a list that has since become shorter are dropped before
    // use.
    DropStale(marked_, count);
    // The glasses stand low on the screen, under the open hand's band: a press there is the
    // cards', which are drawn, and so asked, after the glasses.
    const bool underHand = showHand_ && gui.PointerIn(Rect{0, 606, 1600, 294});

    for (int i = 0; i < count; ++i) {
        const std::optional<Vec2> at = onScreen(i);
        if (!at) continue;
        const float x = at->x, y = at->y;
        const Glass& g = m.glasses[static_cast<size_t>(i)];
        const Rect r{x - 66, y - 100, 132, 170};
        const bool hover = !underHand && gui.Hover(r);
        const bool isMarked = Holds(marked_, i);
        // This is sent for each placed glass on every pass, with false as well as true, so that a
        // glass left by the pointer is deselected. bar cannot be null here, since onScreen
        // returned a position.
        game_.bar->Select(i, hover || isMarked);
        if (g.revealed) {
            if (g.drink)
                game_.ui->Fit(Rect{x - 40, y - 196, 80, 96},
                              game_.ui->Art("drink" + std::to_string(g.drink->id)));
            // The number and the name appear only for a revealed glass; a hidden one shows a
            // question mark, larger and pink when marked.
            game_.ui->Number(x, y - 250, 52, std::to_string(g.alcohol), true);
            if (hover)
                game_.ui->Say(Rect{x - 126, y + 64, 252, 34}, g.name, 24, game_.ui->Cream(),
                              TextAnchor::MiddleCenter, FontStyle::Normal, true);
        } else {
            game_.ui->Head(Rect{x - 66, y - 144, 132, 60}, "?", isMarked ? 58.0f : 46.0f,
                           isMarked ? game_.ui->Pink() : game_.ui->Cream(), TextAnchor::MiddleCenter);
        }
        if (hover && gui.Repaint()) {
            const Vec2 centre{x, y - 15};
            // The last focused centre is remembered in the frame, so the sound plays on entering a
            // glass and not on each repaint spent over it.
            if (centre.x != game_.ui->Hovered().x || centre.y != game_.ui->Hovered().y) {
                game_.ui->Hovered() = centre;
                game_.media->Sound(names::sound::focusglass);
            }
        }
        if (!game_.ui->Hit(r, !underHand)) continue;
        game_.media->Sound(names::sound::selectglass);
        if (m.phase == Phase::Target) {
            // The aim is read before Pick, which may change the match's targeting, because the
            // effect below depends on what was being aimed.
            const int aim = m.targeting;
            m.Pick(i);
            const char* effect = aim == 1   ? "fire"
                                 : aim == 4 ? "thunder"
                                 : aim == 6 ? "hammer"
                                 : aim == 8 ? "smoke"
                                            : nullptr;
            if (effect) game_.bar->Effect(i, effect);
            // An aim of 8 also starts the coin toss that DrawFlourishes draws from this moment.
            if (aim == 8) coinAt_ = now;
            // The bar's glasses are switched off once the match has left both glass phases; if it
            // asks for another target or a pick, they stay.
            if (m.phase != Phase::Pick && m.phase != Phase::Target) game_.bar->Glasses(false);
            // The pick may have changed the glasses, and `count` and `need` were worked out before
            // it, so the loop does not go on.
            return;
        }
        // In the pick phase a press just marks the glass. Nothing reaches the match until the
        // button below confirms.
        ToggleMark(marked_, i, need);
    }

    if (m.phase == Phase::Pick) {
        std::string label = game_.T(names::text::SYS_BATTLE_GRASSCHOSEN);
        // The progress, such as "(1/2)", is added only when more than one glass is needed.
        if (need >= 2) label += "  (" + std::to_string(marked_.size()) + "/" + std::to_string(need) + ")";
        if (game_.ui->Brush(Rect{600, 824, 400, 60}, label, false, static_cast<int>(marked_.size()) == need,
                            28, false)) {
            // The marks are taken over and cleared before the first Pick, so none carry into the
            // next phase. They are picked in the order they were marked.
            const std::vector<int> picks = std::move(marked_);
            marked_.clear();
            for (int i : picks) m.Pick(i);
            if (game_.bar && m.phase != Phase::Pick && m.phase != Phase::Target) game_.bar->Glasses(false);
        }
    } else {
        game_.ui->Say(Rect{400, 790, 800, 50}, game_.T(names::text::SYS_BATTLE_GRASSCHOSEN), 34,
                      game_.ui->Pink(), TextAnchor::MiddleCenter, FontStyle::Bold, true);
    }
}

void TableScreen::DrawDeception() {
    Match& m = *game_.match;
    const float now = static_cast<float>(game_.engine.Time());
    if (game_.hands->Selected() < 0) game_.hands->ChoiceHands(true);

    game_.ui->Panel9(Rect{430, 470, 740, 270});
    const int count = static_cast<int>(m.offer.size());
    if (count > 0) {
        // The offers share the panel's 740 units equally: two get 370 each and start at 430 and
        // 800.
        const float w = 740.0f / static_cast<float>(count);
        for (int k = 0; k < count; ++k) {
            const float x = 430 + static_cast<float>(k) * w;
            game_.ui->Pic(Rect{x + 20, 494, w - 40, 38}, names::ui::obi_pink);
            const FamDef* rule = m.Fam(m.offer[static_cast<size_t>(k)]);
            if (!rule) continue;
            game_.ui->Say(Rect{x, 492, w, 40}, game_.T(rule->name), 27, game_.ui->Cream(),
                          TextAnchor::MiddleCenter, FontStyle::Bold, false);
            game_.ui->Say(Rect{x + 30, 546, w - 60, 180}, game_.T(rule->desc), 22, game_.ui->Cream(),
                          TextAnchor::UpperCenter, FontStyle::Normal, false);
        }
    }

    if (game_.menus->OnHand(true, game_.T(names::text::SYS_05BTN_ING_051), true)) {
        // The offer is accepted in the match first; the figure's answer and the cut-in script
        // follow.
        m.Accept();
        game_.fam->FamAnim(names::fam::Suggest_Yes, "");
        game_.flows->Flow(game_.matchFlow->RunScript(names::script::CS_Battle_FamRule_CutIn));
    } else {
        // The change is looked at only when nothing was accepted, so one pass cannot do both. The
        // button is live when the run can pay the cost shown on it.
        const int cost = m.ChangeCost();
        if (game_.menus->OnHand(false, game_.T(names::text::SYS_05BTN_ING_000), game_.run->p.coins >= cost,
                                std::to_string(cost))) {
            // This starts the two crossing strokes in DrawFlourishes.
            refuseAt_ = now;
            game_.media->Sound(names::sound::sealfemme);
            m.Change();
        }
    }
}

void TableScreen::DrawDiscard() {
    Match& m = *game_.match;
    Gui& gui = game_.engine.gui;
    const int n = static_cast<int>(m.hand.size());
    // How many cards must go: 9 in hand with a limit of 7 gives 2. It is also the cap on marks, so
    // marking a third card releases the first.
    const int excess = n - m.HandLimit();
    DropStale(marked_, n);

    // Drawing happens inside the centred group, so the canvas's left edge lies at -Left and the
    // fill starts there to reach both sides.
    game_.ui->Fill(Rect{-game_.ui->Left(), 0, game_.ui->Width(), 900}, Color(0, 0, 0, 0.6f));
    game_.ui->Pic(Rect{540, 330, 520, 70}, names::ui::box);
    game_.ui->Say(Rect{540, 330, 520, 70}, game_.T(names::text::SYS_05BTN_ING_080), 30, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
    game_.hands->ChoiceHands(true);

    std::string description;
    if (n > 0) {
        // Cards sit up to 190 apart and move closer as the hand grows. Five use 190; ten use 110
        // and overlap, as each picture is 180 wide.
        const float a = std::min(1100.0f / static_cast<float>(n), 190.0f);
        for (int i = 0; i < n; ++i) {
            const bool isMarked = Holds(marked_, i);
            // A marked card is also raised by 40 units, from 470 to 430.
            const float x = 806 + a * (static_cast<float>(i) - static_cast<float>(n) / 2);
            const float y = isMarked ? 430.0f : 470.0f;
            const CardText card = DescribeCard(game_, m, m.hand[static_cast<size_t>(i)]);
            game_.ui->Fit(Rect{x, y, 180, 260}, game_.ui->Art(card.art));
            if (isMarked) game_.ui->Pic(Rect{x + 50, y - 14, 80, 80}, names::ui::check);
            // Where two pictures overlap under the pointer, the later card overwrites the text,
            // which matches the one drawn on top.
            if (card.known && gui.PointerIn(Rect{x, y, 180, 260})) description = card.name + ": " + card.desc;
            // The press area is narrower than the picture, one step less 12, so overlapping cards
            // do not share a press: with ten cards each has a strip of 98.
            if (game_.ui->Hit(Rect{x, y, a - 12, 260}, true)) {
                game_.media->Sound(names::sound::checkbutton);
                ToggleMark(marked_, i, excess);
            }
        }
    }
    game_.ui->Say(Rect{380, 750, 840, 70}, description, 22, game_.ui->Cream(), TextAnchor::MiddleCenter,
                  FontStyle::Normal, false);

    const int count = static_cast<int>(marked_.size());
    const std::string label = game_.T(names::text::SYS_05BTN_ING_081) + " (" + std::to_string(count) + "/" +
                              std::to_string(excess) + ")";
    // The button works at exactly the excess, so the hand cannot be cut below its limit or left
    // above it.
    if (game_.menus->OnHand(true, label, count == excess)) {
        std::vector<int> picks = std::move(marked_);
        marked_.clear();
        std::sort(picks.begin(), picks.end());
        // From the highest index down, so that every index still names the card it marked.
        for (auto it = picks.rbegin(); it != picks.rend(); ++it) m.Discard(*it);
    }
}

// A reminder of what was on the shelf, with each drink and its number. It reads m.shelf and not
// the glasses on the table, and it takes no input.
void TableScreen::DrawStatus() {
    const Match& m = *game_.match;
    game_.ui->Fill(Rect{40, 450, 390, 280}, game_.ui->Panel());
    for (size_t i = 0; i < m.shelf.size(); ++i) {
        const Glass& g = m.shelf[i];
        const float x = 110 + 124 * static_cast<float>(i);
        if (g.drink)
            game_.ui->Fit(Rect{x - 50, 520, 100, 190}, game_.ui->Art("drink" + std::to_string(g.drink->id)));
        game_.ui->Number(x, 462, 52, std::to_string(g.alcohol), false);
    }
}

void TableScreen::DrawHand() {
    Match& m = *game_.match;
    Gui& gui = game_.engine.gui;
    game_.ui->Fill(Rect{0, 606, 1600, 294}, Color(0, 0, 0, 0.7f));
    const int n = static_cast<int>(m.hand.size());
    if (n == 0) return;
    // The step is 170 at most and shrinks for larger hands: twelve cards stand 130 apart. An empty
    // hand has already returned, so this never divides by 0.
    const float a = std::min(1560.0f / static_cast<float>(n), 170.0f);
    std::string description;
    for (int i = 0; i < n; ++i) {
        const float x = 806 + a * (static_cast<float>(i) - static_cast<float>(n) / 2);
        const int id = m.hand[static_cast<size_t>(i)];
        // This only dims the card. The press below stays live for an unusable card too, so its
        // panel can still be opened.
        const bool usable = m.phase == Phase::Discard || m.CanUse(i);
        const CardText card = DescribeCard(game_, m, id);
        const Rect area{x, 616, a - 12, 214};
        // A lone card shows its text without being pointed at.
        if (card.known && (n == 1 || gui.PointerIn(area))) {
            description = card.name + ": " + card.desc;
            // A negative rank means there is not enough alcohol yet, so the text says how much the
            // card needs.
            if (card.rank < 0) description += "  (needs " + std::to_string(m.Needed(id)) + " alcohol)";
            if (m.TrickCost() > 0) description += "  [" + std::to_string(m.TrickCost()) + " coins]";
            if (Holds(m.sealedCards, i)) description += "  [sealed]";
        }
        const float shade = usable ? 1.0f : 0.45f;
        if (gui.Repaint())
            gui.DrawTexture(Rect{x, 616, a - 12, 176}, game_.ui->Art(card.art), ScaleMode::ScaleToFit,
                            Color(shade, shade, shade, 1));
        game_.ui->Say(Rect{x - 6, 794, a, 36}, card.name, 18, usable ? game_.ui->Cream() : game_.ui->Grey(),
                      TextAnchor::MiddleCenter, FontStyle::Bold, false);
        if (game_.ui->Hit(area, true)) {
            game_.hands->Select(i);
            game_.media->Sound(names::sound::taketrickcard);
            // The selection ends the drawing of the hand, so one press takes one card; the
            // description line is left out of this pass.
            return;
        }
    }
    game_.ui->Say(Rect{60, 838, 1480, 56}, description, 18, game_.ui->Cream(), TextAnchor::MiddleCenter,
                  FontStyle::Normal, false);
}

void TableScreen::CoinPop(Rect r) {
    const float t = static_cast<float>(game_.engine.Time()) - game_.frameStep->CoinPopAt();
    // Nothing is drawn for a change of 0, before the change's time, or once 1.4 seconds have
    // passed.
    if (game_.frameStep->CoinPop() == 0 || t < 0 || t >= kCoinPopTime) return;
    // to_string writes the minus of a loss itself, so only a gain needs its sign added.
    const std::string text = game_.frameStep->CoinPop() > 0 ? "+" + std::to_string(game_.frameStep->CoinPop())
                                                            : std::to_string(game_.frameStep->CoinPop());
    // The text rises 30 units a second, which is 42 by the time it disappears.
    game_.ui->Say(Rect{r.x, r.y - 30 * t, r.w, r.h}, text, 34,
                  game_.frameStep->CoinPop() > 0 ? game_.ui->Green() : game_.ui->Pink(),
                  TextAnchor::MiddleRight, FontStyle::Bold, true);
}

// Each effect runs on its own clock: the time since its stamp is tested against a fixed span, and
// outside it nothing is drawn. They can overlap, and none of them takes input.
void TableScreen::DrawFlourishes(const Match& m) {
    Gui& gui = game_.engine.gui;
    const float now = static_cast<float>(game_.engine.Time());

    if (const float t = now - coinAt_; t >= 0 && t < 1.8f) {
        if (t < 1) {
            // The cosine acts as a spinning coin: its size is the width and its sign picks the
            // face. At 0.1 seconds it is about -0.23, so the back shows about 50 units wide, still
            // centred on 800.
            const float turn = std::cos(18 * t);
            const float c = std::abs(turn);
            game_.ui->Pic(Rect{800 - 110 * c, 190, 220 * c, 220},
                          turn < 0 ? names::ui::coin_back : names::ui::coin);
        } else {
            // The result is a drink's id, also used below to look up its name; 40 shows the back
            // of the coin and other ids the front.
            const bool back = m.coinResult == 40;
            game_.ui->Pic(Rect{690, 190, 220, 220}, back ? names::ui::coin_back : names::ui::coin);
            if (game_.run && !game_.run->data.drinks.empty())
                game_.ui->Head(Rect{500, 420, 600, 60}, game_.T(game_.run->Drink(m.coinResult).name), 40,
                               back ? game_.ui->Pink() : game_.ui->Cream(), TextAnchor::MiddleCenter);
            if (t < 1.05f && gui.Repaint()) game_.media->Sound(names::sound::cointoss_decided);
        }
    }

    if (const float t = now - refuseAt_; t >= 0 && t < 0.9f) {
        // The strokes reach their full 760 units in an eighth of a second. They hold an alpha of
        // 0.9 and fade over the last third of a second: at 0.75 it is about 0.4.
        const float w = std::min(1.0f, 8 * t) * 760;
        const float alpha = std::min(1.0f, 3 * (0.9f - t)) * 0.9f;
        const Vec2 pivot{800, 0.42f * 900};
        // The same bar is drawn twice, tilted opposite ways about one pivot, to form a cross.
        // Resetting the rotation each time keeps it from tilting what is drawn next.
        for (float degrees : {-38.0f, 38.0f}) {
            gui.RotateAroundPivot(degrees, pivot);
            game_.ui->Fill(Rect{420, 360, w, 46}, Color(0, 0, 0, alpha));
            gui.ResetRotation();
        }
    }

    if (const float t = now - game_.matchFlow->BurnAt();
        t >= 0 && t < 0.8f && !game_.matchFlow->BurnArt().empty()) {
        // The card shrinks, rises and fades together. At 0.4 seconds it is at 0.8 of its size, 64
        // units higher and half clear; blue fades faster than green, so the tint turns from white
        // towards red.
        const float c = 1 - 0.5f * t;
        const float alpha = 1 - t / 0.8f;
        if (gui.Repaint())
            gui.DrawTexture(Rect{800 - 90 * c, 560 - 160 * t, 180 * c, 260 * c},
                            game_.ui->Art(game_.matchFlow->BurnArt()), ScaleMode::ScaleToFit,
                            Color(1, 1 - t, std::max(0.0f, 1 - 2 * t), alpha));
        for (int i = 0; i < 14; ++i) {
            // The sparks are spread by their index, not at random, so each keeps its own path from
            // pass to pass. Number 3 gets 161.1, which wraps at 140 to 21.1, and so x is 751.1;
            // higher numbers climb faster.
            const float x = 730 + std::fmod(53.7f * static_cast<float>(i), 140.0f);
            const float y = 700 - t * (140 + 22 * static_cast<float>(i)) - 20 * static_cast<float>(i % 3);
            game_.ui->Fill(Rect{x, y, 7, 7}, Color(1, 0.4f + 0.2f * static_cast<float>(i % 3), 0.1f, alpha));
        }
    }
}

// For callers that draw in whole-canvas units, such as the story overlay. ChoiceHands works in the
// centred group's units, so the group is opened around it and closed again before returning.
void TableScreen::ChoiceHandsOn(float groupLeft) {
    Gui& gui = game_.engine.gui;
    gui.BeginGroup(Rect{groupLeft, 0, 1600, 900});
    game_.hands->ChoiceHands(true);
    gui.EndGroup();
}

}  // namespace zolva
