#pragma once
// The virtual camera: each frame (after the updates) it moves its own object, the camera's, smoothly toward
// a target such as the player's vehicle, and it owns the lens' orthographic size that zooms change.
// The smoothing depends only on the frame's game step, so the same frames give the same path.
#include "engine/core/Component.h"

namespace Engine {

class Camera;
class Transform;

class CameraFollow : public Component {
public:
    // The object to follow; it must outlive the follow (the vehicle lives as long as the scene). Null stops.
    void SetTarget(Transform* target) { target_ = target; }
    Transform* Target() const { return target_; }

    // Per second: each frame closes 1 - exp(-sharpness x step) of the distance left. 0 snaps at once.
    float FollowSharpness() const { return sharpness_; }
    void SetFollowSharpness(float sharpness) { sharpness_ = sharpness; }

    float OrthographicSize() const { return size_; }
    // Takes effect on the camera at once, so screen edges read right after see the new size.
    void SetOrthographicSize(float size);

    // Jumps straight onto the target (run start, revival).
    void SnapToTarget();

    // Shakes the picture (the lens' view offset) by up to `amplitude` world units, dying away over
    // `seconds` of real time. A weaker shake during a stronger one changes nothing.
    void Shake(float amplitude, float seconds);
    float ShakeAmplitude() const;

    // Moves before the screen edges are refreshed and before anything that reads them after the updates.
    int ExecutionOrder() const override { return -20; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Camera* Lens();

    Transform* target_ = nullptr;
    Camera* camera_ = nullptr;
    float sharpness_ = 8.0f;
    float size_ = 9.0f;
    float shakeAmplitude_ = 0.0f;
    float shakeSeconds_ = 0.0f;
    float shakeLeft_ = 0.0f;
};

}  // namespace Engine
