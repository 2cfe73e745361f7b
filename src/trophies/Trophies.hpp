#pragma once
// Trophies: watching for them, awarding them and their toasts.

#include <array>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace zolva {

// "TROPHY_" and the number in two digits or more.
std::string TrophyKey(int number);
// The number of a key made of "TROPHY_" and decimal digits; none for anything else.
std::optional<int> TrophyNumber(std::string_view key);

class Game;

// Watches the game for trophies, awards them once ever and shows their toasts and their list.
class Trophies {
public:
    explicit Trophies(Game& game) : game_(game) {}

    // The trophies the game has texts for; an earned one beyond them is listed after them.
    static constexpr int TrophyCount = 35;
    static constexpr int TrophiesPerPage = 10;
    static constexpr float ToastSeconds = 3.5f;

    // The trophy of ending e (1 to 11); entry 0 is never used.
    static constexpr std::array<int, 12> EndingTrophy = {0, 5, 6, 7, 33, 9, 10, 11, 12, 13, 14, 24};
    // Drink id and the trophy for having it unlocked or on the shelf.
    static constexpr std::array<std::pair<int, int>, 10> DrinkTrophy = {{
        {30, 4},
        {40, 22},
        {50, 15},
        {60, 21},
        {70, 17},
        {80, 20},
        {90, 16},
        {100, 18},
        {110, 19},
        {120, 23},
    }};

    // Records "TROPHY_" + the number in two digits or more and queues its toast, once ever.
    void Trophy(int number);
    // Once per frame: awards what the game state shows.
    void WatchTrophies();
    // The toast, one at a time for 3.5 seconds each.
    void DrawTrophy(float left);
    // The trophy list of the collection: the earned ones with their texts, the rest locked.
    void DrawTrophyList();

    // Keys waiting for their toast, and the one on the toast now (empty for none).
    const std::deque<std::string>& Toasts() const { return toasts_; }
    const std::string& Shown() const { return shown_; }

private:
    Game& game_;
    std::deque<std::string> toasts_;
    std::string shown_;
    float shownAt_ = -10;           // so the first toast shows at once
    std::set<std::string> warned_;  // bad earned keys already logged by the list
};

}  // namespace zolva
