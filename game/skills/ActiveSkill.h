#pragma once
// The base of every weapon and support device of the vehicle. One dormant component per skill waits under
// the skill controller; when the run takes the skill it wakes (Init), works out its numbers from its level
// and the player's stats, fires at once and then once per cooldown of game time, until the vehicle is
// destroyed (Stop; StartAction on revival) or the skill is retired by an evolution or the run's end
// (Dispose).
#include <memory>
#include <string>

#include "engine/content/ContentReader.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Timers.h"
#include "game/common/Signal.h"
#include "game/common/Enums.h"
#include "game/skills/ActiveSkillConfig.h"

namespace Engine {
class Transform;
}
namespace Data {
struct DataSkill;
}
namespace Unit {
class PlayerStats;
}
namespace Bullet {
class PlayerBullet;
}

namespace Skill {

class ActiveSkill : public Engine::Component {
public:
    // ---- Configuration ----
    // Pool key of the body this skill spawns.
    std::string bulletPrefabs;
    // Which active skill this is; for an evolution, the skill it comes from (keys numbers and level texts).
    EActiveSkill SkillType = EActiveSkill::Machine_Gun;
    bool IsEvoleSkill = false;
    EEvoleSkill EvoleSkillType = EEvoleSkill::Machine_Gun_Evole;
    // Range in world units (flight, throw, orbit or placement distance, per weapon).
    float Maxdistance = 8.0f;

    // ---- Numbers ----
    // The working copy at the current level.
    Data::ActiveSkillConfig useConfig;
    int currentLevel = 1;
    int baseBulletNumb = 0;
    float baseCooldown = 0.0f;
    float baseDamage = 0.0f;
    float baseBulletSpeed = 0.0f;
    float baseAreaScale = 0.0f;
    float baseDuration = 0.0f;
    float baseHitPerSec = 0.0f;
    int baseHitEffect = 0;
    float pushBackForce = 0.0f;

    // The vehicle's gun and muzzle, taken at Init.
    Engine::Transform* gunTransform = nullptr;
    Engine::Transform* firePos = nullptr;
    bool Initilized = false;
    // The cooldown loop's pending timer, and the timers of the activation under way.
    std::unique_ptr<Engine::TimerGroup> disposables;
    std::unique_ptr<Engine::TimerGroup> miniDisposables;

    // ---- Read-only views ----
    // The level-1 record of SkillType, the record of EvoleSkillType (defaults when the data has none).
    Data::ActiveSkillConfig baseConfig() const;
    Data::ActiveSkillConfig evoleConfig() const;
    // The skill code: the evolution's when IsEvoleSkill.
    std::string Code() const;
    int CurrentLevel() const { return currentLevel; }
    int BaseBulletNumb() const { return baseBulletNumb; }
    float BaseCoolDonw() const { return baseCooldown; }
    float BaseDamage() const { return baseDamage; }
    float BaseBulletSpeed() const { return baseBulletSpeed; }
    float BaseAreaScale() const { return baseAreaScale; }
    float BaseDuration() const { return baseDuration; }
    float BaseHitPerSec() const { return baseHitPerSec; }
    int BaseHitEffect() const { return baseHitEffect; }
    float PushBackForce() const { return pushBackForce; }
    int MaxLevel() const { return useConfig.MaxLevel; }
    int Priority() const { return useConfig.Priority; }

    // ---- The skill's life ----
    // Acquired: level 1, awake, following the passives, gun and muzzle taken, numbers worked out, fires.
    virtual void Init();
    // Taken again: one level up and the numbers worked out again.
    virtual void AddLevel();
    // Rebuilds the working copy from the data (level texts 2 .. currentLevel in order), then the numbers.
    virtual void CalculateUpgrade();
    // One level-up entry applied to the working copy; a key that names no effect changes nothing.
    virtual void AddUpgrade(const std::string& key, const std::string& _value);
    // The same entry once read.
    virtual void AddUpgrade(ELevelUpEffect effect, float value);
    // The effective numbers from the working copy and the player's stats as they are now.
    virtual void OnAddUpgrade();
    // Retired (an evolution, the run's end): level 0, no timers, no longer following the passives.
    virtual void Dispose();
    // Fires now, then every baseCooldown seconds of game time (once only when the cooldown is 0 or less).
    virtual void StartAction();
    virtual void OnTimer();
    // The concrete skill's activation.
    virtual void ExcuteSkill() = 0;
    // Ends the timers of the activation under way.
    virtual void StopMiniObserve();
    // No timers and no routines of this skill run any more.
    virtual void Stop();
    // The player's aim point.
    virtual Engine::Vector3 GetTarget() const;
    // Hands the effective numbers to a body this skill spawned and starts it; the skill places, turns and
    // sets up the body first.
    virtual void InitBullet(Bullet::PlayerBullet& bullet);

    // Reads this class's configuration from a record of content/weapons.json; faults go to the node's list.
    // Subclasses read their own fields after the base's.
    virtual void Configure(const Engine::JsonNode& node);

    // The range handed to bodies: Maxdistance grown with the area passive like the area itself.
    float EffectiveRange() const;

protected:
    void OnDestroy() override;

    // Where the numbers and the stats come from: the skill controller's data and the player unit.
    const Data::DataSkill& Data() const;
    const Unit::PlayerStats& Stats() const;
    Engine::TimerGroup& NewMiniDisposables();
    // A timer set emptied for reuse (its timers cancelled), made on first use.
    Engine::TimerGroup& RenewGroup(std::unique_ptr<Engine::TimerGroup>& group);

private:
    void Unsubscribe();
    Utils::Signal<>::Id upgradeListener = 0;
    bool subscribed = false;
};

}  // namespace Skill
