#include <cstdlib>

#include <gtest/gtest.h>

#include "GuiPage.hpp"
#include "engine/content/Content.hpp"
#include "engine/gui/GuiRaster.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva {
namespace {

// Every language's page draws without a missing glyph, and the pictures have text in them. With
// ZOLVA_GUI_SHOTS set to a folder the pages are written there as PNG files to look at.
TEST(GuiPage, EveryLanguageDrawsWithoutMissingGlyphs) {
    TextSystem text(JoinPath(ContentDir(), "font"));
    Gui gui(text);
    auto samples = LoadGuiSamples(ZOLVA_SAMPLES);
    const char* shots = std::getenv("ZOLVA_GUI_SHOTS");
    for (const auto& lang : GuiPageLanguages()) {
        SCOPED_TRACE(lang.code);
        ASSERT_TRUE(samples.count(lang.code));
        GuiList list;
        GuiEvent repaint;
        repaint.position = {1220 * 0.8f + 10, 225 * 0.8f};  // over the second button
        gui.BeginPass(repaint, list, 720.0f / 900.0f);
        GuiPageStats stats = DrawGuiPage(gui, text, lang, samples[lang.code]);
        gui.EndPass();
        EXPECT_FALSE(stats.fontsMissing);
        EXPECT_EQ(stats.missingGlyphs, 0);
        GuiImage image{1280, 720, std::vector<std::uint8_t>(1280 * 720 * 4, 0)};
        RasterizeGui(list, image);
        // The paragraph panel holds light text pixels on its dark plate.
        int light = 0;
        for (int y = 120; y < 430; ++y)
            for (int x = 48; x < 620; ++x) light += (image.Pixel(x, y) >> 24) > 200;
        EXPECT_GT(light, 2000);
        if (shots) {
            MakeDir(shots);
            WritePng(JoinPath(shots, "gui_" + lang.code + ".png"), image.width, image.height,
                     image.rgba.data());
        }
    }
}

}  // namespace
}  // namespace zolva
