// The shipped bar from the seat, through the real renderer: the room fills the picture, and a test
// picture on the Fam's quad is keyed (its green quarter shows the room behind) and faces the player
// unmirrored (its green quarter on the viewer's left).

#include <cmath>
#include <memory>

#include "Check.hpp"
#include "bar/Bar.hpp"

namespace zolva::check {

namespace {

// A 64 × 36 picture: the left quarter key green, the rest magenta.
TexturePtr TestPicture() {
    auto t = std::make_shared<Texture>(64, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x)
            if (x < 16)
                t->SetPixel(x, y, 0, 255, 0, 255);
            else
                t->SetPixel(x, y, 230, 30, 200, 255);
    return t;
}

void Build(Context& ctx) {
    // The bar lives as long as the page's frames do.
    auto bar = std::make_shared<Bar>(ctx.engine);
    bar->Build();
    // The picture's own colours are checked: the grading and ink would shift them.
    bar->Effects(0);
    bar->Glasses(true);
    auto picture = TestPicture();
    ctx.tick = [bar, picture](Engine&) {
        bar->Vazovav(picture, true);
        bar->AfterTick();
    };
}

void Check(Context& ctx, const Image& img) {
    // Her quad: 1.9 m high at (0, 1.74, -2.12), 3.38 m wide; 0.46 m above its centre clears the
    // candles and lamps on the table.
    const Vec2 magenta = ctx.ToScreen({-0.6f, 2.2f, -2.12f});
    const Vec2 keyed = ctx.ToScreen({1.35f, 2.2f, -2.12f});
    ctx.ExpectColor(img, magenta, Color(230 / 255.f, 30 / 255.f, 200 / 255.f, 1), 0.08f,
                    "her picture's right part on the viewer's right");
    const Color behind = img.At(int(keyed.x), int(keyed.y));
    ctx.Expect(behind.g < 0.5f || behind.g < std::max(behind.r, behind.b) + 0.1f,
               "her picture's green quarter keyed out on the viewer's left");
    ctx.Expect(keyed.x < magenta.x, "the green quarter is left of the magenta part");

    // The room closes round the seat: almost nothing of the camera's clear colour shows.
    int clear = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color c = img.At(x, y);
            clear += std::abs(c.r - 0.03f) < 0.006f && std::abs(c.g - 0.01f) < 0.006f &&
                     std::abs(c.b - 0.03f) < 0.006f;
        }
    ctx.Expect(clear < img.width * img.height / 100,
               "the room fills the picture (" + std::to_string(clear) + " pixels of clear colour)");
}

}  // namespace

ZOLVA_CHECK_PAGE("bar_seated", Build, Check);

}  // namespace zolva::check
