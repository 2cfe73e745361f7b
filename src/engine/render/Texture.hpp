#pragma once
// A texture is plain RGBA8 pixels kept on the CPU side; backends upload it when its revision
// changes, so the glyph atlas and video frames only call SetPixels/UpdateRegion each frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zolva {

enum class Wrap { Clamp, Repeat };
enum class Filter { Linear, Nearest };

struct GpuHandle;  // backend-owned; released when the texture, mesh or shader goes

class Texture {
public:
    Texture(int width, int height, Wrap wrap = Wrap::Clamp, Filter filter = Filter::Linear);

    int Width() const { return width; }
    int Height() const { return height; }

    // Rows top to bottom, 4 bytes per pixel; resizes the texture when the size differs.
    void SetPixels(int w, int h, const std::uint8_t* rgba);
    void SetPixels(int w, int h, std::vector<std::uint8_t> rgba);
    // Replaces a sub-rectangle (rows of `w` pixels); out-of-range parts are clipped.
    void UpdateRegion(int x, int y, int w, int h, const std::uint8_t* rgba);
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // Pixel (x, y) from the top-left as 0xRRGGBBAA; 0 outside.
    std::uint32_t Pixel(int x, int y) const;

    // Empty once the pixels were released (see `releaseAfterUpload`).
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    std::uint64_t Revision() const { return revision; }

    // The least alpha of all its pixels (255 for an opaque picture), kept when the pixels go.
    std::uint8_t LeastAlpha() const;
    // Set for a picture nothing edits or reads back (content images): once a backend holds it,
    // the backend takes the pixels with TakePixels and frees them, so it lives in one copy.
    bool releaseAfterUpload = false;
    // Hands the pixels over and leaves none: the size and LeastAlpha stay; editing calls are then
    // ignored until SetPixels gives it pixels again.
    std::vector<std::uint8_t> TakePixels();
    bool Released() const { return released; }

    // What changed since the backend last took the pixels: the whole image (new pixels or size) or
    // the box around the regions and pixels set since, so a glyph atlas re-uploads only new glyphs.
    struct Dirty {
        bool whole = false;
        int x = 0, y = 0, w = 0, h = 0;  // empty when nothing changed
    };
    Dirty Changed() const;
    void MarkUploaded();

    std::string name;  // resource name when loaded by name, for logs and tests
    Wrap wrap;
    Filter filter;

    std::shared_ptr<GpuHandle> gpu;  // backend state

private:
    int width, height;
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 1;
    bool dirtyWhole = true;
    bool released = false;
    mutable int leastAlpha = -1;                             // -1: not scanned since the pixels changed
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;  // half-open box
    void Touch(int x0, int y0, int x1, int y1);
};

using TexturePtr = std::shared_ptr<Texture>;

// A 1 × 1 white texture shared by everything that draws a plain colour.
TexturePtr WhiteTexture();

}  // namespace zolva
