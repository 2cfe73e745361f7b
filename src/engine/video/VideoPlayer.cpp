#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "engine/audio/Audio.hpp"
#include "engine/sys/Log.hpp"
#include "engine/video/MovieDecoder.hpp"
#include "engine/video/Video.hpp"

namespace zolva {

namespace {

// Every player's frames shown and dropped, for the page's measurements.
std::atomic<long> shownTotal{0}, droppedTotal{0};

// Decodes one movie ahead of the clock. On its own thread in the real player, stepped from Update
// in the twin. Fields under `m` are shared with the main thread; the decoder state is not.
struct Worker {
    // The time keeps rising from lap to lap, so Update needs the lap number to notice a loop
    // point.
    struct Queued {
        int index = 0;
        int lap = 0;
        double time = 0;  // seconds since the first frame of the first lap
        std::vector<std::uint8_t> rgba;
    };

    std::string path;
    size_t ahead = 4;
    int threads = 1;
    bool wantSound = false;
    // These are used without holding `m`: Step reads loop at the end of a lap, DecodeSound
    // receives a pointer to stop, and finished tells Update that joining will not hold it up.
    std::atomic<bool> loop{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};

    std::mutex m;
    std::condition_variable cv;
    std::deque<Queued> queue;
    std::vector<std::vector<std::uint8_t>> pool;
    bool opened = false, ended = false, failed = false;
    std::string error;
    int width = 0, height = 0;
    double rate = 30;
    ClipPtr sound;

    MovieDecoder decoder;
    bool open = false, any = false;
    int lap = 0;
    double lapStart = 0, lastTime = 0;
    std::thread thread;

    // Locks `m` itself, and std::mutex is not recursive, so Step must not hold the lock when it
    // calls this.
    void Fail(const std::string& why) {
        std::lock_guard lock(m);
        failed = true;
        error = why;
    }

    // One unit of work; false when nothing more will come.
    bool Step() {
        std::string why;
        if (!open) {
            if (!decoder.Open(path, why, threads)) {
                Fail(why);
                return false;
            }
            // The game's movies are H.264; another codec is content gone wrong, not a movie to show.
            if (decoder.Codec() != "h264") {
                Fail(path + ": video is not H.264 but " + decoder.Codec());
                return false;
            }
            ClipPtr track;
            if (wantSound && decoder.HasSound()) {
                std::string soundWhy;
                track = MovieDecoder::DecodeSound(path, soundWhy, &stop);
                if (!track && !soundWhy.empty()) LogWarning("video: " + soundWhy);  // the picture still plays
            }
            open = true;
            // Opening and the sound decode are done before the lock is taken, so Update can keep
            // polling meanwhile. Size, rate and sound are published together with opened.
            std::lock_guard lock(m);
            opened = true;
            width = decoder.Width();
            height = decoder.Height();
            rate = decoder.FrameRate();
            sound = std::move(track);
            return true;
        }
        DecodedFrame frame;
        {
            // Takes back a pixel buffer that Show has released; with an empty pool the decoder
            // starts from an empty vector.
            std::lock_guard lock(m);
            if (!pool.empty()) {
                frame.rgba = std::move(pool.back());
                pool.pop_back();
            }
        }
        switch (decoder.Next(frame, why)) {
            case MovieDecoder::Result::Frame: {
                any = true;
                lastTime = lapStart + frame.time;
                std::lock_guard lock(m);
                queue.push_back({frame.index, lap, lastTime, std::move(frame.rgba)});
                return true;
            }
            case MovieDecoder::Result::End:
                // Without a single frame the movie would neither show nor end.
                if (!any) {
                    Fail(path + " has no frames");
                    return false;
                }
                if (loop) {
                    if (!decoder.Rewind(why)) {
                        Fail(why);
                        return false;
                    }
                    // The next lap begins one frame duration after the last frame: at 30 frames a
                    // second a last frame at 0.967 s puts the new lap's start at 1.0 s.
                    lapStart = lastTime + 1.0 / rate;
                    ++lap;
                    return true;
                } else {
                    std::lock_guard lock(m);
                    ended = true;
                    return false;
                }
            case MovieDecoder::Result::Error:
                Fail(why);
                return false;
        }
        return false;
    }

