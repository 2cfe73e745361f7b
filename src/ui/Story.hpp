#pragma once
// The story overlay drawn over every view: comics, cutscenes, effects, endings, lines and choices.

#include <string>

#include "engine/render/Types.hpp"

namespace zolva {

class Game;

class StoryOverlay {
public:
    explicit StoryOverlay(Game& game) : game_(game) {}

    // The story overlay: comics, cutscenes, effects, endings, the line, popups and choices.
    void DrawStory(float left);
    // The typewriter line in `r`.
    void Speech(Rect r, const std::string& text);
    // The screen after a finished or lost game.
    void DrawGrowth(float left);
    // `text` as typed at `now`: the letters shown so far, then the rest in clear ink so it keeps its place.
    std::string TypedText(const std::string& text, float now) const;

private:
    Game& game_;
};

}  // namespace zolva
