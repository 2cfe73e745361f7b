#include "ui/Frame.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "data/Look.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/SearchFlow.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Present.hpp"
#include "stage/Dialogue.hpp"
#include "trophies/Trophies.hpp"
#include "ui/SearchScreen.hpp"
#include "ui/Story.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {

namespace {

constexpr float kGroupWidth = 1600;
constexpr float kCanvasHeight = 900;

Color ToColor(const std::vector<float>& c) {
    return Color(c[0], c[1], c[2], c[3]);
}

Vec2 Centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

void Game::DrawGui(Gui& gui) {
    // Without a text table every label would show its key.
    if (!languages->Loaded()) return;
    if (!stylesMade) {
        label = TextStyle{};
        label.wrap = true;
        label.richText = false;
        blank = TextStyle{};
        blank.font = nullptr;
        speech = label;
        speech.richText = true;
        stylesMade = true;
    }
    const Font* body = languages->MainFont().empty() ? nullptr : engine.text.LoadFont(languages->MainFont());
    label.font = speech.font = body;
    label.lang = speech.lang = settings.lang;

    if (gui.Repaint()) {
        ForgetUnfollowedVideos();
        FocusKeys();
    }
    // The pointer took over: the keyboard focus hides until the next key moves it.
    if (gui.EventType() == GuiEventType::MouseDown) focusShown = false;

    Backend& screen = engine.GetBackend();
    scale = float(std::max(screen.Height(), 1)) / kCanvasHeight;
    width = float(screen.Width()) / scale;
    const Rect canvas{0, 0, width, kCanvasHeight};

    const bool overlay = dialogue->ComicOn() || endingImage || (cutsceneOn && !dialogue->ComicMovie()) ||
                         presentation->RollShown();
    const bool titleViews =
        view == View::Boot || view == View::Title || view == View::Settings || view == View::Difficulty;
    const bool playViews = view == View::Table || view == View::Search;
    if (titleViews)
        Fill(canvas, Color(0, 0, 0, 1));
    else if (playViews && !overlay)
        Pic(canvas, "vignette");

    left = (width - kGroupWidth) / 2;
    const Rect group{left, 0, kGroupWidth, kCanvasHeight};
    gui.BeginGroup(group);
    gui.enabled = !Modal() && hands->HelpPage() < 0;
    if (!overlay) {
        switch (view) {
            case View::Boot:
                DrawBoot();
                break;
            case View::Intro:
                break;
            case View::Title:
                DrawTitleBackground();
                if (!busy) DrawTitle();
                break;
            case View::Settings:
                DrawTitleBackground();
                DrawSettings();
                break;
            case View::Difficulty:
                DrawTitleBackground();
                if (!busy) DrawDifficulty();
                break;
            case View::Table:
                if (match) tableScreen->DrawTable();
                break;
            case View::Search:
                if (search && !busy) searchScreen->DrawSearch();
                break;
        }
    }
    gui.enabled = !Modal();
    if (playViews && hands->HelpPage() >= 0 && !Modal()) hands->HelpPanel();
    gui.EndGroup();

    searchScreen->DrawControls();

    gui.enabled = !Modal();
    if (!paused && hands->HelpPage() < 0) storyOverlay->DrawStory(left);

    gui.BeginGroup(group);
    DrawModals();
    gui.EndGroup();
    gui.enabled = true;

    if (playViews) {
        const Rect pause{engine.input.safeArea.x / scale + 40, 24, 112, 70};
        Pic(pause, "pause");
        if (HitFocus(pause, true)) {
            hands->ShowHelp(-1);
            paused = !paused;
            media->Sound("openmenu");
            if (paused && view == View::Table) Chatter({"CS_Battle_Pose"});
        }
    }

    trophies->DrawTrophy(left);

    if (busy && !growth) {
        const Rect skip{left + 1430, dialogue->ComicOn() ? 828.0f : 24.0f, 150, 48};
        if (Brush(skip, T("SYS_05BTN_EVT_000"), false, true, 22, false)) {
            fastForward = true;
            clicked = true;
        }
    }

    searchScreen->DrawNotices(left);

    if (searchFlow->WalkingIn()) {
        const Rect box{left + 640, 740, 320, 52};
        Pic(box, "box");
        Say(box, T("SYS_05BTN_MOV_000"), 28, Cream, TextAnchor::MiddleCenter, FontStyle::Normal, false);
    }

    if (gui.Repaint()) FocusSettle();

    // A press a control took is that control's; only the others reach the waits and the boot notice.
    if (gui.EventType() == GuiEventType::MouseDown && !gui.EventUsed()) {
        clicked = true;
        if (view == View::Boot && !busy) {
            if (ClipPtr startup = media->Clip("sys_startup_000"); startup && media->Voice()) {
                media->Voice()->SetClip(startup);
                media->Voice()->Play();
            }
            Flow(matchFlow->IntroFlow());
        }
    }
}

TexturePtr Game::Art(const std::string& name) {
    // No copy here: the door keeps what is off the screen only within its spare budget.
    return engine.content.Texture(name);
}

void Game::Pic(Rect r, const std::string& name, Color tint, ScaleMode mode) {
    if (!engine.gui.Repaint()) return;
    engine.gui.DrawTexture(r, Art("ui/" + name), mode, tint);
}

void Game::Fill(Rect r, Color c) {
    engine.gui.Fill(r, c);
}

void Game::Fit(Rect r, const TexturePtr& t) {
    engine.gui.DrawTexture(r, t, ScaleMode::ScaleToFit);
}

void Game::Say(Rect r, const std::string& text, float size, Color colour, TextAnchor anchor, FontStyle style,
               bool shadow) {
    Gui& gui = engine.gui;
    if (!gui.Repaint() || text.empty()) return;
    label.size = size;
    label.anchor = anchor;
    label.italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    label.bold = false;
    label.color = colour;
    if (shadow)
        gui.LabelWithShadow(r, text, label, Vec2(2, 2), Color(0, 0, 0, 0.9f));
    else
        gui.Label(r, text, label);
}

void Game::Head(Rect r, const std::string& text, float size, Color colour, TextAnchor anchor) {
    const Font* body = label.font;
    label.font = languages->HeadFont().empty() ? nullptr : engine.text.LoadFont(languages->HeadFont());
    Say(r, text, size, colour, anchor, FontStyle::Normal, false);
    label.font = body;
}

bool Game::Hit(Rect r, bool on) {
    Gui& gui = engine.gui;
    const bool was = gui.enabled;
    gui.enabled = was && on;
    const bool hit = gui.Hit(r);
    gui.enabled = was;
    return hit;
}

bool Game::Brush(Rect r, const std::string& text, bool selected, bool on, float size, bool grey) {
    Gui& gui = engine.gui;
    const FocusAnswer key = Focus(r, on);
    const bool hover = on && gui.Hover(r);
    const bool idle = !selected && !hover && !key.focused;
    Pic(r, idle ? "btn_off" : "btn_on", idle && !grey ? Color(0.02f, 0.01f, 0.02f, 1) : Color(1));
    Color textColour = Color(1);
    if (idle) textColour = grey ? Color(0.25f, 0.23f, 0.27f, 1) : on ? Pink : Grey;
    Say(Rect{r.x, r.y - 3, r.w, r.h}, text, size, textColour, TextAnchor::MiddleCenter, FontStyle::Normal,
        false);
    if (gui.Repaint() && hover) {
        const Vec2 centre = Centre(r);
        const Vec2 d = centre - hovered;
        if (d.x * d.x + d.y * d.y >= 1e-10f) {
            hovered = centre;
            media->Sound("focusbutton");
        }
    }
    const bool result = Hit(r, on) || key.pressed;
    if (result) media->Sound("clickbutton");
    return result;
}

void Game::FocusKeys() {
    // Swapped, not moved: both lists keep their room, so an idle frame allocates nothing.
    std::swap(lastFocusables, focusables);
    focusables.clear();
    enterKey = backKey = false;
    slideKey = 0;
    const Input& in = engine.input;
    const int count = int(lastFocusables.size());
    auto at = [&]() -> int {
        if (!focusShown) return -1;
        const auto it = std::ranges::find(lastFocusables, focus);
        return it == lastFocusables.end() ? -1 : int(it - lastFocusables.begin());
    };
    auto move = [&](int step) {
        if (count == 0) return;
        const int now = at();
        const int next = now < 0 ? (step > 0 ? 0 : count - 1) : (now + step + count) % count;
        focus = lastFocusables[size_t(next)];
        focusShown = true;
    };
    for (Key k : in.keysDown) {
        const bool onSlider = focusShown && at() >= 0 && focus.slider;
        switch (k) {
            case Key::Tab:
                move(in.KeyHeld(Key::Shift) ? -1 : 1);
                break;
            case Key::Down:
                move(1);
                break;
            case Key::Up:
                move(-1);
                break;
            case Key::Right:
            case Key::Left:
                if (onSlider)
                    slideKey += k == Key::Right ? 0.05f : -0.05f;
                else
                    move(k == Key::Right ? 1 : -1);
                break;
            case Key::Enter:
                enterKey = focusShown && at() >= 0;
                break;
            case Key::Escape:
                // In the table and the search the controller's own Escape rule answers.
                backKey = view != View::Table && view != View::Search;
                break;
            default:
                break;
        }
    }
}

void Game::FocusSettle() {
    if (!focusShown || std::ranges::find(focusables, focus) != focusables.end()) return;
    if (focusables.empty())
        focusShown = false;
    else
        focus = focusables.front();
}

Game::FocusAnswer Game::Focus(Rect r, bool on, bool slider) {
    Gui& gui = engine.gui;
    if (!gui.Repaint() || !on || !gui.enabled) return {};
    const Focusable me{r, gui.GroupDepth(), slider};
    focusables.push_back(me);
    if (!focusShown || !(focus == me)) return {};
    focus.slider = slider;
    const float t = 3;
    Fill(Rect{r.x - t, r.y - t, r.w + 2 * t, t}, Green);
    Fill(Rect{r.x - t, r.y + r.h, r.w + 2 * t, t}, Green);
    Fill(Rect{r.x - t, r.y, t, r.h}, Green);
    Fill(Rect{r.x + r.w, r.y, t, r.h}, Green);
    FocusAnswer answer{true, enterKey};
    enterKey = false;
    return answer;
}

bool Game::HitFocus(Rect r, bool on) {
    const FocusAnswer key = Focus(r, on);
    return Hit(r, on) || key.pressed;
}

void Game::OnCanvas(const std::function<void(Rect)>& draw) {
    Gui& gui = engine.gui;
    const Rect canvas{0, 0, width, kCanvasHeight};
    if (gui.GroupDepth() != 1) {
        draw(canvas);
        return;
    }
    gui.EndGroup();
    draw(canvas);
    gui.BeginGroup(Rect{left, 0, kGroupWidth, kCanvasHeight});
}

bool Game::BackKey() {
    if (!backKey || !engine.gui.Repaint() || !engine.gui.enabled) return false;
    backKey = false;
    return true;
}

bool Game::Plain(Rect r, const std::string& text, bool on) {
    return Brush(r, text, false, on, 28, true);
}

void Game::Panel9(Rect r) {
    Pic(r, "panel");
}

void Game::Number(float cx, float y, float height, const std::string& digits, bool pink) {
    if (!engine.gui.Repaint()) return;
    struct Glyph {
        std::string text;
        TexturePtr image;
        float w = 0;
    };
    std::vector<Glyph> glyphs;
    float total = 0;
    for (char32_t c : DecodeUtf8(digits)) {
        Glyph g;
        g.text = EncodeUtf8(std::u32string(1, c));
        g.image = Art(std::string("ui/") + (pink ? "p" : "n") + g.text);
        if (g.image && g.image->Height() > 0) {
            g.w = float(g.image->Width()) * height / float(g.image->Height());
            total += 0.9f * g.w;
        } else {
            g.image = nullptr;
        }
        glyphs.push_back(std::move(g));
    }
    float x = cx - total / 2;
    for (const Glyph& g : glyphs) {
        if (g.image) {
            engine.gui.DrawTexture(Rect{x, y, g.w, height}, g.image);
            x += 0.9f * g.w;  // neighbours overlap by a tenth
        } else {
            Say(Rect{x, y, 0.6f * height, height}, g.text, std::floor(0.8f * height), Cream,
                TextAnchor::MiddleCenter, FontStyle::Normal, false);
            x += 0.6f * height;
        }
    }
}

const TexturePtr& Game::VideoFrame(const IVideoPlayer& player) {
    FollowedVideo& f = videoFrames[&player];
    f.followed = true;
    return f.texture.Follow(player);
}

void Game::ForgetUnfollowedVideos() {
    std::erase_if(videoFrames, [](const auto& entry) { return !entry.second.followed; });
    for (auto& [player, f] : videoFrames) f.followed = false;
}

void Game::DrawVideo(const IVideoPlayer& player, bool keyed) {
    Gui& gui = engine.gui;
    if (!gui.Repaint()) return;
    const TexturePtr& picture = VideoFrame(player);
    if (!picture) return;
    Backend& screen = engine.GetBackend();
    const float sw = float(screen.Width()), sh = float(screen.Height());
    const float pw = float(picture->Width()), ph = float(picture->Height());
    float w = sh * pw / ph, h = sh;
    if (!keyed && w < sw) {
        w = sw;
        h = w * ph / pw;
    }
    const bool wasPixels = gui.PixelSpace();
    gui.SetPixelSpace(true);
    gui.DrawTexture(Rect{(sw - w) / 2, (sh - h) / 2, w, h}, picture, ScaleMode::StretchToFill, Color(1),
                    keyed ? chroma : nullptr);
    gui.SetPixelSpace(wasPixels);
}

void Game::Fade(Rect full) {
    if (fade > 0.001f) Fill(full, dialogue->FadeWhite() ? Color(1, 1, 1, fade) : Color(0, 0, 0, fade));
}

void Game::LoadPalette() {
    PaletteDef p;
    try {
        p = ReadJson<PaletteDef>("palette");
    } catch (const std::exception& e) {
        LogError(std::string("content: ") + e.what() + "; the colours stay white");
        return;
    }
    if (const std::string why = CheckPalette(p); !why.empty()) {
        LogError("content: palette: " + why + "; the colours stay white");
        return;
    }
    Pink = ToColor(p.Pink);
    Cream = ToColor(p.Cream);
    Ink = ToColor(p.Ink);
    Grey = ToColor(p.Grey);
    Green = ToColor(p.Green);
    Panel = ToColor(p.Panel);
}

}  // namespace zolva
