#pragma once
// The game's clock: turns frames into "TIMER_UPDATE_EVENT" (every frame, with the scaled step) and
// "TIMER_TICK_EVENT" (once per second of game time), owns stopping and resuming the game, and starts the
// main managers in order when the scene starts.
#include <functional>

#include "engine/core/Component.h"
#include "game/common/Wiring.h"
#include "game/run/RunScreens.h"

namespace Manager {

class TimerSystem : public Engine::Component {
public:
    static TimerSystem* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static TimerSystem* Get() { return Utils::Wiring::Require(Instance, "TimerSystem"); }

    // Runs before every other component, so the frame's update and tick come first.
    int ExecutionOrder() const override { return -1000; }

    void Tick();
    void TimerUpdate(float t);
    // Stops the game: time scale 0, run state Pause.
    void StopTimeScale();
    // After `t` real seconds runs `callBack` (if any) and then stops the game.
    void StopTimeScale(float t, std::function<void()> callBack);
    // Resumes the game: time scale 1; a paused run plays again.
    void ReturnTimeScale();
    // The run is in normal play: state Gameplay and time scale exactly 1.
    bool IsNormalGame() const;
    // Runs `callBack` at the end of the current frame, after it has been drawn.
    void IEOneFrame(std::function<void()> callBack);

    float TCount() const { return tcount; }

    // The screens opened at scene start; set by the scene.
    Game::RunScreens* screens = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float tcount = 0.0f;
};

}  // namespace Manager