    void Run() {
#ifdef __linux__
        // Waking the decoder must not preempt the frame step that woke it: without this the
        // main thread lost a whole frame's decode time (about 3 ms at 720p) now and then.
        sched_param none{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
#endif
        while (!stop) {
            {
                std::unique_lock lock(m);
                // With ahead at 4 the thread sleeps once four frames are queued, until Update
                // takes one or Retire sets stop.
                cv.wait(lock, [&] { return stop || queue.size() < ahead; });
            }
            if (stop || !Step()) break;
        }
        // Also reached after the end or a failure, while the player may still be showing queued
        // frames; the thread then stays joinable until its worker is retired.
        finished = true;
    }
};

class Player : public IVideoPlayer {
public:
    explicit Player(const VideoOptions& options) : opt(options) {}
    // Waits for the threads still running, because each uses its Worker through a raw pointer.
    ~Player() override {
        Retire();
        for (auto& w : retiring)
            if (w->thread.joinable()) w->thread.join();
    }

    void SetSource(const std::string& p) override {
        Stop();
        path = p;
        error.clear();
    }
    const std::string& Source() const override { return path; }
    void SetLoop(bool l) override {
        loop = l;
        if (worker) worker->loop = l;
    }
    bool Loop() const override { return loop; }
    void SetVolume(float v) override {
        volume = v;
        if (track) track->SetVolume(v);
    }

    void Play() override {
        if (state == State::Playing) return;
        if (state == State::Paused) {
            state = State::Playing;
            // Shifts the clock by the length of the pause. Started at 10, paused at 12 and resumed
            // at 15, startAt becomes 13 and the movie goes on at 2 s.
            startAt += now - pausedAt;
            if (track) track->Resume();
            return;
        }
        Retire();
        worker = std::make_shared<Worker>();
        worker->path = path;
        worker->ahead = static_cast<size_t>(std::max(1, opt.ahead));
        worker->threads = std::max(1, opt.decodeThreads);
        worker->wantSound = opt.audio != nullptr;
        worker->loop = loop;
        // The thread starts after the fields above are set, so it reads them without a lock. Its
        // raw pointer stays valid because worker or retiring owns the Worker until the join.
        if (opt.threaded) worker->thread = std::thread([w = worker.get()] { w->Run(); });
        state = State::Playing;
        // Neither shown nor picture is cleared, so a restart after the end keeps the last picture
        // up until the new first frame arrives.
        started = false;
        lap = 0;
        lastShown = 0;
        errorFired = false;
    }

    void Pause() override {
        if (state != State::Playing) return;
        state = State::Paused;
        pausedAt = now;
        if (track) track->Pause();
    }

    void Stop() override {
        Retire();
        state = State::Stopped;
        started = false;
        frame = -1;
        // Losing the picture counts as a change too, but a second Stop leaves the version alone.
        if (shown) ++version;
        shown = false;
        if (track) track->Stop();
    }

    bool IsPlaying() const override { return state == State::Playing; }

    void Update(double t) override {
        now = t;
        std::erase_if(retiring, [](const std::shared_ptr<Worker>& w) {
            if (!w->finished) return false;
            w->thread.join();
            return true;
        });
        if (state != State::Playing || !worker) return;
        Worker& w = *worker;
        if (!opt.threaded) Pump(w);

        std::string failure;
        bool reachedEnd = false, looped = false, startTrack = false, took = false;
        {
            std::lock_guard lock(w.m);
            if (w.opened) {
                width = w.width;
                height = w.height;
                rate = w.rate;
            }
            if (!started && !w.queue.empty()) {
                started = true;
                startAt = now - w.queue.front().time;
                Show(w, w.queue.front());
                w.queue.pop_front();
                startTrack = took = true;
            } else if (started) {
                const double clock = now - startAt;
                bool first = true;
                while (!w.queue.empty() && w.queue.front().time <= clock + 1e-6) {
                    if (!first) {  // only the last frame due is shown
                        ++dropped;
                        ++droppedTotal;
                    }
                    first = false;
                    Worker::Queued& q = w.queue.front();
                    if (q.lap != lap) {
                        lap = q.lap;
                        looped = true;
                    }
                    Show(w, q);
                    w.queue.pop_front();
                    took = true;
                }
                if (w.ended && w.queue.empty() && clock + 1e-6 >= lastShown + 1.0 / rate) reachedEnd = true;
            }
            if (w.failed) failure = w.error;
        }
        if (took) w.cv.notify_one();

        // The state is settled before each handler runs, so a handler may stop, restart or reload
        // this player; it must not destroy it.
        if (!failure.empty() && !errorFired) {
            errorFired = true;
            error = failure;
            Retire();
            state = State::Stopped;
            if (onError)
                onError(*this, failure);
            else
                LogWarning("video: " + failure);
            return;
        }
        if (startTrack || looped) StartTrack(w);
        if (reachedEnd) {
            state = State::Ended;
            if (onEnd) onEnd(*this);
        } else if (looped && onEnd) {
            onEnd(*this);
        }
    }

