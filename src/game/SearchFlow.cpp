/*
 * Runs the bar search that follows a battle and dresses the room for each frame. The lasting state
 * sits in the run's progress and the live one in game_.search, so a search can be reopened from
 * progress alone. Interact routes the spot in view to a coroutine handed to the flows, or to
 * MeetSoul, whose answer comes back through TakeSoul and, when accepted, goes on to Swallow. Talk,
 * Visit and FinishSearch clear goMatch_ before their script and read it afterwards to choose
 * between the next round and the search.
 */
#include "game/SearchFlow.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"
#include "ui/Story.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {

namespace {

constexpr const char* kFam = "Vazovav";
constexpr const char* kStool = "Stool";
constexpr const char* kEntrance = "OP_EnterBar";

const std::array<const char*, 6> kRabbitAfterWin = {"RabbitBarTable",      "RabbitBox",
                                                    "RabbitUnderFamTable", "RabbitTreasureBox",
                                                    "RabbitArmorStool",    "RabbitFamRoomSide"};
constexpr const char* kRabbitAfterLoss = "RabbitToilet";

// Within this distance of the seat (x 0, z -0.4 on the floor) the walk-in ends.
constexpr float kSeatReach = 1.3f;
constexpr float kPreviewSeconds = 2.8f;
constexpr float kGainSeconds = 1.9f;

// Zero counts as a gain and gives "+0"; a negative number brings its own minus sign.
std::string Signed(int n) {
    return n >= 0 ? "+" + std::to_string(n) : std::to_string(n);
}

}  // namespace

// Does nothing when the search is already the base view, so a repeated call can't overwrite the
// search snapshot.
void SearchFlow::EnterSearch() {
    if (game_.screens->Base() == View::Search || !game_.match || !game_.run) return;
    Progress& p = game_.run->p;
    p.inSearch = true;
    p.searchWin = game_.matchFlow->LastWin();
    // The drink level is copied into progress because OpenSearch starts the search from there and
    // never looks at the match.
    p.searchDrunk = game_.match->player;
    // Taken after the three search fields are written, so a retry from this text lands in this
    // same search with its result and drink level.
    game_.saves->SetSearchSnapshot(ToJson(p));
    OpenSearch();
}

// Reads the result from progress and hands it back to the match flow, so a restored run and one
// coming straight from a battle take the same path.
void SearchFlow::OpenSearch() {
    if (!game_.run) return;
    Progress& p = game_.run->p;
    game_.matchFlow->SetLastWin(p.searchWin);
    searchWin_ = p.searchWin;
    game_.search = game_.run->StartSearch(searchWin_, p.searchDrunk);
    game_.screens->SetBase(View::Search);
    soulShown_ = nullptr;
    game_.saves->Save();

    game_.fam->SetHidden(p.famRoom);
    game_.fam->FamAnim(names::fam::DA_FamAnim_Idle_A_02, "");
    // These picks are the presentation's, so the run's seeded draws stay as they were.
    const std::array<float, 4> famPlaces = {0, 0, -1.5f, 1.5f};
    // Zero is in the table twice, so with even draws the Fam stands in the middle half the time
    // and at each side a quarter of the time.
    const float famX = famPlaces[static_cast<size_t>(game_.shared.Below(4))];

    // Cleared first, so a rabbit from the previous search does not linger when this draw yields
    // none. After a win one of six places is drawn; after a loss there is a single place.
    bunnySpot_.reset();
    if (game_.shared.Below(2) == 0) {
        if (searchWin_)
            bunnySpot_ = kRabbitAfterWin[static_cast<size_t>(
                game_.shared.Below(static_cast<int>(kRabbitAfterWin.size())))];
        else
            bunnySpot_ = kRabbitAfterLoss;
    }

    if (!game_.bar) return;
    game_.bar->walk.SetDrunk(0);
    game_.bar->Glasses(false);
    game_.bar->walk.SetFamAt(famX);
    game_.bar->Walk(true);
    game_.bar->Ghosts(Haunted());
    game_.bar->Bunny(bunnySpot_);
}

// Table entries without a soul are skipped, so the list can be shorter than the table.
std::vector<std::pair<std::string, std::string>> SearchFlow::Haunted() const {
    std::vector<std::pair<std::string, std::string>> list;
    if (!game_.search) return list;
    for (const auto& [spot, soul] : game_.search->souls)
        if (soul) list.emplace_back(spot, soul->id);
    return list;
}

