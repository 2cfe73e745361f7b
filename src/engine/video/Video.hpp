#pragma once
// Video players that decode a movie file into an RGBA picture the program reads each frame; they
// draw nothing themselves. The real player decodes ahead on its own thread so the frame never
// waits, and opens the file there too, so a second player can prepare its first frame while the
// first one shows. The headless twin decodes inside Update, frame-exact and without threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zolva {

class IAudio;

struct VideoPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first
};

class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;

    // Called from Update on the main thread: the end of the clip (for a looping clip, each loop
    // point) and a failure with its message. Without an error handler the player logs
    // "video: " + message itself. A handler may stop, reload or restart the player, not destroy it.
    std::function<void(IVideoPlayer&)> onEnd;
    std::function<void(IVideoPlayer&, const std::string&)> onError;

    virtual void SetSource(const std::string& path) = 0;  // stops the player
    virtual const std::string& Source() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;
    // The sound track's volume (the game passes effects × master every frame).
    virtual void SetVolume(float volume) = 0;

    virtual void Play() = 0;  // resumes after Pause, starts over after the end or Stop
    virtual void Pause() = 0;
    virtual void Stop() = 0;  // back to no picture and frame -1
    virtual bool IsPlaying() const = 0;

    // Once per frame with the frame time in seconds: shows the frame due and fires events.
    virtual void Update(double now) = 0;

    virtual int FrameIndex() const = 0;  // the frame on show, -1 before the first
    virtual int Width() const = 0;       // 0 until the movie is open
    virtual int Height() const = 0;
    virtual double FrameRate() const = 0;
    // The frame on show, or null before the first one.
    virtual const VideoPicture* Picture() const = 0;
    // Changes whenever another frame is shown: a texture needs new pixels only then.
    virtual std::uint64_t PictureVersion() const = 0;
    virtual const std::string& Error() const = 0;
    // Frames skipped because they were late (decode could not keep up or the frame was long).
    virtual int FramesDropped() const = 0;
};

struct VideoOptions {
    IAudio* audio = nullptr;  // plays the sound track when given
    bool threaded = true;     // false: the headless twin
    int ahead = 4;            // frames decoded ahead
    int decodeThreads = 1;    // one core per movie
};

std::unique_ptr<IVideoPlayer> MakeVideoPlayer(const VideoOptions& options = {});

}  // namespace zolva
