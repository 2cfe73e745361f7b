#pragma once
// Dialogue lines, choices, waits and fades as sequences, and the comic page they speak over.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/seq/Scheduler.hpp"
#include "presentation/Present.hpp"

namespace zolva {

class Game;
struct Node;

class Dialogue {
public:
    explicit Dialogue(Game& game) : game_(game) {}

    // Shows, voices and types one translated line; ends on a click, or after its time when `automatic`.
    Seq Say(std::string text, std::string voiceName, bool automatic);
    // The natural length of a line in seconds: its voice clip's, or one from its length.
    float LineTime(const std::string& text, const std::string& voiceName);
    // Shows T(n.s) as the line and starts the voice clip n.s2, without waiting.
    void Bark(const Node& n);
    Seq Pause(float seconds);
    // Waits for a click made after the wait began.
    Seq WaitClick();
    Seq FadeTo(float target, float seconds, bool white, bool wait);
    // Offers the options and waits until one is taken (LastResult, 1-based).
    Seq Choose(std::vector<std::string> options);
    // The next queued automatic answer, else 1.
    int AutoPick();
    // Characters per second of the text speed setting.
    float TypeSpeed() const;
    // The typed line is still being typed.
    bool Typing() const;
    // Shows a comic page; the name "*movie" shows the cutscene player over `backdrop`.
    void ComicImage(const std::string& name, const std::string& backdrop);
    // The image "img/" + name, cached; null for an empty or missing name.
    TexturePtr Img(const std::string& name);
    // What skipping `rounds` rounds of the challenge level costs.
    static int RoundSkipCost(int rounds);
    // Clears the story overlay: comic, fade, lines, banners, popups, choices, cutscene, presentation.
    void ResetOverlay();
    // A command while chatter speaks: lines bark for their length, "Wait" waits, the presentation
    // takes everything else.
    Seq Chat(Node n);

    // The line whose typing is being timed, and when its typing started (-999: fully typed).
    const std::optional<std::string>& TypedLine() const { return typedLine_; }
    void SetTypedLine(std::optional<std::string> line) { typedLine_ = std::move(line); }
    float TypedAt() const { return typedAt_; }
    void SetTypedAt(float at) { typedAt_ = at; }
    // Answers of automatic choices, in order.
    const std::deque<int>& AutoPicks() const { return autoPicks_; }
    void SetAutoPicks(std::deque<int> picks) { autoPicks_ = std::move(picks); }
    // The options on screen, or none.
    const std::optional<std::vector<std::string>>& Choices() const { return choices_; }
    void SetChoices(std::optional<std::vector<std::string>> options) { choices_ = std::move(options); }
    // Shown above a choice.
    const std::optional<std::string>& Question() const { return question_; }
    void SetQuestion(std::optional<std::string> text) { question_ = std::move(text); }
    // The last choice made, 1-based; a drink id after a glass choice.
    int LastResult() const { return lastResult_; }
    void SetLastResult(int result) { lastResult_ = result; }
    // The glass choice: the drink ids offered, their labels, and whether the player is picking one.
    const std::vector<int>& OfferedGlasses() const { return offeredGlasses_; }
    void SetOfferedGlasses(std::vector<int> drinks) { offeredGlasses_ = std::move(drinks); }
    void OfferGlass(int drink) { offeredGlasses_.push_back(drink); }
    const std::map<int, std::string>& GlassLabels() const { return glassLabels_; }
    void SetGlassLabels(std::map<int, std::string> labels) { glassLabels_ = std::move(labels); }
    void SetGlassLabel(int drink, std::string label) { glassLabels_[drink] = std::move(label); }
    bool PickingGlass() const { return pickingGlass_; }
    void SetPickingGlass(bool picking) { pickingGlass_ = picking; }
    // The fade goes to white rather than black.
    bool FadeWhite() const { return fadeWhite_; }
    void SetFadeWhite(bool white) { fadeWhite_ = white; }
    // Images by name as Img loaded them; a missing one is kept as null so it is looked up once.
    const std::map<std::string, TexturePtr>& Images() const { return images_; }
    void SetImage(const std::string& name, TexturePtr image) { images_[name] = std::move(image); }

    // The comic page (the presentation draws it and moves its pose).
    bool ComicOn() const { return comicOn_; }
    void SetComicOn(bool on) { comicOn_ = on; }
    // The page, or the backdrop of a movie page.
    const TexturePtr& Comic() const { return comic_; }
    void SetComic(TexturePtr page) { comic_ = std::move(page); }
    // Drawn over the page.
    const TexturePtr& ComicOver() const { return comicOver_; }
    void SetComicOver(TexturePtr over) { comicOver_ = std::move(over); }
    // The page shows the cutscene player's picture, and keys that movie.
    bool ComicMovie() const { return comicMovie_; }
    void SetComicMovie(bool movie) { comicMovie_ = movie; }
    bool ComicKeyed() const { return comicKeyed_; }
    void SetComicKeyed(bool keyed) { comicKeyed_ = keyed; }
    bool Blackout() const { return blackout_; }
    void SetBlackout(bool on) { blackout_ = on; }
    // The page's flipbook, or none.
    const std::optional<Playing>& ComicBook() const { return comicBook_; }
    void SetComicBook(std::optional<Playing> book) { comicBook_ = std::move(book); }
    // Pose: x, y offset of the image centre from the page centre in percent, and its scale; the
    // pose moves from `ComicFrom` to `ComicTo`.
    Vec3 ComicFrom() const { return comicFrom_; }
    Vec3 ComicTo() const { return comicTo_; }
    void SetComicFrom(Vec3 from) { comicFrom_ = from; }
    void SetComicTo(Vec3 to) { comicTo_ = to; }
    // Centre of the speech box in percent of the page, or none.
    const std::optional<Vec2>& DialogueAt() const { return dialogueAt_; }
    void SetDialogueAt(std::optional<Vec2> at) { dialogueAt_ = at; }

private:
    Game& game_;
    std::optional<std::string> typedLine_;
    float typedAt_ = 0;
    std::deque<int> autoPicks_;
    std::optional<std::vector<std::string>> choices_;
    std::optional<std::string> question_;
    int lastResult_ = 0;
    std::vector<int> offeredGlasses_;
    std::map<int, std::string> glassLabels_;
    bool pickingGlass_ = false;
    bool fadeWhite_ = false;
    std::map<std::string, TexturePtr> images_;

    bool comicOn_ = false;
    TexturePtr comic_;
    TexturePtr comicOver_;
    bool comicMovie_ = false;
    bool comicKeyed_ = false;
    bool blackout_ = false;
    std::optional<Playing> comicBook_;
    Vec3 comicFrom_{0, 0, 1}, comicTo_{0, 0, 1};
    std::optional<Vec2> dialogueAt_;
};

}  // namespace zolva