std::vector<std::string> SearchFlow::SpotIds() const {
    std::vector<std::string> ids{kStool};
    if (bunnySpot_) ids.push_back(*bunnySpot_);
    if (game_.search && game_.run)
        for (const SpotDef* s : game_.run->Spots(*game_.search)) ids.push_back(s->spot);
    return ids;
}

// The order of the tests matters: the Fam, the rabbit and the stool are answered before the soul
// table and the rules' spots. The lookup for a waiting soul comes first because it also picks the
// sound.
void SearchFlow::Interact(const std::optional<std::string>& id) {
    if (!id) return;
    const SoulDef* waiting = nullptr;
    if (game_.search)
        if (auto it = game_.search->souls.find(*id); it != game_.search->souls.end()) waiting = it->second;
    game_.media->Sound(waiting ? names::sound::soul_interact : names::sound::checkbutton);

    if (*id == kFam) {
        game_.flows->Flow(Talk());
        return;
    }
    if (bunnySpot_ && *id == *bunnySpot_) {
        // Forgotten before its script starts, so the rabbit can be found once per search and
        // SpotIds stops listing it.
        bunnySpot_.reset();
        if (game_.bar) game_.bar->Bunny(std::nullopt);
        game_.flows->Flow(game_.story ? game_.story->Run(names::script::CS_Search_Rabbit) : Seq{});
        return;
    }
    if (*id == kStool) {
        game_.flows->Flow(FinishSearch());
        return;
    }
    if (!game_.search || !game_.run || !game_.data) return;
    // A waiting soul hides whatever else the spot offers. Meeting it spends nothing yet; TakeSoul
    // lowers the count. With no count left the sound plays and nothing opens.
    if (waiting) {
        if (game_.search->count > 0) MeetSoul(*waiting, *id);
        return;
    }
    const auto spot = std::find_if(game_.data->spots.begin(), game_.data->spots.end(),
                                   [&](const SpotDef& s) { return s.spot == *id; });
    if (spot == game_.data->spots.end()) return;
    // A spot with a cost is free while KeyAt finds a key there. Otherwise it takes one from the
    // count: with 1 left the visit goes ahead and leaves 0, and the next such spot is turned away.
    if (spot->cost && !game_.run->KeyAt(*id, game_.search->win)) {
        if (game_.search->count <= 0) return;
        --game_.search->count;
    }
    // Visit keeps this reference across its waits, so it must be the element in the rules' own
    // list and not a local copy.
    game_.flows->Flow(Visit(*spot));
}

Seq SearchFlow::Talk() {
    goMatch_ = false;
    if (game_.bar) {
        game_.bar->walk.SetFamAt(0);
        game_.bar->Focus();
    }
    if (game_.story) co_await game_.story->Run(names::script::CS_Search_FamTalk_Normal);
    if (goMatch_)
        co_await game_.matchFlow->NextRound();
    else
        ResumeWalking();
}

// The key is looked up before the script but granted after it, and only if the run still lacks it,
// so a script that hands the key over itself causes no second grant.
Seq SearchFlow::Visit(const SpotDef& spot) {
    const KeyDef* key = game_.search && game_.run ? game_.run->KeyAt(spot.spot, game_.search->win) : nullptr;
    goMatch_ = false;
    const bool scripted = game_.story && game_.story->Has(spot.script);
    if (scripted) co_await game_.story->Run(spot.script);
    if (key && game_.run && !game_.run->HasKey(key->id)) {
        game_.run->GrantKey(key->id);
        // Without a script nothing has told the player about the key, so a popup does and stays
        // until a click.
        if (!scripted) {
            game_.storyOverlay->SetPopupTitle(game_.T(key->name));
            game_.storyOverlay->SetPopupText(game_.T(key->desc));
            co_await game_.dialogue->WaitClick();
            game_.storyOverlay->SetPopupTitle({});
            game_.storyOverlay->SetPopupText({});
        }
    }
    // Saved after the script and the grant, and before a next round can begin, so the file holds
    // the new key.
    game_.saves->Save();
    if (goMatch_) co_await game_.matchFlow->NextRound();
}

Seq SearchFlow::FinishSearch() {
    goMatch_ = false;
    if (game_.bar) game_.bar->walk.SetFamAt(0);
    if (game_.story) co_await game_.story->Run(names::script::CS_Serach_ConfirmFinishSearch);
    if (goMatch_)
        co_await game_.matchFlow->NextRound();
    else
        ResumeWalking();
    // Reached on both paths; when a battle follows, not until NextRound has finished.
    game_.menus->Tutorial("HELP_050");
}

