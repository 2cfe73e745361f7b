/*
 * Draws the player's side of the table: gesturing and idle hands, the drink with the cards it
 * gained, the card panel and the help pages. Nothing is stepped from frame to frame; each
 * animation works out its frame from the engine time and a stored start, and all hand pictures go
 * through HandSprite. The panels draw and read their buttons in the same call, with selected_ and
 * helpPage_ as their open state and -1 for closed. LoadHands has to run first, or hand lookups
 * find nothing and no hands are drawn.
 */
#include "overlays/Hands.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "presentation/Present.hpp"
#include "screens/Menus.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {

namespace {

constexpr Rect kPage{0, 0, 1600, 900};
constexpr float kDrinkScale = 0.8333333f;

// Eases q from 0 to 1 with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5. Outside 0
// to 1 the curve turns back, so callers clamp first.
float Smooth(float q) {
    return 3 * q * q - 2 * q * q * q;
}

// Changes the first match only; a text without `what` comes back as it was.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void PlayerHands::LoadHands() {
    // Without hands the player's gestures draw nothing; the game goes on.
    hands_ = std::make_shared<const HandSet>(
        game_.engine.content.Optional<HandSet>(names::resource::hands).value_or(HandSet{}));
}

const Hand* PlayerHands::HandInfo(const std::string& name) const {
    if (!hands_) return nullptr;
    for (const Hand& h : hands_->hands)
        if (h.name == name) return &h;
    return nullptr;
}

void PlayerHands::HandSprite(const std::string& anim, int frame, float k, float ox, float oy, bool mirrored) {
    const Hand* hand = HandInfo(anim);
    if (!hand || hand->frames <= 0) return;
    // Callers may run past the end: DrinkAnimation passes an unbounded frame count and relies on
    // this to hold the last picture.
    const int f = std::clamp(frame, 0, hand->frames - 1);
    const TexturePtr image = game_.ui->Art("hands/" + anim + "_" + std::to_string(f));
    if (!image) return;
    Rect r{static_cast<float>(hand->x) * k + ox, static_cast<float>(hand->y) * k + oy,
           static_cast<float>(hand->w) * k, static_cast<float>(hand->h) * k};
    // The picture is looked up in each GUI pass, but drawing is left to the repaint pass.
    if (!game_.engine.gui.Repaint()) return;
    if (!mirrored) {
        game_.engine.gui.DrawTexture(r, image);
        return;
    }
    // The hands are drawn for the left side; the right one is the same picture flipped.
    r.x = kPage.w - r.x - r.w;
    // The texture rectangle starts at the right edge with width -1, so the picture is read right
    // to left. A hand 300 wide at x 100 lands at x 1200, leaving the same 100 to the page's edge.
    game_.engine.gui.DrawTextureUV(r, image, Rect{1, 0, -1, 1});
}

void PlayerHands::Gesture(bool right, const std::string& anim) {
    gesture_ = anim;
    gestureRight_ = right;
    gestureAt_ = static_cast<float>(game_.engine.Time());
}

// The name stays set after the gesture is over, so its age decides; the optional only covers the
// time before the first gesture.
bool PlayerHands::Gesturing() const {
    return gesture_ && static_cast<float>(game_.engine.Time()) - gestureAt_ < 0.8f;
}

bool PlayerHands::Drinking() const {
    return static_cast<float>(game_.engine.Time()) - game_.tableScreen->DrinkAt() < DrinkUntil;
}

// Each side is settled by itself: a gesture takes the place of that side's idle hand, while the
// other side shows only when `both` is set.
void PlayerHands::ChoiceHands(bool both) {
    const float now = static_cast<float>(game_.engine.Time());
    for (bool right : {false, true}) {
        const bool gestures = Gesturing() && gestureRight_ == right;
        if (!gestures && !both) continue;
        const std::string anim = gestures ? *gesture_ : names::hand::wait;
        const Hand* hand = HandInfo(anim);
        // Guards the sums below: zero frames would make the idle loop's modulo divide by zero.
        if (!hand || hand->frames <= 0) continue;
        // A gesture plays once and holds its last frame; the idle hands loop.
        const int frame = gestures ? std::min(static_cast<int>((now - gestureAt_) * 12), hand->frames - 1)
                                   : static_cast<int>(now * 6) % hand->frames;
        // At 12 frames a second and 0.8 seconds of gesture, frames 0 to 9 are reached; later ones
        // in a longer animation are not shown here.
        HandSprite(anim, frame, 0.67f, -448, 446, right);
    }
}

