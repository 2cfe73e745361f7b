#include <algorithm>
#include <cmath>
#include <string>

#include "engine/host/Engine.hpp"
#include "engine/sys/Utf.hpp"
#include "game/Game.hpp"

namespace zolva {

std::string Game::TypedText(const std::string& text, float now) const {
    const float shown = (now - typedAt) * TypeSpeed();
    // The typing clock counts UTF-16 units; the cut is never inside a character.
    const int length = Utf16Length(text);
    const int n = static_cast<int>(std::clamp(std::floor(shown), 0.0f, static_cast<float>(length)));
    const size_t cut = Utf8CutAfter16(text, n);
    if (cut >= text.size()) return text;
    return text.substr(0, cut) + "<color=#00000000>" + text.substr(cut) + "</color>";
}

void Game::Speech(Rect r, const std::string& text) {
    const float now = static_cast<float>(engine.Time());
    if (typedLine != text) {
        typedLine = text;
        typedAt = now;
    }
    if (!engine.gui.Repaint()) return;
    speech.size = 32;
    speech.anchor = TextAnchor::MiddleCenter;
    speech.italic = true;
    speech.bold = false;
    speech.color = Color(1);
    const std::string drawn = TypedText(text, now);
    // The shadow comes first and separately, so the hidden rest stays hidden in it too.
    TextStyle shadow = speech;
    shadow.color = Color(0, 0, 0, 0.9f);
    engine.gui.Label(Rect{r.x + 2, r.y + 2, r.w, r.h}, drawn, shadow);
    engine.gui.Label(r, drawn, speech);
}

void Game::DrawStory(float left) {
    Gui& gui = engine.gui;
    const Rect full{0, 0, width, 900};
    const Rect group{left, 0, 1600, 900};
    const Color black(0, 0, 0, 1);

    if (comicOn) {
        Fade(full);
        DrawComic(full, group);
        Pic(group, "frame");
    }
    DrawPlaced(group);
    if (cutsceneOn && !comicMovie && cutVideo) {
        if (!cutKeyed) Fill(full, black);
        DrawVideo(*cutVideo, cutKeyed);
    }
    DrawEffects(full);
    if (endingImage) {
        Fill(full, black);
        if (gui.Repaint()) Fit(Rect{left + 300, 110, 1000, 560}, endingImage);
        Say(Rect{left, 40, 1600, 60}, endingHeading, 40, Pink, TextAnchor::MiddleCenter, FontStyle::Bold,
            false);
        Say(Rect{left, 700, 1600, 60}, endingName, 34, Cream, TextAnchor::MiddleCenter, FontStyle::Normal,
            false);
    }
    if (blackout) Fill(full, black);
    if (!comicOn && !endingImage) Fade(full);

    if (banner && !banner->empty()) {
        Pic(Rect{0, 340, width, 220}, "band");
        Say(Rect{0, 410, width, 80}, *banner, 40, Cream, TextAnchor::MiddleCenter, FontStyle::Bold, true);
    }
    DrawTitles(full);

    if (line && !line->empty()) {
        float x = left + 800;
        float y = comicOn || endingImage ? 770.0f : 44.0f;
        if (comicOn && dialogueAt) {
            x = left + 16 * dialogueAt->x;
            y = 9 * dialogueAt->y - 43;
        }
        Speech(Rect{x - 550, y, 1100, 86}, *line);
        if (busy) Pic(Rect{x - 14, y + 88, 28, 13}, "next");
    }

    if (popupTitle) {
        Fill(Rect{left + 420, 130, 760, 640}, Panel);
        if (gui.Repaint() && popupImage) Fit(Rect{left + 620, 150, 360, 260}, popupImage);
        Say(Rect{left + 440, 420, 720, 50}, *popupTitle, 32, Pink, TextAnchor::MiddleCenter, FontStyle::Bold,
            false);
        Say(Rect{left + 460, 480, 680, 200}, popupText.value_or(""), 24, Cream, TextAnchor::MiddleCenter,
            FontStyle::Normal, false);
        if (Brush(Rect{left + 660, 692, 280, 56}, T("SYS_05BTN_MNU_060"), true, true, 26, false))
            clicked = true;
    }

    if (choices && !choices->empty()) {
        const std::vector<std::string>& options = *choices;
        const int n = static_cast<int>(options.size());
        const bool onHands = n == 2 && (!question || question->empty()) && !pickingGlass &&
                             (view == View::Table || view == View::Search);
        if (onHands) {
            ChoiceHandsOn(left);
            gui.BeginGroup(group);
            if (OnHand(false, options[0], true)) lastResult = 1;
            if (OnHand(true, options[1], true)) lastResult = 2;
            gui.EndGroup();
        } else {
            if (question && !question->empty()) {
                Fill(Rect{left + 450, 160, 700, 130}, Panel);
                Say(Rect{left + 470, 170, 660, 110}, *question, 30, Cream, TextAnchor::MiddleCenter,
                    FontStyle::Bold, false);
            }
            const float top = 336 - 40 * static_cast<float>(std::max(0, n - 3));
            for (int i = 0; i < n; ++i) {
                const Rect r{left + 606, top + 81 * static_cast<float>(i), 390, 64};
                if (Brush(r, options[static_cast<size_t>(i)], false, true, 26, true)) lastResult = i + 1;
            }
        }
    }

    if (pickingGlass) {
        const int n = static_cast<int>(offeredGlasses.size());
        for (int k = 0; k < n; ++k) {
            const int drink = offeredGlasses[static_cast<size_t>(k)];
            const float x = left + 800 + 360 * (static_cast<float>(k) - static_cast<float>(n - 1) / 2) - 150;
            const Rect box{x, 330, 300, 330};
            Fill(box, Color(0, 0, 0, gui.Hover(box) ? 0.8f : 0.55f));
            if (gui.Repaint()) Fit(Rect{x + 50, 346, 200, 220}, Art("drink" + std::to_string(drink)));
            const auto label = glassLabels.find(drink);
            Say(Rect{x, 576, 300, 70}, label == glassLabels.end() ? std::string() : label->second, 28, Cream,
                TextAnchor::MiddleCenter, FontStyle::Bold, false);
            if (Hit(box, true)) {
                lastResult = drink;
                Sound("textconfirm");
            }
        }
    }

    if (growth) DrawGrowth(left);

    if (dirty && gui.Repaint()) {
        dirty = false;
        ApplySettings();
        Save();
    }
}

void Game::DrawGrowth(float left) {
    Fill(Rect{0, 0, width, 900}, Color(0.03f, 0.01f, 0.04f, 0.97f));
    Pic(Rect{left + 430, 130, 740, 128}, "heading");
    if (run) {
        Say(Rect{left + 430, 162, 740, 60}, "Level " + std::to_string(run->PlayerLevel() + 1), 46, Green,
            TextAnchor::MiddleCenter, FontStyle::Bold, false);
        const Progress& p = run->p;
        const std::string stats = "Alcohol tolerance  " + std::to_string(run->BaseMax()) + "\nHand limit  " +
                                  std::to_string(run->HandLimit()) + "\nExperience  " + std::to_string(p.xp) +
                                  "\nCoins  " + std::to_string(p.coins) + "\nEndings  " +
                                  std::to_string(p.endings.size());
        Say(Rect{left + 300, 320, 1000, 260}, stats, 30, Cream, TextAnchor::UpperCenter, FontStyle::Bold,
            false);
    }
    const bool retry = growth && !growth->empty();
    const Rect end{retry ? left + 480 : left + 660, 660, 280, 60};
    if (Brush(end, T("SYS_05BTN_END_000"), false, true, 26, true)) after = [this] { ToTitle(); };
    if (retry && Brush(Rect{left + 840, 660, 280, 60}, *growth, true, true, 26, false))
        after = [this] { Retry(); };
}

}  // namespace zolva