Seq SearchFlow::Swallow(const SoulDef& soul) {
    // Set before the first script and kept through the soul's own, since both may ask CurrentSoul;
    // cleared once they are done.
    currentSoul_ = &soul;
    if (game_.story) {
        co_await game_.story->Run(names::script::CS_Search_AcquireSoul);
        if (game_.story->Has(soul.script)) co_await game_.story->Run(soul.script);
    }
    currentSoul_ = nullptr;
    game_.presentation->SetPlayerAnimName(std::nullopt);
    if (game_.bar) game_.bar->Walk(false);
}

Seq SearchFlow::WalkIn() {
    // While this is set, TouchControls lets the player move and look even though a flow is
    // running.
    walkingIn_ = true;
    // A skip left over from an earlier flow would otherwise end the walk on its first test.
    game_.flows->SetFastForward(false);
    if (game_.bar) {
        game_.bar->Walk(false);
        game_.bar->Warp(kEntrance);
    }
    // Checked once per frame, with the bar tested again after each wait. Feet at x 0, z 0.8 are
    // 1.2 from the seat and end the walk; at x 1, z 0.6 they are about 1.41 away and it goes on.
    // Fast forward and auto play end it anywhere, and Seat then places the player.
    while (game_.bar && !game_.flows->FastForward() && !game_.flows->AutoPlay()) {
        const Vec3 feet = game_.bar->Feet();
        if (std::sqrt(feet.x * feet.x + (feet.z + 0.4f) * (feet.z + 0.4f)) <= kSeatReach) break;
        co_yield NextFrame{};
    }
    walkingIn_ = false;
    if (game_.bar) game_.bar->Seat();
}

// The script that just ran may have left the search, so the view is checked before the Fam and
// camera are touched.
void SearchFlow::ResumeWalking() {
    if (game_.screens->Base() != View::Search) return;
    if (game_.run) game_.fam->SetHidden(game_.run->p.famRoom);
    if (!game_.bar) return;
    game_.bar->ResetCamera();
    game_.bar->Walk(false);
}

// Only puts the soul on show: the search's table and count stay as they are until TakeSoul. The
// soul is kept by pointer, so it must come from the rules.
void SearchFlow::MeetSoul(const SoulDef& soul, const std::string& spot) {
    soulShown_ = &soul;
    soulSpot_ = spot;
    cardHint_ = false;
    if (game_.bar)
        if (const std::optional<Vec3> at = game_.bar->SpotPosition(spot))
            game_.bar->FocusOn(*at + Vec3(0, 0.15f, 0));
    game_.flows->SetLine(game_.T(soul.main));
    game_.dialogue->SetTypedLine(game_.flows->Line());
    game_.dialogue->SetTypedAt(static_cast<float>(game_.engine.Time()));
    game_.media->Sound(names::sound::texttype_soul);
}

void SearchFlow::TakeSoul(bool accept) {
    // Copied before the member is cleared, so the soul screen closes on every path, including the
    // early returns.
    const SoulDef* soul = soulShown_;
    soulShown_ = nullptr;
    cardHint_ = false;
    game_.flows->SetLine(std::nullopt);
    if (!soul || !game_.search || !game_.run) return;
    if (!accept) {
        // Declining also removes the soul from its spot, and it costs one from the count just as
        // accepting does.
        game_.search->souls.erase(soulSpot_);
    } else if (!game_.run->AcceptSoul(*game_.search, soulSpot_)) {
        // When the run does not accept the soul, the count is not lowered and nothing is saved;
        // the player simply walks on.
        if (game_.bar) game_.bar->Walk(false);
        return;
    }
    --game_.search->count;
    game_.saves->Save();
    if (game_.bar) game_.bar->Ghosts(Haunted());
    if (accept)
        game_.flows->Flow(Swallow(*soul));
    else if (game_.bar)
        game_.bar->Walk(false);
}

// Zero up to 70% of the player's limit, then rising evenly to 1 at the limit: 85 of 100 gives
// (0.85 - 0.7) / 0.3 = 0.5. A limit of 0 is read as 1 to avoid dividing by zero.
float SearchFlow::Drunkenness() const {
    if (game_.screens->Base() != View::Table || !game_.match || game_.flows->Busy()) return 0;
    const float d =
        (static_cast<float>(game_.match->player) / static_cast<float>(std::max(1, game_.match->PlayerMax())) -
         0.7f) /
        0.3f;
    return std::clamp(d, 0.0f, 1.0f);
}

std::vector<std::pair<std::string, bool>> SearchFlow::SpotGlows() const {
    std::vector<std::pair<std::string, bool>> glows;
    if (game_.screens->Base() == View::Search && game_.search && game_.run && !game_.flows->Busy())
        for (const SpotDef* s : game_.run->Spots(*game_.search))
            glows.emplace_back(s->spot, game_.search->souls.count(s->spot) > 0);
    return glows;
}

