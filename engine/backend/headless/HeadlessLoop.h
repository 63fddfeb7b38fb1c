#pragma once
// Runs frames with a fixed real step and no window: tests, benchmarks and simulated runs.
#include <functional>

#include "engine/core/World.h"

namespace Engine {

class HeadlessLoop {
public:
    explicit HeadlessLoop(World& world, float frameStep = 1.0f / 60.0f) : world_(world), step_(frameStep) {}

    void RunFrames(int frames);
    // Runs frames until `seconds` of real time have passed.
    void RunRealSeconds(float seconds);
    // Runs frames until the condition holds or `maxFrames` have run; returns whether it holds.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);

    float FrameStep() const { return step_; }
    // The application gains or loses the focus, as a window would report it (AppEvents::ApplicationFocus).
    void SetFocus(bool focused);

private:
    World& world_;
    float step_;
};

}  // namespace Engine
