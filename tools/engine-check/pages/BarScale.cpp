// The shipped bar from the seat at each quality and render scale. At 50 and 75 % the picture must
// be the full-scale one drawn coarser: the same where it is flat (placed, not shifted or
// flipped), its hard edges and ink still hard after the upscale, and the GUI over it still drawn
// at the window's own pixels. Pages run in name order, so each quality's 100 % page comes first
// and keeps its picture for the other two.

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "Check.hpp"
#include "bar/Bar.hpp"

namespace zolva::check {

namespace {

std::map<int, Image>& FullScale() {
    static std::map<int, Image> full;
    return full;
}

float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Pixels whose brightness jumps by more than a quarter to the next one on the right: outlines,
// ink and the edges of flat shapes. A blurring upscale spreads each jump over several pixels:
// plain bilinear filtering keeps a third of them at 50 % and three fifths at 75 %; the upscale
// keeps three quarters or more.
int HardEdges(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x + 1 < img.width; ++x)
            n += std::abs(Luma(img.At(x, y)) - Luma(img.At(x + 1, y))) > 0.25f;
    return n;
}

constexpr float GuiLineX = 101, GuiLineTop = 40, GuiLineHeight = 200;

void Build(Context& ctx, int quality, int percent) {
    auto bar = std::make_shared<Bar>(ctx.engine);
    bar->Build();
    bar->Effects(quality);
    bar->Glasses(true);
    ctx.engine.SetRenderScale(percent);
    ctx.tick = [bar](Engine&) { bar->AfterTick(); };
    ctx.gui = [](Gui& gui) {
        gui.SetPixelSpace(true);
        gui.Fill(Rect{GuiLineX, GuiLineTop, 1, GuiLineHeight}, Color(1));
        gui.SetPixelSpace(false);
    };
}

void Check(Context& ctx, const Image& img, int quality, int percent) {
    ctx.Expect(std::abs(ctx.engine.RenderScale() - float(percent) / 100) < 1e-4f,
               "drawn at " + std::to_string(percent) + " %");
    const int y = int(GuiLineTop + GuiLineHeight / 2);
    ctx.ExpectColor(img, {GuiLineX, float(y)}, Color(1), 0.02f, "the GUI line");
    for (float dx : {-2.0f, 2.0f}) {
        const Color c = img.At(int(GuiLineX + dx), y);
        ctx.Expect(Luma(c) < 0.8f, "the GUI line stays one window pixel wide (" + std::to_string(Luma(c)) +
                                       " two pixels beside it)");
    }
    if (percent == 100) {
        FullScale()[quality] = img;
        return;
    }
    auto it = FullScale().find(quality);
    if (it == FullScale().end() || it->second.width != img.width || it->second.height != img.height) {
        ctx.Expect(false, "the full-scale page of this quality ran first");
        return;
    }
    const Image& full = it->second;
    double diff = 0;
    for (int yy = 0; yy < img.height; ++yy)
        for (int x = 0; x < img.width; ++x) diff += std::abs(Luma(img.At(x, yy)) - Luma(full.At(x, yy)));
    diff /= double(img.width) * img.height;
    ctx.Expect(diff < 0.03,
               "the same picture as at full scale (mean brightness difference " + std::to_string(diff) + ")");
    const int edges = HardEdges(img), fullEdges = HardEdges(full);
    ctx.Expect(edges * 10 >= fullEdges * 7, "its hard edges and ink stay hard: " + std::to_string(edges) +
                                                " against " + std::to_string(fullEdges) + " at full scale");
}

struct Pages {
    Pages() {
        for (int q = 0; q < 3; ++q)
            for (int percent : {50, 75, 100})
                Register(Page{"bar_scale_q" + std::to_string(q) + "_" + std::to_string(percent),
                              [q, percent](Context& ctx) { Build(ctx, q, percent); },
                              [q, percent](Context& ctx, const Image& img) { Check(ctx, img, q, percent); }});
    }
};
const Pages pages;

}  // namespace

}  // namespace zolva::check
