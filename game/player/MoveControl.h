#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "game/player/JoyData.h"
#include "game/common/Signal.h"

class JoyStick;

// Listens to the joystick and keeps the last direction while a finger (or a key) is down.
class MoveControl {
public:
    MoveControl() = default;
    ~MoveControl() { RemoveJoyEvent(); }
    MoveControl(const MoveControl&) = delete;
    MoveControl& operator=(const MoveControl&) = delete;

    bool bTouchMove = false;
    JoyData m_JoyData;
    // Optional listeners of this adapter.
    std::function<void(JoyData)> StartMove;
    std::function<void(JoyData)> Moving;
    std::function<void(JoyData)> EndMove;

    // Listens to `joy` (the scene's joystick when none is given).
    void RegisterJoyEvent(JoyStick* joy = nullptr);
    // Stops listening and clears the optional listeners.
    void RemoveJoyEvent();

    void OnMoveStart(JoyData data);
    void OnMoving(JoyData data);
    void OnMoveEnd(JoyData data);

    // Screen-plane direction: x right, y up.
    Engine::Vector3 Direction() const { return m_JoyData._moveDirection; }
    // The heading reduced modulo 360 (and kept so).
    float Angle();

private:
    JoyStick* joy_ = nullptr;
    Utils::Signal<JoyData>::Id startId = 0;
    Utils::Signal<JoyData>::Id movingId = 0;
    Utils::Signal<JoyData>::Id endId = 0;
};
