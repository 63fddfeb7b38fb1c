#include "engine/render/CameraFollow.h"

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

void CameraFollow::LateUpdate() {
    if (target_ == nullptr) return;
    if (sharpness_ <= 0.0f) {
        SnapToTarget();
        return;
    }
    float dt = GetWorld().GetTime().deltaTime;
    float t = 1.0f - std::exp(-sharpness_ * dt);
    Vector3 goal = target_->Position();
    Vector3 pos = GetTransform().Position();
    GetTransform().SetPosition({pos.x + (goal.x - pos.x) * t, pos.y + (goal.y - pos.y) * t, pos.z});
}

}  // namespace Engine
