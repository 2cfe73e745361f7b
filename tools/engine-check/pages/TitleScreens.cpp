// The title and the settings screens as the game draws them, over no save, with the shipped
// English table, fonts, images and palette, through the real renderer.

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>

#include "Check.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Game.hpp"

namespace zolva::check {

namespace {

bool Near(const Color& a, const Color& b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

void Build(Context& ctx, View view) {
    // An empty data folder, so that no save on this machine changes what the title shows.
    SetDataDir(
        (std::filesystem::temp_directory_path() / ("zolva-check-" + std::to_string(::getpid()))).string());
    auto game = std::make_shared<Game>(ctx.engine);
    game->data = std::make_shared<RulesData>(game->ReadJson<RulesData>("rules"));
    game->Language("en");
    game->LoadPalette();
    game->view = view;
    ctx.pointer = Vec2(-1, -1);
    ctx.gui = [game](Gui& gui) { game->DrawGui(gui); };
}

// Counts the pixels of a group rectangle that pass `test`.
template <class Test>
int Count(const Image& img, Rect r, Test test) {
    const float scale = img.height / 900.0f;
    const float left = (img.width / scale - 1600) / 2;
    int n = 0;
    for (int y = int(r.y * scale); y < int((r.y + r.h) * scale); ++y)
        for (int x = int((left + r.x) * scale); x < int((left + r.x + r.w) * scale); ++x)
            n += test(img.At(x, y));
    return n;
}

bool Lit(const Color& c) {
    return c.r > 0.15f || c.g > 0.15f || c.b > 0.15f;
}

void CheckTitle(Context& ctx, const Image& img) {
    const int logo = Count(img, Rect{480, 115, 640, 390}, Lit);
    ctx.Expect(logo > 5000, "the logo (" + std::to_string(logo) + " lit pixels)");
    // Pink text on the active buttons; continue, inactive without a save, is grey.
    const Color pink(1, 0.02f, 0.35f, 1);
    auto isPink = [&](const Color& c) { return Near(c, pink, 0.12f); };
    for (float y : {512.0f, 624.0f, 680.0f}) {
        const int button = Count(img, Rect{660, y, 280, 50}, isPink);
        ctx.Expect(button > 60, "pink text on the button at y " + std::to_string(int(y)) + " (" +
                                    std::to_string(button) + " pixels)");
    }
    const int inactive = Count(img, Rect{660, 568, 280, 50}, isPink);
    const int greyText = Count(img, Rect{660, 568, 280, 50}, Lit);
    ctx.Expect(inactive == 0 && greyText > 60, "grey text on the inactive continue (" +
                                                   std::to_string(greyText) + " lit pixels, " +
                                                   std::to_string(inactive) + " pink)");
    const int about = Count(img, Rect{116, 694, 214, 46}, Lit);
    ctx.Expect(about > 200, "the about link (" + std::to_string(about) + " lit pixels)");
}

void CheckSettings(Context& ctx, const Image& img) {
    const Color green(0.2f, 0.85f, 0.55f, 1);
    const int heading =
        Count(img, Rect{430, 24, 740, 60}, [&](const Color& c) { return Near(c, green, 0.1f); });
    ctx.Expect(heading > 150, "the heading in green (" + std::to_string(heading) + " pixels)");
    // The sensitivity row (slot 3) holds the game tab's only slider, at half its track for the default of 1.
    const int knob = Count(img, Rect{818 + 350 + 135 - 8, 452 + 12, 16, 26},
                           [&](const Color& c) { return Near(c, green, 0.1f); });
    ctx.Expect(knob > 150, "the sensitivity knob at the middle (" + std::to_string(knob) + " pixels)");
    const int tabs = Count(img, Rect{144, 226, 1316, 62}, Lit);
    ctx.Expect(tabs > 1000, "the three tabs (" + std::to_string(tabs) + " lit pixels)");
    const int back = Count(img, Rect{1222, 718, 258, 54}, Lit);
    ctx.Expect(back > 300, "the back button (" + std::to_string(back) + " lit pixels)");
}

ZOLVA_CHECK_PAGE(
    "title_screen", [](Context& ctx) { Build(ctx, View::Title); }, CheckTitle);
ZOLVA_CHECK_PAGE(
    "settings_screen", [](Context& ctx) { Build(ctx, View::Settings); }, CheckSettings);

}  // namespace

}  // namespace zolva::check
