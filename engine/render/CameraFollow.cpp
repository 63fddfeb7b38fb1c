/*
 * Moves its own object toward a target and runs a fading shake through the lens' view offset.
 * LateUpdate steps the shake first, on unscaled time, then the follow, on game time, so the shake
 * still runs with no target set.
 */
#include "engine/render/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Engine {

Camera* CameraFollow::Lens() {
    if (camera_ == nullptr) camera_ = GetGameObject().GetComponent<Camera>();
    return camera_;
}

void CameraFollow::Awake() {
    if (Camera* cam = Lens()) size_ = cam->OrthographicSize();
}

void CameraFollow::SetOrthographicSize(float size) {
    size_ = size;
    if (Camera* cam = Lens()) cam->SetOrthographicSize(size);
}

void CameraFollow::SnapToTarget() {
    if (target_ == nullptr) return;
    Vector3 goal = target_->Position();
    Vector3 pos = GetTransform().Position();
    GetTransform().SetPosition({goal.x, goal.y, pos.z});
}

void CameraFollow::Shake(float amplitude, float seconds) {
    // Compares with what is left of the running shake, not with its start: 1.0 over 2 s with 1 s
    // left counts as 0.5, so a new 0.6 takes over.
    if (amplitude <= 0.0f || seconds <= 0.0f || amplitude < ShakeAmplitude()) return;
    shakeAmplitude_ = amplitude;
    shakeSeconds_ = seconds;
    shakeLeft_ = seconds;
}

float CameraFollow::ShakeAmplitude() const {
    return shakeLeft_ > 0.0f ? shakeAmplitude_ * shakeLeft_ / shakeSeconds_ : 0.0f;
}

void CameraFollow::LateUpdate() {
    if (shakeLeft_ > 0.0f || (Lens() && Lens()->ViewOffset() != Vector2{})) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - GetWorld().GetTime().unscaledDeltaTime);
        // Two unrelated wobbles on the axes, fading with what is left of the shake.
        const float a = ShakeAmplitude();
        const float t = shakeLeft_ * 60.0f;
        // When the time left reaches 0 so does the amplitude, so that same pass writes a zero
        // offset and the picture comes back to rest.
        if (Camera* cam = Lens()) cam->SetViewOffset({a * std::sin(t * 1.7f), a * std::cos(t * 1.3f)});
    }
    if (target_ == nullptr) return;
    if (sharpness_ <= 0.0f) {
        SnapToTarget();
        return;
    }
    float dt = GetWorld().GetTime().deltaTime;
    // At sharpness 8 and a step of 0.1 this is 1 - exp(-0.8), about 0.55 of the way.
    float t = 1.0f - std::exp(-sharpness_ * dt);
    Vector3 goal = target_->Position();
    Vector3 pos = GetTransform().Position();
    GetTransform().SetPosition({pos.x + (goal.x - pos.x) * t, pos.y + (goal.y - pos.y) * t, pos.z});
}

}  // namespace Engine
