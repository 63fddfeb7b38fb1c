#pragma once
// Tweens: move, rotate, scale, fade and plain values, by duration or by speed, with eases, loops, delays,
// real-time updates (they run while the time scale is 0), completion and update callbacks, and killing every
// tween of a target.
//
//   world.Tweens().Move(t, target, 0.5f).SetEase(Ease::OutCubic).OnComplete([]{ ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Transform;
class TweenManager;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in [0, 1].
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };

using TweenId = uint64_t;

class Tween {
public:
    using Setter = std::function<void(Vector3)>;
    using Getter = std::function<Vector3()>;

    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    // loops: -1 repeats for ever; 1 plays once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    // True: runs on real time, also while the game is stopped.
    Tween& SetUpdate(bool ignoreTimeScale) {
        realTime_ = ignoreTimeScale;
        return *this;
    }
    // The duration given is a speed in units per second; the duration is distance / speed at the start.
    Tween& SetSpeedBased(bool speedBased = true) {
        speedBased_ = speedBased;
        return *this;
    }
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    // What Kill(target) and IsTweening(target) know the tween by; a transform tween starts with its
    // transform.
    Tween& SetTarget(const void* target);
    Tween& OnComplete(std::function<void()> cb) {
        onComplete_ = std::move(cb);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> cb) {
        onUpdate_ = std::move(cb);
        return *this;
    }
    Tween& From(Vector3 start) {
        from_ = start;
        hasFrom_ = true;
        return *this;
    }

    TweenId Id() const { return id_; }
    const void* Target() const { return target_; }
    bool IsActive() const { return alive_; }
    float Duration() const { return duration_; }
    // Progress of the current loop, 0..1.
    float ElapsedPercentage() const { return duration_ > 0 ? Mathf::Clamp01(elapsed_ / duration_) : 1.0f; }
    int CompletedLoops() const { return completedLoops_; }

private:
    friend class TweenManager;
    // What the tween moves: a property of a transform, read and written directly, or values handed to
    // callbacks (three components, or one for the float forms).
    enum class Property : uint8_t { Custom, Position, LocalPosition, Rotation, LocalScale };

    void Begin();
    // Returns false when finished.
    bool Advance(float dt);
    void Apply(float progress);
    Vector3 Get() const;
    void Set(Vector3 v);

    TweenId id_ = 0;
    TweenManager* owner_ = nullptr;
    const void* target_ = nullptr;
    // The tweens of the same target, in order of id, while this one is alive.
    Tween* prevOfTarget_ = nullptr;
    Tween* nextOfTarget_ = nullptr;
    bool indexed_ = false;
    Property property_ = Property::Custom;
    Transform* transform_ = nullptr;
    Getter getter_;
    Setter setter_;
    std::function<float()> floatGetter_;
    std::function<void(float)> floatSetter_;
    Vector3 from_{}, to_{}, change_{};
    bool hasFrom_ = false;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
    float delayElapsed_ = 0.0f;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    int completedLoops_ = 0;
    bool realTime_ = false;
    bool speedBased_ = false;
    bool relative_ = false;
    bool started_ = false;
    bool alive_ = false;
    bool killed_ = false;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

class TweenManager {
public:
    Tween& Move(Transform& t, Vector3 to, float duration);
    Tween& MoveLocal(Transform& t, Vector3 to, float duration);
    // Rotation about the view axis, degrees, from the current angle to `toDegrees` as given (no wrapping).
    Tween& Rotate(Transform& t, float toDegrees, float duration);
    Tween& Scale(Transform& t, Vector3 to, float duration);
    Tween& Scale(Transform& t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }
    // A value from `from` to `to` handed to `setter` every update.
    Tween& Value(float from, float to, float duration, std::function<void(float)> setter);
    // A value read from `getter` when the tween starts and moved to `to`: fades, colours, anything.
    Tween& To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    Tween& To(Tween::Getter getter, Tween::Setter setter, Vector3 to, float duration);
    // Calls `cb` after `seconds` (a tween with nothing to move).
    Tween& DelayedCall(float seconds, std::function<void()> cb);

    // Kills every tween of the target (optionally completing it first); returns how many.
    int Kill(const void* target, bool complete = false);
    void Kill(TweenId id, bool complete = false);
    bool IsTweening(const void* target) const;
    bool IsActive(TweenId id) const;
    size_t ActiveCount() const;

    void Advance(float gameDelta, float realDelta);
    void Clear();

private:
    friend class Tween;
    Tween& Create(const void* target, Vector3 to, float duration);
    Tween& Create(Transform& t, Tween::Property property, Vector3 to, float duration);
    void Finish(Tween& t, bool complete);

    // Every alive tween with a target is on its target's list, found through an open-addressed table, so
    // killing the tweens of a target costs what it kills.
    struct TargetSlot {
        const void* target = nullptr;
        Tween* first = nullptr;
        Tween* last = nullptr;
    };
    size_t SlotOf(const void* target) const;
    TargetSlot* FindSlot(const void* target);
    const TargetSlot* FindSlot(const void* target) const;
    void Index(Tween& t);
    void Unindex(Tween& t);
    void GrowTargets();

    std::vector<TargetSlot> targets_;
    size_t targetCount_ = 0;
    std::vector<std::unique_ptr<Tween>> active_;
    std::vector<std::unique_ptr<Tween>> added_;
    std::vector<std::unique_ptr<Tween>> free_;
    TweenId nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace Engine
