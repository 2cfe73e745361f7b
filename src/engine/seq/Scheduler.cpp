/*
 * Keeps started sequences in a list and advances those that are due, in start order, on each step.
 * Stopping or failing only marks an entry; removal waits for the sweep at the end of a step, so
 * indexes stay valid while bodies start or stop others. Swept entries feed later starts.
 */
#include "engine/seq/Scheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/sys/Log.hpp"

namespace zolva {

SeqHandle Scheduler::Start(Seq seq) {
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
        *entry = Entry();
    }
    entry->id = nextId_++;
    // Id 0 means no handle, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    entry->runner = Runner(std::move(seq));
    SeqHandle handle{entry->id};
    entries_.push_back(std::move(entry));
    return handle;
}

Scheduler::Entry* Scheduler::Find(SeqHandle handle) const {
    if (!handle) return nullptr;
    for (const auto& e : entries_) {
        // A stopped entry may stay listed until the sweep; passing over it makes a second stop do
        // nothing.
        if (e->id == handle.id && !e->stopped) return e.get();
    }
    return nullptr;
}

void Scheduler::Stop(SeqHandle handle) {
    Entry* e = Find(handle);
    if (!e) return;
    e->stopped = true;
    e->runner.Stop();
    // A runner whose body is on the call stack frees itself when that body yields.
    if (e != current_) e->runner = Runner();
}

bool Scheduler::Running(SeqHandle handle) const {
    const Entry* e = Find(handle);
    return e && !e->runner.Done();
}

size_t Scheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->stopped && !e->runner.Done(); }));
}

void Scheduler::Failed(Entry& e, const std::string& what) {
    e.stopped = true;
    ++failures_;
    LogError("sequence stopped: " + what);
}

void Scheduler::Step(double now) {
    if (stepping_) return;
    stepping_ = true;
    // By index: sequences started during the step are appended and get their first advance too.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // A body may start sequences and make the vector reallocate; the entry itself stays put,
        // so this pointer holds.
        Entry* e = entries_[i].get();
        if (e->stopped || e->runner.Done() || now < e->resumeAt) continue;
        current_ = e;
        const bool* outer = Runner::outerStop;
        Runner::outerStop = &e->stopped;
        SeqStep step;
        try {
            step = e->runner.Advance();
        } catch (const std::exception& error) {
            Failed(*e, error.what());
        } catch (...) {
            Failed(*e, "an unknown exception");
        }
        Runner::outerStop = outer;
        current_ = nullptr;
        // A wait of 0.5 yielded at 10.0 gives 10.5, so a step at 10.4 passes over it. After a
        // throw the kind is still Ended.
        if (step.kind == Seq::Kind::Wait) e->resumeAt = now + step.seconds;
    }
    // Finished entries are kept for the next starts, so that starting a scene allocates no entry.
    auto finished = [](const auto& e) { return e->stopped || e->runner.Done(); };
    for (auto& e : entries_) {
        if (finished(e) && spare_.size() < SpareEntries) {
            e->runner = Runner();
            spare_.push_back(std::move(e));
        }
    }
    // Entries moved to the spares left null pointers, hence the null test first.
    std::erase_if(entries_, [&](const auto& e) { return !e || finished(e); });
    stepping_ = false;
}

}  // namespace zolva
