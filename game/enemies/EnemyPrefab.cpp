/*
 * Assembles the template objects for enemies, bullets, effects and ropes from their catalogue
 * records. Each builder creates an object named by its pool key, switches it off before adding
 * components, copies the record's settings into them and returns it still inactive. An enemy is a
 * small tree: the root carries body, sprite, mover and controller, while the flash picture, the
 * contact trigger and each skill sit on children. Enemy holds pointers to these parts, so they
 * have to live as long as it does.
 */
#include "game/enemies/EnemyPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAttackSkill.h"
#include "game/enemies/EnemyBullet.h"
#include "game/enemies/EnemyImpactZone.h"
#include "game/enemies/EnemyMover.h"
#include "game/enemies/EnemySkillFactory.h"
#include "game/enemies/EnemySpriteController.h"
#include "game/enemies/SpidermanSkill.h"
#include "game/common/Constant.h"
#include "game/support/AnimationEffect.h"

namespace Unit {

Engine::GameObject& EnemyPrefab::Build(Engine::World& world, const Data::EnemyTemplate& kind) {
    Engine::GameObject& go = world.CreateObject(kind.poolingKey);
    go.SetActive(false);
    Engine::PhysicsSystem& physics = Engine::PhysicsSystem::Install(world);
    const int layer = physics.LayerFromName(kind.layer);
    // A layer name that the physics does not know gives a negative number; layer 0 then stands in,
    // here and in the other builders.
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

    // A kind without pictures gets an empty sprite id, since front() on an empty list is
    // undefined.
    auto& sprite =
        go.AddComponent<Engine::SpriteRenderer>(kind.spriteSet.empty() ? "" : kind.spriteSet.front());
    sprite.SetSortingLayer(kind.SortingLayer());
    sprite.SetDrawScale(kind.spriteScale);

    // The flash picture has the sorting layer and draw scale of the main sprite, so that the two
    // match in size. It starts hidden, and the sprite controller receives it as hitSpr.
    Engine::GameObject& hit = world.CreateObject(kind.poolingKey + "_hit", &go.GetTransform());
    auto& hitSprite = hit.AddComponent<Engine::SpriteRenderer>(kind.spriteFlash);
    hitSprite.SetSortingLayer(kind.SortingLayer());
    hitSprite.SetDrawScale(kind.spriteScale);
    hit.SetActive(false);

    // Contact damage: a trigger of its own, on the layer that touches only the vehicle.
    Engine::GameObject& contact = world.CreateObject(kind.poolingKey + "_impact", &go.GetTransform());
    // A layer applies to a whole object, so this trigger needs a child of its own: the root
    // already has the layer of its kind.
    const int impactLayer = physics.LayerFromName(Utils::Constant::LAYER_EnemyImpactZone);
    contact.SetLayer(impactLayer >= 0 ? impactLayer : 0);
    auto& impactBody = contact.AddComponent<Engine::CircleCollider2D>(kind.impactRadius);
    impactBody.SetTrigger(true);
    enemy.impactBody = &impactBody;
    enemy.impactRadius = kind.impactRadius;
    // The zone has neither owner nor damage yet; both arrive through SetOwner when the enemy is
    // initialised.
    enemy.impactZone = &contact.AddComponent<EnemyImpactZone>();

    auto& controller = go.AddComponent<EnemySpriteController>();
    controller.spr = &sprite;
    controller.hitSpr = &hitSprite;
    enemy.enemySpriteController = &controller;
    enemy.mover = &go.AddComponent<AI::EnemyMover>();

    // Each skill on a child of its own, where the enemy's own contacts do not reach it; a skill with a
    // range area senses the vehicle through a trigger on the layer that meets only the vehicle.
    for (size_t i = 0; i < kind.skills.size(); ++i) {
        const Data::EnemySkillConfig& config = kind.skills[i];
        Engine::GameObject& holder =
            world.CreateObject(kind.poolingKey + "_" + config.Class, &go.GetTransform());
        SkillEnemy::EnemyAttackSkill* skill = SkillEnemy::EnemySkillFactory::AddSkill(holder, config);
        // Without a skill from the factory the holder stays behind as an empty child, and
        // enemy.skills gets no null entry.
        if (!skill) continue;
        // detectRange is a diameter: 6 makes a trigger of radius 3. With a range of 0 the holder
        // gets no trigger and keeps the layer it was created with.
        if (config.detectRange > 0.0f) {
            holder.SetLayer(impactLayer >= 0 ? impactLayer : 0);
            auto& range = holder.AddComponent<Engine::CircleCollider2D>(config.detectRange * 0.5f);
            range.SetTrigger(true);
            skill->enemyRange = &range;
        }
        // Skills are listed in the order of the kind's records, less those the factory did not
        // make.
        enemy.skills.push_back(skill);
    }
    return go;
}

Engine::GameObject& EnemyPrefab::BuildBullet(Engine::World& world, const Data::EnemyBulletTemplate& t) {
    Engine::GameObject& go = world.CreateObject(t.Key);
    go.SetActive(false);
    Engine::PhysicsSystem& physics = Engine::PhysicsSystem::Install(world);
    const int layer = physics.LayerFromName(Utils::Constant::LAYER_EnemyBullet);
    go.SetLayer(layer >= 0 ? layer : 0);
    go.AddComponent<Engine::CircleCollider2D>(t.Radius).SetTrigger(true);
    auto& sprite = go.AddComponent<Engine::SpriteRenderer>(t.Sprite);
    sprite.SetSortingLayer(t.SortingLayer);
    sprite.SetDrawScale(t.spriteScale);
    // Only the looks and the flight behaviour are fixed here; damage, speed, owner, distance and
    // scale come with each InitBullet.
    auto& bullet = go.AddComponent<SkillEnemy::EnemyBullet>();
    bullet.hitFx = t.hitFx;
    bullet.fxScale = t.fxScale;
    bullet.piecring = t.piecring;
    bullet.isRotate = t.isRotate;
    bullet.rotateSpeed = t.rotateSpeed;
    return go;
}

Engine::GameObject& EnemyPrefab::BuildEffect(Engine::World& world, const Data::EnemyEffectTemplate& t) {
    Engine::GameObject& go = world.CreateObject(t.Key);
    go.SetActive(false);
    const std::vector<std::string> frames = t.SpriteFrames();
    // The first frame is also the starting picture. SpriteFrames gives at least one id, so front()
    // has something to return.
    auto& sprite = go.AddComponent<Engine::SpriteRenderer>(frames.front());
    sprite.SetSortingLayer(t.SortingLayer);
    auto& fx = go.AddComponent<Effect::AnimationEffect>();
    fx.spr = &sprite;
    fx.spriteSet = frames;
    fx.playTime = t.playTime;
    return go;
}

Engine::GameObject& EnemyPrefab::BuildRope(Engine::World& world, const Data::EnemyRopeTemplate& t) {
    Engine::GameObject& go = world.CreateObject(t.Key);
    go.SetActive(false);
    go.AddComponent<Engine::SpriteRenderer>(t.Sprite).SetSortingLayer(t.SortingLayer);
    auto& rope = go.AddComponent<SkillEnemy::SpidermanRope>();
    Engine::GameObject& end = world.CreateObject(t.Key + "_end", &go.GetTransform());
    // The end marker sits one unit along +x, where the rope picture ends at scale 1. As a child it
    // follows the rope's scale: stretched to 5 along x, the rope has its end 5 units from the
    // pivot.
    end.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    rope.childTransform = &end.GetTransform();
    return go;
}

}  // namespace Unit
