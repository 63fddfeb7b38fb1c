#pragma once
// The desktop's stand-in for a phone's vibration: the rumble of the first game controller plugged in.
// Without a controller (or without the controller subsystem) a request does nothing.
#include <memory>

namespace Engine {

class ControllerRumble {
public:
    ControllerRumble();
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // Rumbles for `seconds` at `strength` (0..1); looks for a controller first when none is open.
    void Rumble(float seconds, float strength);

private:
    struct Pad;
    std::unique_ptr<Pad> pad_;
    bool up_ = false;
};

}  // namespace Engine
