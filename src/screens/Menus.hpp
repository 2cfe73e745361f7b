#pragma once
// The pause menu, questions, tutorials, the level screen and the soul result, and the pieces the
// other screens draw with (the frame, the dim, the stats, the hand buttons).

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "engine/seq/Seq.hpp"
#include "ui/Screens.hpp"

namespace zolva {

class Game;

class Menus {
public:
    explicit Menus(Game& game);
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
    bool Paused() const;
    void SetPaused(bool paused);
    // 0 the main page, 1 the settings page.
    int MenuPage() const { return menuPage_; }
    void SetMenuPage(int page) { menuPage_ = page; }
    // The open question, translated; empty for none.
    const std::string& AskText() const { return askText_; }
    void SetAskText(std::string text);
    const std::function<void()>& AskYes() const { return askYes_; }
    // Tutorial keys waiting to be shown.
    const std::deque<std::string>& Tutorials() const { return tutorials_; }
    void SetTutorials(std::deque<std::string> keys);
    void DropTutorial();
    bool LevelOpen() const;
    void SetLevelOpen(bool open);
    bool SoulResultOpen() const;
    void SetSoulResultOpen(bool open);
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
    void DrawTutorial();
    void DrawQuestion();
    // The tutorial box is up while keys wait.
    void ShowTutorials();

    Game& game_;
    int menuPage_ = 0;
    std::string askText_;
    std::function<void()> askYes_;
    std::deque<std::string> tutorials_;
    float levelAt_ = 0;
    int levelFrom_ = 0, levelTo_ = 0;  // experience before and after the battle
    int levelShown_ = 0;               // the highest player level shown so far, for the level-up sound
    UnitScreen level_{{layer::level}, [this] { DrawLevel(); }};
    UnitScreen soulResult_{{layer::soulResult}, [this] { DrawSoulResult(); }};
    UnitScreen pause_{{layer::pause}, [this] { DrawMenu(); }, [this] { menuPage_ = 0; }};
    UnitScreen tutorial_{
        {layer::tutorial, true, true}, [this] { DrawTutorial(); }, [this] { tutorials_.clear(); }};
    UnitScreen question_{{layer::question, true, true},
                         [this] { DrawQuestion(); },
                         [this] {
                             askText_.clear();
                             askYes_ = nullptr;
                         }};
};

}  // namespace zolva
