#pragma once
// Resumable sequences as C++20 coroutines. A sequence's body suspends with one of three yields:
//   co_yield NextFrame{};      continue in the next frame
//   co_yield WaitSeconds{s};   continue after s real seconds (the scheduler's clock)
//   co_await child;            run the nested sequence `child` to its end first, in this frame
// (`co_yield child` means the same as `co_await child`.) A Runner advances a sequence together
// with everything nested in it, depth first; the Scheduler advances each started Runner once per
// frame. Waiting costs no allocation, and creating a sequence reuses a coroutine frame and a runner
// stack freed earlier when one of their size is spare (the pools below), so a scene that starts
// every so often settles at no allocation at all.
// A body starts at its first advance, not when it is created. Arguments taken by reference must
// outlive the sequence (take them by value otherwise). Stopping frees the frame: destructors of
// locals run, but no statement after the yield it was stopped at. A throw out of a body ends its
// runner, every nested frame freed, and leaves Advance; the scheduler logs it and stops that entry.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

namespace zolva {

// Spare coroutine frames by size class, for the thread that frees them; sequences run on the main
// thread, so the pools are per thread and need no lock. Frames larger than the biggest class come
// from the heap as usual.
void* SeqFrameAlloc(std::size_t size);
void SeqFrameFree(void* frame, std::size_t size) noexcept;

struct NextFrame {};
struct WaitSeconds {
    float seconds = 0;
};

class Seq {
public:
    enum class Kind { Ended, Frame, Wait, Nested };

    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Seq() = default;
    Seq(Seq&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Seq(const Seq&) = delete;
    Seq& operator=(const Seq&) = delete;
    ~Seq() { Reset(); }

    // A default-constructed sequence has no body and counts as ended.
    bool Done() const { return !h_ || h_.done(); }

    // Runs the body to its next yield and reports which one. After Nested, TakeChild() hands over the child.
    Kind Resume();
    float Seconds() const;
    Seq TakeChild();

private:
    explicit Seq(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    friend struct promise_type;
    Handle h_;
};

struct Seq::promise_type {
    Kind kind = Kind::Ended;
    float seconds = 0;
    // The child of a nested yield lives here until the runner takes it onto its stack.
    Seq held;

    static void* operator new(std::size_t size) { return SeqFrameAlloc(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { SeqFrameFree(frame, size); }

    Seq get_return_object() { return Seq(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { kind = Kind::Ended; }
    // Kept until Resume hands it on: a throw out of one sequence must not end the program.
    std::exception_ptr error;
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always yield_value(NextFrame) {
        kind = Kind::Frame;
        return {};
    }
    std::suspend_always yield_value(WaitSeconds w) {
        kind = Kind::Wait;
        seconds = w.seconds;
        return {};
    }
    std::suspend_always yield_value(Seq&& nested) {
        held = std::move(nested);
        kind = Kind::Nested;
        return {};
    }
    std::suspend_always await_transform(Seq&& nested) { return yield_value(std::move(nested)); }
    std::suspend_always await_transform(Seq& nested) { return yield_value(std::move(nested)); }
    std::suspend_always await_transform(NextFrame f) { return yield_value(f); }
    std::suspend_always await_transform(WaitSeconds w) { return yield_value(w); }
};

inline Seq::Kind Seq::Resume() {
    if (Done()) return Kind::Ended;
    h_.resume();
    if (h_.done()) {
        if (h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, {}));
        return Kind::Ended;
    }
    return h_.promise().kind;
}
inline float Seq::Seconds() const {
    return h_.promise().seconds;
}
inline Seq Seq::TakeChild() {
    return std::move(h_.promise().held);
}

// What one advance of a Runner ended with.
struct SeqStep {
    Seq::Kind kind = Seq::Kind::Ended;  // Ended, Frame or Wait; never Nested
    float seconds = 0;
};

// Runs a sequence and, depth first, every sequence nested in it: a child starts in the frame it is
// yielded and its parent goes on in the frame it ends. Only frame and wait yields leave Advance.
class Runner {
public:
    Runner() = default;
    explicit Runner(Seq root) {
        stack_ = TakeSpareStack();
        // Deep enough for the nesting scenes use, so a reused stack never grows mid-scene.
        if (stack_.capacity() == 0) stack_.reserve(8);
        stack_.push_back(std::move(root));
    }
    Runner(Runner&& o) noexcept : stack_(std::move(o.stack_)), stopped_(o.stopped_) { o.stack_.clear(); }
    Runner& operator=(Runner&& o) noexcept {
        if (this != &o) {
            Release();
            stack_ = std::move(o.stack_);
            o.stack_.clear();
            stopped_ = o.stopped_;
        }
        return *this;
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    ~Runner() { Release(); }

    SeqStep Advance();
    bool Done() const { return stack_.empty(); }
    // Stops at the next yield boundary and frees every frame; safe to call from inside the body.
    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }
    size_t Depth() const { return stack_.size(); }

    // Set while a scheduler entry advances, so that a Runner nested inside a flattened sequence
    // notices when the entry around it is stopped.
    static inline const bool* outerStop = nullptr;

private:
    bool ShouldStop() const { return stopped_ || (outerStop && *outerStop); }
    // The stack's frames go now; its storage goes back to the spare stacks.
    void Release() noexcept {
        stack_.clear();
        if (stack_.capacity() > 0) GiveSpareStack(std::move(stack_));
    }
    static std::vector<Seq> TakeSpareStack();
    static void GiveSpareStack(std::vector<Seq>&& stack) noexcept;
    std::vector<Seq> stack_;
    bool stopped_ = false;
};

inline SeqStep Runner::Advance() {
    while (!stack_.empty()) {
        if (ShouldStop()) break;
        Seq::Kind k;
        try {
            k = stack_.back().Resume();
        } catch (...) {
            stack_.clear();  // the frames around the throw go too; their destructors run
            throw;
        }
        if (ShouldStop()) break;
        switch (k) {
            case Seq::Kind::Ended:
                stack_.pop_back();
                break;
            case Seq::Kind::Nested: {
                Seq child = stack_.back().TakeChild();
                stack_.push_back(std::move(child));
                break;
            }
            case Seq::Kind::Frame:
                return {Seq::Kind::Frame, 0};
            case Seq::Kind::Wait:
                return {Seq::Kind::Wait, stack_.back().Seconds()};
        }
    }
    // No body is executing any more, so the frames can go even when a body stopped its own runner.
    stack_.clear();
    return {Seq::Kind::Ended, 0};
}

// A sequence that runs `root` with everything nested in it, passing only frame and wait yields
// on: the form in which a sequence is handed to the scheduler or embedded in another runner.
inline Seq Flatten(Seq root) {
    Runner runner(std::move(root));
    for (;;) {
        SeqStep step = runner.Advance();
        if (step.kind == Seq::Kind::Ended) co_return;
        if (step.kind == Seq::Kind::Wait)
            co_yield WaitSeconds{step.seconds};
        else
            co_yield NextFrame{};
    }
}

}  // namespace zolva
