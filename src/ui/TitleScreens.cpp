#include "ui/TitleScreens.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backend/Transfer.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/System.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "presentation/Fam.hpp"

namespace zolva {

namespace {

constexpr int kShowdownEnding = 10;

// The save's export and import buttons' last message, shown for a while under them.
struct TransferNote {
    std::string text;
    double until = 0;
};
TransferNote transferNote;

}  // namespace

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
    if (fam->Front())
        if (const TexturePtr& picture = VideoFrame(*fam->Front()))
            engine.gui.DrawTexture(page, picture, ScaleMode::ScaleAndCrop);
    Pic(page, "frame");
}

void Game::DrawTitle() {
    const bool saved = FileExists(Saves::SavePath());
    const std::string& lang = settings.lang;
    const std::string logo = lang == "ja" ? "logo_ja" : lang.starts_with("zh") ? "logo_zh" : "logo_en";
    Pic(Rect{480, 115, 640, 390}, logo, Color(1), ScaleMode::ScaleToFit);
    Say(Rect{122, 128, 160, 30}, "Ver.1.0.0", 20, Cream, TextAnchor::MiddleLeft, FontStyle::Normal, false);
    Say(Rect{1080, 736, 388, 32}, T("SYS_TITLE_MAKER"), 21, Cream, TextAnchor::MiddleRight, FontStyle::Normal,
        false);

    if (credits) {
        Fill(Rect{300, 220, 1000, 480}, Panel);
        Say(Rect{340, 250, 920, 360}, T("SYS_TITLE_ABOUT"), 28, Cream, TextAnchor::MiddleCenter,
            FontStyle::Normal, false);
        if (Brush(Rect{660, 620, 280, 56}, T("SYS_05BTN_SET_052"), true, true, 26, false) || BackKey())
            credits = false;
        return;
    }

    if (Brush(Rect{660, 512, 280, 50}, T("SYS_05BTN_TTL_000"), false, true, 25, false)) {
        hardPicked = false;
        if (saved)
            Ask("SYS_05BTN_TTL_080", [this] { view = View::Difficulty; });
        else
            view = View::Difficulty;
    }
    if (Brush(Rect{660, 568, 280, 50}, T("SYS_05BTN_END_020"), false, saved, 25, false))
        matchFlow->Continue();
    if (Brush(Rect{660, 624, 280, 50}, T("SYS_05BTN_SET_000"), false, true, 25, false)) {
        settingsTab = 0;
        view = View::Settings;
        Chatter({"CS_Title_Settings"});
    }
    if (Brush(Rect{660, 680, 280, 50}, T("SYS_05BTN_TTL_030"), false, true, 25, false)) {
        Ask("SYS_05BTN_TTL_090", [this] {
            saves->Save();
            Flow(matchFlow->Leave());
        });
    }

    if (run && std::ranges::find(run->p.endings, kShowdownEnding) != run->p.endings.end())
        if (Brush(Rect{960, 512, 320, 50}, T("SYS_DIALOGUE_ASHVIGIL_TITLE"), false, true, 22, false))
            Flow(matchFlow->Showdowns());

    const Rect about{116, 694, 214, 46};
    Pic(about, "btn_line");
    Say(about, T("SYS_05BTN_TTL_061"), 22, Cream, TextAnchor::MiddleCenter, FontStyle::Normal, false);
    if (HitFocus(about, true)) credits = true;

    const Rect remove{1216, 142, 252, 48};
    Pic(remove, "btn_line", Color(1, 1, 1, saved ? 1.0f : 0.4f));
    Say(remove, T("SYS_05BTN_TTL_070"), 21, saved ? Cream : Grey, TextAnchor::MiddleCenter, FontStyle::Normal,
        false);
    if (HitFocus(remove, saved)) {
        Ask("SYS_05BTN_TTL_071", [this] {
            saves->DeleteSave();
            run = std::make_unique<Run>(*data, nullptr, TickCount());
        });
    }

    // The save as a file, out and in (a download and a file picker in a browser).
    const auto note = [this](std::string text) { transferNote = {std::move(text), engine.RealTime() + 6}; };
    const Rect out{1216, 200, 252, 48}, in{1216, 258, 252, 48};
    Pic(out, "btn_line", Color(1, 1, 1, saved ? 1.0f : 0.4f));
    Say(out, "Export Save", 21, saved ? Cream : Grey, TextAnchor::MiddleCenter, FontStyle::Normal, false);
    if (HitFocus(out, saved)) note(transfer::Export(saves->ExportText(), "zolva-save.json").message);
    Pic(in, "btn_line");
    Say(in, "Import Save", 21, Cream, TextAnchor::MiddleCenter, FontStyle::Normal, false);
    if (HitFocus(in, true))
        transfer::Import(
            "zolva-save.json", Saves::kMaxSaveBytes,
            [this, note](const std::string& path, const std::string& shown, const std::string& error) {
                note(error.empty() ? saves->Import(path, shown) : "not imported: " + error);
            });
    if (engine.RealTime() < transferNote.until)
        Say(Rect{868, 316, 600, 40}, transferNote.text, 19, Cream, TextAnchor::MiddleRight, FontStyle::Normal,
            false);
}

