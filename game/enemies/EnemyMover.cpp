/*
 * Walks an enemy in a straight line to its chase point or its Target, and pushes it back with a
 * tween when it is hit. Init must come before OnUpdate, which until then only switches the sprite
 * on or off; OnDisable clears isInited, so a reused enemy needs Init again. Walking and knock-back
 * move the same transform, and pushBackTween holds the id of the running push, 0 for none.
 */
#include "game/enemies/EnemyMover.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpriteController.h"
#include "game/player/Player.h"
#include "game/support/Helper.h"

namespace AI {

using Engine::Vector3;

void EnemyMover::Init(Unit::Enemy& e) {
    movingOnTween = false;
    StopPushBack(false);
    Owner = &e;
    isInited = true;
}

void EnemyMover::ChaseTo(Vector3 point, float speed) {
    chasing = true;
    chasingPos = point;
    chaseSpeed = speed;
}

void EnemyMover::OnUpdate(float t) {
    const Vector3 pos = GetTransform().Position();
    if (Owner && Owner->enemySpriteController)
        Owner->enemySpriteController->EnableSprite(Support::Helper::IsInScreen(pos));
    if (!IsActiveAndEnabled() || !isInited || movingOnTween) return;
    UpdateMove(t, pos);
    Unit::EnemyHost* spawner = Owner ? Owner->host : nullptr;
    // A move by the spawner drops the chase without raising OnChaseToPosDone, unlike reaching the
    // point.
    if (spawner && spawner->CheckSpawn(GetTransform())) {
        chasing = false;
        // A knock-back still running would drag the enemy back to where it was.
        StopPushBack(false);
    }
}

void EnemyMover::UpdateMove(float t) {
    UpdateMove(t, GetTransform().Position());
}

void EnemyMover::UpdateMove(float t, Vector3 pos) {
    if (!Owner) return;
    // Every enemy freezes while the vehicle is destroyed.
    const Unit::Player* player = Unit::Player::Get();
    if (player && !player->IsAlive()) return;
    // Comes before the goal is chosen: a chase that ends here lets the enemy head for its Target
    // in the same frame.
    CheckTarget(pos);
    Vector3 goal;
    if (chasing) {
        goal = chasingPos;
    } else {
        if (!Owner->Target) return;
        goal = Owner->Target->Position();
    }
    Vector3 d{goal.x - pos.x, goal.y - pos.y, 0.0f};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // On top of the goal there is no direction, so the zero vector avoids a division by zero and
    // the enemy stands still.
    d = distance > 0.00001f ? d / distance : Vector3{};
    if (Owner->enemySpriteController) Owner->enemySpriteController->FlipX(d.x < 0.0f);
    const float step = Owner->MoveSpeed() * t;
    GetTransform().SetPosition({pos.x + d.x * step, pos.y + d.y * step, pos.z});
}

void EnemyMover::OnTakeHit(float pushBackForce, const Engine::Transform* target) {
    if (!IsActiveAndEnabled() || movingOnTween || !Owner) return;
    if (!target) target = Owner->Target;
    if (!target) return;
    const float maxHp = Owner->MaxHP();
    const float mass = Owner->Mass();
    if (maxHp <= 0.0f || mass <= 0.0f) return;
    // Force 50 on 100 maximum hit points gives f = 0.5; with mass 1 the push lasts 0.05 s and
    // covers 0.25 units. Pushes of 0.01 s or less are dropped.
    const float f = pushBackForce / maxHp;
    const float duration = std::fabs(f) / mass * 0.1f;
    if (duration <= 0.01f) return;
    // The old push is ended as completed before the position is read, so the new one starts from
    // where that one was leading.
    StopPushBack(true);

    Vector3 pos = GetTransform().Position();
    Vector3 tp = target->Position();
    Vector3 away{pos.x - tp.x, pos.y - tp.y, 0.0f};
    const float length = std::sqrt(away.x * away.x + away.y * away.y);
    away = length > 0.00001f ? away / length : Vector3{};
    const Vector3 destination = pos + away * (f / mass * 0.5f);
    pushBackTween =
        GetWorld().Tweens().Move(GetTransform(), destination, duration).SetEase(Engine::Ease::OutCirc).Id();
}

void EnemyMover::CheckTarget() {
    CheckTarget(GetTransform().Position());
}

void EnemyMover::CheckTarget(Vector3 pos) {
    if (!chasing) return;
    const float dx = chasingPos.x - pos.x;
    const float dy = chasingPos.y - pos.y;
    // Compares squared distances, so the point counts as reached within about 0.71 units.
    if (dx * dx + dy * dy < 0.5f) ChaseDone();
}

void EnemyMover::ChaseDone() {
    // Cleared before the listeners run, so that one of them can start the next chase with ChaseTo.
    chasing = false;
    if (Owner) OnChaseToPosDone.Invoke(*Owner);
}

void EnemyMover::StopPushBack(bool complete) {
    if (pushBackTween != 0) GetWorld().Tweens().Kill(pushBackTween, complete);
    pushBackTween = 0;
}

void EnemyMover::OnDisable() {
    isInited = false;
    StopPushBack(false);
}

}  // namespace AI
