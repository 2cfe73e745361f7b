#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/seq/Seq.hpp"

namespace zolva {
namespace {

// Frames up to 4 KiB in 64-byte classes cover every sequence the game writes; a class keeps at most
// this many spare frames, so a burst of scenes cannot pin memory for good.
constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = 64;
constexpr std::size_t SparePerClass = 32;
constexpr std::size_t SpareStacks = 32;

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    std::array<FreeFrame*, Classes> heads{};
    std::array<std::size_t, Classes> counts{};
    bool alive = true;  // a sequence destroyed after the thread's pool goes straight to the heap
    ~FramePool() {
        alive = false;
        for (FreeFrame* f : heads) {
            while (f) {
                FreeFrame* next = f->next;
                ::operator delete(f);
                f = next;
            }
        }
    }
};

thread_local FramePool frames;

std::size_t ClassOf(std::size_t size) {
    return (size + Granule - 1) / Granule - 1;
}

struct StackPool {
    std::vector<std::vector<Seq>> spare;
    bool alive = true;
    StackPool() { spare.reserve(SpareStacks); }
    ~StackPool() { alive = false; }
};

thread_local StackPool stacks;

}  // namespace

void* SeqFrameAlloc(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c < Classes) {
        if (FreeFrame* f = frames.heads[c]) {
            frames.heads[c] = f->next;
            --frames.counts[c];
            return f;
        }
        // Allocated at the class's full size so that any frame of the class may reuse it.
        return ::operator new((c + 1) * Granule);
    }
    return ::operator new(size);
}

void SeqFrameFree(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c < Classes && frames.alive && frames.counts[c] < SparePerClass) {
        auto* f = static_cast<FreeFrame*>(frame);
        f->next = frames.heads[c];
        frames.heads[c] = f;
        ++frames.counts[c];
        return;
    }
    ::operator delete(frame);
}

std::vector<Seq> Runner::TakeSpareStack() {
    if (!stacks.alive || stacks.spare.empty()) return {};
    std::vector<Seq> s = std::move(stacks.spare.back());
    stacks.spare.pop_back();
    return s;
}

void Runner::GiveSpareStack(std::vector<Seq>&& stack) noexcept {
    if (stacks.alive && stacks.spare.size() < SpareStacks) stacks.spare.push_back(std::move(stack));
}

}  // namespace zolva