Rect Game::Row(int slot, const std::string& name) {
    const Rect r{slot % 2 != 0 ? 818.0f : 126.0f, 372.0f + 80.0f * float(slot / 2), 656, 50};
    Fill(r, Color(0, 0, 0, 0.96f));
    Say(Rect{r.x + 18, r.y, 330, 50}, name, 23, Cream, TextAnchor::MiddleLeft, FontStyle::Normal, false);
    return r;
}

int Game::Choice(int slot, const std::string& name, int value, const std::vector<std::string>& options) {
    const Rect r = Row(slot, name);
    if (options.empty()) return value;
    const int count = int(options.size());
    value = std::clamp(value, 0, count - 1);
    Say(Rect{r.x + 340, r.y, 250, 50}, options[size_t(value)], 24, Cream, TextAnchor::MiddleCenter,
        FontStyle::Normal, false);
    Say(Rect{r.x + 656 - 62, r.y, 50, 50}, "\u25BC", 22, Cream, TextAnchor::MiddleCenter, FontStyle::Normal,
        false);
    if (HitFocus(r, true)) {
        media->Sound("checkbutton");
        ApplyLater();
        return (value + 1) % count;
    }
    return value;
}

float Game::Bar01(int slot, const std::string& name, float value) {
    const Rect r = Row(slot, name);
    Say(Rect{r.x + 250, r.y, 80, 50}, std::to_string(int(std::nearbyint(100 * value))), 24, Cream,
        TextAnchor::MiddleCenter, FontStyle::Normal, false);
    const float track = r.x + 350;
    Fill(Rect{track, r.y + 22, 270, 6}, Grey);
    Fill(Rect{track + 270 * value - 8, r.y + 12, 16, 26}, Green);

    Gui& gui = engine.gui;
    if (Focus(r, true, true).focused && slideKey != 0) {
        media->Sound("moveslider");
        return std::clamp(value + slideKey, 0.0f, 1.0f);
    }
    const GuiEventType type = gui.EventType();
    if ((type != GuiEventType::MouseDown && type != GuiEventType::MouseDrag) || gui.EventUsed() ||
        !gui.enabled)
        return value;
    const Vec2 p = gui.Pointer();
    if (p.y < r.y || p.y >= r.y + 50 || p.x < r.x + 334 || p.x >= r.x + 636) return value;
    if (type == GuiEventType::MouseDown) media->Sound("moveslider");
    gui.UseEvent();
    return std::clamp((p.x - track) / 270, 0.0f, 1.0f);
}

void Game::ApplyLater() {
    dirty = true;
}

