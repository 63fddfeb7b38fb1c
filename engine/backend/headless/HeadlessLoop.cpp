/*
 * Advances a World by a fixed step, by frame count, by time or until a condition holds.
 */
#include "engine/backend/headless/HeadlessLoop.h"

#include <cmath>

#include "engine/core/AppEvents.h"

namespace Engine {

void HeadlessLoop::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world_.Step(step_);
}

void HeadlessLoop::RunRealSeconds(float seconds) {
    // The small subtraction absorbs float error: a quotient of 30.00001 gives 30 frames, while
    // 30.5 still rounds up to 31.
    int frames = static_cast<int>(std::ceil(seconds / step_ - 1e-4f));
    RunFrames(frames);
}

bool HeadlessLoop::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        world_.Step(step_);
    }
    return condition();
}

}  // namespace Engine

namespace Engine {

void HeadlessLoop::SetFocus(bool focused) {
    world_.Bus().Emit(AppEvents::ApplicationFocus, focused ? 1 : 0);
}

}  // namespace Engine