// Candles stand for the lives left and burn only in a search after a loss: 3 lives with 1 lost
// light 2.
int SearchFlow::LitCandles() const {
    if (game_.screens->Base() != View::Search || searchWin_ || !game_.run) return 0;
    return std::max(0, game_.run->MaxLives() - game_.run->p.livesLost);
}

void SearchFlow::DressRoom(bool inBar) {
    if (!game_.bar) return;
    // The level counts from 0 in progress, so the first level is graded as 1, the same grade used
    // outside the bar.
    if (inBar && game_.run)
        game_.bar->Grade(game_.run->p.level + 1, Drunkenness(), game_.bar->Eye().y < -2);
    else
        game_.bar->Grade(1, Drunkenness(), false);
    game_.bar->Rack(game_.screens->Base() == View::Table && game_.match &&
                    game_.match->phase == Phase::Shelf && !game_.flows->Busy());
    WriteScore();
    if (game_.match)
        game_.bar->Board(
            static_cast<float>(game_.match->fam) / static_cast<float>(std::max(1, game_.match->FamMax())),
            static_cast<float>(game_.match->player) /
                static_cast<float>(std::max(1, game_.match->PlayerMax())),
            game_.match->gauge, game_.presentation->Tilt());
    game_.bar->Glows(SpotGlows());
    game_.bar->Candles(LitCandles());
    if (game_.run) game_.bar->Keys(game_.run->p.keys);
}

// A running preview wins over the match's figures; with neither there is no writing, and
// WriteScore clears the board.
std::optional<BoardText> SearchFlow::Writing() const {
    const float now = static_cast<float>(game_.engine.Time());
    BoardText board;
    board.lines[0] = game_.T(names::text::SYS_05BTN_BOARD_000);
    board.lines[1] = game_.T(names::text::SYS_05BTN_BOARD_010);
    std::array<std::string, 8>& lines = board.lines;

    // previewAt_ starts at -10, so no preview shows when the engine's clock is near 0. The level
    // is range-checked here because Level() is read next.
    if (now - previewAt_ < kPreviewSeconds && game_.run && game_.run->p.level >= 0 &&
        static_cast<size_t>(game_.run->p.level) < game_.run->data.levels.size()) {
        const LevelDef& level = game_.run->Level();
        // A round past the level's table reads its last limit.
        const int round =
            std::clamp(game_.run->p.round, 0, std::max(0, static_cast<int>(level.famMax.size()) - 1));
        // With limits 10, 12 and 15, round 5 is clamped to index 2 and reads 15; an empty table
        // gives 0.
        int famLimit = level.famMax.empty() ? 0 : level.famMax[static_cast<size_t>(round)];
        // The cast drops the fraction: a factor of 1.5 would turn 15 into 22.
        if (game_.run->p.hard)
            famLimit = static_cast<int>(static_cast<float>(famLimit) * game_.run->data.hardFamMax);
        lines[2] = "1";
        lines[3] = "1";
        lines[4] = std::to_string(famLimit);
        lines[5] = std::to_string(game_.run->BaseMax());
        lines[6] = "+1";
        lines[7] = "+1";
        board.gains = true;
        return board;
    }
    if (game_.screens->Base() != View::Table || !game_.match) return std::nullopt;
    board.gains = now - game_.turnShow->BoardAt() < kGainSeconds;
    lines[2] = std::to_string(game_.match->fam);
    lines[3] = std::to_string(game_.match->player);
    // The shown limit can lie between whole numbers, so it is rounded for the board.
    lines[4] = std::to_string(static_cast<long>(std::nearbyint(game_.tableScreen->ShownMax())));
    lines[5] = std::to_string(game_.match->PlayerMax());
    // Once the gain time is over, the last two lines stay empty strings.
    if (board.gains) {
        lines[6] = "+" + std::to_string(game_.match->lastFamDrink);
        lines[7] = Signed(game_.match->lastGain);
    }
    return board;
}

void SearchFlow::WriteScore() {
    if (!game_.bar) return;
    const std::optional<BoardText> board = Writing();
    if (!board) {
        game_.bar->NoScore();
        return;
    }
    // With no heading font named, a null font is passed on and no lookup is made.
    const FontPtr font = game_.languages->HeadFont().empty()
                             ? nullptr
                             : game_.engine.text.FontFileOf(game_.languages->HeadFont());
    game_.bar->Score(font, board->lines, board->gains);
}

}  // namespace zolva
