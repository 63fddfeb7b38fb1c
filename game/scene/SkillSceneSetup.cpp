#include "game/scene/SkillSceneSetup.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Constant.h"
#include "game/common/Wiring.h"
#include "game/player/Player.h"
#include "game/scene/Scene.h"
#include "game/skills/ActiveSkill.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillFactory.h"
#include "game/skills/EVAShieldActiveSkill.h"
#include "game/skills/ShockZoneSupportSkill.h"
#include "game/skills/bullets/BladeSawGunBullet.h"
#include "game/skills/bullets/BladeSawSupportBullet.h"
#include "game/skills/bullets/GravityTower.h"
#include "game/skills/bullets/ShockWaveSupportBullet.h"
#include "game/skills/bullets/ShockZoneBullet.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/ObjectPooler.h"

namespace Game {

namespace {

constexpr float DefaultBulletRadius = 0.12f;

// A dormant skill component of a "skills" record, on an inactive child of `parent`; null (a fault of the
// record) when the code or the class is unknown.
Skill::ActiveSkill* BuildSkill(Engine::World& world, Engine::Transform* parent,
                               const Engine::JsonNode& record, const Data::DataSkill& data) {
    const std::string code = record.String("Skill", {}, true);
    const std::optional<EActiveSkill> active = Utils::ParseEnum<EActiveSkill>(code);
    const std::optional<EEvoleSkill> evole = Utils::ParseEnum<EEvoleSkill>(code);
    if (!active && !evole) {
        record.ErrorAt("Skill", "expected an active or an evolved skill code, found \"" + code + "\"");
        return nullptr;
    }
    std::optional<EActiveSkill> type = active;
    if (evole) {
        std::string base = code.substr(0, code.size() - std::string_view("_Evole").size());
        type = record.Has("SkillType") ? record.Enum("SkillType", EActiveSkill{},
                                                     Utils::ParseEnum<EActiveSkill>, "an active skill code")
                                       : Utils::ParseEnum<EActiveSkill>(base);
        if (!type) {
            record.ErrorAt("SkillType", "expected the active skill that " + code + " evolves from");
            return nullptr;
        }
    }
    if (active ? !data.ActiveSkillConfigData.Contains(*active) : !data.EvoleSkillConfigData.Contains(*evole))
        record.ErrorAt("Skill",
                       "expected a skill with numbers in content/skills.json, found \"" + code + "\"");

    const std::string className = record.String("Class", {}, true);
    Engine::GameObject& go = world.CreateObject(code, parent);
    go.SetActive(false);
    Skill::ActiveSkill* skill = Skill::SkillFactory::AddSkill(className, go);
    if (skill == nullptr) {
        record.ErrorAt("Class", "expected a skill class of the game, found \"" + className + "\"");
        world.Destroy(go);
        return nullptr;
    }
    skill->SkillType = *type;
    skill->IsEvoleSkill = evole.has_value();
    if (evole) skill->EvoleSkillType = *evole;
    skill->Configure(record);
    return skill;
}

// A fresh copy of a "bullets" record: the trigger on the PlayerBullet layer, the picture on a child, the
// bullet component configured. Null (a fault of the record) when the class is unknown.
Engine::GameObject* BuildBullet(Engine::World& world, const Engine::JsonNode& record) {
    const std::string key = record.String("Key", {}, true);
    const std::string className = record.String("Class", {}, true);
    Engine::GameObject& go = world.CreateObject(key);
    go.SetActive(false);
    Engine::PhysicsSystem& physics = Engine::PhysicsSystem::Install(world);
    const int layer = physics.LayerFromName(Utils::Constant::LAYER_PlayerBullet);
    go.SetLayer(layer >= 0 ? layer : 0);
    const float radius = record.Float("Radius", DefaultBulletRadius, false, 0.001f);
    auto& trigger = go.AddComponent<Engine::CircleCollider2D>(radius);
    trigger.SetTrigger(true);

    Engine::GameObject& icon = world.CreateObject("Icon", &go.GetTransform());
    auto& sprite = icon.AddComponent<Engine::SpriteRenderer>(record.String("Sprite", {}, true));
    sprite.SetSortingLayer(Utils::Constant::SORTING_LAYER_Bullet);

    Bullet::PlayerBullet* bullet = Skill::SkillFactory::AddBullet(className, go);
    if (bullet == nullptr) {
        record.ErrorAt("Class", "expected a bullet class of the game, found \"" + className + "\"");
        world.Destroy(go);
        return nullptr;
    }
    bullet->trigger = &trigger;
    if (auto* saw = dynamic_cast<Bullet::BladeSawGunBullet*>(bullet)) {
        saw->Icon = &sprite;
        saw->baseRadius = radius;
    }
    // The devices around the vehicle: pictures that turn on their own, triggers that grow by hand.
    if (auto* blade = dynamic_cast<Bullet::BladeSawSupportBullet*>(bullet)) {
        blade->Icon = &icon.GetTransform();
        blade->baseRadius = radius;
    }
    if (auto* wave = dynamic_cast<Bullet::ShockWaveSupportBullet*>(bullet)) wave->baseRadius = radius;
    // The zone and the tower's vortex lie on the ground, under the vehicle and the enemies.
    if (auto* zone = dynamic_cast<Bullet::ShockZoneBullet*>(bullet)) {
        zone->childFx = &icon.GetTransform();
        sprite.SetSortingLayer(Utils::Constant::SORTING_LAYER_OBSTACLE);
    }
    if (auto* tower = dynamic_cast<Bullet::GravityTower*>(bullet)) {
        tower->Icon1 = &icon.GetTransform();
        sprite.SetSortingLayer(Utils::Constant::SORTING_LAYER_OBSTACLE);
        tower->baseRadius = radius;
        if (record.Has("Sprite2")) {
            Engine::GameObject& inner = world.CreateObject("Icon2", &go.GetTransform());
            inner.AddComponent<Engine::SpriteRenderer>(record.String("Sprite2"))
                .SetSortingLayer(Utils::Constant::SORTING_LAYER_Bullet);
            tower->Icon2 = &inner.GetTransform();
        }
    }
    bullet->Configure(record);
    return &go;
}

// The parts a device carries from the start: the shock zone's one zone body, built from its template and
// put under the skill; the shield's picture, put on `vehicle` (none: only the record is checked).
void BuildDeviceParts(Engine::World& world, Skill::ActiveSkill& skill, const Engine::JsonNode& record,
                      const Engine::JsonNode& bullets, Engine::Transform* vehicle) {
    if (auto* zone = dynamic_cast<Skill::ShockZoneSupportSkill*>(&skill)) {
        for (size_t i = 0; i < bullets.Size(); ++i) {
            if (bullets[i].String("Key") != skill.bulletPrefabs) continue;
            Engine::GameObject* body = BuildBullet(world, bullets[i]);
            if (body == nullptr) return;
            body->GetTransform().SetParent(&skill.GetTransform(), false);
            zone->childBullet = body->GetComponent<Bullet::ShockZoneBullet>();
            if (zone->childBullet == nullptr)
                record.ErrorAt("bulletPrefabs", "expected the key of a ShockZoneBullet template, found \"" +
                                                    skill.bulletPrefabs + "\"");
            return;
        }
    }
    if (auto* shield = dynamic_cast<Skill::EVAShieldActiveSkill*>(&skill)) {
        const std::string sprite = record.String("shieldSprite", {}, true);
        if (vehicle == nullptr) return;
        Engine::GameObject& icon = world.CreateObject("EVAShield", vehicle);
        icon.AddComponent<Engine::SpriteRenderer>(sprite).SetSortingLayer(Utils::Constant::SORTING_LAYER_Fx);
        icon.SetActive(false);
        shield->shieldIcon = &icon;
    }
}

}  // namespace

Manager::SkillController& BuildSkills(Engine::World& world, const GameContent& content) {
    Engine::GameObject& go = world.CreateObject("SkillController");
    auto& controller = go.AddComponent<Manager::SkillController>();
    controller.dataSkill = content.skills.dataSkill;
    controller.skillVip = content.skills.controller.skillVip;
    controller.skillTut = content.skills.controller.skillTut;

    // Content was checked at load; a fault found here is the scene code's own.
    Engine::ContentErrors errors;
    const Engine::JsonNode bulletRecords = content.weapons.Bullets(errors);
    Unit::Player* player = Utils::Wiring::Require(Unit::Player::Instance, "Player");
    content.weapons.Skills(errors).ForEach([&](const Engine::JsonNode& record) {
        Skill::ActiveSkill* skill = BuildSkill(world, &go.GetTransform(), record, controller.dataSkill);
        if (skill == nullptr) return;
        BuildDeviceParts(world, *skill, record, bulletRecords, player ? &player->GetTransform() : nullptr);
        (skill->IsEvoleSkill ? controller.evoleSkills : controller.activeSkills).push_back(skill);
    });
    controller.GenDic();

    if (Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get()) {
        const std::shared_ptr<const nlohmann::json> doc = content.weapons.doc;
        const Engine::JsonNode bullets = content.weapons.Bullets(errors);
        for (size_t i = 0; i < bullets.Size(); ++i) {
            const std::string key = bullets[i].String("Key", {}, true);
            pooler->Prefabs().Register(key, [doc, i](Engine::World& w) -> Engine::GameObject& {
                Engine::ContentErrors buildErrors;
                const Engine::JsonNode record =
                    Engine::JsonNode(doc.get(), "content/weapons.json", "", &buildErrors)["bullets"][i];
                Engine::GameObject* built = BuildBullet(w, record);
                for (const auto& e : buildErrors.All())
                    Engine::Log::Error("bullet template: {}", e.ToString());
                // A template that cannot be built still yields an object; the pooler refuses it for lacking
                // a pooled component.
                return built ? *built : w.CreateObject("broken bullet template");
            });
        }
    } else {
        Engine::Log::Error("the bullet templates need an object pooler in the scene");
    }
    for (const auto& e : errors.All()) Engine::Log::Error("skill set-up: {}", e.ToString());
    return controller;
}

void CheckWeapons(const GameContent& content, Engine::ContentErrors& errors) {
    if (!content.weapons.doc) return;
    Engine::World scratch;
    ConfigurePhysicsLayers(scratch, content.physics);
    Engine::RenderRegistry::Of(scratch).SetSortingLayers(
        {Utils::Constant::SortingLayers.begin(), Utils::Constant::SortingLayers.end()});

    std::set<std::string> keys;
    content.weapons.Bullets(errors).ForEach([&](const Engine::JsonNode& record) {
        const std::string key = record.String("Key", {}, true);
        if (!key.empty() && !keys.insert(key).second)
            record.ErrorAt("Key", "expected each bullet template key once, and \"" + key + "\" repeats");
        BuildBullet(scratch, record);
    });

    std::set<std::string> codes;
    content.weapons.Skills(errors).ForEach([&](const Engine::JsonNode& record) {
        Skill::ActiveSkill* skill = BuildSkill(scratch, nullptr, record, content.skills.dataSkill);
        if (skill == nullptr) return;
        BuildDeviceParts(scratch, *skill, record, content.weapons.Bullets(errors), nullptr);
        const std::string code = skill->Code();
        if (!codes.insert(code).second)
            record.ErrorAt("Skill", "expected one component per skill, and \"" + code + "\" repeats");
        if (!skill->bulletPrefabs.empty() && !keys.contains(skill->bulletPrefabs))
            record.ErrorAt("bulletPrefabs",
                           "expected the key of a bullet template, found \"" + skill->bulletPrefabs + "\"");
    });
}

}  // namespace Game
