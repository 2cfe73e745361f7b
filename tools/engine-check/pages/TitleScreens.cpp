// The title and the settings screens as the game draws them, over no save, with the shipped
// English table, fonts, images and palette, through the real renderer.

#include <cmath>
#include <memory>

#include "Check.hpp"
#include "GamePages.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"

namespace zolva::check {

namespace {

bool Near(const Color& a, const Color& b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

void Build(Context& ctx, View view) {
    auto game = PageGame(ctx);
    game->languages->Choose("en");
    game->screens->SetBase(view);
    ctx.pointer = Vec2(-1, -1);
    ctx.gui = [game](Gui& gui) { game->frame->Draw(gui); };
}

void CheckTitle(Context& ctx, const Image& img) {
    const int logo = CountInGroup(img, Rect{480, 115, 640, 390}, Lit);
    ctx.Expect(logo > 5000, "the logo (" + std::to_string(logo) + " lit pixels)");
    // Pink text on the active buttons; continue, inactive without a save, is grey.
    const Color pink(1, 0.02f, 0.35f, 1);
    auto isPink = [&](const Color& c) { return Near(c, pink, 0.12f); };
    for (float y : {512.0f, 624.0f, 680.0f}) {
        const int button = CountInGroup(img, Rect{660, y, 280, 50}, isPink);
        ctx.Expect(button > 60, "pink text on the button at y " + std::to_string(int(y)) + " (" +
                                    std::to_string(button) + " pixels)");
    }
    const int inactive = CountInGroup(img, Rect{660, 568, 280, 50}, isPink);
    const int greyText = CountInGroup(img, Rect{660, 568, 280, 50}, Lit);
    ctx.Expect(inactive == 0 && greyText > 60, "grey text on the inactive continue (" +
                                                   std::to_string(greyText) + " lit pixels, " +
                                                   std::to_string(inactive) + " pink)");
    const int about = CountInGroup(img, Rect{116, 694, 214, 46}, Lit);
    ctx.Expect(about > 200, "the about link (" + std::to_string(about) + " lit pixels)");
}

void CheckSettings(Context& ctx, const Image& img) {
    const Color green(0.2f, 0.85f, 0.55f, 1);
    const int heading =
        CountInGroup(img, Rect{430, 24, 740, 60}, [&](const Color& c) { return Near(c, green, 0.1f); });
    ctx.Expect(heading > 150, "the heading in green (" + std::to_string(heading) + " pixels)");
    // The sensitivity row (slot 3) holds the game tab's only slider, at half its track for the default of 1.
    const int knob = CountInGroup(img, Rect{818 + 350 + 135 - 8, 452 + 12, 16, 26},
                                  [&](const Color& c) { return Near(c, green, 0.1f); });
    ctx.Expect(knob > 150, "the sensitivity knob at the middle (" + std::to_string(knob) + " pixels)");
    const int tabs = CountInGroup(img, Rect{144, 226, 1316, 62}, Lit);
    ctx.Expect(tabs > 1000, "the three tabs (" + std::to_string(tabs) + " lit pixels)");
    const int back = CountInGroup(img, Rect{1222, 718, 258, 54}, Lit);
    ctx.Expect(back > 300, "the back button (" + std::to_string(back) + " lit pixels)");
}

ZOLVA_CHECK_PAGE(
    "title_screen", [](Context& ctx) { Build(ctx, View::Title); }, CheckTitle);
ZOLVA_CHECK_PAGE(
    "settings_screen", [](Context& ctx) { Build(ctx, View::Settings); }, CheckSettings);

}  // namespace

}  // namespace zolva::check
