#pragma once
// The GUI frame: one GUI pass lays the view's screen out on the canvas, then the layers common to
// every view (the help panel, the search controls, the story overlay, the modal screens, the pause
// and skip buttons, the trophies and the notices). The widgets come from the controller's kit.

#include "engine/render/Types.hpp"

namespace zolva {

class Game;
class Gui;

class GuiFrame {
public:
    explicit GuiFrame(Game& game) : game_(game) {}

    // One GUI pass of `gui`, the engine's GUI.
    void Draw(Gui& gui);
    // The story fade over `full`.
    void Fade(Rect full);

private:
    Game& game_;
};

}  // namespace zolva