void PlayerHands::DrinkAnimation() {
    const float now = static_cast<float>(game_.engine.Time());
    // The scripted animation runs at 12 frames a second and clears its own name once past the last
    // frame, unless it is to be kept; then the last frame stays.
    if (game_.presentation->PlayerAnimName()) {
        const int f = static_cast<int>((now - game_.presentation->PlayerAt()) * 12);
        if (f < game_.presentation->PlayerFrames() || game_.presentation->PlayerKeep())
            HandSprite(*game_.presentation->PlayerAnimName(),
                       std::min(f, game_.presentation->PlayerFrames() - 1), kDrinkScale, 0, 0, false);
        else
            game_.presentation->SetPlayerAnimName(std::nullopt);
    }

    const float a = now - game_.tableScreen->DrinkAt();
    // One clock drives the rest: the cheer up to 0.6 seconds, the drink up to 1.7, then the gained
    // cards up to 3.4.
    if (a < 0 || a > CardsShownUntil) return;
    if (a < DrinkUntil) {
        const bool cheering = a < 0.6f;
        const std::string anim = cheering ? names::hand::cheer : names::hand::drink;
        // The drink counts from its own start, so it begins at frame 0 again: 1.1 seconds after
        // the drink is 0.5 into it, frame 6.
        const int frame = static_cast<int>((cheering ? a : a - 0.6f) * 12);
        // With lastMine at 2 or more both hands drink. The offset is added before mirroring, so
        // 330 moves the two hands in opposite directions and they stay symmetrical.
        if (!game_.match || game_.match->lastMine < 2) {
            HandSprite(anim, frame, kDrinkScale, 0, 0, false);
        } else {
            HandSprite(anim, frame, kDrinkScale, 330, 0, false);
            HandSprite(anim, frame, kDrinkScale, 330, 0, true);
        }
        return;
    }

    // The cards slide up for a third of a second, from y 900, just below the page, to 590.
    const float e = Smooth(std::clamp((a - DrinkUntil) * 3, 0.0f, 1.0f));
    const float y = 590 * e + 900 * (1 - e);
    const float n = static_cast<float>(game_.tableScreen->Drawn().size());
    for (size_t i = 0; i < game_.tableScreen->Drawn().size(); ++i) {
        const int id = game_.tableScreen->Drawn()[i];
        // Centres the row on x 800 with 190 between cards: three cards stand at 610, 800 and 990,
        // a single one at 800.
        const float x = 800 + (static_cast<float>(i) - (n - 1) / 2) * 190;
        game_.ui->Fit(Rect{x - 80, y, 160, 220}, game_.ui->Art("card" + std::to_string(id) + "_0"));
        std::string name;
        try {
            if (game_.match) name = game_.T(game_.match->Trick(id).name);
        } catch (const std::invalid_argument&) {
            // A card no trick has shows its picture, if any, without a name.
        }
        if (!name.empty())
            game_.ui->Say(Rect{x - 110, y + 224, 220, 30}, "+ " + name, 22, game_.ui->Cream(),
                          TextAnchor::MiddleCenter, FontStyle::Bold, true);
    }
}

// `i` is a position in the hand, not a card id, and sealedCards holds positions too. The first
// reason that applies wins: sealed, then a rank not yet reached, then the price.
std::string PlayerHands::CardStatus(int i) const {
    if (!game_.match || i < 0 || i >= static_cast<int>(game_.match->hand.size())) return {};
    const Match& m = *game_.match;
    if (std::find(m.sealedCards.begin(), m.sealedCards.end(), i) != m.sealedCards.end())
        return "Sealed this turn";
    const int id = m.hand[static_cast<size_t>(i)];
    try {
        // A negative rank means the trick has no level yet, so the line tells what is still needed
        // instead of a price.
        if (m.Rank(id) < 0)
            return Replace(game_.T(names::text::SYS_05BTN_MNU_051), "{0}", std::to_string(m.Needed(id)));
    } catch (const std::invalid_argument&) {
        return {};
    }
    if (m.TrickCost() <= 0) return {};
    return "Costs " + std::to_string(m.TrickCost()) + " coins";
}

