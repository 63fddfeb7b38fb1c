#pragma once
// Routines: a sequence of actions and waits that resumes across frames. Build one with the chain below and
// start it on the world; it runs at once up to its first wait.
//
//   world.StartRoutine(this, Routine().Do(stepOne).WaitRealSeconds(0.1f).Do(stepTwo));
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using RoutineId = uint64_t;

class Routine {
public:
    enum class StepKind { Do, WaitSeconds, WaitRealSeconds, NextFrame, EndOfFrame, WaitUntil };
    struct Step {
        StepKind kind;
        float seconds = 0.0f;
        std::function<void()> action;
        std::function<bool()> condition;
    };

    Routine& Do(std::function<void()> action);
    Routine& WaitSeconds(float seconds);      // game time: stops while the time scale is 0
    Routine& WaitRealSeconds(float seconds);  // real time
    Routine& NextFrame();
    Routine& EndOfFrame();  // after the frame has been drawn
    Routine& WaitUntil(std::function<bool()> condition);
    // Starts over from the first step when the last one is done, until stopped.
    Routine& Loop() {
        loop_ = true;
        return *this;
    }

    const std::vector<Step>& Steps() const { return steps_; }
    bool Loops() const { return loop_; }

private:
    friend class Routines;
    // Takes the steps of `from` (copied or moved), keeping this routine's storage when it has room, so a
    // routine held for reuse starts again without allocating.
    void Assign(const Routine& from);
    void Assign(Routine&& from);
    // No steps left (their actions and conditions released), the storage kept.
    void Reset();

    std::vector<Step> steps_;
    bool loop_ = false;
};

class Routines {
public:
    // A routine built once and kept by its owner may be started by reference as often as wanted: once the
    // world has run a few of its size, starting it again allocates nothing.
    RoutineId Start(const void* owner, Routine&& routine);
    RoutineId Start(const void* owner, const Routine& routine);
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    bool IsRunning(RoutineId id) const;
    // A paused routine stands where it is: its waits take no time (game or real) and its conditions are
    // not looked at until it is resumed. Unknown or finished ids are ignored.
    void SetPaused(RoutineId id, bool paused);
    bool IsPaused(RoutineId id) const;
    size_t RunningCount() const;

    // Resumes routines waiting on time, frames or conditions (called in the update phase).
    void Advance(float gameDelta, float realDelta);
    // Resumes routines waiting for the end of the frame.
    void EndOfFrame();
    void Clear() { running_.clear(); }

private:
    struct Running {
        RoutineId id;
        const void* owner;
        Routine routine;
        size_t next = 0;
        float waited = 0.0f;
        bool waiting = false;
        bool alive = true;
        bool paused = false;
        bool justStarted = true;
    };
    // Runs steps from the current one until a wait that is not over; returns false once finished.
    static bool Run(Running& r, float gameDelta, float realDelta, bool endOfFrame);
    // A record for a new routine: a finished one reused, or a new one.
    Running& Take(const void* owner);
    RoutineId Begin(Running& r);
    void Sweep();

    std::vector<Running*> running_;
    // Every record, running or free; finished ones wait in free_ with their step storage kept.
    std::vector<std::unique_ptr<Running>> storage_;
    std::vector<Running*> free_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace Engine
