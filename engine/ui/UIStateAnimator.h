#pragma once
// Plays named states on an element: a scale and a fade (through a CanvasGroup on the same object, added
// when first needed) over a duration with an ease. Screens use "Open", "Normal" and "Close"; cards and
// stars add their own states ("Selected", "StarBlink"). States run on real time by default, so a screen
// opens and closes while the game is stopped.
//
// Play applies the state's starting values at once (an opening screen is never drawn at full size first),
// and calls `onComplete` when the state ends: at once for a state of zero length, and at once (after a
// warning) for a state the animator does not have, so a screen never waits for an animation that does not
// exist. Playing a state stops the one that was playing without calling it back; so does disabling the
// animator.
//
// Built-in states (replace them with AddState):
//   "Open"   0.2 s, OutBack, scale 0.85 -> 1, alpha 0 -> 1
//   "Normal" instant, scale 1, alpha 1
//   "Close"  0.2 s, InQuad, scale 1 -> 0.85, alpha 1 -> 0
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace Engine {

class CanvasGroup;

struct UIAnimState {
    float duration = 0.0f;
    Ease ease = Ease::OutQuad;
    // A missing start value starts from the current one; a missing end value leaves it alone.
    std::optional<float> scaleFrom, scaleTo;
    std::optional<float> alphaFrom, alphaTo;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool realTime = true;
};

class UIStateAnimator : public Component {
public:
    static constexpr const char* Open = "Open";
    static constexpr const char* Normal = "Normal";
    static constexpr const char* Close = "Close";

    UIStateAnimator();

    void AddState(std::string name, UIAnimState state);
    bool HasState(std::string_view name) const;
    // Seconds the state lasts (one loop), 0 for an unknown state.
    float StateLength(std::string_view name) const;

    // Returns false (and calls back at once) when there is no such state.
    bool Play(std::string_view name, std::function<void()> onComplete = {});
    void Stop();

    bool IsPlaying() const { return playing_; }
    const std::string& CurrentState() const { return current_; }

protected:
    void OnDisable() override;

private:
    CanvasGroup& Group();
    void Apply(const UIAnimState& s, float scaleFrom, float alphaFrom, float t);

    std::map<std::string, UIAnimState, std::less<>> states_;
    std::set<std::string, std::less<>> warned_;
    std::string current_;
    TweenId tween_ = 0;
    bool playing_ = false;
};

}  // namespace Engine
