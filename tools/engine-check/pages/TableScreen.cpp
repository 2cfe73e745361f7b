// The table screen in each phase of a battle as the game draws it, with the shipped rules, English
// table, pictures and palette, through the real renderer (the 3D table behind it is not built).

#include <functional>
#include <memory>
#include <string>

#include "Check.hpp"
#include "GamePages.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "overlays/Hands.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva::check {

namespace {

// A battle on the first table, set up by `arrange` once it is dealt.
void Build(Context& ctx, const std::function<void(Game&)>& arrange) {
    auto game = PageGame(ctx);
    game->languages->Choose("en");
    game->hands->LoadHands();
    game->run = std::make_unique<Run>(*game->data, nullptr, 11u);
    game->run->p.coins = 240;
    // The shipped room, so that the glasses stand where the seated camera shows them.
    game->bar = std::make_unique<Bar>(ctx.engine);
    game->bar->Build();
    game->match =
        std::make_unique<Match>(*game->run, [g = game.get()](const std::string& k) { return g->T(k); });
    game->screens->SetBase(View::Table);
    arrange(*game);
    ctx.pointer = Vec2(-1, -1);
    ctx.gui = [game](Gui& gui) { game->frame->Draw(gui); };
}

// Each rectangle of the group holds at least `least` lit pixels per 1000 of its area.
std::function<void(Context&, const Image&)> LitIn(std::vector<std::pair<std::string, Rect>> areas,
                                                  int least = 20) {
    return [areas = std::move(areas), least](Context& ctx, const Image& img) {
        const float scale = img.height / 900.0f;
        for (const auto& [what, r] : areas) {
            const int lit = CountInGroup(img, r, Lit);
            const int want = int(r.w * r.h * scale * scale) * least / 1000;
            ctx.Expect(lit >= want,
                       what + " (" + std::to_string(lit) + " lit pixels, want " + std::to_string(want) + ")");
        }
    };
}

const Rect kCoins{-20, 330, 372, 88};

void Shelf(Game&) {}

// Locked in, with the glasses already shuffled onto the table.
void LockedIn(Game& g) {
    g.matchFlow->LockIn();
    g.bar->props.StopShuffle();
}

void Pick(Game& g) {
    LockedIn(g);
    g.match->myPicks = 2;
    g.tableScreen->SetMarked({1});
    g.run->p.hand = {1, 4};
}

void Hand(Game& g) {
    Pick(g);
    g.tableScreen->SetMarked({});
    g.run->p.hand = {1, 3, 4, 8};
    g.tableScreen->SetShowHand(true);
}

void Status(Game& g) {
    Pick(g);
    g.tableScreen->SetStatusOpen(true);
}

void Target(Game& g) {
    LockedIn(g);
    g.match->phase = Phase::Target;
    g.match->glasses[0].revealed = true;
}

void HouseRule(Game& g) {
    LockedIn(g);
    g.match->phase = Phase::FamRule;
    g.match->offer = g.match->NewOffer(nullptr);
    g.match->rule = {1};
}

void Discard(Game& g) {
    LockedIn(g);
    g.run->p.hand = {1, 2, 5, 6, 9, 10};
    g.match->phase = Phase::Discard;
    g.tableScreen->SetMarked({1, 3});
}

// The coin toss settled on its drink, the refusal's X and a card burning, all at once.
void Flourishes(Game& g) {
    Pick(g);
    g.tableScreen->SetMarked({});
    // The engine's clock runs on over the pages before this one.
    const float now = float(g.engine.Time());
    g.match->coinResult = 40;
    g.tableScreen->StartFlourishes(now - 1.3f, now - 0.4f);
    g.matchFlow->Burn("card5_0", now - 0.2f);
}

ZOLVA_CHECK_PAGE(
    "table_flourishes", [](Context& ctx) { Build(ctx, Flourishes); },
    LitIn({{"the coin", Rect{690, 190, 220, 220}}, {"the drink's name", Rect{500, 420, 600, 60}}}, 5));
ZOLVA_CHECK_PAGE(
    "table_shelf", [](Context& ctx) { Build(ctx, Shelf); },
    LitIn({{"the coins", kCoins},
           {"the score box", Rect{392, 578, 818, 190}},
           {"the lock-in brush", Rect{1286, 686, 314, 76}},
           {"the banner", Rect{1146, 170, 412, 36}}}));
ZOLVA_CHECK_PAGE(
    "table_pick", [](Context& ctx) { Build(ctx, Pick); },
    LitIn({{"the coins", kCoins}, {"the confirm button", Rect{600, 824, 400, 60}}}));
ZOLVA_CHECK_PAGE(
    "table_hand", [](Context& ctx) { Build(ctx, Hand); },
    LitIn({{"the hand's cards", Rect{100, 616, 1400, 176}}}));
ZOLVA_CHECK_PAGE(
    "table_status", [](Context& ctx) { Build(ctx, Status); },
    LitIn({{"the status panel", Rect{40, 450, 390, 280}}}));
ZOLVA_CHECK_PAGE(
    "table_target", [](Context& ctx) { Build(ctx, Target); },
    LitIn({{"the caption", Rect{400, 790, 800, 50}}}, 5));
ZOLVA_CHECK_PAGE(
    "table_house_rule", [](Context& ctx) { Build(ctx, HouseRule); },
    LitIn({{"the offer's panel", Rect{430, 470, 740, 270}}, {"the rule in force", Rect{40, 96, 330, 42}}}));
ZOLVA_CHECK_PAGE(
    "table_discard", [](Context& ctx) { Build(ctx, Discard); },
    LitIn({{"the title box", Rect{540, 330, 520, 70}}, {"the cards", Rect{300, 430, 1000, 300}}}));

}  // namespace

}  // namespace zolva::check
