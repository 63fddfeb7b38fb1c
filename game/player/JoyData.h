#pragma once

#include "engine/core/Math.h"

// What the joystick reports: the drag's direction, heading and length.
struct JoyData {
    // Unit drag direction in the x-z plane: x = horizontal, y = 0, z = vertical x speedDeltaDrag.
    Engine::Vector3 direction;
    // Screen-plane direction (x right, y up); filled by MoveControl only.
    Engine::Vector3 _moveDirection;
    // Heading in degrees, clockwise from straight up, 0 <= angle < 360, truncated to hundredths.
    float angle = 0.0f;
    // Length of the drag (knob offset from the joystick's origin) before clamping, canvas pixels.
    float length = 0.0f;
};
