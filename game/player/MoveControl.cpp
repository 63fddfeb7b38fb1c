/*
 * Turns the joystick's three events into a stored direction and passes them on to optional
 * callbacks. Registering drops the previous subscription first; after that a start opens the gate
 * for moves, and an end closes it and zeroes the direction.
 */
#include "game/player/MoveControl.h"

#include <cmath>

#include "game/player/JoyStick.h"

void MoveControl::RegisterJoyEvent(JoyStick* joy) {
    // This also clears StartMove, Moving and EndMove, so they must be assigned after registering.
    RemoveJoyEvent();
    joy_ = joy ? joy : JoyStick::Get();
    if (!joy_) return;
    startId = joy_->On_JoyTouchStart.Add([this](JoyData d) { OnMoveStart(d); });
    movingId = joy_->On_JoyTouching.Add([this](JoyData d) { OnMoving(d); });
    endId = joy_->On_JoyTouchEnd.Add([this](JoyData d) { OnMoveEnd(d); });
}

void MoveControl::RemoveJoyEvent() {
    // A joystick that has gone (the scene torn down) took its listeners with it.
    if (joy_ && joy_ == JoyStick::Instance) {
        joy_->On_JoyTouchStart.Remove(startId);
        joy_->On_JoyTouching.Remove(movingId);
        joy_->On_JoyTouchEnd.Remove(endId);
    }
    joy_ = nullptr;
    StartMove = nullptr;
    Moving = nullptr;
    EndMove = nullptr;
}

void MoveControl::OnMoveStart(JoyData data) {
    bTouchMove = true;
    if (StartMove) StartMove(data);
}

void MoveControl::OnMoving(JoyData data) {
    if (!bTouchMove) return;
    m_JoyData = data;
    // The drag's z becomes the screen's y. Only the stored copy gets this; Moving receives the
    // data as it came.
    m_JoyData._moveDirection = {data.direction.x, data.direction.z, 0.0f};
    if (Moving) Moving(data);
}

void MoveControl::OnMoveEnd(JoyData data) {
    bTouchMove = false;
    m_JoyData.direction = {};
    m_JoyData._moveDirection = {};
    if (EndMove) EndMove(data);
}

float MoveControl::Angle() {
    m_JoyData.angle = std::fmod(m_JoyData.angle, 360.0f);
    return m_JoyData.angle;
}
