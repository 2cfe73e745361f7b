/*
 * Draws the player's trick cards and handles the clicks on them, with seen cards face up and the
 * others as card backs. Show resets the view state, opens the screen and waits on it, while
 * DrawCollection draws and reads input in one pass. The members trophiesOpen_ and cardDetail_
 * choose between the trophy list, the card list and one card's ranks, with the trophy list taking
 * precedence. A click changes these members, and later drawing follows them.
 */
#include "screens/Collection.hpp"

#include <algorithm>
#include <string>

#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "screens/Menus.hpp"
#include "trophies/Trophies.hpp"

namespace zolva {

namespace {

// In automatic play a new cards collection closes by itself after this long.
constexpr float kAutoClose = 0.6f;

bool Holds(const std::vector<int>& list, int v) {
    return std::ranges::find(list, v) != list.end();
}

// Replaces the first "{0}" only; a text without one comes back unchanged.
std::string WithArg(std::string text, const std::string& value) {
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

Collection::Collection(Game& game) : game_(game) {
    game_.screens->Register(screen_);
}

bool Collection::Open() const {
    return game_.screens->IsOpen(screen_);
}

void Collection::SetOpen(bool open) {
    game_.screens->SetOpen(screen_, open);
}

// The new cards are cleared after the wait, not before it, because DrawCollection reads them to
// mark cards while the screen is open.
Seq Collection::Show(bool newOnly) {
    cardDetail_ = -1;
    newOnly_ = newOnly;
    trophiesOpen_ = false;
    game_.media->Sound(names::sound::openinfopanel);
    co_await game_.screens->ShowAndWait(screen_, newOnly ? kAutoClose : -1);
    trophiesOpen_ = false;
    if (game_.run) game_.run->p.newCards.clear();
}

// A drink whose special card is this trick wins at once. Otherwise the drink giving the trick the
// greatest weight is taken, leaving out 10 and 20; weights 3, 5, 5 give the second drink, as a tie
// keeps the earlier one. With no weight above 0 the result is 10.
int Collection::DrinkFor(int trick) const {
    if (!game_.data) return 10;
    for (const DrinkDef& d : game_.data->drinks)
        if (d.specialCard == trick) return d.id;
    int best = 10, bestWeight = 0;
    for (const DrinkDef& d : game_.data->drinks) {
        if (d.id == 10 || d.id == 20) continue;
        for (const CardWeight& c : d.cards) {
            if (c.trick != trick || c.weight <= bestWeight) continue;
            best = d.id;
            bestWeight = c.weight;
        }
    }
    return best;
}

void Collection::DrawCollection() {
    if (trophiesOpen_) {
        game_.trophies->DrawTrophyList();
        return;
    }
    game_.menus->FrameScreen(game_.T(names::text::SYS_05BTN_MNU_010), 0.94f);
    if (!game_.run) return;
    const Progress& p = game_.run->p;
    const auto& tricks = game_.run->data.tricks;
    for (size_t i = 0; i < tricks.size(); ++i) {
        const TrickDef& trick = tricks[i];
        const bool seen = Holds(p.seenCards, trick.id);
        // Three cards fill the top row at x 170, 350 and 530; the fourth (i = 3) starts the lower
        // row at 180 * 3 - 370 = 170.
        const Rect card =
            i < 3 ? Rect{170 + 180 * float(i), 150, 160, 250} : Rect{180 * float(i) - 370, 440, 160, 250};
        game_.ui->Fit(card,
                      game_.ui->Art(seen ? "card" + std::to_string(trick.id) + "_0" : names::art::cardback));
        if (Holds(p.newCards, trick.id))
            game_.ui->Say(Rect{card.x, card.y - 34, 160, 30}, game_.T(names::text::SYS_05BTN_MNU_030), 26,
                          game_.ui->Pink(), TextAnchor::MiddleCenter, FontStyle::Normal, false);
        // While a card's detail is open the cards beneath it take no clicks.
        if (game_.ui->HitFocus(card, seen && cardDetail_ < 0)) {
            cardDetail_ = trick.id;
            game_.media->Sound(names::sound::checkbutton);
        }
    }

    const TrickDef* detail = nullptr;
    for (const TrickDef& t : tricks)
        if (t.id == cardDetail_) detail = &t;
    // An id that matches no trick also lands here and is reset to -1, so the cards can be clicked
    // again.
    if (!detail) {
        cardDetail_ = -1;
        if (game_.ui->Brush(Rect{880, 752, 280, 60}, game_.T("SYS_TROPHY_LIST"), false, true, 28, false)) {
            trophiesOpen_ = true;
            trophyPage_ = 0;
        }
        if (game_.ui->Brush(
                Rect{1200, 752, 280, 60},
                game_.T(newOnly_ ? names::text::SYS_05BTN_MNU_060 : names::text::SYS_05BTN_MNU_014), false,
                true, 28, false)) {
            SetOpen(false);
            game_.media->Sound(names::sound::cancelselected);
        }
        return;
    }

    game_.menus->Dim(0.85f);
    const int drink = DrinkFor(detail->id);
    game_.ui->Fit(Rect{150, 180, 280, 420}, game_.ui->Art("drink" + std::to_string(drink)));
    game_.ui->Say(Rect{130, 610, 320, 60}, game_.T(game_.run->Drink(drink).name), 28, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
    const int cap = game_.run->RankCap(detail->id);
    // Four panels at most: the last starts at 70 + 190 * 3 = 640 and ends at 818.
    for (size_t r = 0; r < std::min<size_t>(detail->desc.size(), 4); ++r) {
        if (detail->desc[r].empty()) continue;
        const float y = 70 + 190 * float(r);
        game_.ui->Panel9(Rect{500, y, 800, 178});
        game_.ui->Pic(Rect{620, y + 18, 560, 32}, names::ui::obi_green);
        // Ranks count from 0 here and from 1 on screen, so a cap of 0 leaves only "Lv. 1"
        // readable.
        const bool locked = int(r) > cap;
        game_.ui->Head(Rect{620, y + 16, 560, 34},
                       locked ? game_.T(names::text::SYS_05BTN_MNU_050)
                              : game_.T(detail->name) + " Lv. " + std::to_string(r + 1),
                       24, game_.ui->Ink(), TextAnchor::MiddleCenter);
        if (locked) continue;
        game_.ui->Say(Rect{540, y + 56, 720, 80}, game_.T(detail->desc[r]), 22, game_.ui->Cream(),
                      TextAnchor::MiddleLeft, FontStyle::Normal, false);
        if (r < detail->required.size()) {
            // With fromMax the value is an offset from the player's maximum: a maximum of 20 and
            // -5 show 15, and -25 shows 0.
            const int required = detail->fromMax ? std::max(0, game_.run->BaseMax() + detail->required[r])
                                                 : detail->required[r];
            game_.ui->Say(Rect{500, y + 138, 800, 30},
                          WithArg(game_.T(names::text::SYS_05BTN_MNU_051), std::to_string(required)), 20,
                          game_.ui->Grey(), TextAnchor::MiddleCenter, FontStyle::Normal, false);
        }
    }
    if (game_.ui->Brush(Rect{1340, 752, 200, 60}, game_.T(names::text::SYS_05BTN_MNU_014), false, true, 28,
                        false)) {
        cardDetail_ = -1;
        game_.media->Sound(names::sound::cancelselected);
    }
}

}  // namespace zolva
