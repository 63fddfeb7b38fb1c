#pragma once
// The device's vibration. Every request is counted, so headless runs and tests see what a phone would
// have felt; the window backend hands requests on to a game controller's rumble when one is plugged in.
#include <functional>
#include <utility>

namespace Engine {

class VibrationService {
public:
    // One buzz of `seconds` at `strength` (0..1).
    void Vibrate(float seconds, float strength = 1.0f);

    // Requests so far, and the last one's length.
    int Count() const { return count_; }
    float LastSeconds() const { return lastSeconds_; }

    // Where requests go besides the count (a controller's rumble); none by default.
    void SetDevice(std::function<void(float seconds, float strength)> device) { device_ = std::move(device); }

private:
    std::function<void(float, float)> device_;
    int count_ = 0;
    float lastSeconds_ = 0.0f;
};

}  // namespace Engine