    int FrameIndex() const override { return frame; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    double FrameRate() const override { return rate; }
    const VideoPicture* Picture() const override { return shown ? &picture : nullptr; }
    std::uint64_t PictureVersion() const override { return version; }
    const std::string& Error() const override { return error; }
    int FramesDropped() const override { return dropped; }

private:
    enum class State { Stopped, Playing, Paused, Ended };

    // The twin decodes just far enough for the clock: the first frame, then one frame past now.
    void Pump(Worker& w) {
        for (;;) {
            {
                // The lock covers the checks alone, since Step takes it again.
                std::lock_guard lock(w.m);
                if (w.failed || w.ended) return;
                if (!started && !w.queue.empty()) return;
                // At 30 frames a second and a clock of 0.05 s, decoding stops once the frame at
                // 0.067 s is queued. That later frame proves that the ones due are all there.
                if (started && !w.queue.empty() && w.queue.back().time > now - startAt + 1e-6) return;
            }
            if (!w.Step()) return;
        }
    }

    // Called with w.m held.
    void Show(Worker& w, Worker::Queued& q) {
        picture.width = w.width;
        picture.height = w.height;
        std::swap(picture.rgba, q.rgba);
        if (!q.rgba.empty()) w.pool.push_back(std::move(q.rgba));
        frame = q.index;
        ++shownTotal;
        lastShown = q.time;
        shown = true;
        ++version;
    }

    // Called at the first frame and at loop points, so the sound starts again with the picture. It
    // locks w.m itself and must be called without it. The source is made on first need and kept
    // for later movies.
    void StartTrack(Worker& w) {
        ClipPtr sound;
        {
            std::lock_guard lock(w.m);
            sound = w.sound;
        }
        if (!sound || !opt.audio) return;
        if (!track) track = opt.audio->CreateSource();
        if (track->Clip() != sound) track->SetClip(sound);
        track->SetVolume(volume);
        track->Play();
    }

    void Retire() {
        if (!worker) return;
        {
            std::lock_guard lock(worker->m);
            worker->stop = true;
            // Its frames go now, not when its thread gets round to ending: a movie replacing
            // another would otherwise hold both queues at once.
            worker->queue.clear();
            worker->pool.clear();
        }
        worker->cv.notify_all();
        if (worker->thread.joinable()) retiring.push_back(std::move(worker));
        worker.reset();
    }

    VideoOptions opt;
    std::string path;
    bool loop = false;
    float volume = 1;
    std::shared_ptr<Worker> worker;
    std::vector<std::shared_ptr<Worker>> retiring;
    State state = State::Stopped;
    bool started = false, shown = false, errorFired = false;
    double now = 0, startAt = 0, pausedAt = 0, lastShown = 0;
    int frame = -1, lap = 0, width = 0, height = 0, dropped = 0;
    double rate = 30;
    std::uint64_t version = 0;
    VideoPicture picture;
    std::string error;
    std::unique_ptr<IAudioSource> track;
};

}  // namespace

std::unique_ptr<IVideoPlayer> MakeVideoPlayer(const VideoOptions& options) {
    return std::make_unique<Player>(options);
}

}  // namespace zolva

#ifdef __EMSCRIPTEN__
// Read by the page's benchmark (tests/web/bench.js) around the seated bar.
extern "C" EMSCRIPTEN_KEEPALIVE long zolva_video_shown() {
    return zolva::shownTotal;
}
extern "C" EMSCRIPTEN_KEEPALIVE long zolva_video_dropped() {
    return zolva::droppedTotal;
}
// The decoder's own cost: milliseconds a frame (decoded and converted to RGBA) over `frames`
// frames of the movie at `path`, looping; below 0 when it cannot be decoded.
extern "C" EMSCRIPTEN_KEEPALIVE double zolva_video_decode_ms(const char* path, int frames) {
    zolva::MovieDecoder decoder;
    std::string error;
    if (frames < 1 || !decoder.Open(path, error)) return -1;
    zolva::DecodedFrame frame;
    const double start = emscripten_get_now();
    for (int n = 0; n < frames;) {
        switch (decoder.Next(frame, error)) {
            case zolva::MovieDecoder::Result::Frame:
                ++n;
                break;
            case zolva::MovieDecoder::Result::End:
                if (!decoder.Rewind(error)) return -1;
                break;
            case zolva::MovieDecoder::Result::Error:
                return -1;
        }
    }
    return (emscripten_get_now() - start) / frames;
}
#endif
