/*
 * Brings its owner into play through a chain of tweens, each started when the previous one
 * completes: ExcuteSkill strings the rope, Swing turns it with the owner on its end, and LetGo
 * throws the owner aside. The owner's movingOnTween flag is raised at the start and lowered on
 * landing. Without a rope the chain goes straight to the jump.
 */
#include "game/enemies/SpidermanSkill.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyMover.h"
#include "game/enemies/EnemySkillHelper.h"
#include "game/player/Player.h"
#include "game/support/Helper.h"
#include "game/support/ResolutionManager.h"

namespace SkillEnemy {

using Engine::Vector3;

void SpidermanSkill::OnInit() {
    EnemyAttackSkill::OnInit();
    ExcuteSkill();
}

void SpidermanSkill::ExcuteSkill() {
    if (!Owner) return;
    // A second start must not leave the first rope hanging, since only one is remembered.
    DropRope();
    if (Owner->mover) Owner->mover->movingOnTween = true;
    arriving = true;
    rope = Support::Helper::Spawn<SpidermanRope>(spidermanRopePrefabs, Position(), 0.0f, nullptr);
    if (!rope) {
        LetGo();
        return;
    }
    // The anchor: just above the top of the screen as it is now, away from its sides.
    float left = Position().x - offsetPos;
    float right = Position().x + offsetPos;
    float top = Position().y;
    if (const Manager::ResolutionManager* screen = Manager::ResolutionManager::Get()) {
        left = screen->ScreenLeftEdge() + offsetPos;
        right = screen->ScreenRightEdge() - offsetPos;
        top = screen->ScreenTopEdge();
    }
    // On a screen narrower than both margins the range turns inside out and shrinks to its middle:
    // edges 0 and 3 with offsetPos 2 give 2 and 1, so both become 1.5.
    if (right < left) left = right = (left + right) * 0.5f;
    const Vector3 anchor{GetWorld().GetRandom().Range(left, right), top + 2.0f, 0.0f};
    const Vector3 toEnemy = Position() - anchor;
    Engine::Transform& line = rope->GetTransform();
    // Length and angle are measured from the anchor, but the rope still lies at the enemy. Its far
    // end therefore meets the enemy only when the move to the anchor is done, and Swing waits for
    // that.
    line.SetLocalScale({toEnemy.XY().Magnitude(), 1.0f, 1.0f});
    line.SetRotation(Support::Helper::Get2DAngle(toEnemy.XY()));
    GetWorld().Tweens().Move(line, anchor, StringTime).OnComplete([this] { Swing(); });
}

void SpidermanSkill::Swing() {
    if (!rope || !Owner) return;
    Engine::Transform& line = rope->GetTransform();
    const Unit::Player* player = Unit::Player::Get();
    // With no player the origin stands in, so the anchor simply stays where it is in the world.
    const Vector3 vehicle = player ? player->GetTransform().Position() : Vector3{};
    // The anchor keeps its place on the screen, which follows the vehicle.
    const Vector3 offset = line.Position() - vehicle;
    // Down under the anchor, the short way round.
    float down = -90.0f;
    const float now = line.Rotation();
    // At 200 degrees the difference to -90 is -290, which remainder turns into 70; the target
    // becomes 270, the same direction as -90 reached by the shorter turn.
    down = now + std::remainder(down - now, 360.0f);
    GetWorld()
        .Tweens()
        .Rotate(line, down, SwingTime)
        .OnUpdate([this, offset] {
            if (!rope || !Owner) return;
            const Unit::Player* p = Unit::Player::Get();
            const Vector3 at = p ? p->GetTransform().Position() : Vector3{};
            // The rope is placed before the owner, because the owner's position is read from the
            // rope's child.
            rope->GetTransform().SetPosition(at + offset);
            if (rope->childTransform) Owner->GetTransform().SetPosition(rope->childTransform->Position());
        })
        .OnComplete([this] {
            DropRope();
            LetGo();
        });
}

void SpidermanSkill::LetGo() {
    if (!Owner) return;
    Engine::Transform& body = Owner->GetTransform();
    const Vector3 start = body.Position();
    const Vector3 end = start + Vector3(RandomDirection(GetWorld().GetRandom()) * offsetPos);
    const float height = offsetPos;
    Engine::TweenManager& tweens = GetWorld().Tweens();
    // One jump: along the line to the landing spot, lifted on a parabola that peaks halfway.
    tweens
        .Value(0.0f, 1.0f, JumpTime,
               [&body, start, end, height](float t) {
                   Vector3 p = start + (end - start) * t;
                   // The lift is zero at t = 0 and t = 1 and equals height at t = 0.5, where 4 *
                   // 0.5 * 0.5 is 1.
                   p.y += height * 4.0f * t * (1.0f - t);
                   body.SetPosition(p);
               })
        .SetEase(Engine::Ease::Linear)
        .SetTarget(&body);
    // Lasts as long as the jump, so its completion also marks the landing; 1080 degrees are three
    // full turns.
    tweens.Rotate(body, body.Rotation() + SpinDegrees, JumpTime)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this, &body] {
            body.SetRotation(0.0f);
            if (Owner && Owner->mover) Owner->mover->movingOnTween = false;
            arriving = false;
        });
}

void SpidermanSkill::DropRope() {
    if (rope && !rope->IsInPool()) rope->Despawn();
    rope = nullptr;
}

void SpidermanSkill::OnDisable() {
    DropRope();
    arriving = false;
    EnemyAttackSkill::OnDisable();
}

}  // namespace SkillEnemy
