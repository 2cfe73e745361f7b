/*
 * Draws the player's hand pictures over the screen, together with the card panel and the help
 * pages. LoadHands fills the table that HandInfo searches, and HandSprite turns an entry and a
 * frame number into a placed picture. Frames are worked out from engine time minus a stored start
 * such as gestureAt or drinkAt, so no counter is advanced between draws. The two panels draw and
 * read their buttons in the same call, and they close by setting selected or helpPage to -1.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

constexpr Rect kPage{0, 0, 1600, 900};
constexpr float kDrinkScale = 0.8333333f;

float Smooth(float q) {
    return 3 * q * q - 2 * q * q * q;
}

// Only the first occurrence is replaced; a text without the placeholder comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void Game::LoadHands() {
    try {
        hands = std::make_shared<const HandSet>(ReadJson<HandSet>("hands"));
    } catch (const std::exception& e) {
        // Without hands the player's gestures draw nothing; the game goes on.
        LogError(std::string("content: ") + e.what());
        hands = std::make_shared<const HandSet>();
    }
}

// The pointer leads into the loaded set, so it must not be kept across another LoadHands. If two
// entries share a name, the first one wins.
const Hand* Game::HandInfo(const std::string& name) const {
    if (!hands) return nullptr;
    for (const Hand& h : hands->hands)
        if (h.name == name) return &h;
    return nullptr;
}

void Game::HandSprite(const std::string& anim, int frame, float k, float ox, float oy, bool mirrored) {
    const Hand* hand = HandInfo(anim);
    if (!hand || hand->frames <= 0) return;
    // Callers may count past the end: the last picture is then held.
    const int f = std::clamp(frame, 0, hand->frames - 1);
    const TexturePtr image = Art("hands/" + anim + "_" + std::to_string(f));
    if (!image) return;
    // The scale applies to the table's position as well as its size, while ox and oy are added
    // unscaled.
    Rect r{static_cast<float>(hand->x) * k + ox, static_cast<float>(hand->y) * k + oy,
           static_cast<float>(hand->w) * k, static_cast<float>(hand->h) * k};
    if (!engine.gui.Repaint()) return;
    if (!mirrored) {
        engine.gui.DrawTexture(r, image);
        return;
    }
    // The hands are drawn for the left side; the right one is the same picture flipped.
    r.x = kPage.w - r.x - r.w;
    // The offset is mirrored along with the hand: one spanning x 100 to 500 on the left lands on
    // 1100 to 1500. The negative source width reads the picture from right to left.
    engine.gui.DrawTextureUV(r, image, Rect{1, 0, -1, 1});
}

// A new gesture replaces a running one at once and starts from its first frame. The name is not
// checked here; an unknown one leaves that side empty while the gesture lasts.
void Game::Gesture(bool right, const std::string& anim) {
    gesture = anim;
    gestureRight = right;
    gestureAt = static_cast<float>(engine.Time());
}

bool Game::Gesturing() const {
    // The name is not cleared when the gesture is over; only the elapsed time ends it.
    return gesture && static_cast<float>(engine.Time()) - gestureAt < 0.8f;
}

bool Game::Drinking() const {
    return static_cast<float>(engine.Time()) - drinkAt < DrinkUntil;
}

// Chooses for each side separately: a gesture takes the place of the idle hand on its own side,
// and with both false an idle side is skipped.
void Game::ChoiceHands(bool both) {
    const float now = static_cast<float>(engine.Time());
    for (bool right : {false, true}) {
        const bool gestures = Gesturing() && gestureRight == right;
        if (!gestures && !both) continue;
        const std::string anim = gestures ? *gesture : "wait";
        const Hand* hand = HandInfo(anim);
        if (!hand || hand->frames <= 0) continue;
        // A gesture plays once and holds its last frame; the idle hands loop.
        const int frame = gestures ? std::min(static_cast<int>((now - gestureAt) * 12), hand->frames - 1)
                                   : static_cast<int>(now * 6) % hand->frames;
        // Both sides pass the same offsets, because HandSprite mirrors the finished rectangle.
        HandSprite(anim, frame, 0.67f, -448, 446, right);
    }
}

// Runs two independent timelines: the player's own animation, and the drink counted from drinkAt.
// The drink cheers until 0.6 s, drinks until DrinkUntil, then shows the cards in drawn until
// CardsShownUntil.
void Game::DrinkAnimation() {
    const float now = static_cast<float>(engine.Time());
    if (playerAnim) {
        const int f = static_cast<int>((now - playerAt) * 12);
        // With playerKeep the last frame stays up until something else changes the animation;
        // without it the animation clears itself once its frames run out.
        if (f < playerFrames || playerKeep)
            HandSprite(*playerAnim, std::min(f, playerFrames - 1), kDrinkScale, 0, 0, false);
        else
            playerAnim.reset();
    }

    const float a = now - drinkAt;
    if (a < 0 || a > CardsShownUntil) return;
    if (a < DrinkUntil) {
        const bool cheering = a < 0.6f;
        const std::string anim = cheering ? "cheer" : "drink";
        const int frame = static_cast<int>((cheering ? a : a - 0.6f) * 12);
        if (!match || match->lastMine < 2) {
            HandSprite(anim, frame, kDrinkScale, 0, 0, false);
        } else {
            // The pair is shifted by 330 before mirroring, so the left hand moves right and the
            // right hand moves left by the same amount.
            HandSprite(anim, frame, kDrinkScale, 330, 0, false);
            HandSprite(anim, frame, kDrinkScale, 330, 0, true);
        }
        return;
    }

    // The cards slide up from the page's bottom edge, y 900, to 590 in a third of a second.
    const float e = Smooth(std::clamp((a - DrinkUntil) * 3, 0.0f, 1.0f));
    const float y = 590 * e + 900 * (1 - e);
    const float n = static_cast<float>(drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        const int id = drawn[i];
        // Centres the row on x 800 whatever its length: three cards stand at 610, 800 and 990.
        const float x = 800 + (static_cast<float>(i) - (n - 1) / 2) * 190;
        Fit(Rect{x - 80, y, 160, 220}, Art("card" + std::to_string(id) + "_0"));
        std::string name;
        try {
            if (match) name = T(match->Trick(id).name);
        } catch (const std::invalid_argument&) {
            // A card no trick has shows its picture, if any, without a name.
        }
        if (!name.empty())
            Say(Rect{x - 110, y + 224, 220, 30}, "+ " + name, 22, Cream, TextAnchor::MiddleCenter,
                FontStyle::Bold, true);
    }
}

// Gives the one note that matters most: a seal comes before a missing rank, and that before the
// cost. An empty text means there is nothing to say.
std::string Game::CardStatus(int i) const {
    if (!match || i < 0 || i >= static_cast<int>(match->hand.size())) return {};
    const Match& m = *match;
    // Seals are kept by position in the hand, not by card id, so of two equal cards one can be
    // sealed alone.
    if (std::find(m.sealedCards.begin(), m.sealedCards.end(), i) != m.sealedCards.end())
        return "Sealed this turn";
    const int id = m.hand[static_cast<size_t>(i)];
    try {
        if (m.Rank(id) < 0) return Replace(T("SYS_05BTN_MNU_051"), "{0}", std::to_string(m.Needed(id)));
    } catch (const std::invalid_argument&) {
        return {};
    }
    if (m.TrickCost() <= 0) return {};
    return "Costs " + std::to_string(m.TrickCost()) + " coins";
}

void Game::CardPanel() {
    // The selection is a position, so a hand that has shrunk since can leave it past the end; the
    // panel then closes.
    if (!match || selected < 0 || selected >= static_cast<int>(match->hand.size())) {
        selected = -1;
        return;
    }
    const Match& m = *match;
    const int id = m.hand[static_cast<size_t>(selected)];
    int rank = 0;
    const TrickDef* trick = nullptr;
    try {
        trick = &m.Trick(id);
        rank = m.Rank(id);
    } catch (const std::invalid_argument& e) {
        // A hand card that no trick has (an edited save) cannot be shown or played.
        LogError(std::string("card panel: ") + e.what());
        selected = -1;
        return;
    }
    // A card with a negative rank is shown with its first picture and description, as Lv. 1;
    // CanUse still decides whether it can be played.
    const int r = std::max(rank, 0);
    const bool usable = m.CanUse(selected);
    const bool sealed =
        std::find(m.sealedCards.begin(), m.sealedCards.end(), selected) != m.sealedCards.end();

    Fill(kPage, Color(0, 0, 0, 0.72f));
    ChoiceHands(true);
    Fit(Rect{660, 90, 280, 410},
        Art(sealed ? "ui/cardback" : "card" + std::to_string(id) + "_" + std::to_string(r)));
    Panel9(Rect{400, 520, 800, 300});
    Pic(Rect{500, 544, 600, 42}, "obi_green");
    Head(Rect{500, 540, 600, 48}, T(trick->name) + " Lv. " + std::to_string(r + 1), 30, Ink,
         TextAnchor::MiddleCenter);
    const std::string desc =
        static_cast<size_t>(r) < trick->desc.size() ? T(trick->desc[static_cast<size_t>(r)]) : "";
    Say(Rect{440, 602, 720, 130}, desc, 26, Cream, TextAnchor::MiddleCenter, FontStyle::Normal, false);

    Say(Rect{440, 750, 720, 34}, CardStatus(selected), 22, Pink, TextAnchor::MiddleCenter, FontStyle::Normal,
        false);

    if (OnHand(true, T("SYS_05BTN_ING_030"), usable)) {
        // The position is copied because the panel is closed before UseCard runs.
        const int card = selected;
        selected = -1;
        showHand = false;
        UseCard(card);
        return;
    }
    if (OnHand(false, T("SYS_05BTN_MNU_014"), true)) selected = -1;
}

void Game::HelpPanel() {
    if (helpPage < 0) return;
    Fill(kPage, Color(0, 0, 0, 0.72f));
    Fill(Rect{300, 130, 1000, 640}, Panel);
    char number[8];
    // Pages are numbered in tens: page 3 reads HELP_030_TITLE and HELP_030_TEXT.
    std::snprintf(number, sizeof number, "%03d", helpPage * 10);
    const std::string key = std::string("HELP_") + number;
    Say(Rect{330, 160, 940, 60}, T(key + "_TITLE"), 38, Pink, TextAnchor::MiddleCenter, FontStyle::Bold,
        false);
    Say(Rect{370, 250, 860, 400}, T(key + "_TEXT"), 26, Cream, TextAnchor::UpperLeft, FontStyle::Normal,
        false);
    Say(Rect{700, 690, 200, 40}, std::to_string(helpPage + 1) + " / 7", 24, Grey, TextAnchor::MiddleCenter,
        FontStyle::Normal, false);
    // Adding 6 steps back one page modulo 7 without going negative: page 0 leads to 6.
    if (Brush(Rect{360, 684, 160, 56}, "<", false, true, 30, false)) helpPage = (helpPage + 6) % 7;
    if (Brush(Rect{540, 684, 160, 56}, ">", false, true, 30, false)) helpPage = (helpPage + 1) % 7;
    if (helpPage >= 0 && Brush(Rect{1040, 684, 220, 56}, T("SYS_05BTN_MNU_060"), true, true, 28, false))
        helpPage = -1;
}

}  // namespace zolva
