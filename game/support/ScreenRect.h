#pragma once
// The visible rectangle of the screen in world coordinates.

namespace Support {

struct ScreenRect {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;

    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
};

}  // namespace Support
