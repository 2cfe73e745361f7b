/*
 * Draws the search view and the walking controls in immediate mode: each pass reads the game
 * state, draws it and hands a press on to searchFlow. DrawView, reached through the base screen
 * registered for View::Search, decides whether DrawSearch runs, while DrawControls and DrawNotices
 * test their own conditions. actShown_ and actShownAt_ carry the act button's spot and start time
 * from pass to pass, which is what times its pop-in.
 */
#include "ui/SearchScreen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "overlays/Hands.hpp"
#include "screens/Menus.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {

namespace {

constexpr float kCoinSeconds = 2;
constexpr float kNoticeSeconds = 2.5f;

// A square of side `size` centred on `c`.
Rect Around(Vec2 c, float size) {
    return {c.x - size / 2, c.y - size / 2, size, size};
}

// The card a soul's hint shows: the first it ranks up, else the first it draws from; 0 for none.
int HintCard(const SoulDef& soul) {
    if (!soul.rankUp.empty()) return soul.rankUp.front();
    if (!soul.drawFrom.empty()) return soul.drawFrom.front().trick;
    return 0;
}

}  // namespace

// The stack keeps the address of view_, so this object must stay in place for as long as the stack
// may draw the search view.
SearchScreen::SearchScreen(Game& game) : game_(game) {
    game_.screens->SetBaseScreen(View::Search, view_);
}

void SearchScreen::DrawView() {
    if (game_.search && !game_.flows->Busy()) DrawSearch();
}

void SearchScreen::DrawSearch() {
    const float now = static_cast<float>(game_.engine.Time());
    // The coins stay up for the whole soul screen, and otherwise for two seconds after a coin
    // change.
    if (game_.run && (game_.searchFlow->SoulShown() || now - game_.frameStep->CoinPopAt() < kCoinSeconds)) {
        game_.ui->Pic(Rect{-20, 150, 300, 72}, names::ui::coinbar);
        game_.ui->Say(Rect{30, 150, 180, 70}, std::to_string(game_.run->p.coins), 34, game_.ui->Cream(),
                      TextAnchor::MiddleCenter, FontStyle::Bold, true);
        game_.tableScreen->CoinPop(Rect{30, 118, 180, 40});
    }
    if (!game_.searchFlow->SoulShown()) {
        // A dot of 6 units from (797, 447) has its centre at (800, 450), the middle of the 1600 by
        // 900 group.
        game_.ui->Fill(Rect{797, 447, 6, 6}, Color(1, 1, 1, 0.75f));
        return;
    }
    const SoulDef& soul = *game_.searchFlow->SoulShown();

    game_.hands->ChoiceHands(true);
    game_.ui->Panel9(Rect{440, 520, 720, 240});
    game_.ui->Pic(Rect{520, 540, 560, 40}, names::ui::obi_green);
    game_.ui->Head(Rect{520, 536, 560, 46}, game_.T(soul.name), 28, game_.ui->Ink(),
                   TextAnchor::MiddleCenter);
    game_.ui->Say(Rect{480, 596, 640, 150}, game_.T(soul.sub), 24, game_.ui->Cream(),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);

    if (const int card = HintCard(soul); card > 0) {
        const Rect help{1092, 532, 52, 52};
        game_.ui->Pic(help, names::ui::help);
        if (game_.ui->Hit(help, true)) {
            // The toggle comes before the CardHint test below, so that test already sees the new
            // state. The rank in the picture's name is clamped to 0..3, so a rankTo of 5 asks for
            // the picture ending in "_3".
            game_.searchFlow->SetCardHint(!game_.searchFlow->CardHint());
            game_.media->Sound(names::sound::checkbutton);
        }
        if (game_.searchFlow->CardHint() && game_.engine.gui.Repaint())
            game_.ui->Fit(Rect{690, 170, 220, 330},
                          game_.ui->Art("card" + std::to_string(card) + "_" +
                                        std::to_string(std::clamp(soul.rankTo, 0, 3))));
    }

    // Without a run the purse counts as 0, so a soul with a price cannot be taken. The else below
    // lets one pass take or refuse the soul, not both.
    const int coins = game_.run ? game_.run->p.coins : 0;
    if (game_.menus->OnHand(true, game_.T(names::text::SYS_05BTN_DRK_SOUL_000), coins >= soul.coin,
                            std::to_string(soul.coin)))
        game_.searchFlow->TakeSoul(true);
    else if (game_.menus->OnHand(false, game_.T(names::text::SYS_05BTN_DRK_SOUL_010), true))
        game_.searchFlow->TakeSoul(false);
}

