#include "engine/core/Timers.h"

#include <algorithm>

namespace Engine {

TimerId Timers::Make(float remaining, float interval, bool realTime, Callback cb) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        if ((slot >> CallbackBlockBits) >= callbacks_.size())
            callbacks_.push_back(std::make_unique<Callback[]>(CallbackBlockSize));
    }
    CallbackOf(slot) = std::move(cb);
    return Start(slot, remaining, interval, realTime);
}

TimerId Timers::Start(uint32_t slot, float remaining, float interval, bool realTime) {
    Slot& s = slots_[slot];
    s.id = (nextSerial_++ << 32) | slot;
    std::vector<Timer>& list = advancing_ ? added_ : running_;
    s.index = static_cast<uint32_t>(list.size());
    s.added = advancing_;
    list.push_back({s.id, remaining, interval, realTime, true});
    return s.id;
}

void Timers::Release(uint32_t slot) {
    Slot& s = slots_[slot];
    s.id = 0;
    CallbackOf(slot) = nullptr;
    freeSlots_.push_back(slot);
}

TimerId Timers::After(float seconds, Callback cb, bool realTime) {
    return Make(std::max(0.0f, seconds), 0.0f, realTime, std::move(cb));
}

TimerId Timers::Every(float interval, Callback cb, float firstDelay, bool realTime) {
    // A zero interval would fire without end in one step; the shortest repeat is one millisecond.
    interval = std::max(interval, 0.001f);
    return Make(firstDelay < 0.0f ? interval : firstDelay, interval, realTime, std::move(cb));
}

const Timers::Slot* Timers::FindSlot(TimerId id) const {
    const uint32_t slot = SlotOf(id);
    if (id == 0 || slot >= slots_.size() || slots_[slot].id != id) return nullptr;
    return &slots_[slot];
}

Timers::Timer* Timers::Find(TimerId id) {
    return const_cast<Timer*>(static_cast<const Timers*>(this)->Find(id));
}

const Timers::Timer* Timers::Find(TimerId id) const {
    const Slot* s = FindSlot(id);
    return s ? &(s->added ? added_ : running_)[s->index] : nullptr;
}

void Timers::Kill(Timer& t, bool freeSlot) {
    t.alive = false;
    const Slot& s = slots_[SlotOf(t.id)];
    if (!s.added) ++deadInRunning_;
    if (freeSlot) dying_.push_back(t.id);
}

void Timers::Cancel(TimerId id) {
    Timer* t = Find(id);
    if (t != nullptr && t->alive) Kill(*t, true);
}

TimerId Timers::Restart(TimerId id, float seconds) {
    Timer* t = Find(id);
    if (t == nullptr || !t->alive) return 0;
    // The old entry is left dead in its list; the slot, with its callback, goes to the new one.
    Kill(*t, false);
    const float interval = t->interval;
    const bool realTime = t->realTime;
    const float remaining = interval > 0.0f ? (seconds < 0.0f ? interval : seconds) : std::max(0.0f, seconds);
    return Start(SlotOf(id), remaining, interval, realTime);
}

bool Timers::IsActive(TimerId id) const {
    const Timer* t = Find(id);
    return t != nullptr && t->alive;
}

size_t Timers::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&running_, &added_})
        for (const Timer& t : *list) n += t.alive ? 1 : 0;
    return n;
}

void Timers::Advance(float gameDelta, float realDelta) {
    advancing_ = true;
    // running_ keeps its place while timers fire: those made or restarted meanwhile go to added_.
    for (size_t i = 0; i < running_.size(); ++i) {
        Timer& t = running_[i];
        if (!t.alive) continue;
        float dt = t.realTime ? realDelta : gameDelta;
        if (dt <= 0.0f && t.remaining > 0.0f) continue;
        t.remaining -= dt;
        while (t.alive && t.remaining <= 0.0f) {
            if (t.interval > 0.0f)
                t.remaining += t.interval;
            else
                Kill(t, true);
            // The callback may cancel timers or add new ones; its slot stays where it is.
            CallbackOf(SlotOf(t.id))();
        }
    }
    advancing_ = false;
    // The slots of timers that are over are free now that no callback of theirs runs.
    for (TimerId id : dying_) {
        const uint32_t slot = SlotOf(id);
        if (slots_[slot].id == id) Release(slot);
    }
    dying_.clear();
    // Dead entries are dropped once they are a quarter of the list, rather than every frame.
    if (deadInRunning_ > 32 && deadInRunning_ * 4 > running_.size()) Compact();
    for (const Timer& t : added_) {
        if (!t.alive) continue;
        Slot& s = slots_[SlotOf(t.id)];
        s.index = static_cast<uint32_t>(running_.size());
        s.added = false;
        running_.push_back(t);
    }
    added_.clear();
}

void Timers::Compact() {
    size_t w = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        const Timer& t = running_[i];
        if (!t.alive) continue;
        if (w != i) {
            running_[w] = t;
            slots_[SlotOf(t.id)].index = static_cast<uint32_t>(w);
        }
        ++w;
    }
    running_.resize(w);
    deadInRunning_ = 0;
}

void Timers::Clear() {
    slots_.clear();
    callbacks_.clear();
    freeSlots_.clear();
    running_.clear();
    added_.clear();
    dying_.clear();
    deadInRunning_ = 0;
}

void TimerGroup::Add(TimerId id) {
    if (ids_.size() == ids_.capacity()) {
        // Cancelling a timer that is over does nothing, so its id need not be kept. A set still more than
        // half full of running timers grows, so that the clean-up stays rare.
        std::erase_if(ids_, [this](TimerId old) { return !timers_->IsActive(old); });
        if (ids_.size() * 2 > ids_.capacity()) ids_.reserve(std::max<size_t>(8, ids_.capacity() * 2));
    }
    ids_.push_back(id);
}

TimerId TimerGroup::After(float seconds, Timers::Callback cb, bool realTime) {
    TimerId id = timers_->After(seconds, std::move(cb), realTime);
    Add(id);
    return id;
}

TimerId TimerGroup::Every(float interval, Timers::Callback cb, float firstDelay, bool realTime) {
    TimerId id = timers_->Every(interval, std::move(cb), firstDelay, realTime);
    Add(id);
    return id;
}

void TimerGroup::Dispose() {
    for (TimerId id : ids_) timers_->Cancel(id);
    ids_.clear();
}

}  // namespace Engine
