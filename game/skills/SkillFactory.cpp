/*
 * Creates skill and bullet components from class names by comparing the name with one literal
 * after another. The first exact match adds a new component to the given game object and returns
 * its address through the base class; if none matches, the object is left untouched and the result
 * is null. The two functions share no state and do not call each other, so a skill and its bullet
 * are created by separate calls. The concrete headers are included because both AddComponent and
 * the conversion to the base pointer need complete types.
 */
#include "game/skills/SkillFactory.h"

#include "engine/core/GameObject.h"
#include "game/skills/BladeSawSupportActiveSkill.h"
#include "game/skills/EVAShieldActiveSkill.h"
#include "game/skills/FlameGunActiveSkill.h"
#include "game/skills/GravityTowerActiveSkill.h"
#include "game/skills/LazerGunActiveSkill.h"
#include "game/skills/LightningSupportActiveSkill.h"
#include "game/skills/MolotovActiveSkill.h"
#include "game/skills/ShockWaveSupportActiveSkill.h"
#include "game/skills/ShockZoneSupportSkill.h"
#include "game/skills/ShortGunActiveSkill.h"
#include "game/skills/ShotBulletActiveSkill.h"
#include "game/skills/SupportDroneActiveSkill.h"
#include "game/skills/TeslaCoilSupportActiveSkill.h"
#include "game/skills/ZeusSpearActiveSkill.h"
#include "game/skills/bullets/BladeSawGunBullet.h"
#include "game/skills/bullets/BladeSawSupportBullet.h"
#include "game/skills/bullets/CanonGunBullet.h"
#include "game/skills/bullets/DroneBullet.h"
#include "game/skills/bullets/FlameGunBurningBullet.h"
#include "game/skills/bullets/FlameGunEvoleGroundBurn.h"
#include "game/skills/bullets/GravityTower.h"
#include "game/skills/bullets/LazerGunBullet.h"
#include "game/skills/bullets/LightningSupportBullet.h"
#include "game/skills/bullets/MolotovBullet.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/skills/bullets/RocketGunBullet.h"
#include "game/skills/bullets/ShockWaveSupportBullet.h"
#include "game/skills/bullets/ShockZoneBullet.h"
#include "game/skills/bullets/ShortGunBullet.h"
#include "game/skills/bullets/ShortGunEvoleBullet.h"
#include "game/skills/bullets/TeslaCoilBullet.h"
#include "game/skills/bullets/ZeusSpearBullet.h"
#include "game/skills/bullets/ZeusSpearChainLightning.h"

namespace Skill {

// Compares whole names, case included, so a shortened or differently spelled name falls through to
// null. As the names are distinct, the order of the tests has no effect on the result. Nothing
// here checks whether the object already has such a component: a second call with the same name
// calls AddComponent again.
ActiveSkill* SkillFactory::AddSkill(std::string_view className, Engine::GameObject& go) {
    if (className == "ShotBulletActiveSkill") return &go.AddComponent<ShotBulletActiveSkill>();
    if (className == "ShortGunActiveSkill") return &go.AddComponent<ShortGunActiveSkill>();
    // The flame gun and the laser gun.
    if (className == "FlameGunActiveSkill") return &go.AddComponent<FlameGunActiveSkill>();
    if (className == "LazerGunActiveSkill") return &go.AddComponent<LazerGunActiveSkill>();
    // The devices around the vehicle.
    if (className == "BladeSawSupportActiveSkill") return &go.AddComponent<BladeSawSupportActiveSkill>();
    if (className == "ShockWaveSupportActiveSkill") return &go.AddComponent<ShockWaveSupportActiveSkill>();
    // This name lacks the "Active" that the other skill names here carry;
    // "ShockZoneSupportActiveSkill" would match nothing and give null.
    if (className == "ShockZoneSupportSkill") return &go.AddComponent<ShockZoneSupportSkill>();
    if (className == "GravityTowerActiveSkill") return &go.AddComponent<GravityTowerActiveSkill>();
    if (className == "EVAShieldActiveSkill") return &go.AddComponent<EVAShieldActiveSkill>();
    // ---- drones and spears ----
    if (className == "SupportDroneActiveSkill") return &go.AddComponent<SupportDroneActiveSkill>();
    if (className == "ZeusSpearActiveSkill") return &go.AddComponent<ZeusSpearActiveSkill>();
    // ---- lightning, fire bottles, tesla ball ----
    if (className == "LightningSupportActiveSkill") return &go.AddComponent<LightningSupportActiveSkill>();
    if (className == "MolotovActiveSkill") return &go.AddComponent<MolotovActiveSkill>();
    if (className == "TeslaCoilSupportActiveSkill") return &go.AddComponent<TeslaCoilSupportActiveSkill>();
    // Reached only after every comparison failed, so no component has been added; the caller must
    // test for null before using the result.
    return nullptr;
}

// Works like AddSkill but with its own set of names: a skill class name passed here gives null,
// and so does a bullet name passed there. A class added to this list must derive from
// Bullet::PlayerBullet, or its return would not compile.
Bullet::PlayerBullet* SkillFactory::AddBullet(std::string_view className, Engine::GameObject& go) {
    // PlayerBullet is both a kind that can be created and the base of the others, so this line
    // needs no pointer conversion.
    if (className == "PlayerBullet") return &go.AddComponent<Bullet::PlayerBullet>();
    if (className == "RocketGunBullet") return &go.AddComponent<Bullet::RocketGunBullet>();
    if (className == "CanonGunBullet") return &go.AddComponent<Bullet::CanonGunBullet>();
    if (className == "BladeSawGunBullet") return &go.AddComponent<Bullet::BladeSawGunBullet>();
    if (className == "ShortGunBullet") return &go.AddComponent<Bullet::ShortGunBullet>();
    if (className == "ShortGunEvoleBullet") return &go.AddComponent<Bullet::ShortGunEvoleBullet>();
    // The flame gun and the laser gun.
    if (className == "FlameGunBurningBullet") return &go.AddComponent<Bullet::FlameGunBurningBullet>();
    if (className == "FlameGunEvoleGroundBurn") return &go.AddComponent<Bullet::FlameGunEvoleGroundBurn>();
    if (className == "LazerGunBullet") return &go.AddComponent<Bullet::LazerGunBullet>();
    // The devices around the vehicle.
    if (className == "BladeSawSupportBullet") return &go.AddComponent<Bullet::BladeSawSupportBullet>();
    if (className == "ShockWaveSupportBullet") return &go.AddComponent<Bullet::ShockWaveSupportBullet>();
    if (className == "ShockZoneBullet") return &go.AddComponent<Bullet::ShockZoneBullet>();
    // The bare name is the whole key; "GravityTowerActiveSkill" is a different one that only
    // AddSkill knows.
    if (className == "GravityTower") return &go.AddComponent<Bullet::GravityTower>();
    // ---- drones and spears ----
    if (className == "DroneBullet") return &go.AddComponent<Bullet::DroneBullet>();
    if (className == "ZeusSpearBullet") return &go.AddComponent<Bullet::ZeusSpearBullet>();
    if (className == "ZeusSpearChainLightning") return &go.AddComponent<Bullet::ZeusSpearChainLightning>();
    // ---- lightning, fire bottles, tesla ball ----
    if (className == "LightningSupportBullet") return &go.AddComponent<Bullet::LightningSupportBullet>();
    if (className == "MolotovBullet") return &go.AddComponent<Bullet::MolotovBullet>();
    if (className == "TeslaCoilBullet") return &go.AddComponent<Bullet::TeslaCoilBullet>();
    return nullptr;
}

}  // namespace Skill
