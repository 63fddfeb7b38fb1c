/*
 * Converts points between world, viewport and screen pixels, and keeps the camera listed in its
 * world's render registry while it is enabled. The screen conversions go through the viewport
 * ones, which take the object's position as the centre of the view and HalfWidth and
 * orthographicSize_ as its half extents.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

float Camera::Aspect() const {
    const World& w = GetWorld();
    return w.ScreenHeight() > 0 ? static_cast<float>(w.ScreenWidth()) / static_cast<float>(w.ScreenHeight())
                                : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector2 viewport) const {
    Vector3 c = GetTransform().Position();
    return {c.x + (viewport.x * 2.0f - 1.0f) * HalfWidth(),
            c.y + (viewport.y * 2.0f - 1.0f) * orthographicSize_, 0.0f};
}

// An axis with no extent maps to 0.5, the middle, instead of dividing by zero. With size 9 and the
// camera at y 0, world y 4.5 gives (0.5 + 1) * 0.5 = 0.75.
Vector2 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = GetTransform().Position();
    float hw = HalfWidth();
    return {hw > 0 ? ((world.x - c.x) / hw + 1.0f) * 0.5f : 0.5f,
            orthographicSize_ > 0 ? ((world.y - c.y) / orthographicSize_ + 1.0f) * 0.5f : 0.5f};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const World& w = GetWorld();
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(w.ScreenWidth()), screen.y / static_cast<float>(w.ScreenHeight())});
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const World& w = GetWorld();
    Vector2 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(w.ScreenWidth()), v.y * static_cast<float>(w.ScreenHeight())};
}

Camera* Camera::Main(World& world) {
    return RenderRegistry::Of(world).MainCamera();
}

void Camera::OnEnable() {
    RenderRegistry::Of(GetWorld()).Add(this);
}
void Camera::OnDisable() {
    RenderRegistry::Of(GetWorld()).Remove(this);
}

}  // namespace Engine
