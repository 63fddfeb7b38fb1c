#pragma once
// Walks an enemy straight at the vehicle (or at a fixed point while chasing one) and performs its
// knock-back. Enemies have no path finding and no separation of their own: their solid bodies keep them
// apart. Advanced by its enemy's OnUpdate.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "game/common/Signal.h"

namespace Engine {
class Transform;
}
namespace Unit {
class Enemy;
}

namespace AI {

class EnemyMover : public Engine::Component {
public:
    Utils::Signal<Unit::Enemy&> OnChaseToPosDone;
    bool chasing = false;
    Engine::Vector3 chasingPos{};
    float chaseSpeed = 0.0f;
    Unit::Enemy* Owner = nullptr;
    bool isInited = false;
    // While set, the mover neither walks nor takes knock-back: an enemy skill moves the enemy itself.
    bool movingOnTween = false;
    // The running knock-back, if any.
    Engine::TweenId pushBackTween = 0;

    void Init(Unit::Enemy& e);
    void ChaseTo(Engine::Vector3 point, float speed);
    void OnUpdate(float t);
    void UpdateMove(float t);
    // Knock-back by f = damage x the weapon's push-back, away from `target` (null: the vehicle); a negative
    // f pulls towards it. The distance grows with f relative to the maximum hit points, shrinks with mass.
    void OnTakeHit(float pushBackForce, const Engine::Transform* target);
    void CheckTarget();
    void ChaseDone();

protected:
    void OnDisable() override;

private:
    void StopPushBack(bool complete);
    // The same with the enemy's position already read (the transform is not moved in between).
    void UpdateMove(float t, Engine::Vector3 pos);
    void CheckTarget(Engine::Vector3 pos);
};

}  // namespace AI
