#pragma once
// An enemy that arrives on a rope: as soon as it is started, a rope is strung from a point just above the
// top of the screen to it, the enemy hangs on the rope's end and swings down under the anchor in a second
// (the anchor keeps its place on the screen while the camera follows the vehicle), then lets go, jumps
// aside spinning and walks on. It neither walks nor is knocked back until it has landed.
#include <string>

#include "engine/core/Math.h"
#include "game/enemies/EnemyAttackSkill.h"
#include "game/support/PoolingObject.h"

namespace Engine {
class Transform;
}

namespace SkillEnemy {

// The pooled rope: its picture runs along its +x axis, one unit at scale 1, so its x scale is its length;
// childTransform is its far end.
class SpidermanRope : public Pooling::PoolingObject {
public:
    Engine::Transform* childTransform = nullptr;
};

class SpidermanSkill : public EnemyAttackSkill {
public:
    // Pool key of the rope.
    std::string spidermanRopePrefabs;
    // Margin of the anchor from the screen's sides, and the length and height of the landing jump.
    float offsetPos = 2.0f;

    static constexpr float StringTime = 0.2f;
    static constexpr float SwingTime = 1.0f;
    static constexpr float JumpTime = 1.0f;
    static constexpr float SpinDegrees = 1080.0f;

    void OnInit() override;
    void ExcuteSkill() override;

    // The rope while the enemy hangs on it.
    SpidermanRope* Rope() const { return rope; }
    // Still on its way in: swinging or jumping.
    bool Arriving() const { return arriving; }

protected:
    void OnDisable() override;

private:
    void Swing();
    void LetGo();
    void DropRope();

    SpidermanRope* rope = nullptr;
    bool arriving = false;
};

}  // namespace SkillEnemy
