#pragma once
// Presentation commands: camera, flipbooks, comics and screen effects.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/seq/Seq.hpp"
#include "story/Script.hpp"

#include "data/Anims.hpp"

namespace zolva {

// Records of the "anims" resource.

// An image a script placed on the page.
struct Placed2D {
    TexturePtr tex;
    // Centre x and y in percent of the page, height in percent of its height, clockwise degrees;
    // empty when the script gave none.
    std::vector<float> v;
    float at = 0;
    float fade = 0;  // fade-in seconds; 0 or less shows it at once
};

// A flipbook being played.
struct Playing {
    std::shared_ptr<const BookDef> book;  // shares the lifetime of the "anims" resource
    float at = 0;
    float opacity = 1;
    bool loop = false;  // otherwise nothing shows once its frames are over
    // A comic flipbook's centre x and y and its height, in percent of the page.
    std::optional<std::vector<float>> v;
};

struct PresentState {
    float dark = 0, darkTo = 0, darkSpeed = 3;  // darkening 0 … 1, its target, change per second
    // Each whole unit of vignette adds one more layer.
    float vignette = 0, vignetteTo = 0, vignetteSpeed = 3;
    float volumeSpeed = 100;     // how fast storyVolume follows volumeTo, per second
    float tilt = 0, tiltTo = 0;  // the board's tilt in degrees and its target
    float flashAt = -10;
    float levelUpAt = -10;
    bool fireflies = false;
    bool noise = false;
    std::optional<std::string> overkill;  // the big title line of the overkill bonus
    // The player's scripted hand animation; with `playerKeep` it holds its last frame.
    std::optional<std::string> playerAnim;
    float playerAt = 0;
    int playerFrames = 0;
    bool playerKeep = false;
    std::vector<Placed2D> placed;
    std::optional<Playing> fullBook, cutIn;
    // The comic page's flipbook, pose and speech box (`comicBook`, `comicFrom`, `comicTo`,
    // `dialogueAt`) are the dialogue unit's, with the rest of the page; the pose moves from
    // `comicMoveAt` on.
    float comicMoveAt = 0, comicMoveTime = 0;
    std::shared_ptr<const RollDef> roll;
    // How strongly flashes, shakes and the drunken sway are shown: 1 as authored, 0 not at all.
    float effectStrength = 1;
    float rollAt = -1;
};

}  // namespace zolva
