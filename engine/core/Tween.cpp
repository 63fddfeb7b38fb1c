/*
 * Moves values from a start to an end over time, along an easing curve, and calls back when they
 * arrive. TweenManager makes the tweens, advances them once per Advance in order of id, and reuses
 * the finished ones. Those made while it advances wait in added_ until the pass is over, so
 * active_ does not grow under the loop. A hash table leads from a target to a linked list of its
 * live tweens, which lets Kill and IsTweening find them without a search. A tween that ends is
 * marked dead and taken off that list before its completion runs; its object stays in place until
 * the next clean-up.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

namespace {
// Four pieces of one parabola, each shifted to its own low or high point. The first reaches 1 at t
// = 1 / 2.75; the next ones dip to 0.75, 0.9375 and 0.984375 between touches of 1. At t = 1 the
// last gives 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

// Maps progress to the share of the change to apply. Progress is clamped, but the result is not:
// the Back and Elastic curves leave the range 0 to 1 on their way, so setters must cope with
// values beyond either end.
float EaseValue(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    const float pi = Mathf::PI;
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    const float c4 = (2.0f * pi) / 3.0f, c5 = (2.0f * pi) / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InSine:
            return 1.0f - std::cos((t * pi) / 2.0f);
        case Ease::OutSine:
            return std::sin((t * pi) / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InExpo:
            // The power alone would give about 0.001 at t = 0, so the exact start is returned by
            // hand. The other Expo and Elastic cases treat their ends likewise.
            return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            // Below zero at first: t = 0.5 gives about -0.088. As c3 - c1 is 1, it still ends on
            // 1.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) /
                             2.0f;
        case Ease::InElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                       : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f +
                             1.0f;
        case Ease::InBounce:
            // An In curve is its Out curve turned about the middle: 1 - Out(1 - t).
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half plays a whole bounce at double speed over half the height: t = 0.25 gives
            // (1 - OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

// Single numbers, such as a rotation, travel in x with y and z at 0. A custom tween without a
// getter answers with from_, so Begin leaves its start as it was.
Vector3 Tween::Get() const {
    switch (property_) {
        case Property::Position:
            return transform_->Position();
        case Property::LocalPosition:
            return transform_->LocalPosition();
        case Property::Rotation:
            return Vector3{transform_->Rotation(), 0, 0};
        case Property::LocalScale:
            return transform_->LocalScale();
        case Property::Custom:
            break;
    }
    if (getter_) return getter_();
    if (floatGetter_) return Vector3{floatGetter_(), 0, 0};
    return from_;
}

// The counterpart of Get. A custom tween with no setter writes nothing, which is what DelayedCall
// relies on.
void Tween::Set(Vector3 v) {
    switch (property_) {
        case Property::Position:
            transform_->SetPosition(v);
            return;
        case Property::LocalPosition:
            transform_->SetLocalPosition(v);
            return;
        case Property::Rotation:
            transform_->SetRotation(v.x);
            return;
        case Property::LocalScale:
            transform_->SetLocalScale(v);
            return;
        case Property::Custom:
            break;
    }
    if (setter_)
        setter_(v);
    else if (floatSetter_)
        floatSetter_(v.x);
}

Tween& Tween::SetTarget(const void* target) {
    // Has to come before target_ changes, because Unindex looks the slot up by the old target.
    if (indexed_) owner_->Unindex(*this);
    target_ = target;
    if (alive_ && owner_) owner_->Index(*this);
    return *this;
}

// Runs once, when the delay is over or when Finish completes a tween that has not started. The
// start is read here, not at creation, so a delayed tween sets off from where its object is by
// then.
void Tween::Begin() {
    started_ = true;
    if (!hasFrom_) from_ = Get();
    // For a relative tween to_ is already the distance to go, not the place to end.
    change_ = relative_ ? to_ : to_ - from_;
    if (speedBased_) {
        // Until now duration_ held a speed: 10 units at speed 5 become 2 seconds. A speed of 0 or
        // less gives length 0, which ends the leg at once.
        float speed = duration_;
        float distance = change_.Magnitude();
        duration_ = speed > 0.0f ? distance / speed : 0.0f;
    }
}

void Tween::Apply(float progress) {
    float e = EaseValue(ease_, progress);
    Set(from_ + change_ * e);
}

// Returns false once the last loop is done; marking the tween dead and calling onComplete_ are
// left to the manager.
bool Tween::Advance(float dt) {
    if (!started_) {
        delayElapsed_ += dt;
        // The small margin keeps rounding in the summed steps from costing an extra frame.
        if (delayElapsed_ + 1e-6f < delay_) return true;
        // Time beyond the delay counts towards the tween: with a delay of 0.5 and steps of 0.2,
        // the third step starts it 0.1 seconds in.
        dt = delayElapsed_ - delay_;
        Begin();
    }
    elapsed_ += dt;
    // One long step may finish several legs. With a length of 1 and elapsed_ at 2.5, two legs are
    // completed and the third is shown at 0.5, if loops_ allows that many.
    while (true) {
        if (duration_ <= 0.0f || elapsed_ >= duration_) {
            bool yoyoBack = loopType_ == LoopType::Yoyo && (completedLoops_ % 2 == 1);
            Apply(yoyoBack ? 0.0f : 1.0f);
            completedLoops_++;
            // A negative loops_ never meets this test, so the tween repeats until it is killed.
            if (loops_ >= 0 && completedLoops_ >= loops_) {
                // Yoyo ends where the last leg ends.
                if (yoyoBack) Set(from_);
                if (onUpdate_) onUpdate_();
                return false;
            }
            // Leaving here matters: taking a length of 0 off elapsed_ would get nowhere, and an
            // endless tween would never leave the loop.
            if (duration_ <= 0.0f) {
                if (onUpdate_) onUpdate_();
                return true;  // a zero-length loop advances once per frame
            }
            elapsed_ -= duration_;
            // The next leg starts where this one ended: 0 to 10, then 10 to 20. The last leg
            // returns above, before this shift.
            if (loopType_ == LoopType::Incremental) from_ = from_ + change_;
            continue;
        }
        break;
    }
    float p = elapsed_ / duration_;
    bool backwards = loopType_ == LoopType::Yoyo && (completedLoops_ % 2 == 1);
    // The way back runs the same eased curve in reverse, since progress is flipped before easing:
    // 0.25 of the way back is drawn as 0.75.
    Apply(backwards ? 1.0f - p : p);
    if (onUpdate_) onUpdate_();
    return true;
}

// Starts a tween and returns it for further settings. The object is reused after the tween ends,
// so a reference kept for long may come to mean another tween; an id does not, as nextId_ only
// goes up.
Tween& TweenManager::Create(const void* target, Vector3 to, float duration) {
    std::unique_ptr<Tween> t;
    if (!free_.empty()) {
        t = std::move(free_.back());
        free_.pop_back();
        *t = Tween{};
    } else {
        t = std::make_unique<Tween>();
    }
    // Rising ids keep both lists sorted, which the binary searches by id need.
    t->id_ = nextId_++;
    t->owner_ = this;
    t->target_ = target;
    t->to_ = to;
    t->duration_ = duration;
    t->alive_ = true;
    // Taken before the pointer is moved into a list. The tween itself stays at its address when
    // the list grows.
    Tween& ref = *t;
    if (target != nullptr) Index(ref);
    (advancing_ ? added_ : active_).push_back(std::move(t));
    return ref;
}

Tween& TweenManager::Create(Transform& tr, Tween::Property property, Vector3 to, float duration) {
    Tween& t = Create(&tr, to, duration);
    // The transform is also the target, so killing by its address finds the tween. Only a plain
    // pointer is kept: the tween has to be over before the transform goes.
    t.property_ = property;
    t.transform_ = &tr;
    return t;
}

Tween& TweenManager::Move(Transform& tr, Vector3 to, float duration) {
    return Create(tr, Tween::Property::Position, to, duration);
}

Tween& TweenManager::MoveLocal(Transform& tr, Vector3 to, float duration) {
    return Create(tr, Tween::Property::LocalPosition, to, duration);
}

// Angles are not wrapped: going from 350 to 10 turns back through 340 degrees, not forward through
// 20.
Tween& TweenManager::Rotate(Transform& tr, float toDegrees, float duration) {
    return Create(tr, Tween::Property::Rotation, Vector3{toDegrees, 0, 0}, duration);
}

Tween& TweenManager::Scale(Transform& tr, Vector3 to, float duration) {
    return Create(tr, Tween::Property::LocalScale, to, duration);
}

Tween& TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter) {
    Tween& t = Create(nullptr, Vector3{to, 0, 0}, duration);
    t.floatSetter_ = std::move(setter);
    // The start is given now because this tween has no getter to read it from.
    t.From(Vector3{from, 0, 0});
    return t;
}

Tween& TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration) {
    Tween& t = Create(nullptr, Vector3{to, 0, 0}, duration);
    t.floatGetter_ = std::move(getter);
    t.floatSetter_ = std::move(setter);
    return t;
}

Tween& TweenManager::To(Tween::Getter getter, Tween::Setter setter, Vector3 to, float duration) {
    Tween& t = Create(nullptr, to, duration);
    t.getter_ = std::move(getter);
    t.setter_ = std::move(setter);
    return t;
}

// A tween of no length and no setter, whose completion is the call. Killing it with complete set
// makes the call early; without, the call is dropped. It has no target until SetTarget gives it
// one, so only its id reaches it before then.
Tween& TweenManager::DelayedCall(float seconds, std::function<void()> cb) {
    Tween& t = Create(nullptr, {}, 0.0f);
    t.SetDelay(seconds).OnComplete(std::move(cb));
    return t;
}

void TweenManager::Finish(Tween& t, bool complete) {
    if (!t.alive_) return;
    if (complete) {
        // A tween still in its delay has no start or change worked out, and Apply needs both.
        if (!t.started_) t.Begin();
        // An even number of yoyo legs ends back at the start: 2 loops finish on from_, 3 on the
        // far end.
        bool yoyoEnd = t.loopType_ == LoopType::Yoyo && t.loops_ > 0 && t.loops_ % 2 == 0;
        t.Apply(yoyoEnd ? 0.0f : 1.0f);
    }
    // Dead and off the target's list before the completion runs, so a callback that kills the same
    // target does not meet this tween again.
    t.alive_ = false;
    t.killed_ = !complete;
    Unindex(t);
    if (complete && t.onComplete_) {
        // Moved to a local first, so the callback runs at most once and does not depend on what
        // happens to the tween meanwhile.
        auto cb = std::move(t.onComplete_);
        cb();
    }
}

// In order of id, as they were made; a tween the target gets from a completion meanwhile goes as well.
int TweenManager::Kill(const void* target, bool complete) {
    if (target == nullptr) return 0;
    int n = 0;
    // The slot is looked up afresh each round: a completion may add or kill tweens, and the table
    // may grow or shift its entries. Finish takes the first tween off the list, which moves the
    // loop on.
    while (TargetSlot* slot = FindSlot(target)) {
        Tween& t = *slot->first;
        if (!t.alive_) {  // never so: a tween leaves its target's list as it ends
            Unindex(t);
            continue;
        }
        Finish(t, complete);
        n++;
    }
    return n;
}

// Both lists are in order of id: tweens made between frames are appended to active_, those made while
// tweens advance wait in added_ (all newer) and are appended after the frame.
void TweenManager::Kill(TweenId id, bool complete) {
    for (auto* list : {&active_, &added_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const std::unique_ptr<Tween>& t, TweenId key) { return t->id_ < key; });
        if (it == list->end() || (*it)->id_ != id) continue;
        Tween& t = **it;
        if (t.alive_) Finish(t, complete);
    }
}

bool TweenManager::IsTweening(const void* target) const {
    // A tween leaves the index as it ends, so having a slot means having a live tween.
    if (target != nullptr) return FindSlot(target) != nullptr;
    // Tweens without a target are on no list.
    for (const auto* list : {&active_, &added_})
        for (const auto& t : *list)
            if (t->alive_ && t->target_ == nullptr) return true;
    return false;
}

bool TweenManager::IsActive(TweenId id) const {
    for (const auto* list : {&active_, &added_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const std::unique_ptr<Tween>& t, TweenId key) { return t->id_ < key; });
        // A finished tween keeps its place in the list until the clean-up in Advance, so finding
        // the id is not enough.
        if (it != list->end() && (*it)->id_ == id) return (*it)->alive_;
    }
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&active_, &added_})
        for (const auto& t : *list) n += t->alive_ ? 1 : 0;
    return n;
}

void TweenManager::Advance(float gameDelta, float realDelta) {
    advancing_ = true;
    for (size_t i = 0; i < active_.size(); ++i) {
        Tween& t = *active_[i];
        if (!t.alive_) continue;
        if (!t.Advance(t.realTime_ ? realDelta : gameDelta)) {
            // Same order as in Finish: the tween is over before its completion runs. A follow-up
            // tween made there goes to added_ and first moves in the next Advance.
            t.alive_ = false;
            Unindex(t);
            if (t.onComplete_) {
                auto cb = std::move(t.onComplete_);
                cb();
            }
        }
    }
    advancing_ = false;
    // Recycle finished tweens; keep the order of the rest so updates stay deterministic.
    size_t w = 0;
    // Live tweens slide down over the gaps: of A, dead B, C, A stays, B goes to free_ and C moves
    // to index 1, leaving w at 2. Tweens killed since the last pass are collected here too.
    for (size_t i = 0; i < active_.size(); ++i) {
        if (!active_[i]->alive_)
            free_.push_back(std::move(active_[i]));
        else if (w++ != i)
            active_[w - 1] = std::move(active_[i]);
    }
    active_.resize(w);
    // Newer than everything in active_, so appending keeps the order of ids. One already killed is
    // carried over and dropped in the next pass.
    for (auto& t : added_) active_.push_back(std::move(t));
    added_.clear();
}

// Drops the tweens without running completions. The table keeps its size, and ids go on from where
// they were, so an old id matches no later tween.
void TweenManager::Clear() {
    active_.clear();
    added_.clear();
    std::fill(targets_.begin(), targets_.end(), TargetSlot{});
    targetCount_ = 0;
}

// --- The target table: linear probing over a power-of-two table at most half full. ---

size_t TweenManager::SlotOf(const void* target) const {
    // Aligned addresses share their low bits, so the key is mixed and higher bits are used. The
    // mask works only because the table size is a power of two, and needs a table that is not
    // empty.
    auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target));
    key ^= key >> 29;
    key *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(key >> 20) & (targets_.size() - 1);
}

TweenManager::TargetSlot* TweenManager::FindSlot(const void* target) {
    return const_cast<TargetSlot*>(static_cast<const TweenManager*>(this)->FindSlot(target));
}

const TweenManager::TargetSlot* TweenManager::FindSlot(const void* target) const {
    // Also covers the table before its first growth, when there is no slot to probe.
    if (targetCount_ == 0) return nullptr;
    for (size_t i = SlotOf(target);; i = (i + 1) & (targets_.size() - 1)) {
        const TargetSlot& slot = targets_[i];
        // A null target would match an empty slot here, so callers rule it out first. The probe
        // ends because at least half the slots are empty.
        if (slot.target == target) return &slot;
        if (slot.target == nullptr) return nullptr;
    }
}

void TweenManager::GrowTargets() {
    std::vector<TargetSlot> old(targets_.empty() ? 64 : targets_.size() * 2);
    // After the swap targets_ is the empty larger table and old holds the entries. They are placed
    // anew, since the wider mask changes their home slots; slot pointers taken earlier no longer
    // hold.
    old.swap(targets_);
    for (const TargetSlot& slot : old) {
        if (slot.target == nullptr) continue;
        size_t i = SlotOf(slot.target);
        while (targets_[i].target != nullptr) i = (i + 1) & (targets_.size() - 1);
        targets_[i] = slot;
    }
}

void TweenManager::Index(Tween& t) {
    if (t.indexed_ || t.target_ == nullptr) return;
    TargetSlot* slot = FindSlot(t.target_);
    if (slot == nullptr) {
        // Grown before the home slot is worked out, as that depends on the size. With 64 slots the
        // 33rd target makes it 128.
        if ((targetCount_ + 1) * 2 > targets_.size()) GrowTargets();
        size_t i = SlotOf(t.target_);
        while (targets_[i].target != nullptr) i = (i + 1) & (targets_.size() - 1);
        slot = &targets_[i];
        slot->target = t.target_;
        targetCount_++;
    }
    // Usually the newest tween of all; one given its target late finds its place by id.
    Tween* after = slot->last;
    while (after != nullptr && after->id_ > t.id_) after = after->prevOfTarget_;
    // With tweens 3 and 7 listed, tween 5 goes after 3 and before 7. With nothing older it becomes
    // the first.
    Tween* before = after ? after->nextOfTarget_ : slot->first;
    t.prevOfTarget_ = after;
    t.nextOfTarget_ = before;
    (after ? after->nextOfTarget_ : slot->first) = &t;
    (before ? before->prevOfTarget_ : slot->last) = &t;
    t.indexed_ = true;
}

void TweenManager::Unindex(Tween& t) {
    if (!t.indexed_) return;
    t.indexed_ = false;
    // Found through target_, which therefore must not change while the tween is indexed.
    TargetSlot* slot = FindSlot(t.target_);
    (t.prevOfTarget_ ? t.prevOfTarget_->nextOfTarget_ : slot->first) = t.nextOfTarget_;
    (t.nextOfTarget_ ? t.nextOfTarget_->prevOfTarget_ : slot->last) = t.prevOfTarget_;
    t.prevOfTarget_ = t.nextOfTarget_ = nullptr;
    if (slot->first != nullptr) return;
    // The target has no tween left: its slot is emptied and the entries after it in the same run move
    // back, so every lookup still reaches its entry without meeting an empty slot first.
    const size_t mask = targets_.size() - 1;
    size_t hole = static_cast<size_t>(slot - targets_.data());
    *slot = TargetSlot{};
    targetCount_--;
    // Say slots 5, 6 and 7 hold entries with homes 5, 5 and 7, and 5 is emptied. The entry in 6
    // moves to 5 and leaves the hole at 6; the one in 7 is at home and stays; an empty slot 8 ends
    // the run.
    for (size_t i = (hole + 1) & mask; targets_[i].target != nullptr; i = (i + 1) & mask) {
        const size_t home = SlotOf(targets_[i].target);
        // The entry may fill the hole when its home is not in the cyclic range (hole, i].
        const bool homeInRange = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (homeInRange) continue;
        // Tweens link to one another and not to their slot, so an entry can move without touching
        // them.
        targets_[hole] = targets_[i];
        targets_[i] = TargetSlot{};
        hole = i;
    }
}

}  // namespace Engine
