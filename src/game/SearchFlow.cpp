#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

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

std::string Signed(int n) {
    return n >= 0 ? "+" + std::to_string(n) : std::to_string(n);
}

}  // namespace

void Game::EnterSearch() {
    if (view == View::Search || !match || !run) return;
    Progress& p = run->p;
    p.inSearch = true;
    p.searchWin = lastWin;
    p.searchDrunk = match->player;
    searchSave = ToJson(p);
    OpenSearch();
}

void Game::OpenSearch() {
    if (!run) return;
    Progress& p = run->p;
    searchWin = lastWin = p.searchWin;
    search = run->StartSearch(searchWin, p.searchDrunk);
    view = View::Search;
    soulShown = nullptr;
    Save();

    famHidden = p.famRoom;
    FamAnim("DA_FamAnim_Idle_A_02", "");
    // These picks are the presentation's, so the run's seeded draws stay as they were.
    const std::array<float, 4> famPlaces = {0, 0, -1.5f, 1.5f};
    const float famX = famPlaces[static_cast<size_t>(shared.Below(4))];

    bunnySpot.reset();
    if (shared.Below(2) == 0) {
        if (searchWin)
            bunnySpot =
                kRabbitAfterWin[static_cast<size_t>(shared.Below(static_cast<int>(kRabbitAfterWin.size())))];
        else
            bunnySpot = kRabbitAfterLoss;
    }

    if (!bar) return;
    bar->walk.SetDrunk(0);
    bar->Glasses(false);
    bar->walk.SetFamAt(famX);
    bar->Walk(true);
    bar->Ghosts(Haunted());
    bar->Bunny(bunnySpot);
}

std::vector<std::pair<std::string, std::string>> Game::Haunted() const {
    std::vector<std::pair<std::string, std::string>> list;
    if (!search) return list;
    for (const auto& [spot, soul] : search->souls)
        if (soul) list.emplace_back(spot, soul->id);
    return list;
}

std::vector<std::string> Game::SpotIds() const {
    std::vector<std::string> ids{kStool};
    if (bunnySpot) ids.push_back(*bunnySpot);
    if (search && run)
        for (const SpotDef* s : run->Spots(*search)) ids.push_back(s->spot);
    return ids;
}

void Game::Interact(const std::optional<std::string>& id) {
    if (!id) return;
    const SoulDef* waiting = nullptr;
    if (search)
        if (auto it = search->souls.find(*id); it != search->souls.end()) waiting = it->second;
    Sound(waiting ? "soul_interact" : "checkbutton");

    if (*id == kFam) {
        Flow(Talk());
        return;
    }
    if (bunnySpot && *id == *bunnySpot) {
        bunnySpot.reset();
        if (bar) bar->Bunny(std::nullopt);
        Flow(story ? story->Run("CS_Search_Rabbit") : Seq{});
        return;
    }
    if (*id == kStool) {
        Flow(FinishSearch());
        return;
    }
    if (!search || !run || !data) return;
    if (waiting) {
        if (search->count > 0) MeetSoul(*waiting, *id);
        return;
    }
    const auto spot =
        std::find_if(data->spots.begin(), data->spots.end(), [&](const SpotDef& s) { return s.spot == *id; });
    if (spot == data->spots.end()) return;
    if (spot->cost && !run->KeyAt(*id, search->win)) {
        if (search->count <= 0) return;
        --search->count;
    }
    Flow(Visit(*spot));
}

Seq Game::Talk() {
    goMatch = false;
    if (bar) {
        bar->walk.SetFamAt(0);
        bar->Focus();
    }
    if (story) co_await story->Run("CS_Search_FamTalk_Normal");
    if (goMatch)
        co_await NextRound();
    else
        ResumeWalking();
}

Seq Game::Visit(const SpotDef& spot) {
    const KeyDef* key = search && run ? run->KeyAt(spot.spot, search->win) : nullptr;
    goMatch = false;
    const bool scripted = story && story->Has(spot.script);
    if (scripted) co_await story->Run(spot.script);
    if (key && run && !run->HasKey(key->id)) {
        run->GrantKey(key->id);
        if (!scripted) {
            popupTitle = T(key->name);
            popupText = T(key->desc);
            co_await WaitClick();
            popupTitle.reset();
            popupText.reset();
        }
    }
    Save();
    if (goMatch) co_await NextRound();
}

Seq Game::FinishSearch() {
    goMatch = false;
    if (bar) bar->walk.SetFamAt(0);
    if (story) co_await story->Run("CS_Serach_ConfirmFinishSearch");
    if (goMatch)
        co_await NextRound();
    else
        ResumeWalking();
    Tutorial("HELP_050");
}

Seq Game::Swallow(const SoulDef& soul) {
    currentSoul = &soul;
    if (story) {
        co_await story->Run("CS_Search_AcquireSoul");
        if (story->Has(soul.script)) co_await story->Run(soul.script);
    }
    currentSoul = nullptr;
    playerAnim.reset();
    if (bar) bar->Walk(false);
}

