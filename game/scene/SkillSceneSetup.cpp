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
#include "game/scene/EffectSceneSetup.h"
#include "game/scene/Scene.h"
#include "game/skills/ActiveSkill.h"
#include "game/skills/EVAShieldActiveSkill.h"
#include "game/skills/FlameGunActiveSkill.h"
#include "game/skills/ShockZoneSupportSkill.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillFactory.h"
#include "game/skills/SupportDroneActiveSkill.h"
#include "game/skills/ZeusSpearActiveSkill.h"
#include "game/skills/bullets/BladeSawGunBullet.h"
#include "game/skills/bullets/BladeSawSupportBullet.h"
#include "game/skills/bullets/FlameGunBurningBullet.h"
#include "game/skills/bullets/GravityTower.h"
#include "game/skills/bullets/LazerGunBullet.h"
#include "game/skills/bullets/MolotovBullet.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/skills/bullets/ShockWaveSupportBullet.h"
#include "game/skills/bullets/ShockZoneBullet.h"
#include "game/skills/bullets/ZeusSpearBullet.h"
#include "game/skills/bullets/ZeusSpearChainLightning.h"
#include "game/support/AnimationEffect.h"
#include "game/support/ObjectPooler.h"

namespace Game {

namespace {

constexpr float DefaultBulletRadius = 0.12f;

// A sorting layer of the game named by `key` of a record (`fallback` when absent); a fault of the record
// when it names none of the game's layers.
std::string SortingLayerOf(const Engine::JsonNode& record, const char* key, const char* fallback) {
    const std::string name = record.String(key, fallback);
    for (std::string_view layer : Utils::Constant::SortingLayers)
        if (layer == name) return name;
    record.ErrorAt(key, "expected a sorting layer of the game, found \"" + name + "\"");
    return fallback;
}

// The frames of a record played by an AnimationEffect on `sprite`'s object, looping when `loop`.
Effect::AnimationEffect& AddFrames(Engine::SpriteRenderer& sprite, const std::vector<std::string>& frames,
                                   const Engine::JsonNode& record, bool loop) {
    auto& anim = sprite.GetGameObject().AddComponent<Effect::AnimationEffect>();
    anim.spr = &sprite;
    anim.spriteSet = frames;
    anim.loopAnim = loop;
    anim.playOnEnable = loop;
    anim.Configure(record);
    return anim;
}

// ---- drones and spears ----
// A drone's parts under its skill: the target's pivot with the target mark ("targetSprite", on the ground,
// two units across at scale 1 so that it shows the circle the bombs fall in), a second pair for the
// evolved drone, and the picture's pivot with the point the picture follows and the picture ("droneSprite",
// flying over the crowd). All start hidden; the skill shows them while it is held.
void BuildDroneParts(Engine::World& world, Skill::SupportDroneActiveSkill& drone, const Engine::JsonNode& record) {
    Engine::Transform& self = drone.GetTransform();
    const std::string mark = record.String("targetSprite", {}, true);
    auto pivotWithMark = [&](const char* name, Engine::Transform*& pivot, Engine::Transform*& target) {
        Engine::GameObject& p = world.CreateObject(name, &self);
        p.SetActive(false);
        Engine::GameObject& t = world.CreateObject("Target", &p.GetTransform());
        t.AddComponent<Engine::SpriteRenderer>(mark).SetSortingLayer(Utils::Constant::SORTING_LAYER_OBSTACLE);
        t.SetActive(false);
        pivot = &p.GetTransform();
        target = &t.GetTransform();
    };
    pivotWithMark("TargetRotation", drone.targetRotation, drone.target);
    if (drone.IsEvoleSkill) pivotWithMark("TargetRotation2", drone.targetRotation2, drone.target2);
    Engine::GameObject& iconPivot = world.CreateObject("IconRotation", &self);
    iconPivot.SetActive(false);
    drone.iconRotation = &iconPivot.GetTransform();
    drone.iconFollow = &world.CreateObject("IconFollow", drone.iconRotation).GetTransform();
    Engine::GameObject& icon = world.CreateObject("Icon", drone.iconRotation);
    icon.AddComponent<Engine::SpriteRenderer>(record.String("droneSprite", {}, true))
        .SetSortingLayer(Utils::Constant::SORTING_LAYER_Flying);
    drone.Icon = &icon.GetTransform();
}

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
    if (auto* flame = dynamic_cast<Skill::FlameGunActiveSkill*>(skill)) {
        // The damage circle: only its place and radius count, so it takes no part in the physics.
        Engine::GameObject& circle = world.CreateObject("DamagingCircle", &go.GetTransform());
        auto& shape = circle.AddComponent<Engine::CircleCollider2D>(0.5f);
        shape.SetTrigger(true);
        shape.SetEnabled(false);
        flame->damagingCircle = &shape;
    }
    // ---- drones and spears ----
    if (auto* drone = dynamic_cast<Skill::SupportDroneActiveSkill*>(skill)) BuildDroneParts(world, *drone, record);
    skill->Configure(record);
    return skill;
}

// A fresh copy of a "bullets" record: the trigger on the PlayerBullet layer ("Trigger": a circle of
// "Radius", a box, or none), the picture on a child (its frames looping when the record has "Frames"), the
// bullet component configured. Null (a fault of the record) when the class is unknown.
Engine::GameObject* BuildBullet(Engine::World& world, const Engine::JsonNode& record) {
    const std::string key = record.String("Key", {}, true);
    const std::string className = record.String("Class", {}, true);
    Engine::GameObject& go = world.CreateObject(key);
    go.SetActive(false);
    Engine::PhysicsSystem& physics = Engine::PhysicsSystem::Install(world);
    const int layer = physics.LayerFromName(Utils::Constant::LAYER_PlayerBullet);
    go.SetLayer(layer >= 0 ? layer : 0);

    Bullet::PlayerBullet* bullet = Skill::SkillFactory::AddBullet(className, go);
    if (bullet == nullptr) {
        record.ErrorAt("Class", "expected a bullet class of the game, found \"" + className + "\"");
        world.Destroy(go);
        return nullptr;
    }
    auto* laser = dynamic_cast<Bullet::LazerGunBullet*>(bullet);
    auto* chain = dynamic_cast<Bullet::ZeusSpearChainLightning*>(bullet);
    const std::string shape = record.String("Trigger", laser || chain ? "box" : "circle");
    const float radius = record.Float("Radius", DefaultBulletRadius, false, 0.001f);
    if (shape == "circle") {
        auto& trigger = go.AddComponent<Engine::CircleCollider2D>(radius);
        trigger.SetTrigger(true);
        bullet->trigger = &trigger;
    } else if (shape == "box") {
        // Sized by the bullet when it starts.
        auto& trigger = go.AddComponent<Engine::BoxCollider2D>();
        trigger.SetTrigger(true);
        if (laser) laser->hitCollider = &trigger;
        if (chain) chain->hitCollider = &trigger;
    } else if (shape != "none") {
        record.ErrorAt("Trigger", "expected \"circle\", \"box\" or \"none\", found \"" + shape + "\"");
    }
    if (laser && laser->hitCollider == nullptr)
        record.ErrorAt("Trigger", "expected a box trigger for a LazerGunBullet");
    if (chain && chain->hitCollider == nullptr)
        record.ErrorAt("Trigger", "expected a box trigger for a ZeusSpearChainLightning");

    const std::vector<std::string> frames = Data::WeaponContent::SpriteFrames(record);
    if (frames.empty()) record.ErrorAt("Sprite", "expected the sprite of the bullet");
    Engine::GameObject& icon = world.CreateObject("Icon", &go.GetTransform());
    auto& sprite = icon.AddComponent<Engine::SpriteRenderer>(frames.empty() ? std::string{} : frames.front());
    sprite.SetSortingLayer(SortingLayerOf(record, "SortingLayer", Utils::Constant::SORTING_LAYER_Bullet));
    Effect::AnimationEffect* animation =
        frames.size() > 1 ? &AddFrames(sprite, frames, record, true) : nullptr;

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
    if (auto* burn = dynamic_cast<Bullet::FlameGunBurningBullet*>(bullet)) burn->fxBurn = animation;
    // ---- lightning, fire bottles, tesla ball ----
    // The bottle's picture is hidden while its patch burns.
    if (auto* bottle = dynamic_cast<Bullet::MolotovBullet*>(bullet)) bottle->icon = &icon;
    if (laser) {
        laser->lazerIcon = &sprite;
        // Where the damage ticks look: a box that takes no part in the physics.
        Engine::GameObject& check = world.CreateObject("Check", &go.GetTransform());
        auto& box = check.AddComponent<Engine::BoxCollider2D>();
        box.SetTrigger(true);
        box.SetEnabled(false);
        laser->checkCollider = &box;
    }
    // ---- drones and spears ----
    // The spear's picture changes when it lands; the lightning round a standing spear loops on a child.
    auto* spear = dynamic_cast<Bullet::ZeusSpearBullet*>(bullet);
    if (spear) {
        spear->Icon = &sprite;
        const Engine::JsonNode fx = record["FxLightning"];
        if (fx.Exists()) {
            const std::vector<std::string> fxFrames = Data::WeaponContent::SpriteFrames(fx);
            if (fxFrames.empty()) fx.ErrorAt("Sprite", "expected the sprite of the lightning round the spear");
            Engine::GameObject& lightning = world.CreateObject("FxLightning", &go.GetTransform());
            auto& fxSprite =
                lightning.AddComponent<Engine::SpriteRenderer>(fxFrames.empty() ? std::string{} : fxFrames.front());
            fxSprite.SetSortingLayer(Utils::Constant::SORTING_LAYER_Fx);
            if (fxFrames.size() > 1) AddFrames(fxSprite, fxFrames, fx, true);
            lightning.SetActive(false);
            spear->FxLightning = &lightning;
        }
    }
    if (chain) {
        chain->lightningIcon = &sprite;
        chain->linkFx = animation;
    }
    bullet->Configure(record);
    // A spear or a link returned by a hit would stay on its skill's lists.
    if ((spear || chain) && !bullet->piercing)
        record.ErrorAt("piercing", std::string("expected true for a ") +
                                       (spear ? "ZeusSpearBullet" : "ZeusSpearChainLightning") +
                                       ": the spear weapon keeps its spears and links until they end");
    return &go;
}

// A fresh copy of an "effects" record: its frames on a sprite of the record's sorting layer (default "Fx"),
// played once (or looping) by an AnimationEffect.
Engine::GameObject* BuildEffect(Engine::World& world, const Engine::JsonNode& record) {
    return BuildFrameEffect(world, record);
}

// Registers with the pooler a template for every record of `list`, each built afresh from the document by
// `build`.
template <class Build>
void RegisterTemplates(Pooling::ObjectPooler& pooler, const std::shared_ptr<const nlohmann::json>& doc,
                       const Engine::JsonNode& list, const char* listName, Build build) {
    for (size_t i = 0; i < list.Size(); ++i) {
        const std::string key = list[i].String("Key", {}, true);
        pooler.Prefabs().Register(key, [doc, i, listName, build](Engine::World& w) -> Engine::GameObject& {
            Engine::ContentErrors buildErrors;
            const Engine::JsonNode record =
                Engine::JsonNode(doc.get(), "content/weapons.json", "", &buildErrors)[listName][i];
            Engine::GameObject* built = build(w, record);
            for (const auto& e : buildErrors.All())
                Engine::Log::Error("{} template: {}", listName, e.ToString());
            // A template that cannot be built still yields an object; the pooler refuses it for lacking
            // a pooled component.
            return built ? *built : w.CreateObject("broken weapon template");
        });
    }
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
        RegisterTemplates(*pooler, doc, content.weapons.Bullets(errors), "bullets", BuildBullet);
        RegisterTemplates(*pooler, doc, content.weapons.Effects(errors), "effects", BuildEffect);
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
    std::set<std::string> effects;
    content.weapons.Effects(errors).ForEach([&](const Engine::JsonNode& record) {
        const std::string key = record.String("Key", {}, true);
        if (!key.empty() && (keys.contains(key) || !effects.insert(key).second))
            record.ErrorAt("Key", "expected each template key once, and \"" + key + "\" repeats");
        BuildEffect(scratch, record);
    });
    // ---- lightning, fire bottles, tesla ball ----
    // The effects their bodies spawn by name.
    content.weapons.Bullets(errors).ForEach([&](const Engine::JsonNode& record) {
        for (const char* field : {"ringWarning", "exploseFx", "fadeFx", "groundFx"}) {
            const std::string key = record.String(field);
            if (!key.empty() && !effects.contains(key))
                record.ErrorAt(field, "expected the key of an effect template, found \"" + key + "\"");
        }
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
        if (auto* flame = dynamic_cast<Skill::FlameGunActiveSkill*>(skill);
            flame && !flame->flameFx.empty() && !effects.contains(flame->flameFx))
            record.ErrorAt("flameFx",
                           "expected the key of an effect template, found \"" + flame->flameFx + "\"");
        // ---- drones and spears ----
        if (auto* spear = dynamic_cast<Skill::ZeusSpearActiveSkill*>(skill);
            spear && !keys.contains(spear->chainPrefabs))
            record.ErrorAt("chainPrefabs",
                           "expected the key of a bullet template, found \"" + spear->chainPrefabs + "\"");
    });
    // A skill of the skill data without its component would never be offered nor added.
    auto needComponent = [&](const std::string& code) {
        if (!codes.contains(code))
            errors.Add("content/weapons.json", "skills",
                       "expected a component for every skill of content/skills.json, and \"" + code +
                           "\" has none");
    };
    for (const auto& [active, config] : content.skills.dataSkill.ActiveSkillConfigData)
        needComponent(std::string(Utils::EnumName(active)));
    for (const auto& [evole, config] : content.skills.dataSkill.EvoleSkillConfigData)
        needComponent(std::string(Utils::EnumName(evole)));
}

}  // namespace Game
