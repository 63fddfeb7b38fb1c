#include "engine/core/Timers.h"

#include <algorithm>

namespace Engine {

TimerId Timers::After(float seconds, Callback cb, bool realTime) {
    Timer t{nextId_++, std::max(0.0f, seconds), 0.0f, realTime, true, std::move(cb)};
    (advancing_ ? added_ : timers_).push_back(std::move(t));
    return t.id;
}

TimerId Timers::Every(float interval, Callback cb, float firstDelay, bool realTime) {
    // A zero interval would fire without end in one step; the shortest repeat is one millisecond.
    interval = std::max(interval, 0.001f);
    Timer t{nextId_++, firstDelay < 0.0f ? interval : firstDelay, interval, realTime, true, std::move(cb)};
    (advancing_ ? added_ : timers_).push_back(std::move(t));
    return t.id;
}

// Both lists are in creation order, so in order of id: timers made between frames are appended, those made
// while timers fire wait in added_, whose ids are all newer, and are appended after the frame's timers.
void Timers::Cancel(TimerId id) {
    for (auto* list : {&timers_, &added_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Timer& t, TimerId key) { return t.id < key; });
        if (it != list->end() && it->id == id) it->alive = false;
    }
}

bool Timers::IsActive(TimerId id) const {
    for (const auto* list : {&timers_, &added_})
        for (const Timer& t : *list)
            if (t.id == id) return t.alive;
    return false;
}

size_t Timers::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&timers_, &added_})
        for (const Timer& t : *list) n += t.alive ? 1 : 0;
    return n;
}

void Timers::Advance(float gameDelta, float realDelta) {
    advancing_ = true;
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = &timers_[i];
        if (!t->alive) continue;
        float dt = t->realTime ? realDelta : gameDelta;
        if (dt <= 0.0f && t->remaining > 0.0f) continue;
        t->remaining -= dt;
        while (t->alive && t->remaining <= 0.0f) {
            if (t->interval > 0.0f)
                t->remaining += t->interval;
            else
                t->alive = false;
            // The callback may cancel timers or add new ones (new ones go to added_, so t stays valid).
            t->cb();
            t = &timers_[i];
        }
    }
    advancing_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.alive; }),
                  timers_.end());
    for (Timer& t : added_)
        if (t.alive) timers_.push_back(std::move(t));
    added_.clear();
}

void Timers::Clear() {
    timers_.clear();
    added_.clear();
}

TimerId TimerGroup::After(float seconds, Timers::Callback cb, bool realTime) {
    TimerId id = timers_->After(seconds, std::move(cb), realTime);
    ids_.push_back(id);
    return id;
}

TimerId TimerGroup::Every(float interval, Timers::Callback cb, float firstDelay, bool realTime) {
    TimerId id = timers_->Every(interval, std::move(cb), firstDelay, realTime);
    ids_.push_back(id);
    return id;
}

void TimerGroup::Dispose() {
    for (TimerId id : ids_) timers_->Cancel(id);
    ids_.clear();
}

}  // namespace Engine
