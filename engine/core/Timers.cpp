#include "engine/core/Timers.h"

#include <algorithm>

namespace Engine {

TimerId Timers::Add(float remaining, float interval, bool realTime, Callback cb) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Timer& t = slots_[slot];
    t.id = (nextSerial_++ << 32) | slot;
    t.remaining = remaining;
    t.interval = interval;
    t.realTime = realTime;
    t.alive = true;
    t.cb = std::move(cb);
    (advancing_ ? added_ : running_).push_back(slot);
    return t.id;
}

void Timers::Release(uint32_t slot) {
    Timer& t = slots_[slot];
    t.id = 0;
    t.alive = false;
    t.cb = nullptr;
    freeSlots_.push_back(slot);
}

TimerId Timers::After(float seconds, Callback cb, bool realTime) {
    return Add(std::max(0.0f, seconds), 0.0f, realTime, std::move(cb));
}

TimerId Timers::Every(float interval, Callback cb, float firstDelay, bool realTime) {
    // A zero interval would fire without end in one step; the shortest repeat is one millisecond.
    interval = std::max(interval, 0.001f);
    return Add(firstDelay < 0.0f ? interval : firstDelay, interval, realTime, std::move(cb));
}

Timers::Timer* Timers::Find(TimerId id) {
    return const_cast<Timer*>(static_cast<const Timers*>(this)->Find(id));
}

const Timers::Timer* Timers::Find(TimerId id) const {
    const uint32_t slot = SlotOf(id);
    if (id == 0 || slot >= slots_.size() || slots_[slot].id != id) return nullptr;
    return &slots_[slot];
}

void Timers::Cancel(TimerId id) {
    if (Timer* t = Find(id)) t->alive = false;
}

bool Timers::IsActive(TimerId id) const {
    const Timer* t = Find(id);
    return t != nullptr && t->alive;
}

size_t Timers::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&running_, &added_})
        for (uint32_t slot : *list) n += slots_[slot].alive ? 1 : 0;
    return n;
}

void Timers::Advance(float gameDelta, float realDelta) {
    advancing_ = true;
    for (size_t i = 0; i < running_.size(); ++i) {
        Timer& t = slots_[running_[i]];
        if (!t.alive) continue;
        float dt = t.realTime ? realDelta : gameDelta;
        if (dt <= 0.0f && t.remaining > 0.0f) continue;
        t.remaining -= dt;
        while (t.alive && t.remaining <= 0.0f) {
            if (t.interval > 0.0f)
                t.remaining += t.interval;
            else
                t.alive = false;
            // The callback may cancel timers or add new ones (new ones wait in added_, and slots stay put).
            t.cb();
        }
    }
    advancing_ = false;
    size_t w = 0;
    for (uint32_t slot : running_) {
        if (slots_[slot].alive)
            running_[w++] = slot;
        else
            Release(slot);
    }
    running_.resize(w);
    for (uint32_t slot : added_) {
        if (slots_[slot].alive)
            running_.push_back(slot);
        else
            Release(slot);
    }
    added_.clear();
}

void Timers::Clear() {
    slots_.clear();
    freeSlots_.clear();
    running_.clear();
    added_.clear();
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