void Game::DrawSettings() {
    Fill(Rect{112, 118, 1376, 664}, Color(0.02f, 0.01f, 0.03f, 0.86f));
    Pic(Rect{430, -8, 740, 128}, "heading");
    Say(Rect{430, 24, 740, 60}, T("SYS_05BTN_SET_000"), 46, Green, TextAnchor::MiddleCenter,
        FontStyle::Normal, false);
    Say(Rect{300, 160, 1000, 40}, T("SYS_SETTINGS_020"), 28, Cream, TextAnchor::MiddleCenter,
        FontStyle::Italic, false);

    for (int i = 0; i < 3; ++i) {
        const Rect tab{144.0f + 445.0f * float(i), 226, 426, 62};
        if (Brush(tab, T("SYS_05BTN_SET_01" + std::to_string(i)), settingsTab == i, true, 27, true)) {
            settingsTab = i;
            media->Sound("switchtab");
        }
    }

    if (settingsTab == 0) {
        Say(Rect{300, 310, 1000, 40}, T("SYS_05BTN_SET_020"), 26, Cream, TextAnchor::MiddleCenter,
            FontStyle::Normal, false);
        settings.quality = Choice(0, T("SYS_05BTN_SET_030"), settings.quality, {"LOW", "MEDIUM", "HIGH"});
        // Any stored rate but 30 runs at 60, so it shows as 60.
        const int fps = Choice(1, T("SYS_05BTN_SET_033"), settings.fps == 30 ? 0 : 1, {"30FPS", "60FPS"});
        settings.fps = fps == 0 ? 30 : 60;
        settings.textSpeed =
            Choice(2, T("SYS_05BTN_SET_034"), settings.textSpeed, {"Slow", "Normal", "Fast"});
        settings.sensitivity = 2 * Bar01(3, T("SYS_05BTN_SET_035"), settings.sensitivity / 2);
        settings.invert = Choice(4, T("SYS_05BTN_SET_036"), settings.invert ? 1 : 0, {"Off", "On"}) == 1;
        // The 3D picture's scale, in the order a click cycles it; Auto last.
        static constexpr int kScales[] = {50, 75, 100, 0};
        const int scale =
            int(std::find(std::begin(kScales), std::end(kScales), settings.renderScale) - kScales);
        settings.renderScale =
            kScales[Choice(5, T("SYS_05BTN_SET_037"), scale, {"50%", "75%", "100%", T("SYS_05BTN_SET_038")})];
    } else if (settingsTab == 1) {
        settings.master = Bar01(0, "Master", settings.master);
        settings.music = Bar01(2, "BGM", settings.music);
        settings.effects = Bar01(4, "SE", settings.effects);
        settings.voice = Bar01(6, T("SYS_05BTN_SET_043"), settings.voice);
    } else if (settingsTab == 2 && data) {
        const std::vector<std::string>& codes = data->languages;
        for (size_t i = 0; i < codes.size(); ++i) {
            const Rect button{150.0f + 330.0f * float(i % 4), 330.0f + 84.0f * float(i / 4), 310, 62};
            if (Brush(button, languages->Name(int(i)), codes[i] == settings.lang, true, 24, true)) {
                languages->Choose(codes[i]);
                saves->Save();
            }
        }
    }

    if (Brush(Rect{1222, 718, 258, 54}, T("SYS_05BTN_SET_052"), true, true, 26, false) || BackKey()) {
        ApplySettings();
        view = View::Title;
        saves->Save();
    }
}

void Game::DrawDifficulty() {
    FrameScreen(T("SYS_SELECT_DIFFICULTY"), 0.94f);
    Pic(Rect{140, 140, 330, 78}, "coinbar");
    if (run) {
        Say(Rect{180, 140, 180, 76}, std::to_string(run->p.coins), 40, Cream, TextAnchor::MiddleCenter,
            FontStyle::Normal, false);
        // The preview follows the highlighted difficulty, not the saved one.
        const bool hard = run->p.hard;
        run->p.hard = hardPicked;
        Stats(180, 260, run->p.xp, true);
        run->p.hard = hard;
    }

    for (int n = 1; n <= 2; ++n) {
        const bool picked = hardPicked == (n == 2);
        const float y = n == 1 ? 170.0f : 440.0f;
        const Rect panel{780, y, 690, 230};
        Panel9(panel);
        if (!picked) Fill(panel, Color(0, 0, 0, 0.45f));
        Pic(Rect{816, y + 34, 52, 52}, "checkbox");
        if (picked) Pic(Rect{820, y + 14, 66, 66}, "check");
        Pic(Rect{910, y + 40, 500, 40}, "banner");
        const std::string key = "SYS_SELECT_DIFFICULTY_0" + std::to_string(n);
        Say(Rect{910, y + 38, 500, 40}, T(key + "_TITLE"), 28, Ink, TextAnchor::MiddleCenter,
            FontStyle::Normal, false);
        Say(Rect{810, y + 100, 640, 120}, T(key + "_TEXT"), 24, Cream, TextAnchor::UpperLeft,
            FontStyle::Normal, false);
        if (HitFocus(panel, true)) {
            hardPicked = n == 2;
            media->Sound("checkbutton");
        }
    }

    if (Brush(Rect{470, 752, 380, 70}, T("SYS_05BTN_SET_051"), false, true, 28, true))
        Flow(matchFlow->NewGameFlow(hardPicked));
    if (Brush(Rect{1000, 752, 300, 70}, T("SYS_05BTN_SET_052"), false, true, 28, true) || BackKey()) {
        view = View::Title;
        media->Sound("cancelselected");
    }
}

}  // namespace zolva
