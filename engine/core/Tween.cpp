#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

namespace {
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
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

void Tween::Begin() {
    started_ = true;
    if (!hasFrom_ && getter_) from_ = getter_();
    change_ = relative_ ? to_ : to_ - from_;
    if (speedBased_) {
        float speed = duration_;
        float distance = change_.Magnitude();
        duration_ = speed > 0.0f ? distance / speed : 0.0f;
    }
}

void Tween::Apply(float progress) {
    float e = EaseValue(ease_, progress);
    if (setter_) setter_(from_ + change_ * e);
}

bool Tween::Advance(float dt) {
    if (!started_) {
        delayElapsed_ += dt;
        if (delayElapsed_ + 1e-6f < delay_) return true;
        dt = delayElapsed_ - delay_;
        Begin();
    }
    elapsed_ += dt;
    while (true) {
        if (duration_ <= 0.0f || elapsed_ >= duration_) {
            bool yoyoBack = loopType_ == LoopType::Yoyo && (completedLoops_ % 2 == 1);
            Apply(yoyoBack ? 0.0f : 1.0f);
            completedLoops_++;
            if (loops_ >= 0 && completedLoops_ >= loops_) {
                // Yoyo ends where the last leg ends.
                if (yoyoBack && setter_) setter_(from_);
                if (onUpdate_) onUpdate_();
                return false;
            }
            if (duration_ <= 0.0f) {
                if (onUpdate_) onUpdate_();
                return true;  // a zero-length loop advances once per frame
            }
            elapsed_ -= duration_;
            if (loopType_ == LoopType::Incremental) from_ = from_ + change_;
            continue;
        }
        break;
    }
    float p = elapsed_ / duration_;
    bool backwards = loopType_ == LoopType::Yoyo && (completedLoops_ % 2 == 1);
    Apply(backwards ? 1.0f - p : p);
    if (onUpdate_) onUpdate_();
    return true;
}

Tween& TweenManager::Create(const void* target, Tween::Getter getter, Tween::Setter setter, Vector3 to,
                            float duration) {
    std::unique_ptr<Tween> t;
    if (!free_.empty()) {
        t = std::move(free_.back());
        free_.pop_back();
        *t = Tween{};
    } else {
        t = std::make_unique<Tween>();
    }
    t->id_ = nextId_++;
    t->target_ = target;
    t->getter_ = std::move(getter);
    t->setter_ = std::move(setter);
    t->to_ = to;
    t->duration_ = duration;
    t->alive_ = true;
    Tween& ref = *t;
    (advancing_ ? added_ : active_).push_back(std::move(t));
    return ref;
}

Tween& TweenManager::Move(Transform& tr, Vector3 to, float duration) {
    Transform* p = &tr;
    return Create(
        p, [p] { return p->Position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration);
}

Tween& TweenManager::MoveLocal(Transform& tr, Vector3 to, float duration) {
    Transform* p = &tr;
    return Create(
        p, [p] { return p->LocalPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, to, duration);
}

Tween& TweenManager::Rotate(Transform& tr, float toDegrees, float duration) {
    Transform* p = &tr;
    return Create(
        p,
        [p] {
            return Vector3{p->Rotation(), 0, 0};
        },
        [p](Vector3 v) { p->SetRotation(v.x); }, Vector3{toDegrees, 0, 0}, duration);
}

Tween& TweenManager::Scale(Transform& tr, Vector3 to, float duration) {
    Transform* p = &tr;
    return Create(
        p, [p] { return p->LocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, to, duration);
}

Tween& TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter) {
    Tween& t = Create(
        nullptr, nullptr, [s = std::move(setter)](Vector3 v) { s(v.x); }, Vector3{to, 0, 0}, duration);
    t.From(Vector3{from, 0, 0});
    return t;
}

Tween& TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration) {
    return Create(
        nullptr,
        [g = std::move(getter)] {
            return Vector3{g(), 0, 0};
        },
        [s = std::move(setter)](Vector3 v) { s(v.x); }, Vector3{to, 0, 0}, duration);
}

Tween& TweenManager::To(Tween::Getter getter, Tween::Setter setter, Vector3 to, float duration) {
    return Create(nullptr, std::move(getter), std::move(setter), to, duration);
}

Tween& TweenManager::DelayedCall(float seconds, std::function<void()> cb) {
    Tween& t = Create(nullptr, nullptr, nullptr, {}, 0.0f);
    t.SetDelay(seconds).OnComplete(std::move(cb));
    return t;
}

void TweenManager::Finish(Tween& t, bool complete) {
    if (!t.alive_) return;
    if (complete) {
        if (!t.started_) t.Begin();
        bool yoyoEnd = t.loopType_ == LoopType::Yoyo && t.loops_ > 0 && t.loops_ % 2 == 0;
        t.Apply(yoyoEnd ? 0.0f : 1.0f);
    }
    t.alive_ = false;
    t.killed_ = !complete;
    if (complete && t.onComplete_) {
        auto cb = std::move(t.onComplete_);
        cb();
    }
}

int TweenManager::Kill(const void* target, bool complete) {
    if (target == nullptr) return 0;
    int n = 0;
    for (auto* list : {&active_, &added_})
        for (size_t i = 0; i < list->size(); ++i) {
            Tween& t = *(*list)[i];
            if (t.alive_ && t.target_ == target) {
                Finish(t, complete);
                n++;
            }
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
    for (const auto* list : {&active_, &added_})
        for (const auto& t : *list)
            if (t->alive_ && t->target_ == target) return true;
    return false;
}

bool TweenManager::IsActive(TweenId id) const {
    for (const auto* list : {&active_, &added_})
        for (const auto& t : *list)
            if (t->id_ == id) return t->alive_;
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
            t.alive_ = false;
            if (t.onComplete_) {
                auto cb = std::move(t.onComplete_);
                cb();
            }
        }
    }
    advancing_ = false;
    // Recycle finished tweens; keep the order of the rest so updates stay deterministic.
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        if (active_[i]->alive_)
            active_[w++] = std::move(active_[i]);
        else
            free_.push_back(std::move(active_[i]));
    }
    active_.resize(w);
    for (auto& t : added_) active_.push_back(std::move(t));
    added_.clear();
}

void TweenManager::Clear() {
    active_.clear();
    added_.clear();
}

}  // namespace Engine
