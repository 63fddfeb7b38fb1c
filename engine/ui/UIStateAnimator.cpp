/*
 * Drives scale and alpha from a table of named states through one tween at a time. Play stops the
 * running tween, settles the start values, applies them and then lets a 0 to 1 tween feed Apply,
 * which blends towards the end values. tween_ and playing_ are set and cleared together around
 * that tween, while current_ keeps the last state's name after it ends.
 */
#include "engine/ui/UIStateAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

UIStateAnimator::UIStateAnimator() {
    UIAnimState open;
    open.duration = 0.2f;
    open.ease = Ease::OutBack;
    open.scaleFrom = 0.85f;
    open.scaleTo = 1.0f;
    open.alphaFrom = 0.0f;
    open.alphaTo = 1.0f;
    states_[Open] = open;

    UIAnimState normal;
    normal.scaleTo = 1.0f;
    normal.alphaTo = 1.0f;
    // No start values are needed: with zero duration Play applies t = 1 directly, where only the
    // end values count.
    states_[Normal] = normal;

    UIAnimState close;
    close.duration = 0.2f;
    close.ease = Ease::InQuad;
    close.scaleFrom = 1.0f;
    close.scaleTo = 0.85f;
    close.alphaFrom = 1.0f;
    close.alphaTo = 0.0f;
    states_[Close] = close;
}

void UIStateAnimator::AddState(std::string name, UIAnimState state) {
    // Replaces a state of the same name; one already playing runs on with its own copy.
    states_[std::move(name)] = state;
}

bool UIStateAnimator::HasState(std::string_view name) const {
    return states_.find(name) != states_.end();
}

float UIStateAnimator::StateLength(std::string_view name) const {
    auto it = states_.find(name);
    return it == states_.end() ? 0.0f : it->second.duration;
}

CanvasGroup& UIStateAnimator::Group() {
    if (auto* g = GetGameObject().GetComponent<CanvasGroup>()) return *g;
    return GetGameObject().AddComponent<CanvasGroup>();
}

void UIStateAnimator::Apply(const UIAnimState& s, float scaleFrom, float alphaFrom, float t) {
    if (s.scaleTo) {
        // For "Open", an eased t of 1.1 gives 0.85 + 0.15 * 1.1 = 1.015.
        float k = Mathf::LerpUnclamped(scaleFrom, *s.scaleTo, t);  // OutBack overshoots on purpose
        GetTransform().SetLocalScale({k, k, 1.0f});
    }
    if (s.alphaTo) Group().SetAlpha(Mathf::LerpUnclamped(alphaFrom, *s.alphaTo, t));
}

// Leaves scale and alpha where the tween had brought them.
void UIStateAnimator::Stop() {
    if (tween_ != 0) GetWorld().Tweens().Kill(tween_);
    tween_ = 0;
    playing_ = false;
}

bool UIStateAnimator::Play(std::string_view name, std::function<void()> onComplete) {
    Stop();
    auto it = states_.find(name);
    if (it == states_.end()) {
        // insert reports true only for a new name, so each missing state is logged once per
        // animator.
        if (warned_.insert(std::string(name)).second)
            Log::Warn("{}: the animator has no state \"{}\"", GetGameObject().Name(), name);
        current_.clear();
        if (onComplete) onComplete();
        return false;
    }
    const UIAnimState s = it->second;
    current_ = it->first;
    const float scaleFrom = s.scaleFrom.value_or(GetTransform().LocalScale().x);
    // value_or evaluates its argument even when alphaFrom is set, so the alphaTo test is what
    // keeps a state without a fade from adding a CanvasGroup.
    const float alphaFrom = s.alphaFrom.value_or(s.alphaTo ? Group().Alpha() : 1.0f);
    // Loops do not matter here, and playing_ stays false.
    if (s.duration <= 0.0f) {
        Apply(s, scaleFrom, alphaFrom, 1.0f);
        if (onComplete) onComplete();
        return true;
    }
    Apply(s, scaleFrom, alphaFrom, 0.0f);
    playing_ = true;
    Tween& t = GetWorld()
                   .Tweens()
                   .Value(0.0f, 1.0f, s.duration,
                          [this, s, scaleFrom, alphaFrom](float v) { Apply(s, scaleFrom, alphaFrom, v); })
                   .SetEase(s.ease)
                   .SetLoops(s.loops, s.loopType)
                   .SetUpdate(s.realTime)
                   .SetTarget(this)
                   .OnComplete([this, cb = std::move(onComplete)] {
                       // Both are cleared before the callback, which may call Play: clearing them
                       // afterwards would wipe out the state of the new tween.
                       playing_ = false;
                       tween_ = 0;
                       if (cb) cb();
                   });
    tween_ = t.Id();
    return true;
}

void UIStateAnimator::OnDisable() {
    Stop();
}

}  // namespace Engine
