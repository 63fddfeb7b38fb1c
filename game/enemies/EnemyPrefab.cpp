#include "game/enemies/EnemyPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyImpactZone.h"
#include "game/enemies/EnemyMover.h"
#include "game/enemies/EnemySpriteController.h"
#include "game/common/Constant.h"

namespace Unit {

Engine::GameObject& EnemyPrefab::Build(Engine::World& world, const Data::EnemyTemplate& kind) {
    Engine::GameObject& go = world.CreateObject(kind.poolingKey);
    go.SetActive(false);
    Engine::PhysicsSystem& physics = Engine::PhysicsSystem::Install(world);
    const int layer = physics.LayerFromName(kind.layer);
    go.SetLayer(layer >= 0 ? layer : 0);

    auto& enemy = go.AddComponent<Enemy>();
    enemy.impactInterval = kind.impactInterval;
    enemy.dontDropOnDie = kind.dontDropOnDie;
    enemy.enemyStats = kind.enemyStats;
    enemy.spriteSet = kind.spriteSet;
    enemy.animFrameRate = kind.animFrameRate;
    enemy.spriteFlash = kind.spriteFlash;
    enemy.flashTime = kind.flashTime;
    enemy.colliderRadius = kind.colliderRadius;

    auto& body = go.AddComponent<Engine::CircleCollider2D>(kind.colliderRadius);
    body.SetType(Engine::BodyType::Dynamic);
    body.SetMass(kind.enemyStats.weight);
    enemy.body = &body;

    auto& sprite =
        go.AddComponent<Engine::SpriteRenderer>(kind.spriteSet.empty() ? "" : kind.spriteSet.front());
    sprite.SetSortingLayer(kind.SortingLayer());
    sprite.SetDrawScale(kind.spriteScale);

    Engine::GameObject& hit = world.CreateObject(kind.poolingKey + "_hit", &go.GetTransform());
    auto& hitSprite = hit.AddComponent<Engine::SpriteRenderer>(kind.spriteFlash);
    hitSprite.SetSortingLayer(kind.SortingLayer());
    hitSprite.SetDrawScale(kind.spriteScale);
    hit.SetActive(false);

    // Contact damage: a trigger of its own, on the layer that touches only the vehicle.
    Engine::GameObject& contact = world.CreateObject(kind.poolingKey + "_impact", &go.GetTransform());
    const int impactLayer = physics.LayerFromName(Utils::Constant::LAYER_EnemyImpactZone);
    contact.SetLayer(impactLayer >= 0 ? impactLayer : 0);
    auto& impactBody = contact.AddComponent<Engine::CircleCollider2D>(kind.impactRadius);
    impactBody.SetTrigger(true);
    enemy.impactBody = &impactBody;
    enemy.impactRadius = kind.impactRadius;
    enemy.impactZone = &contact.AddComponent<EnemyImpactZone>();

    auto& controller = go.AddComponent<EnemySpriteController>();
    controller.spr = &sprite;
    controller.hitSpr = &hitSprite;
    enemy.enemySpriteController = &controller;
    enemy.mover = &go.AddComponent<AI::EnemyMover>();
    return go;
}

}  // namespace Unit
