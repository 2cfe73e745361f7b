/*
 * Tests the palette's colours in a fixed order and returns the first problem as text, led by the
 * colour's name.
 */
#include "data/Look.hpp"

namespace zolva {

std::string CheckPalette(const PaletteDef& p) {
    const std::pair<const char*, const std::vector<float>*> colours[] = {
        {"Pink", &p.Pink}, {"Cream", &p.Cream}, {"Ink", &p.Ink},
        {"Grey", &p.Grey}, {"Green", &p.Green}, {"Panel", &p.Panel}};
    for (const auto& [name, c] : colours) {
        if (c->size() != 4) return std::string(name) + ": expected 4 components (r, g, b, a)";
        // Written as a negated range test so that NaN fails too.
        for (float x : *c)
            if (!(x >= 0 && x <= 1)) return std::string(name) + ": components must lie in 0..1";
    }
    return {};
}

}  // namespace zolva