void PlayerHands::CardPanel() {
    // The hand can change while the panel is open; a position that no longer exists closes it
    // instead of reading past the end.
    if (!game_.match || selected_ < 0 || selected_ >= static_cast<int>(game_.match->hand.size())) {
        selected_ = -1;
        return;
    }
    const Match& m = *game_.match;
    const int id = m.hand[static_cast<size_t>(selected_)];
    int rank = 0;
    const TrickDef* trick = nullptr;
    // Both lookups must succeed before anything is drawn; past this block `trick` is not null.
    try {
        trick = &m.Trick(id);
        rank = m.Rank(id);
    } catch (const std::invalid_argument& e) {
        // A hand card that no trick has (an edited save) cannot be shown or played.
        LogError(std::string("card panel: ") + e.what());
        selected_ = -1;
        return;
    }
    // A trick without a level is shown as its first: rank -1 gives picture "_0", "Lv. 1" and the
    // first description.
    const int r = std::max(rank, 0);
    const bool usable = m.CanUse(selected_);
    const bool sealed =
        std::find(m.sealedCards.begin(), m.sealedCards.end(), selected_) != m.sealedCards.end();

    game_.ui->Fill(kPage, Color(0, 0, 0, 0.72f));
    ChoiceHands(true);
    game_.ui->Fit(
        Rect{660, 90, 280, 410},
        game_.ui->Art(sealed ? names::art::cardback : "card" + std::to_string(id) + "_" + std::to_string(r)));
    game_.ui->Panel9(Rect{400, 520, 800, 300});
    game_.ui->Pic(Rect{500, 544, 600, 42}, names::ui::obi_green);
    game_.ui->Head(Rect{500, 540, 600, 48}, game_.T(trick->name) + " Lv. " + std::to_string(r + 1), 30,
                   game_.ui->Ink(), TextAnchor::MiddleCenter);
    // A level without a description of its own leaves the text empty.
    const std::string desc =
        static_cast<size_t>(r) < trick->desc.size() ? game_.T(trick->desc[static_cast<size_t>(r)]) : "";
    game_.ui->Say(Rect{440, 602, 720, 130}, desc, 26, game_.ui->Cream(), TextAnchor::MiddleCenter,
                  FontStyle::Normal, false);

    game_.ui->Say(Rect{440, 750, 720, 34}, CardStatus(selected_), 22, game_.ui->Pink(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);

    if (game_.menus->OnHand(true, game_.T(names::text::SYS_05BTN_ING_030), usable)) {
        // The panel is closed before the card is played, so no old position stays selected in a
        // hand that the play may change. The return keeps the second hand's button from being
        // handled after that.
        const int card = selected_;
        selected_ = -1;
        game_.tableScreen->SetShowHand(false);
        game_.matchFlow->UseCard(card);
        return;
    }
    if (game_.menus->OnHand(false, game_.T(names::text::SYS_05BTN_MNU_014), true)) selected_ = -1;
}

void PlayerHands::HelpPanel() {
    if (helpPage_ < 0) return;
    game_.ui->Fill(kPage, Color(0, 0, 0, 0.72f));
    game_.ui->Fill(Rect{300, 130, 1000, 640}, game_.ui->Panel());
    char number[8];
    // Help texts are keyed in steps of ten: page 0 reads HELP_000_TITLE and HELP_000_TEXT, page 6
    // reads HELP_060.
    std::snprintf(number, sizeof number, "%03d", helpPage_ * 10);
    const std::string key = std::string("HELP_") + number;
    game_.ui->Say(Rect{330, 160, 940, 60}, game_.T(key + "_TITLE"), 38, game_.ui->Pink(),
                  TextAnchor::MiddleCenter, FontStyle::Bold, false);
    game_.ui->Say(Rect{370, 250, 860, 400}, game_.T(key + "_TEXT"), 26, game_.ui->Cream(),
                  TextAnchor::UpperLeft, FontStyle::Normal, false);
    game_.ui->Say(Rect{700, 690, 200, 40}, std::to_string(helpPage_ + 1) + " / 7", 24, game_.ui->Grey(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
    // Adding 6 modulo 7 steps back without going negative: page 0 wraps to 6, page 3 goes to 2.
    if (game_.ui->Brush(Rect{360, 684, 160, 56}, "<", false, true, 30, false))
        helpPage_ = (helpPage_ + 6) % 7;
    if (game_.ui->Brush(Rect{540, 684, 160, 56}, ">", false, true, 30, false))
        helpPage_ = (helpPage_ + 1) % 7;
    if (helpPage_ >= 0 && game_.ui->Brush(Rect{1040, 684, 220, 56}, game_.T(names::text::SYS_05BTN_MNU_060),
                                          true, true, 28, false))
        helpPage_ = -1;
}

}  // namespace zolva
