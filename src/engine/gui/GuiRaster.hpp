#pragma once
// Draws a GUI list into RGBA pixels on the CPU: what the GPU backend shows, without a device, so
// headless tests and tools can look at the GUI. Materials are drawn as their plain texture.

#include <cstdint>
#include <vector>

#include "engine/render/Gui.hpp"

namespace zolva {

struct GuiImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;           // rows top to bottom
    std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA
};

// Blends the quads over `image` in order (source-over alpha, bilinear texture sampling).
void RasterizeGui(const GuiList& list, GuiImage& image);

}  // namespace zolva
