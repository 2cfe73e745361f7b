// The boot notice as the game draws it: the controller's GUI frame in the Boot view, with the
// shipped English table, fonts and palette, through the real renderer.

#include <cmath>
#include <memory>

#include "Check.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"

namespace zolva::check {

namespace {

constexpr Color kHeading{0.82f, 0.1f, 0.35f, 1};

bool Near(const Color& a, const Color& b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

void Build(Context& ctx) {
    // The game lives as long as the page's drawing does, so it goes before the engine.
    auto game = std::make_shared<Game>(ctx.engine);
    game->data = std::make_shared<RulesData>(game->ReadJson<RulesData>("rules"));
    game->languages->Choose("en");
    game->ui->LoadPalette();
    game->screens->SetBase(View::Boot);
    ctx.pointer = Vec2(-1, -1);
    ctx.gui = [game](Gui& gui) { game->frame->Draw(gui); };
}

void Check(Context& ctx, const Image& img) {
    const float scale = img.height / 900.0f;
    const float left = (img.width / scale - 1600) / 2;
    // Counts the pixels of a group rectangle that pass `test`.
    auto count = [&](Rect r, auto test) {
        int n = 0;
        for (int y = int(r.y * scale); y < int((r.y + r.h) * scale); ++y)
            for (int x = int((left + r.x) * scale); x < int((left + r.x + r.w) * scale); ++x)
                n += test(img.At(x, y));
        return n;
    };
    auto heading = [](const Color& c) { return Near(c, kHeading, 0.08f); };
    auto white = [](const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
    auto lit = [](const Color& c) { return c.r > 0.05f || c.g > 0.05f || c.b > 0.05f; };
    const Rect headingBox{258, 175, 1000, 60}, bodyBox{258, 255, 960, 480};

    const int red = count(headingBox, heading);
    ctx.Expect(red > 150, "the heading in its colour (" + std::to_string(red) + " pixels)");
    ctx.Expect(count(headingBox, white) == 0, "no white in the heading");
    const int light = count(bodyBox, white);
    ctx.Expect(light > 2000, "the notice's text in white (" + std::to_string(light) + " pixels)");
    ctx.Expect(count(bodyBox, heading) == 0, "no heading colour in the text");
    // Black everywhere else: above the heading, below the text and right of its wrap width.
    ctx.Expect(count(Rect{0, 0, 1600, 170}, lit) == 0, "black above the heading");
    ctx.Expect(count(Rect{0, 740, 1600, 160}, lit) == 0, "black below the text");
    ctx.Expect(count(Rect{1230, 0, 370, 900}, lit) == 0, "black right of the text");
    ctx.ExpectColor(img, Vec2(2, 2), Color(0, 0, 0, 1), 0.02f, "the backdrop's corner");
}

ZOLVA_CHECK_PAGE("boot_notice", Build, Check);

}  // namespace

}  // namespace zolva::check
