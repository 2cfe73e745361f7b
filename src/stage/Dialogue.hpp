#pragma once
// Dialogue lines, choices, waits and fades as sequences, and the comic page they speak over.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "presentation/Present.hpp"

namespace zolva {

struct DialogueState {
    std::optional<std::string> typedLine;             // the line whose typing is being timed
    float typedAt = 0;                                // when its typing started; -999: fully typed
    std::deque<int> autoPicks;                        // answers of automatic choices, in order
    std::optional<std::vector<std::string>> choices;  // the options on screen
    bool fadeWhite = false;
    // Images by name as Img loaded them; a missing one is kept as null so it is looked up once.
    std::map<std::string, TexturePtr> images;

    // The comic page (the presentation draws it and moves its pose).
    bool comicOn = false;
    TexturePtr comic;         // the page, or the backdrop of a movie page
    TexturePtr comicOver;     // drawn over the page
    bool comicMovie = false;  // the page shows the cutscene player's picture
    bool comicKeyed = false;  // and keys that movie
    bool blackout = false;
    std::optional<Playing> comicBook;  // the page's flipbook, or none
    // Pose: x, y offset of the image centre from the page centre in percent, and its scale.
    Vec3 comicFrom{0, 0, 1}, comicTo{0, 0, 1};
    std::optional<Vec2> dialogueAt;  // centre of the speech box in percent of the page
};

}  // namespace zolva
