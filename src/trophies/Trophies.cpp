/*
 * Awards trophies and shows them, both as toasts and as a paged list. The per-frame watcher and
 * the script command both end in Trophy, which adds a key to the run's progress list and to a
 * toast queue. The progress list decides whether a trophy is already earned and marks the entries
 * of the list screen, while the queue feeds only the toasts. TrophyKey and TrophyNumber convert
 * between numbers and keys, so that both sides compare the same spelling.
 */
#include "trophies/Trophies.hpp"

#include <algorithm>
#include <charconv>

#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "rules/Run.hpp"
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "stage/Stage.hpp"
#include "ui/Screens.hpp"

namespace zolva {

namespace {

constexpr std::string_view kPrefix = "TROPHY_";
// Made once: the watcher runs every frame and a long name would be built anew each time.
const std::string kSilver = "KEY_SILVER", kGold = "KEY_GOLD", kFragment = "KEY_VAZOVAV_FRAGMENT";

bool Holds(const std::vector<std::string>& list, const std::string& s) {
    return std::ranges::find(list, s) != list.end();
}

// The script command: the number after "TROPHY_" is parsed and written again, so "TROPHY_7" and
// "TROPHY_07" are the same trophy.
Seq Achievement(Game& g, Node n) {
    // A number too large for an int also comes back as none, so it is logged here and awards
    // nothing.
    if (const std::optional<int> number = TrophyNumber(n.s))
        g.trophies->Trophy(*number);
    else
        LogWarning("script command Achievement: \"" + n.s + "\" is not TROPHY_ and a number; ignored");
    co_return;
}

}  // namespace

std::string TrophyKey(int number) {
    std::string digits = std::to_string(number);
    // One digit is padded, so 7 gives "TROPHY_07", while 35 and 120 stay as they are. A negative
    // number would give a key that TrophyNumber refuses, which is why Trophy turns those away
    // first.
    if (digits.size() < 2) digits.insert(0, "0");
    return std::string(kPrefix) + digits;
}

std::optional<int> TrophyNumber(std::string_view key) {
    if (!key.starts_with(kPrefix)) return std::nullopt;
    const std::string_view digits = key.substr(kPrefix.size());
    // The digits are checked before parsing because from_chars would accept a minus sign and stop
    // quietly at the first other character. A number returned from here is therefore never
    // negative.
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

void RegisterTrophies(StageTable& table) {
    table.Command("Achievement", [](Game& g, const Node& n) { return Achievement(g, n); });
}

void Trophies::Trophy(int number) {
    Run* run = game_.run.get();
    if (!run || number < 0) return;
    const std::string key = TrophyKey(number);
    // This test is what makes repeated calls harmless: the watcher asks again every frame while a
    // condition holds, and only the first call gets past it to queue a toast.
    if (Holds(run->p.trophies, key)) return;
    run->p.trophies.push_back(key);
    toasts_.push_back(key);
}

void Trophies::WatchTrophies() {
    const Run* run = game_.run.get();
    const RulesData* data = game_.data.get();
    if (!run || !data) return;
    const Progress& p = run->p;
    const Match* match = game_.match.get();
    const View view = game_.screens->Base();
    // Endings are checked before the view test, so their trophies are awarded in any view. Ending
    // 4 gives trophy 33; numbers outside 1 to 11 are skipped, and testing e >= 1 first keeps a
    // negative one from being cast to a huge index.
    for (int e : p.endings)
        if (e >= 1 && size_t(e) < EndingTrophy.size()) Trophy(EndingTrophy[size_t(e)]);
    if (view != View::Table && view != View::Search) return;

    for (const auto& [drink, number] : DrinkTrophy) {
        bool shown = std::ranges::find(p.drinks, drink) != p.drinks.end();
        // The shelf is searched only when the drink is not among the unlocked ones and a match
        // exists. A glass may hold no drink, so its pointer is tested before the id is read.
        if (!shown && match)
            shown = std::ranges::any_of(
                match->shelf, [id = drink](const Glass& g) { return g.drink && g.drink->id == id; });
        if (shown) Trophy(number);
    }
    if (run->HasKey(kSilver)) Trophy(29);
    if (run->HasKey(kGold)) Trophy(30);
    if (run->HasKey(kFragment)) Trophy(31);
    if (p.nights > 0) Trophy(27);
    // The level counts from zero: with 5 levels, level 4 is the last. Adding one to the level,
    // instead of taking one from the size, avoids wrapping round when the list is empty.
    if (size_t(p.level) + 1 == data->levels.size()) Trophy(34);
    if (p.coins == 0) Trophy(35);
    if (!match) return;
    if (match->phase == Phase::RoundWon) Trophy(2);
    if (match->phase == Phase::Lost || match->phase == Phase::GameOver) Trophy(25);
    // The limit itself does not count: 98 awards nothing, anything above it does.
    if (std::ranges::any_of(match->shelf, [](const Glass& g) { return g.alcohol > 98; })) Trophy(28);
}

void Trophies::DrawTrophy(float leftEdge) {
    Game& g = game_;
    const float now = float(g.engine.Time());
    // A toast taken at 20.0 stays up to 23.5, and the first call after that takes the next.
    // Storing the new time closes this block again at once, so each toast is taken, and its sound
    // played, one time.
    if (now - shownAt_ > ToastSeconds) {
        if (toasts_.empty()) {
            // Clearing the key stops the drawing below and makes Shown() report that there is no
            // toast.
            shown_.clear();
            return;
        }
        shown_ = toasts_.front();
        toasts_.pop_front();
        shownAt_ = now;
        g.media->Sound(names::sound::statup);
    }
    if (shown_.empty()) return;
    g.ui->Pic(Rect{leftEdge + 1090, 16, 490, 116}, names::ui::box);
    g.ui->Head(Rect{leftEdge + 1104, 26, 462, 40}, g.T(shown_ + "_NAME"), 26, g.ui->Green(),
               TextAnchor::MiddleCenter);
    g.ui->Say(Rect{leftEdge + 1110, 68, 450, 62}, g.T(shown_ + "_TEXT"), 19, g.ui->Cream(),
              TextAnchor::MiddleCenter, FontStyle::Normal, false);
}

void Trophies::DrawTrophyList() {
    Game& g = game_;
    g.menus->FrameScreen(g.T("SYS_TROPHY_LIST"), 0.94f);
    const Run* run = g.run.get();
    if (!run) return;
    int trophyPage = g.collection->TrophyPage();
    const auto& earned = run->p.trophies;
    std::vector<int> numbers;
    // The known numbers come first, earned or not; the loop below appends only earned numbers
    // outside 1 to 35.
    for (int n = 1; n <= TrophyCount; ++n) numbers.push_back(n);
    for (size_t i = 0; i < earned.size(); ++i) {
        const std::string& key = earned[i];
        const std::optional<int> n = TrophyNumber(key);
        if (!n) {
            // The list is rebuilt at every draw, so the set limits the log to one line for each
            // bad key.
            if (warned_.insert(key).second)
                LogWarning("save.json: trophies[" + std::to_string(i) + "]: \"" + key +
                           "\" is not TROPHY_ and a number; not listed");
            continue;
        }
        if (*n < 1 || *n > TrophyCount) numbers.push_back(*n);
    }
    // Only the appended tail is sorted, so extras 40 and 0 follow 35 as 0, 40. Sorting puts equal
    // numbers side by side, which unique needs: "TROPHY_40" and "TROPHY_040" become one entry.
    std::sort(numbers.begin() + TrophyCount, numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    // Rounds up: 35 entries make (35 + 9) / 10 = 4 pages. The remembered page is then clamped,
    // since it may lie outside the current range.
    const int pages = (int(numbers.size()) + TrophiesPerPage - 1) / TrophiesPerPage;
    trophyPage = std::clamp(trophyPage, 0, std::max(pages - 1, 0));
    int count = 0;
    // Counts listed numbers, not saved keys, so malformed or repeated keys cannot push the count
    // past the total.
    for (int n : numbers) count += Holds(earned, TrophyKey(n)) ? 1 : 0;
    g.ui->Say(Rect{150, 100, 1300, 40}, std::to_string(count) + " / " + std::to_string(numbers.size()), 26,
              g.ui->Cream(), TextAnchor::MiddleRight, FontStyle::Normal, false);

    for (int j = 0; j < TrophiesPerPage; ++j) {
        const size_t at = size_t(trophyPage * TrophiesPerPage + j);
        if (at >= numbers.size()) break;
        const std::string key = TrophyKey(numbers[at]);
        // Two columns, filled row by row: j = 3 is the right column of the second row, at x 810
        // and y 268.
        const Rect r{150 + 660 * float(j % 2), 150 + 118 * float(j / 2), 640, 108};
        if (Holds(earned, key)) {
            g.ui->Pic(r, names::ui::box);
            g.ui->Head(Rect{r.x + 14, r.y + 8, r.w - 28, 40}, g.T(key + "_NAME"), 26, g.ui->Green(),
                       TextAnchor::MiddleCenter);
            g.ui->Say(Rect{r.x + 20, r.y + 48, r.w - 40, 54}, g.T(key + "_TEXT"), 19, g.ui->Cream(),
                      TextAnchor::MiddleCenter, FontStyle::Normal, false);
        } else {
            g.ui->Fill(r, g.ui->Panel());
            g.ui->Head(Rect{r.x + 14, r.y + 8, r.w - 28, 40}, "?????", 26, g.ui->Grey(),
                       TextAnchor::MiddleCenter);
            g.ui->Say(Rect{r.x + 20, r.y + 48, r.w - 40, 54}, g.T("SYS_TROPHY_LOCKED"), 19, g.ui->Grey(),
                      TextAnchor::MiddleCenter, FontStyle::Normal, false);
        }
    }

    g.ui->Say(Rect{580, 752, 160, 60},
              std::to_string(trophyPage + 1) + "/" + std::to_string(std::max(pages, 1)), 26, g.ui->Cream(),
              TextAnchor::MiddleCenter, FontStyle::Normal, false);
    // The cells above were already drawn from the old page, so a step taken here shows at the next
    // draw, through the value stored by SetTrophyPage.
    if (g.ui->Brush(Rect{150, 752, 200, 60}, g.T("SYS_TROPHY_PREV"), false, trophyPage > 0, 26, false))
        --trophyPage;
    if (g.ui->Brush(Rect{360, 752, 200, 60}, g.T("SYS_TROPHY_NEXT"), false, trophyPage + 1 < pages, 26,
                    false))
        ++trophyPage;
    g.collection->SetTrophyPage(trophyPage);
    if (g.ui->Brush(Rect{1200, 752, 280, 60}, g.T(names::text::SYS_05BTN_MNU_014), false, true, 28, false)) {
        g.collection->SetTrophiesOpen(false);
        g.media->Sound(names::sound::cancelselected);
    }
}

}  // namespace zolva
