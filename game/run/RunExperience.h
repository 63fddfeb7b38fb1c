#pragma once
// The run's experience bar: gained experience fills it, a full bar raises the run level (which opens the
// skill choice). From a level-up until the next frame in which the run plays again, further experience is
// held back; it is then fed in no further than the next threshold, so each choice screen gives at most one
// level and no experience is lost. The in-run display draws what this announces.
#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "game/common/Signal.h"
#include "game/common/Wiring.h"

namespace Game {

class RunExperience : public Engine::Component {
public:
    static RunExperience* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static RunExperience* Get() { return Utils::Wiring::Require(Instance, "RunExperience"); }

    float Exp() const { return exp; }
    float Threshold() const { return threshold; }
    float HeldBack() const { return held; }
    // Fraction of the bar, 0..1.
    float Fill() const;
    // A new run: level 1, empty bar, the first threshold.
    void ResetForRun();

    // The bar as it now stands, after every change: the run level and the fill, 0..1.
    Utils::Signal<int, float> OnBarChange;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnReceiveExp(float val);
    void OnFrame();
    void CheckLevel();
    void Announce();
    float NextThreshold(float current, int level) const;

    float exp = 0.0f;
    float threshold = 10.0f;
    float held = 0.0f;
    bool waitingForResume = false;
    int levelUpFrame = -1;
    Engine::EventBus::ListenerId expListener = 0;
    Engine::EventBus::ListenerId updateListener = 0;
};

}  // namespace Game
