#pragma once
// Presentation commands: camera, flipbooks, comics and screen effects.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/seq/Seq.hpp"
#include "story/Script.hpp"

#include "data/Anims.hpp"

namespace zolva {

// Records of the "anims" resource.

// An image a script placed on the page.
struct Placed2D {
    TexturePtr tex;
    // Centre x and y in percent of the page, height in percent of its height, clockwise degrees;
    // empty when the script gave none.
    std::vector<float> v;
    float at = 0;
    float fade = 0;  // fade-in seconds; 0 or less shows it at once
};

// A flipbook being played.
struct Playing {
    std::shared_ptr<const BookDef> book;  // shares the lifetime of the "anims" resource
    float at = 0;
    float opacity = 1;
    bool loop = false;  // otherwise nothing shows once its frames are over
    // A comic flipbook's centre x and y and its height, in percent of the page.
    std::optional<std::vector<float>> v;
};

class Game;

// Camera, flipbooks, comics and screen effects that scripts ask for, and their drawing.
class Presentation {
public:
    explicit Presentation(Game& game) : game_(game) {}

    // Back to the default presentation state; the Fam's clip and animation script are left alone.
    void ResetPresentation();
    // The flipbook found by name or key, started now; none when "anims" lacks it.
    std::optional<Playing> Book(const std::string& name, bool loop, std::optional<std::vector<float>> v);
    void PlayerAnim(const std::string& name, int frames, bool keep);
    // Scrolls the roll until its last line has left or a click or skip ends it.
    Seq StaffRoll(std::string name);
    // Every flash, shake and drunken sway passes through here, so one setting can tone them all down.
    float Comfort(float strength) const;
    // Per frame: eases darkness, vignette, story volume and tilt, then swaps the Fam's clip.
    void UpdatePresentation();
    // The comic page's pose now: x and y offset in percent of the page, and scale.
    Vec3 ComicPose() const;
    void DrawBook(const std::optional<Playing>& p, Rect r);
    void DrawComic(Rect full, Rect page);
    void DrawPlaced(Rect page);
    void DrawEffects(Rect full);
    // The overkill line, "LEVEL UP!" and the staff roll.
    void DrawTitles(Rect full);

    // Darkening 0 … 1, its target and its change per second.
    float Dark() const { return dark_; }
    void SetDark(float v) { dark_ = v; }
    float DarkTo() const { return darkTo_; }
    void SetDarkTo(float v) { darkTo_ = v; }
    float DarkSpeed() const { return darkSpeed_; }
    void SetDarkSpeed(float v) { darkSpeed_ = v; }
    // Each whole unit of vignette adds one more layer; its target and change per second.
    float Vignette() const { return vignette_; }
    void SetVignette(float v) { vignette_ = v; }
    float VignetteTo() const { return vignetteTo_; }
    void SetVignetteTo(float v) { vignetteTo_ = v; }
    float VignetteSpeed() const { return vignetteSpeed_; }
    void SetVignetteSpeed(float v) { vignetteSpeed_ = v; }
    // How fast the story volume follows its target, per second.
    float VolumeSpeed() const { return volumeSpeed_; }
    void SetVolumeSpeed(float v) { volumeSpeed_ = v; }
    // The board's tilt in degrees and its target.
    float Tilt() const { return tilt_; }
    void SetTilt(float v) { tilt_ = v; }
    float TiltTo() const { return tiltTo_; }
    void SetTiltTo(float v) { tiltTo_ = v; }
    float FlashAt() const { return flashAt_; }
    void SetFlashAt(float v) { flashAt_ = v; }
    float LevelUpAt() const { return levelUpAt_; }
    void SetLevelUpAt(float v) { levelUpAt_ = v; }
    bool Fireflies() const { return fireflies_; }
    void SetFireflies(bool v) { fireflies_ = v; }
    bool Noise() const { return noise_; }
    void SetNoise(bool v) { noise_ = v; }
    // The big title line of the overkill bonus.
    const std::optional<std::string>& Overkill() const { return overkill_; }
    void SetOverkill(std::optional<std::string> v) { overkill_ = std::move(v); }
    // The player's scripted hand animation; with `PlayerKeep` it holds its last frame.
    const std::optional<std::string>& PlayerAnimName() const { return playerAnim_; }
    void SetPlayerAnimName(std::optional<std::string> v) { playerAnim_ = std::move(v); }
    float PlayerAt() const { return playerAt_; }
    void SetPlayerAt(float v) { playerAt_ = v; }
    int PlayerFrames() const { return playerFrames_; }
    void SetPlayerFrames(int v) { playerFrames_ = v; }
    bool PlayerKeep() const { return playerKeep_; }
    void SetPlayerKeep(bool v) { playerKeep_ = v; }
    // Images a script placed on the page.
    const std::vector<Placed2D>& Placed() const { return placed_; }
    void SetPlaced(std::vector<Placed2D> v) { placed_ = std::move(v); }
    void Place(Placed2D image) { placed_.push_back(std::move(image)); }
    // The full-screen flipbook and the trick cut-in.
    const std::optional<Playing>& FullBook() const { return fullBook_; }
    void SetFullBook(std::optional<Playing> v) { fullBook_ = std::move(v); }
    const std::optional<Playing>& CutIn() const { return cutIn_; }
    void SetCutIn(std::optional<Playing> v) { cutIn_ = std::move(v); }
    // The comic page's pose moves from the dialogue unit's `ComicFrom` to `ComicTo` from this time on.
    float ComicMoveAt() const { return comicMoveAt_; }
    void SetComicMoveAt(float v) { comicMoveAt_ = v; }
    float ComicMoveTime() const { return comicMoveTime_; }
    void SetComicMoveTime(float v) { comicMoveTime_ = v; }
    // The staff roll on screen, and when it started (-1: none).
    const std::shared_ptr<const RollDef>& RollShown() const { return roll_; }
    void SetRollShown(std::shared_ptr<const RollDef> v) { roll_ = std::move(v); }
    // How strongly flashes, shakes and the drunken sway are shown: 1 as authored, 0 not at all.
    float EffectStrength() const { return effectStrength_; }
    void SetEffectStrength(float v) { effectStrength_ = v; }
    float RollAt() const { return rollAt_; }
    void SetRollAt(float v) { rollAt_ = v; }
    // The music factor the scripts lower and raise, and where it is heading.
    float StoryVolume() const { return storyVolume_; }
    void SetStoryVolume(float v) { storyVolume_ = v; }
    float VolumeTo() const { return volumeTo_; }
    void SetVolumeTo(float v) { volumeTo_ = v; }

private:
    Game& game_;
    float storyVolume_ = 1;
    float dark_ = 0;
    float darkTo_ = 0;
    float darkSpeed_ = 3;
    float vignette_ = 0;
    float vignetteTo_ = 0;
    float vignetteSpeed_ = 3;
    float volumeSpeed_ = 100;
    float volumeTo_ = 1;
    float tilt_ = 0;
    float tiltTo_ = 0;
    float flashAt_ = -10;
    float levelUpAt_ = -10;
    bool fireflies_ = false;
    bool noise_ = false;
    std::optional<std::string> overkill_;
    std::optional<std::string> playerAnim_;
    float playerAt_ = 0;
    int playerFrames_ = 0;
    bool playerKeep_ = false;
    std::vector<Placed2D> placed_;
    std::optional<Playing> fullBook_;
    std::optional<Playing> cutIn_;
    float comicMoveAt_ = 0;
    float comicMoveTime_ = 0;
    std::shared_ptr<const RollDef> roll_;
    float effectStrength_ = 1;
    float rollAt_ = -1;
};

}  // namespace zolva
