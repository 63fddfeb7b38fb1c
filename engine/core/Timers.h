#pragma once
// One-shot and repeating timers. Game-time timers stop while the time scale is 0; real-time ones do not.
// A TimerGroup is a disposable set: disposing it (or destroying it) cancels every timer it holds.
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

using TimerId = uint64_t;

class Timers {
public:
    using Callback = std::function<void()>;

    // Fires once after `seconds`.
    TimerId After(float seconds, Callback cb, bool realTime = false);
    // Fires every `interval` seconds; the first time after `firstDelay` (the interval when negative).
    TimerId Every(float interval, Callback cb, float firstDelay = -1.0f, bool realTime = false);
    void Cancel(TimerId id);
    bool IsActive(TimerId id) const;
    size_t ActiveCount() const;

    // Advances every timer; a timer that is due several times in one step fires that many times.
    void Advance(float gameDelta, float realDelta);
    void Clear();

private:
    struct Timer {
        TimerId id;
        float remaining;
        float interval;  // 0 for one-shot
        bool realTime;
        bool alive;
        Callback cb;
    };
    std::vector<Timer> timers_;
    std::vector<Timer> added_;  // created while timers fire; they start counting next frame
    TimerId nextId_ = 1;
    bool advancing_ = false;
};

class TimerGroup {
public:
    explicit TimerGroup(Timers& timers) : timers_(&timers) {}
    ~TimerGroup() { Dispose(); }
    TimerGroup(const TimerGroup&) = delete;
    TimerGroup& operator=(const TimerGroup&) = delete;

    TimerId After(float seconds, Timers::Callback cb, bool realTime = false);
    TimerId Every(float interval, Timers::Callback cb, float firstDelay = -1.0f, bool realTime = false);
    void Add(TimerId id) { ids_.push_back(id); }
    void Dispose();
    bool Empty() const { return ids_.empty(); }

private:
    Timers* timers_;
    std::vector<TimerId> ids_;
};

}  // namespace Engine
