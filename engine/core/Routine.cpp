/*
 * Runs step sequences across frames. Start fills a record, reused or new, and runs it at once up
 * to its first wait; after that Advance resumes it, or EndOfFrame when it stands at an
 * end-of-frame step, both through Run. storage_ owns the records, while running_ and free_ only
 * point at them. Ending a routine just clears its alive flag. Sweep recycles such records once
 * depth_ is back at zero, which lets actions start and stop routines while the list is being
 * walked.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <iterator>

namespace Engine {

Routine& Routine::Do(std::function<void()> action) {
    steps_.push_back({StepKind::Do, 0.0f, std::move(action), {}});
    return *this;
}
Routine& Routine::WaitSeconds(float seconds) {
    steps_.push_back({StepKind::WaitSeconds, seconds, {}, {}});
    return *this;
}
Routine& Routine::WaitRealSeconds(float seconds) {
    steps_.push_back({StepKind::WaitRealSeconds, seconds, {}, {}});
    return *this;
}
Routine& Routine::NextFrame() {
    steps_.push_back({StepKind::NextFrame, 0.0f, {}, {}});
    return *this;
}
Routine& Routine::EndOfFrame() {
    steps_.push_back({StepKind::EndOfFrame, 0.0f, {}, {}});
    return *this;
}
Routine& Routine::WaitUntil(std::function<bool()> condition) {
    steps_.push_back({StepKind::WaitUntil, 0.0f, {}, std::move(condition)});
    return *this;
}

void Routine::Assign(const Routine& from) {
    // Copy-assigning a vector keeps its storage when the steps fit.
    steps_ = from.steps_;
    loop_ = from.loop_;
}

void Routine::Assign(Routine&& from) {
    // Moving the vector whole would replace this routine's storage, so when there is room the
    // steps are moved over one by one.
    if (steps_.capacity() >= from.steps_.size()) {
        steps_.assign(std::make_move_iterator(from.steps_.begin()),
                      std::make_move_iterator(from.steps_.end()));
        // Moving out of the steps leaves them in place as hollow elements; clearing makes the
        // source empty.
        from.steps_.clear();
    } else {
        steps_ = std::move(from.steps_);
    }
    loop_ = from.loop_;
}

void Routine::Reset() {
    steps_.clear();
    loop_ = false;
}

// A reused record still holds values from its last run, so each field is set again here, and a new
// field needs the same. Ids count up and do not return, so an old id cannot reach the record's
// next user.
Routines::Running& Routines::Take(const void* owner) {
    Running* r;
    if (!free_.empty()) {
        r = free_.back();
        free_.pop_back();
    } else {
        storage_.push_back(std::make_unique<Running>());
        r = storage_.back().get();
    }
    r->id = nextId_++;
    r->owner = owner;
    r->next = 0;
    r->waited = 0.0f;
    r->waiting = false;
    r->alive = true;
    r->paused = false;
    r->justStarted = true;
    return *r;
}

RoutineId Routines::Start(const void* owner, Routine&& routine) {
    Running& r = Take(owner);
    r.routine.Assign(std::move(routine));
    return Begin(r);
}

RoutineId Routines::Start(const void* owner, const Routine& routine) {
    Running& r = Take(owner);
    r.routine.Assign(routine);
    return Begin(r);
}

RoutineId Routines::Begin(Running& r) {
    Running* raw = &r;
    const RoutineId id = raw->id;  // a routine that finishes at once is swept below
    running_.push_back(raw);
    // Holds Sweep back while the first steps run. Otherwise an action that stops its own routine
    // would have the steps cleared from under it.
    depth_++;
    if (!Run(*raw, 0.0f, 0.0f, false)) raw->alive = false;
    depth_--;
    raw->justStarted = false;
    Sweep();
    return id;
}

// A routine may stop itself from one of its actions: Run checks alive before the next step and
// goes no further.
void Routines::Stop(RoutineId id) {
    for (Running* r : running_)
        if (r->id == id) r->alive = false;
    Sweep();
}

void Routines::StopAll(const void* owner) {
    for (Running* r : running_)
        if (r->owner == owner) r->alive = false;
    Sweep();
}

// A stopped routine can stay in the list until the next sweep, so being found is not enough; its
// flag decides.
bool Routines::IsRunning(RoutineId id) const {
    for (const Running* r : running_)
        if (r->id == id) return r->alive;
    return false;
}

void Routines::SetPaused(RoutineId id, bool paused) {
    for (Running* r : running_)
        if (r->id == id) r->paused = paused;
}

bool Routines::IsPaused(RoutineId id) const {
    for (const Running* r : running_)
        if (r->id == id) return r->alive && r->paused;
    return false;
}

size_t Routines::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(running_.begin(), running_.end(), [](const Running* r) { return r->alive; }));
}

bool Routines::Run(Running& r, float gameDelta, float realDelta, bool endOfFrame) {
    const auto& steps = r.routine.Steps();
    bool first = true;  // the wait in progress receives this frame's time; later waits start fresh
    bool wrapped = false;
    while (r.alive) {
        if (r.next >= steps.size()) {
            if (!r.routine.Loops() || steps.empty()) return false;
            r.next = 0;
            // A loop that went round once without waiting would never yield; it resumes next frame.
            if (wrapped) return true;
            wrapped = true;
            continue;
        }
        // This reference survives actions that start other routines: they use other records, and
        // records do not move when storage_ grows.
        const Routine::Step& s = steps[r.next];
        switch (s.kind) {
            case Routine::StepKind::Do:
                r.next++;
                if (s.action) s.action();
                break;
            case Routine::StepKind::WaitSeconds:
            case Routine::StepKind::WaitRealSeconds: {
                // A wait takes no time from the frame it begins in. WaitSeconds(0.1f) with frames
                // of 0.04 then counts 0.04, 0.08 and 0.12 and ends on the third; the 0.02 left
                // over is not passed to the next wait.
                if (!r.waiting) {
                    r.waiting = true;
                    r.waited = 0.0f;
                } else if (first) {
                    r.waited += s.kind == Routine::StepKind::WaitSeconds ? gameDelta : realDelta;
                }
                // The margin covers sums of frame times that rounding leaves just short. A wait of
                // zero seconds is over as soon as it is reached.
                if (r.waited + 1e-6f < s.seconds) return true;
                r.waiting = false;
                wrapped = false;
                r.next++;
                break;
            }
            case Routine::StepKind::NextFrame:
                // The first visit only marks the wait; the next Advance finds the mark and moves
                // on.
                if (!r.waiting) {
                    r.waiting = true;
                    return true;
                }
                if (!first || endOfFrame) return true;
                r.waiting = false;
                r.next++;
                break;
            case Routine::StepKind::EndOfFrame:
                // Reached during the update, the routine parks here, and EndOfFrame picks it up.
                if (!endOfFrame) {
                    r.waiting = true;
                    return true;
                }
                r.waiting = false;
                r.next++;
                break;
            case Routine::StepKind::WaitUntil:
                // Tested on arrival too, so a condition that already holds costs no frame; an
                // empty one counts as met.
                if (s.condition && !s.condition()) return true;
                r.next++;
                break;
        }
        first = false;
    }
    return false;
}

void Routines::Advance(float gameDelta, float realDelta) {
    depth_++;
    // Routines started by an action land behind this count. They have already run up to their
    // first wait and get time from the next call on. The list may be reallocated as it grows,
    // hence the index instead of an iterator.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Running* r = running_[i];
        if (!r->alive || r->paused) continue;
        const auto& steps = r->routine.Steps();
        if (r->next < steps.size() && steps[r->next].kind == Routine::StepKind::EndOfFrame) continue;
        if (!Run(*r, gameDelta, realDelta, false)) r->alive = false;
    }
    depth_--;
    Sweep();
}

void Routines::EndOfFrame() {
    depth_++;
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Running* r = running_[i];
        if (!r->alive || r->paused) continue;
        const auto& steps = r->routine.Steps();
        if (r->next >= steps.size() || steps[r->next].kind != Routine::StepKind::EndOfFrame) continue;
        // The deltas are zero because Advance is what hands out the frame's time.
        if (!Run(*r, 0.0f, 0.0f, true)) r->alive = false;
    }
    depth_--;
    Sweep();
}

void Routines::Sweep() {
    // Only the outermost call removes records. A Stop made by an action during Advance returns
    // here, and Advance sweeps when its loop is done.
    if (depth_ > 0) return;
    // A finished routine lets go of its actions now; its record waits for the next one.
    auto finished = [this](Running* r) {
        if (r->alive) return false;
        r->routine.Reset();
        free_.push_back(r);
        return true;
    };
    // remove_if keeps the order of those that stay, so routines go on resuming in the order they
    // were started. It also asks about each record once, which matters because the test itself
    // files the record in free_.
    running_.erase(std::remove_if(running_.begin(), running_.end(), finished), running_.end());
}

}  // namespace Engine
