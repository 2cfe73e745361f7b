// A picture that lives on in the driver only (as content pictures do) beside the same picture kept
// on the CPU: both must draw alike, the right way up, and only the first may have let go of its
// pixels, keeping its size and least alpha.

#include <memory>

#include "Check.hpp"

namespace zolva::check {

namespace {

// 8 × 8: red over the top half, blue under it, half transparent along the bottom row.
TexturePtr Halves(bool freed) {
    auto t = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t->SetPixel(x, y, y < 4 ? 255 : 0, 0, y < 4 ? 0 : 255, y == 7 ? 128 : 255);
    t->name = freed ? "freed" : "kept";
    t->filter = Filter::Nearest;
    t->releaseAfterUpload = freed;
    return t;
}

TexturePtr gFreed, gKept;

void Build(Context& ctx) {
    gFreed = Halves(true);
    gKept = Halves(false);
    MakeCamera(ctx.engine.scene, {0, 0, -3}, {0, 0, 1}, 50).clearColor = Color(0, 0, 0, 1);
    ctx.gui = [](Gui& gui) {
        gui.DrawTexture(Rect{100, 100, 400, 400}, gFreed, ScaleMode::StretchToFill);
        gui.DrawTexture(Rect{600, 100, 400, 400}, gKept, ScaleMode::StretchToFill);
    };
}

void Check(Context& ctx, const Image& img) {
    const float s = img.height / 900.0f;
    for (float x : {300.0f, 800.0f}) {
        const std::string which = x < 500 ? "the freed picture" : "the kept picture";
        ctx.ExpectColor(img, Vec2(x * s, 150 * s), Color(1, 0, 0, 1), 0.05f, which + ": red on top");
        ctx.ExpectColor(img, Vec2(x * s, 400 * s), Color(0, 0, 1, 1), 0.05f, which + ": blue below");
    }
    ctx.Expect(gFreed->Released() && gFreed->Pixels().empty(), "the freed picture let go of its pixels");
    ctx.Expect(gFreed->Width() == 8 && gFreed->Height() == 8, "and kept its size");
    ctx.Expect(gFreed->LeastAlpha() == 128, "and its least alpha");
    ctx.Expect(!gKept->Released() && gKept->Pixels().size() == 8 * 8 * 4,
               "the kept one still has its pixels");
    gFreed.reset();
    gKept.reset();
}

}  // namespace

ZOLVA_CHECK_PAGE("freed_pictures", Build, Check);

}  // namespace zolva::check
