#pragma once
// Movies and sound: cutscenes, panel movies, and the music, voice and effects sources.

#include <memory>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/seq/Seq.hpp"
#include "engine/video/Video.hpp"

namespace zolva {

class Game;

// The three sound sources and the cutscene player, and what plays on them.
class Media {
public:
    explicit Media(Game& game) : game_(game) {}

    // A player that only decodes into a picture the program reads; it does not start by itself.
    std::shared_ptr<IVideoPlayer> NewVideo();
    // The file of the movie `name`: "mov/" + name + ".mp4" in the shipped data folder.
    static std::string MovieUrl(const std::string& name);
    // A full-screen cutscene; with `wait` it ends on its end, a skip, a click or after 150 seconds.
    Seq Cutscene(std::string name, bool wait);
    // A movie for the comic page; ends once it shows its first frame, on a skip or after 3 seconds.
    Seq PanelMovie(std::string name, bool loop);
    void StopCutscene();
    // A cutscene that cannot play ends at once instead of holding its flow; set up once at start-up.
    void HookCutscene();
    // The sound "snd/" + name through the content door; null for an empty or missing name.
    ClipPtr Clip(const std::string& name);
    // Switches the music; the piece already playing is never restarted. A piece still decoding
    // starts from PlayPendingMusic (every frame) once it is ready; a later piece asked for wins.
    void PlayMusic(const std::string& name);
    void PlayPendingMusic() {
        if (!musicPending_.empty()) PlayMusic(std::string(musicPending_));
    }
    // A stop also drops the piece still decoding.
    void DropPendingMusic() { musicPending_.clear(); }
    const std::string& PendingMusic() const { return musicPending_; }
    // Plays a sound effect once.
    void Sound(const std::string& name);

    // The music loops; the voice speaks one line at a time and drives the Fam's mouth; each effect
    // plays once over the others. None before start-up.
    IAudioSource* Music() const { return music_.get(); }
    IAudioSource* Voice() const { return voice_.get(); }
    IAudioSource* Sfx() const { return sfx_.get(); }
    void SetMusic(std::unique_ptr<IAudioSource> source) { music_ = std::move(source); }
    void SetVoice(std::unique_ptr<IAudioSource> source) { voice_ = std::move(source); }
    void SetSfx(std::unique_ptr<IAudioSource> source) { sfx_ = std::move(source); }
    // The player of cutscenes and panel movies.
    const std::shared_ptr<IVideoPlayer>& CutVideo() const { return cutVideo_; }
    void SetCutVideo(std::shared_ptr<IVideoPlayer> player) { cutVideo_ = std::move(player); }
    // The cutscene's key colour is removed (drawn over the scene).
    bool CutKeyed() const { return cutKeyed_; }
    void SetCutKeyed(bool keyed) { cutKeyed_ = keyed; }

private:
    Game& game_;
    std::unique_ptr<IAudioSource> music_;
    std::string musicPending_;  // the piece asked for while it still decodes
    std::unique_ptr<IAudioSource> voice_;
    std::unique_ptr<IAudioSource> sfx_;
    std::shared_ptr<IVideoPlayer> cutVideo_;
    bool cutKeyed_ = false;
};

}  // namespace zolva
