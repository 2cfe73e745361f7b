#include "ui/TitleScreens.hpp"

#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

namespace zolva {

void Game::DrawBoot() {
    // Wider than the group, so wide screens are covered too.
    Fill(Rect{-400, 0, 2400, 900}, Color(0, 0, 0, 1));
    Say(Rect{258, 175, 1000, 60}, T("SYS_ATTENTION_010"), 42, Color(0.82f, 0.1f, 0.35f, 1),
        TextAnchor::MiddleLeft, FontStyle::Normal, false);
    Say(Rect{258, 255, 960, 480}, T("SYS_ATTENTION_020"), 27, Color(1), TextAnchor::UpperLeft,
        FontStyle::Normal, false);
}

void Game::DrawTitleBackground() {
    if (!engine.gui.Repaint()) return;
    const Rect page{0, 0, 1600, 900};
    if (famVideo)
        if (const TexturePtr& picture = VideoFrame(*famVideo))
            engine.gui.DrawTexture(page, picture, ScaleMode::ScaleAndCrop);
    Pic(page, "frame");
}

}  // namespace zolva
