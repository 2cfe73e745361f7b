#pragma once
// The story overlay drawn over every view: comics, cutscenes, effects, endings, lines and choices.

#include <optional>
#include <string>
#include <utility>

#include "engine/render/Texture.hpp"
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

    // A line across the middle of the screen.
    const std::optional<std::string>& Banner() const { return banner_; }
    void SetBanner(std::optional<std::string> text) { banner_ = std::move(text); }
    // The popup, shown while its title is set.
    const std::optional<std::string>& PopupTitle() const { return popupTitle_; }
    void SetPopupTitle(std::optional<std::string> title) { popupTitle_ = std::move(title); }
    const std::optional<std::string>& PopupText() const { return popupText_; }
    void SetPopupText(std::optional<std::string> text) { popupText_ = std::move(text); }
    const TexturePtr& PopupImage() const { return popupImage_; }
    void SetPopupImage(TexturePtr image) { popupImage_ = std::move(image); }
    // The ending on show: its picture (null for none), name and heading.
    const TexturePtr& EndingImage() const { return endingImage_; }
    void SetEndingImage(TexturePtr image) { endingImage_ = std::move(image); }
    const std::string& EndingName() const { return endingName_; }
    void SetEndingName(std::string name) { endingName_ = std::move(name); }
    const std::string& EndingHeading() const { return endingHeading_; }
    void SetEndingHeading(std::string heading) { endingHeading_ = std::move(heading); }
    // The growth screen is up; its text labels the retry button, empty for none.
    const std::optional<std::string>& Growth() const { return growth_; }
    void SetGrowth(std::optional<std::string> retry) { growth_ = std::move(retry); }

private:
    Game& game_;
    std::optional<std::string> banner_;
    std::optional<std::string> popupTitle_, popupText_;
    TexturePtr popupImage_;
    TexturePtr endingImage_;
    std::string endingName_, endingHeading_;
    std::optional<std::string> growth_;
};

}  // namespace zolva
