#include <algorithm>
#include <cmath>
#include <string>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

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

void Game::DrawSearch() {
    const float now = static_cast<float>(engine.Time());
    if (run && (soulShown || now - coinPopAt < kCoinSeconds)) {
        Pic(Rect{-20, 150, 300, 72}, "coinbar");
        Say(Rect{30, 150, 180, 70}, std::to_string(run->p.coins), 34, Cream, TextAnchor::MiddleCenter,
            FontStyle::Bold, true);
        CoinPop(Rect{30, 118, 180, 40});
    }
    if (!soulShown) {
        Fill(Rect{797, 447, 6, 6}, Color(1, 1, 1, 0.75f));
        return;
    }
    const SoulDef& soul = *soulShown;

    ChoiceHands(true);
    Panel9(Rect{440, 520, 720, 240});
    Pic(Rect{520, 540, 560, 40}, "obi_green");
    Head(Rect{520, 536, 560, 46}, T(soul.name), 28, Ink, TextAnchor::MiddleCenter);
    Say(Rect{480, 596, 640, 150}, T(soul.sub), 24, Cream, TextAnchor::MiddleCenter, FontStyle::Normal, false);

    if (const int card = HintCard(soul); card > 0) {
        const Rect help{1092, 532, 52, 52};
        Pic(help, "help");
        if (Hit(help, true)) {
            cardHint = !cardHint;
            Sound("checkbutton");
        }
        if (cardHint && engine.gui.Repaint())
            Fit(Rect{690, 170, 220, 330},
                Art("card" + std::to_string(card) + "_" + std::to_string(std::clamp(soul.rankTo, 0, 3))));
    }

    const int coins = run ? run->p.coins : 0;
    if (OnHand(true, T("SYS_05BTN_DRK_SOUL_000"), coins >= soul.coin, std::to_string(soul.coin)))
        TakeSoul(true);
    else if (OnHand(false, T("SYS_05BTN_DRK_SOUL_010"), true))
        TakeSoul(false);
}

std::string Game::ActLabel(const std::string& spot) const {
    if (spot == "Vazovav") return T("SYS_BAR_FEMME");
    if (spot == "Stool") return "Sit down";
    if (search) {
        auto it = search->souls.find(spot);
        if (it != search->souls.end() && it->second)
            return search->count <= 0 ? "(no searches left)" : T("SYS_05BTN_INT_000");
    }
    if (data && spot != bunnySpot) {
        for (const SpotDef& s : data->spots)
            if (s.spot == spot && !s.label.empty()) return T(s.label);
    }
    return T("SYS_05BTN_INT_000");
}

void Game::DrawControls() {
    if (!Roaming()) {
        actShown.reset();
        return;
    }
    const float u = Units();
    const float height = static_cast<float>(engine.GetBackend().Height());
    const bool held = moveFinger >= 0;
    const Vec2 base = held ? Vec2(moveStart.x / u, (height - moveStart.y) / u) : StickHome();
    const Vec2 push = bar ? Vec2(bar->walk.Stick().x, -bar->walk.Stick().y) : Vec2(0);
    const Vec2 knob = held ? base + push * (StickReach * 0.75f) : base;
    Pic(Around(base, 236), "coin", Color(0.16f, 0.1f, 0.15f, 0.62f));
    Pic(Around(knob, 116), "coin", Color(1, 1, 1, held ? 0.95f : 0.6f));

    if (view != View::Search || walkingIn || !looking) return;
    const float now = static_cast<float>(engine.Time());
    if (looking != actShown) {
        actShown = looking;
        actShownAt = now;
    }
    // The button pops in with a smoothstep and keeps a slight breathing after.
    const float s = now - actShownAt;
    float d = std::min(1.0f, 6 * s);
    d = 3 * d * d - 2 * d * d * d;
    const float scale = d + (1 - d) * 0.55f + 0.025f * std::sin(4 * s);
    const Vec2 act = ActHome();
    Pic(Around(act, 170 * scale), "coin");
    const Rect box{act.x - 190, act.y + 92, 380, 70};
    Pic(box, "btn_on");
    Say(Rect{box.x, box.y - 2, box.w, box.h}, ActLabel(*looking), 30, Color(1), TextAnchor::MiddleCenter,
        FontStyle::Normal, false);
}

void Game::DrawNotices(float left) {
    if (static_cast<float>(engine.Time()) - savedAt >= kNoticeSeconds) return;
    const Rect r{left, 800, 330, 44};
    Pic(r, "banner");
    Say(r, T("SYS_AUTOSAVE_000"), 24, Ink, TextAnchor::MiddleCenter, FontStyle::Bold, false);
}

}  // namespace zolva