Seq Game::WalkIn() {
    walkingIn = true;
    fastForward = false;
    if (bar) {
        bar->Walk(false);
        bar->Warp(kEntrance);
    }
    while (bar && !fastForward && !autoPlay) {
        const Vec3 feet = bar->Feet();
        if (std::sqrt(feet.x * feet.x + (feet.z + 0.4f) * (feet.z + 0.4f)) <= kSeatReach) break;
        co_yield NextFrame{};
    }
    walkingIn = false;
    if (bar) bar->Seat();
}

void Game::ResumeWalking() {
    if (view != View::Search) return;
    if (run) famHidden = run->p.famRoom;
    if (!bar) return;
    bar->ResetCamera();
    bar->Walk(false);
}

void Game::MeetSoul(const SoulDef& soul, const std::string& spot) {
    soulShown = &soul;
    soulSpot = spot;
    cardHint = false;
    if (bar)
        if (const std::optional<Vec3> at = bar->SpotPosition(spot)) bar->FocusOn(*at + Vec3(0, 0.15f, 0));
    line = T(soul.main);
    typedLine = line;
    typedAt = static_cast<float>(engine.Time());
    Sound("texttype_soul");
}

void Game::TakeSoul(bool accept) {
    const SoulDef* soul = soulShown;
    soulShown = nullptr;
    cardHint = false;
    line.reset();
    if (!soul || !search || !run) return;
    if (!accept) {
        search->souls.erase(soulSpot);
    } else if (!run->AcceptSoul(*search, soulSpot)) {
        if (bar) bar->Walk(false);
        return;
    }
    --search->count;
    Save();
    if (bar) bar->Ghosts(Haunted());
    if (accept)
        Flow(Swallow(*soul));
    else if (bar)
        bar->Walk(false);
}

float Game::Drunkenness() const {
    if (view != View::Table || !match || busy) return 0;
    const float d =
        (static_cast<float>(match->player) / static_cast<float>(std::max(1, match->PlayerMax())) - 0.7f) /
        0.3f;
    return std::clamp(d, 0.0f, 1.0f);
}

std::vector<std::pair<std::string, bool>> Game::SpotGlows() const {
    std::vector<std::pair<std::string, bool>> glows;
    if (view == View::Search && search && run && !busy)
        for (const SpotDef* s : run->Spots(*search))
            glows.emplace_back(s->spot, search->souls.count(s->spot) > 0);
    return glows;
}

int Game::LitCandles() const {
    if (view != View::Search || searchWin || !run) return 0;
    return std::max(0, run->MaxLives() - run->p.livesLost);
}

void Game::DressRoom(bool inBar) {
    if (!bar) return;
    if (inBar && run)
        bar->Grade(run->p.level + 1, Drunkenness(), bar->Eye().y < -2);
    else
        bar->Grade(1, Drunkenness(), false);
    bar->Rack(view == View::Table && match && match->phase == Phase::Shelf && !busy);
    WriteScore();
    if (match)
        bar->Board(static_cast<float>(match->fam) / static_cast<float>(std::max(1, match->FamMax())),
                   static_cast<float>(match->player) / static_cast<float>(std::max(1, match->PlayerMax())),
                   match->gauge, tilt);
    bar->Glows(SpotGlows());
    bar->Candles(LitCandles());
    if (run) bar->Keys(run->p.keys);
}

std::optional<BoardText> Game::Writing() const {
    const float now = static_cast<float>(engine.Time());
    BoardText board;
    board.lines[0] = T("SYS_05BTN_BOARD_000");
    board.lines[1] = T("SYS_05BTN_BOARD_010");
    std::array<std::string, 8>& lines = board.lines;

    if (now - previewAt < kPreviewSeconds && run && run->p.level >= 0 &&
        static_cast<size_t>(run->p.level) < run->data.levels.size()) {
        const LevelDef& level = run->Level();
        // A round past the level's table reads its last limit.
        const int round = std::clamp(run->p.round, 0, std::max(0, static_cast<int>(level.famMax.size()) - 1));
        int famLimit = level.famMax.empty() ? 0 : level.famMax[static_cast<size_t>(round)];
        if (run->p.hard) famLimit = static_cast<int>(static_cast<float>(famLimit) * run->data.hardFamMax);
        lines[2] = "1";
        lines[3] = "1";
        lines[4] = std::to_string(famLimit);
        lines[5] = std::to_string(run->BaseMax());
        lines[6] = "+1";
        lines[7] = "+1";
        board.gains = true;
        return board;
    }
    if (view != View::Table || !match) return std::nullopt;
    board.gains = now - boardAt < kGainSeconds;
    lines[2] = std::to_string(match->fam);
    lines[3] = std::to_string(match->player);
    lines[4] = std::to_string(static_cast<long>(std::nearbyint(shownMax)));
    lines[5] = std::to_string(match->PlayerMax());
    if (board.gains) {
        lines[6] = "+" + std::to_string(match->lastFamDrink);
        lines[7] = Signed(match->lastGain);
    }
    return board;
}

void Game::WriteScore() {
    if (!bar) return;
    const std::optional<BoardText> board = Writing();
    if (!board) {
        bar->NoScore();
        return;
    }
    const FontPtr font = headFont.empty() ? nullptr : engine.text.FontFileOf(headFont);
    bar->Score(font, board->lines, board->gains);
}

}  // namespace zolva
