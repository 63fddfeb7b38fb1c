#pragma once
// Player input as the game sees it: pointers (mouse or touch, with an id), held keys and the back key.
// The window backend, a test or the autopilot queues events; the world dispatches them at the start of the
// frame to pointer handlers in priority order (the interface first, then the joystick). The handler that
// takes a press owns that pointer until it is released.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vector2 screen;  // pixels, origin bottom left, y up
};

enum class Key { Left, Right, Up, Down, W, A, S, D, Escape, Space, Enter, Count };

class Input {
public:
    using PointerHandler = std::function<bool(const PointerEvent&)>;
    using HandlerId = uint64_t;

    // Higher priority sees events first. A handler returns true to take a press.
    HandlerId AddPointerHandler(int priority, PointerHandler handler);
    void RemovePointerHandler(HandlerId id);

    void QueuePointer(PointerEvent e) { queued_.push_back(e); }
    void PointerDown(int id, Vector2 screen) { QueuePointer({PointerPhase::Down, id, screen}); }
    void PointerMove(int id, Vector2 screen) { QueuePointer({PointerPhase::Move, id, screen}); }
    void PointerUp(int id, Vector2 screen) { QueuePointer({PointerPhase::Up, id, screen}); }

    void SetKey(Key k, bool down);
    bool KeyHeld(Key k) const { return held_[static_cast<size_t>(k)]; }
    // Pressed during this frame.
    bool KeyPressed(Key k) const { return pressed_[static_cast<size_t>(k)]; }
    // WASD and arrow keys as a direction of length 0 or 1.
    Vector2 KeyboardAxis() const;
    bool BackPressed() const { return KeyPressed(Key::Escape); }

    // Where each pointer is now, for handlers that follow a drag.
    bool PointerHeld(int id) const;

    // Called by the world at the start of a frame.
    void Dispatch();
    // Called by the world at the end of a frame.
    void EndFrame();

private:
    struct Handler {
        HandlerId id;
        int priority;
        PointerHandler fn;
        bool alive;
    };
    struct Capture {
        int pointerId;
        HandlerId handler;
    };
    std::vector<Handler> handlers_;
    std::vector<PointerEvent> queued_;
    std::vector<PointerEvent> dispatching_;
    std::vector<Capture> captures_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressedQueued_{};
    HandlerId nextId_ = 1;
};

}  // namespace Engine