// The first match wins: the two fixed spots, then a soul waiting at the spot, then the spot's own
// label, then the general text. A soul entry that is empty falls through to the later steps.
std::string SearchScreen::ActLabel(const std::string& spot) const {
    if (spot == "Vazovav") return game_.T(names::text::SYS_BAR_FEMME);
    if (spot == "Stool") return "Sit down";
    if (game_.search) {
        auto it = game_.search->souls.find(spot);
        if (it != game_.search->souls.end() && it->second)
            return game_.search->count <= 0 ? "(no searches left)" : game_.T(names::text::SYS_05BTN_INT_000);
    }
    // The bunny's spot skips its own label and gets the general text.
    if (game_.data && spot != game_.searchFlow->BunnySpot()) {
        for (const SpotDef& s : game_.data->spots)
            if (s.spot == spot && !s.label.empty()) return game_.T(s.label);
    }
    return game_.T(names::text::SYS_05BTN_INT_000);
}

void SearchScreen::DrawControls() {
    if (!game_.touch->Roaming()) {
        // Forgetting the spot here makes the button pop in again when roaming resumes, even at the
        // same spot.
        actShown_.reset();
        return;
    }
    const float u = game_.touch->Units();
    const float height = static_cast<float>(game_.engine.GetBackend().Height());
    const bool held = game_.touch->MoveFinger() >= 0;
    // Touch positions count up from the bottom in pixels and the canvas counts down from the top
    // in units, hence the flip and the division. With a height of 900 and u at 1, a touch at y 200
    // lands at 700. The stick's y is negated below for the same reason.
    const Vec2 base = held ? Vec2(game_.touch->MoveStart().x / u, (height - game_.touch->MoveStart().y) / u)
                           : game_.touch->StickHome();
    const Vec2 push = game_.bar ? Vec2(game_.bar->walk.Stick().x, -game_.bar->walk.Stick().y) : Vec2(0);
    const Vec2 knob = held ? base + push * (TouchControls::StickReach * 0.75f) : base;
    game_.ui->Pic(Around(base, 236), names::ui::coin, Color(0.16f, 0.1f, 0.15f, 0.62f));
    game_.ui->Pic(Around(knob, 116), names::ui::coin, Color(1, 1, 1, held ? 0.95f : 0.6f));

    if (game_.screens->Base() != View::Search || game_.searchFlow->WalkingIn() ||
        !game_.searchFlow->Looking())
        return;
    const float now = static_cast<float>(game_.engine.Time());
    // The clock restarts when the spot differs from the last one shown. Looking away returns above
    // without clearing it, so looking back at the same spot does not replay the pop.
    if (game_.searchFlow->Looking() != actShown_) {
        actShown_ = game_.searchFlow->Looking();
        actShownAt_ = now;
    }
    // The button pops in with a smoothstep and keeps a slight breathing after.
    const float s = now - actShownAt_;
    // The pop lasts a sixth of a second and starts at 0.55 of full size. Halfway, d is 0.5, the
    // smoothstep keeps it at 0.5, and the scale is 0.775 plus the small sine.
    float d = std::min(1.0f, 6 * s);
    d = 3 * d * d - 2 * d * d * d;
    const float scale = d + (1 - d) * 0.55f + 0.025f * std::sin(4 * s);
    const Vec2 act = game_.touch->ActHome();
    game_.ui->Pic(Around(act, 170 * scale), names::ui::coin);
    const Rect box{act.x - 190, act.y + 92, 380, 70};
    game_.ui->Pic(box, names::ui::btn_on);
    game_.ui->Say(Rect{box.x, box.y - 2, box.w, box.h}, ActLabel(*game_.searchFlow->Looking()), 30, Color(1),
                  TextAnchor::MiddleCenter, FontStyle::Normal, false);
}

void SearchScreen::DrawNotices(float left) {
    // savedAt_ starts at -10, so no notice shows at time 0, before a first save.
    if (static_cast<float>(game_.engine.Time()) - savedAt_ >= kNoticeSeconds) return;
    const Rect r{left, 800, 330, 44};
    game_.ui->Pic(r, names::ui::banner);
    game_.ui->Say(r, game_.T(names::text::SYS_AUTOSAVE_000), 24, game_.ui->Ink(), TextAnchor::MiddleCenter,
                  FontStyle::Bold, false);
}

}  // namespace zolva
