#pragma once
// The player's hands, gestures and the card panels.

#include <memory>
#include <optional>
#include <string>

#include "data/Hands.hpp"

namespace zolva {

class Game;

// The player's hand animations, the current gesture, the card panel's selection and the help pages.
class PlayerHands {
public:
    explicit PlayerHands(Game& game) : game_(game) {}

    // Seconds after a drink: the drink and the gained cards show until the first, the drink
    // itself (and the table screen hides its prompts) until the second.
    static constexpr float CardsShownUntil = 3.4f;
    static constexpr float DrinkUntil = 1.7f;

    // The "hands" resource; missing or broken content is logged and leaves none.
    void LoadHands();
    // The hand animations (none before LoadHands), or a set put in their place.
    const std::shared_ptr<const HandSet>& Animations() const { return hands_; }
    void SetAnimations(std::shared_ptr<const HandSet> set) { hands_ = std::move(set); }
    // The first hand animation of that name; null for none.
    const Hand* HandInfo(const std::string& name) const;
    // One frame (clamped to the animation) scaled by `k` and offset; mirrored about the page's centre.
    void HandSprite(const std::string& anim, int frame, float k, float ox, float oy, bool mirrored);

    void Gesture(bool right, const std::string& anim);
    // A gesture is set and less than 0.8 seconds old.
    bool Gesturing() const;
    // The hand animation of the current gesture (none before the first), its side and its start.
    const std::optional<std::string>& CurrentGesture() const { return gesture_; }
    bool GestureRight() const { return gestureRight_; }
    float GestureAt() const { return gestureAt_; }
    // Ends the current gesture's time, so it shows no more.
    void EndGesture() { gestureAt_ = -10; }
    // Less than DrinkUntil seconds since the player's last drink.
    bool Drinking() const;
    // The gesturing hand, and both idle hands when `both`.
    void ChoiceHands(bool both);
    // The scripted hand animation, the player's drink and the cards it gained.
    void DrinkAnimation();

    // The hand position of the card in the card panel, -1 while the panel is closed.
    int Selected() const { return selected_; }
    void Select(int position) { selected_ = position; }
    // The card panel's status line for hand card `i`: sealed, what it needs, its price, or nothing.
    std::string CardStatus(int i) const;
    // The selected trick card with its level, description and price, and the hands to play it.
    void CardPanel();

    // The help page on show (0 … 6), -1 while the help is closed.
    int HelpPage() const { return helpPage_; }
    void ShowHelp(int page) { helpPage_ = page; }
    void HelpPanel();

private:
    Game& game_;
    std::shared_ptr<const HandSet> hands_;
    std::optional<std::string> gesture_;
    bool gestureRight_ = false;
    float gestureAt_ = -10;
    int selected_ = -1;
    int helpPage_ = -1;
};

}  // namespace zolva
