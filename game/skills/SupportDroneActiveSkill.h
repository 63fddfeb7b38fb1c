#pragma once
// A support drone and the common evolution of the two. The drone's picture circles the vehicle, and a
// target point circles it farther out; for baseDuration seconds of every cooldown the drone drops bombs, at
// baseHitPerSec + baseBulletNumb a second, each landing at a random point within the target's circle. Drone
// A turns counter-clockwise, drone B clockwise; the evolved drone has a second target circling the other way
// and bombs both. The speed passive speeds up the targets.
//
// Its parts (pivots, target marks, the drone picture) are objects under the skill that the scene builds; while
// the skill is held the pivots and the picture live in the world and follow the vehicle every frame.
#include <string>

#include "game/skills/ActiveSkill.h"
#include "game/skills/DroneType.h"

namespace Engine {
class Transform;
}

namespace Skill {

class SupportDroneActiveSkill : public ActiveSkill {
public:
    // ---- Configuration ----
    DroneType droneType = DroneType::A;
    // Degrees a second at which the target point circles the vehicle.
    float targetRotateSpeed = 60.0f;
    // The target's pivot and the target point with its mark (under the pivot, carried round by it).
    Engine::Transform* targetRotation = nullptr;
    Engine::Transform* target = nullptr;
    // The evolved drone's second pivot and target (absent otherwise).
    Engine::Transform* targetRotation2 = nullptr;
    Engine::Transform* target2 = nullptr;
    // The target's distance from the vehicle and the radius bombs land in around it, at area 1.
    float TargetDistance = 2.0f;
    float targetRadius = 1.0f;
    // Degrees a second at which the drone's picture circles the vehicle.
    float iconRotateSpeed = 90.0f;
    // The picture's pivot, the point on it the picture follows, and the picture (which does not turn).
    Engine::Transform* iconRotation = nullptr;
    Engine::Transform* iconFollow = nullptr;
    Engine::Transform* Icon = nullptr;
    float baseIconDistance = 1.0f;
    // +1 for A, -1 for B.
    int rotateDir = 1;
    // Sound of each drop.
    std::string Sfx;

    void Init() override;
    void ExcuteSkill() override;
    // Ends the bombing and hides the target marks.
    void StopMiniObserve() override;
    void Dispose() override;
    // One drop: a bomb from the drone to a random point round the target (and round the second target).
    virtual void ShotBullet();

    void Configure(const Engine::JsonNode& node) override;

protected:
    // After the vehicle has moved: the pivots on it and turning, the picture on its point.
    void LateUpdate() override;

private:
    void DropAt(const Engine::Transform& at);
};

}  // namespace Skill
