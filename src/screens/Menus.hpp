#pragma once
// The pause menu, questions, tutorials, the level screen and the soul result, and the pieces the
// other screens draw with (the frame, the dim, the stats, the hand buttons).

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "engine/seq/Seq.hpp"

namespace zolva {

class Game;

class Menus {
public:
    explicit Menus(Game& game) : game_(game) {}

    // The pause menu, a question, a tutorial, the level screen, the soul result, the collection or
    // the notes list is open: input to the bar and the table waits.
    bool Modal() const;
    void CloseScreens();
    // Queues a tutorial once per game history.
    void Tutorial(const std::string& key);
    void Ask(const std::string& key, std::function<void()> yes);
    // The panel of key + "_TITLE" and key + "_TEXT" with an OK button that runs `ok`.
    void Popup(const std::string& key, std::function<void()> ok);
    // Sequences that open a screen and end when it closes.
    Seq LevelScreen();
    Seq SoulResult();
    // The dimmed canvas under the frame picture, with a heading when `title` is not empty.
    void FrameScreen(const std::string& title, float dim);
    // Black at `alpha` over the whole canvas.
    void Dim(float alpha);
    // The player level, experience bar and the four limits at `xp`; with the souls' bonuses.
    void Stats(float x, float y, int xp, bool bonuses);
    // The first 12 owned souls.
    void SoulIcons(float x, float y);
    // A hand-shaped button at the bottom of the screen, with a coin cost when `cost` is not empty.
    bool OnHand(bool right, const std::string& text, bool on, const std::string& cost = {});
    // Whatever is open, after the view and the story overlay.
    void DrawModals();

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    // 0 the main page, 1 the settings page.
    int MenuPage() const { return menuPage_; }
    void SetMenuPage(int page) { menuPage_ = page; }
    // The open question, translated; empty for none.
    const std::string& AskText() const { return askText_; }
    void SetAskText(std::string text) { askText_ = std::move(text); }
    const std::function<void()>& AskYes() const { return askYes_; }
    // Tutorial keys waiting to be shown.
    const std::deque<std::string>& Tutorials() const { return tutorials_; }
    void SetTutorials(std::deque<std::string> keys) { tutorials_ = std::move(keys); }
    void DropTutorial() { tutorials_.pop_front(); }
    bool LevelOpen() const { return levelOpen_; }
    void SetLevelOpen(bool open) { levelOpen_ = open; }
    bool SoulResultOpen() const { return soulResultOpen_; }
    void SetSoulResultOpen(bool open) { soulResultOpen_ = open; }
    // The level screen's count: experience from and to, since when, and the level shown so far.
    void SetLevelCount(int from, int to, float at, int shown) {
        levelFrom_ = from;
        levelTo_ = to;
        levelAt_ = at;
        levelShown_ = shown;
    }

private:
    void DrawLevel();
    void DrawSoulResult();
    void DrawMenu();

    Game& game_;
    bool paused_ = false;
    int menuPage_ = 0;
    std::string askText_;
    std::function<void()> askYes_;
    std::deque<std::string> tutorials_;
    bool levelOpen_ = false, soulResultOpen_ = false;
    float levelAt_ = 0;
    int levelFrom_ = 0, levelTo_ = 0;  // experience before and after the battle
    int levelShown_ = 0;               // the highest player level shown so far, for the level-up sound
};

}  // namespace zolva
