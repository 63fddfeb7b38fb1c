/*
 * Flies a bomb to tarPos, which must be set before ShotBullet. ShotBullet puts down the mark and
 * hands PathFlight two waypoints, the swerve point and the target; the end of that flight calls
 * Explode, which deals the blast and despawns the bomb. The mark is held in warningIcon, and both
 * a new shot and Despawn return it.
 */
#include "game/skills/bullets/DroneBullet.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/skills/bullets/PathFlight.h"
#include "game/support/Helper.h"

namespace Bullet {

// Shortening the reach by the cosine of the bend keeps the point on the circle around the drop: a
// drop of 10 bent by 60 degrees swerves through a point 5 away. A wider bend therefore gives a
// nearer point.
Engine::Vector3 DroneBullet::SwervePoint(Engine::Vector3 from, Engine::Vector3 to, int side, int bend) {
    const Engine::Vector3 d = to - from;
    const float base = Engine::Vector2{d.x, d.y}.Angle();
    const float b = static_cast<float>(bend);
    const float reach = Engine::Vector2{d.x, d.y}.Magnitude() * std::cos(b * Engine::Mathf::Deg2Rad);
    return Support::Helper::GetPositionFromAngle(from, base + b * static_cast<float>(side), reach);
}

void DroneBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    Engine::World& world = GetWorld();
    world.Tweens().Kill(&t);
    // Must come before warningIcon is overwritten, or an older mark would lose its only pointer
    // here.
    ReturnMark();
    warningIcon = BulletHelper::SpawnEffect(fxPrefabs, tarPos, areaScale * warningScale);

    Engine::Random& random = world.GetRandom();
    const int side = random.Value() < 0.5f ? 1 : -1;
    // The upper end is left out of the draw, so the + 1 lets MaxBend come up.
    const int bend = random.Range(MinBend, MaxBend + 1);
    const std::array<Engine::Vector3, 2> path{SwervePoint(t.Position(), tarPos, side, bend), tarPos};
    PathFlight::Fly(world, t, path, BulletSpeed(), flight).OnComplete([this] { Explose(); });
}

void DroneBullet::Explose() {
    const Engine::Vector3 pos = GetTransform().Position();
    PlayFx(pos);
    BulletHelper::CastDamage(GetWorld(), pos, areaScale * 0.5f,
                             {.layerCast = layerCast, .damage = BulletDamage(), .force = pushBackForce});
    Despawn();
}

void DroneBullet::ReturnMark() {
    if (warningIcon && !warningIcon->IsInPool()) warningIcon->Despawn();
    warningIcon = nullptr;
}

void DroneBullet::Despawn() {
    ReturnMark();
    PlayerBullet::Despawn();
}

void DroneBullet::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    fxPrefabs = node.String("fxPrefabs", fxPrefabs);
    warningScale = node.Float("warningScale", warningScale, false, 0.0f, 100.0f);
}

}  // namespace Bullet
