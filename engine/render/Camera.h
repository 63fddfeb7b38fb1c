#pragma once
// An orthographic camera looking down the view axis. Its orthographic size is half the visible height in
// world units; the width follows the screen's aspect. Viewport coordinates run 0..1 from the bottom left;
// screen coordinates are pixels from the bottom left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Camera : public Component {
public:
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float Aspect() const;  // width / height of the screen
    float HalfWidth() const { return orthographicSize_ * Aspect(); }

    Vector3 ViewportToWorldPoint(Vector2 viewport) const;
    Vector2 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;

    // Drawn as if it stood this far from its position (a screen shake): the picture moves, the world's
    // view of the screen (its viewport conversions, the edges the game reads) does not.
    Vector2 ViewOffset() const { return viewOffset_; }
    void SetViewOffset(Vector2 offset) { viewOffset_ = offset; }

    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // The world's main camera (the first enabled one), or null.
    static Camera* Main(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 9.0f;
    Color background_{0.08f, 0.09f, 0.11f, 1.0f};
    Vector2 viewOffset_{};
};

}  // namespace Engine
