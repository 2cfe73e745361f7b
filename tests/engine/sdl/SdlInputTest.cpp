/*
 * Feeds hand-made SDL events and key states into the translation layer and inspects the resulting
 * Input, so no window or device is needed. Events add up in one Input until NewFrame, which
 * retires ended touches and resets phases. Held keys for the axes take a separate path, from an
 * array of key states instead of events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl_gl/SdlInput.hpp"

namespace zolva {
namespace {

// The event is zeroed first because SDL_Event is a union, and fields left unset would otherwise
// hold garbage. The last argument names the source device.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlInput, MouseButtonsBecomeStatesAndGuiEventsInDrawablePixels) {
    Input in;
    // Two drawable pixels per window unit, then the drawable size. Mouse positions use the
    // factors, so 100, 50 becomes 200, 100.
    SdlPointerScale hiDpi{2, 2, 2560, 1440};
    TranslateEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50), in, hiDpi);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 110;
    move.motion.y = 40;
    move.motion.xrel = 10;
    move.motion.yrel = -10;
    move.motion.state = SDL_BUTTON_RMASK;
    TranslateEvent(move, in, hiDpi);
    TranslateEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 110, 40), in, hiDpi);
    // SDL's right button is index 1 here. A press and release within one frame leave both edge
    // flags set and the held flag clear, so a quick click is not lost.
    EXPECT_TRUE(in.mouseDown[1]);
    EXPECT_TRUE(in.mouseUp[1]);
    EXPECT_FALSE(in.mouseHeld[1]);
    EXPECT_EQ(in.mousePosition, Vec2(220, 80));
    EXPECT_FLOAT_EQ(in.mouseX, 1);
    EXPECT_FLOAT_EQ(in.mouseY, 1);  // moving up is positive
    ASSERT_EQ(in.events.size(), 3u);
    EXPECT_EQ(in.events[0].type, GuiEventType::MouseDown);
    EXPECT_EQ(in.events[0].position, Vec2(200, 100));
    EXPECT_EQ(in.events[1].type, GuiEventType::MouseDrag);
    EXPECT_EQ(in.events[1].button, 1);
    EXPECT_EQ(in.events[2].type, GuiEventType::MouseUp);

    // The mouse SDL makes up from touches is left out: touches arrive as touches.
    Input touched;
    TranslateEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), touched, hiDpi);
    EXPECT_FALSE(touched.mouseDown[0]);
    EXPECT_TRUE(touched.events.empty());
}

TEST(SdlInput, TouchesKeepTheirIdsPhasesAndOrder) {
    Input in;
    SdlPointerScale s{1, 1, 1000, 500};
    TranslateEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), in, s);
    TranslateEvent(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.2f), in, s);
    TranslateEvent(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f), in, s);
    ASSERT_EQ(in.touches.size(), 2u);
    // Touches are ordered by id, not by arrival: finger 3 came down second but stands first.
    // Finger 7 at 0.6, 0.5 of 1000 by 500 lands on 600, 250.
    EXPECT_EQ(in.touches[0].id, 3);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Began);  // moved in the frame it began: still began
    EXPECT_EQ(in.touches[1].position, Vec2(600, 250));
    ASSERT_EQ(in.events.size(), 3u);
    EXPECT_TRUE(in.events[0].touch);

    in.NewFrame();
    TranslateEvent(Finger(SDL_FINGERMOTION, 7, 0.7f, 0.5f), in, s);
    TranslateEvent(Finger(SDL_FINGERUP, 3, 0.1f, 0.2f), in, s);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Moved);
    // The ended touch stayed readable for the frame in which it ended and is removed only now.
    // Finger 7 had no event since, so it becomes stationary.
    in.NewFrame();
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Stationary);
}

TEST(SdlInput, KeysAndAxes) {
    struct Case {
        std::vector<SDL_Scancode> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{SDL_SCANCODE_D}, 1, 0},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_W}, -1, 1},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_S}, 0, -1},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_W}, 0, 1},  // both keys of one direction count once
    };
    for (const Case& c : cases) {
        std::vector<Uint8> keys(SDL_NUM_SCANCODES, 0);
        for (auto k : c.held) keys[k] = 1;
        Input in;
        ApplyKeyboard(keys.data(), int(keys.size()), in);
        EXPECT_EQ(in.horizontal, c.horizontal);
        EXPECT_EQ(in.vertical, c.vertical);
    }
    Input in;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    TranslateEvent(key, in, {});
    key.key.keysym.sym = SDLK_e;
    TranslateEvent(key, in, {});
    // Auto-repeat from a held key is ignored, which is why the expected list holds e once.
    key.key.repeat = 1;
    TranslateEvent(key, in, {});
    EXPECT_EQ(in.keysDown, (std::vector<Key>{Key::Escape, KeyOf('e')}));
    // Android's back button arrives as this key code, so it acts like Escape.
    EXPECT_EQ(MapKey(SDLK_AC_BACK), Key::Escape);
    EXPECT_EQ(MapKey(SDLK_F3), Key::F3);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    TranslateEvent(quit, in, {});
    EXPECT_TRUE(in.quitRequested);
}

}  // namespace
}  // namespace zolva
