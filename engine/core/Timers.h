#pragma once
// One-shot and repeating timers. Game-time timers stop while the time scale is 0; real-time ones do not.
// A TimerGroup is a disposable set: disposing it (or destroying it) cancels every timer it holds.
#include <cstdint>
#include <functional>
#include <memory>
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
    // Cancel(id) followed by the same After or Every again with the timer's own callback, `seconds` from now
    // (a repeating timer keeps its interval): the new id, or 0 when the timer is not running and nothing
    // was started. Cheaper than the pair, as the callback stays where it is.
    TimerId Restart(TimerId id, float seconds);
    bool IsActive(TimerId id) const;
    size_t ActiveCount() const;

    // Advances every timer; a timer that is due several times in one step fires that many times.
    void Advance(float gameDelta, float realDelta);
    void Clear();

private:
    // What a frame reads of every timer, kept together in run order.
    struct Timer {
        TimerId id;
        float remaining;
        float interval;  // 0 for one-shot
        bool realTime;
        bool alive;
    };
    // Where a timer's entry is, by slot, reused once free. The callbacks are kept apart, in blocks that
    // never move (a callback may run while timers are made).
    struct Slot {
        TimerId id = 0;  // of the timer that holds the slot; 0 when free
        uint32_t index = 0;  // of its Timer in running_ or added_
        bool added = false;
    };
    static constexpr uint32_t CallbackBlockBits = 6;
    static constexpr uint32_t CallbackBlockSize = 1u << CallbackBlockBits;
    Callback& CallbackOf(uint32_t slot) {
        return callbacks_[slot >> CallbackBlockBits][slot & (CallbackBlockSize - 1)];
    }
    // An id names its slot (low half) and when it was made (high half), so a cancel finds its timer at once
    // and an old id never reaches the slot's next timer.
    static uint32_t SlotOf(TimerId id) { return static_cast<uint32_t>(id & 0xffffffffu); }
    const Slot* FindSlot(TimerId id) const;
    Timer* Find(TimerId id);
    const Timer* Find(TimerId id) const;
    // A timer in a free slot.
    TimerId Make(float remaining, float interval, bool realTime, Callback cb);
    // Appends a timer for the slot under a new id.
    TimerId Start(uint32_t slot, float remaining, float interval, bool realTime);
    void Release(uint32_t slot);
    // The entry of a running timer is dead from now on; `freeSlot` when the slot is not passed on.
    void Kill(Timer& t, bool freeSlot);
    // Drops the dead entries of running_, keeping the order of the rest.
    void Compact();

    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Callback[]>> callbacks_;
    std::vector<uint32_t> freeSlots_;
    // In creation order. A dead entry is skipped, and dropped once the dead make up a good share of the
    // list; its slot is freed at the end of the Advance after it died (see dying_).
    std::vector<Timer> running_;
    std::vector<Timer> added_;    // created while timers fire; they start counting next frame
    std::vector<TimerId> dying_;  // timers over whose slots are to be freed
    size_t deadInRunning_ = 0;
    uint64_t nextSerial_ = 1;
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
    void Add(TimerId id);
    void Dispose();
    bool Empty() const { return ids_.empty(); }

private:
    Timers* timers_;
    // Every timer given to the set; ids of timers that are over are dropped when the list would grow.
    std::vector<TimerId> ids_;
};

}  // namespace Engine
