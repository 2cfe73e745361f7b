#pragma once
// The per-frame scheduler: every started sequence is advanced once per frame, in start order,
// with its nested sequences run depth first. A handle stops one: it never resumes and no code of
// it runs again (its frames are freed). A sequence that throws is stopped the same way, and the
// error logged; the others go on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/seq/Seq.hpp"

namespace zolva {

struct SeqHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SeqHandle&) const = default;
};

class Scheduler {
public:
    // The sequence first advances in the next Step, or in the running one when started from a
    // sequence during a Step.
    SeqHandle Start(Seq seq);
    // No effect for a handle that is none, ended or already stopped. A sequence may stop itself:
    // its body runs on to its next yield, then never again.
    void Stop(SeqHandle handle);
    bool Running(SeqHandle handle) const;
    size_t Count() const;

    // One frame at real time `now` (unscaled seconds, rising): advances every sequence whose wait
    // is over. Waits are counted in real time so that pausing or slowing the game clock does not
    // stretch them.
    void Step(double now);
    // Sequences stopped by a throw so far.
    int Failures() const { return failures_; }

private:
    struct Entry {
        uint32_t id = 0;
        Runner runner;
        double resumeAt = 0;
        bool stopped = false;
    };
    Entry* Find(SeqHandle handle) const;
    void Failed(Entry& e, const std::string& what);

    static constexpr size_t SpareEntries = 16;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;
    uint32_t nextId_ = 1;
    Entry* current_ = nullptr;
    bool stepping_ = false;
    int failures_ = 0;
};

}  // namespace zolva
