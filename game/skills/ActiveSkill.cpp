/*
 * Carries a skill from its data to its shots. The level-1 record is copied into useConfig, the
 * level texts change that copy, and OnAddUpgrade combines it with the player's stats into the
 * numbers used on firing. The controller's signal reruns just that last step, so a new passive
 * leaves the copy untouched. Two timer sets keep the cooldown loop apart from the activation under
 * way, and renewing a set cancels what it held, so a second start replaces the loop instead of
 * doubling it.
 */
#include "game/skills/ActiveSkill.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "game/skills/DataSkill.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUpgradeText.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Skill {

// Without a controller a shared default record stands in, so callers need no null check. Otherwise
// this refers to the controller's own data, not to a copy.
const Data::DataSkill& ActiveSkill::Data() const {
    static const Data::DataSkill none{};
    const Manager::SkillController* controller = Manager::SkillController::Get();
    return controller ? controller->dataSkill : none;
}

const Unit::PlayerStats& ActiveSkill::Stats() const {
    static const Unit::PlayerStats none{};
    const Unit::Player* player = Unit::Player::Get();
    return player ? player->Stats() : none;
}

Data::ActiveSkillConfig ActiveSkill::baseConfig() const {
    return Data().GetActiveSkillConfig(SkillType, 1);
}

Data::ActiveSkillConfig ActiveSkill::evoleConfig() const {
    return Data().GetEvoleSkillConfig(EvoleSkillType);
}

std::string ActiveSkill::Code() const {
    return std::string(IsEvoleSkill ? Utils::EnumName(EvoleSkillType) : Utils::EnumName(SkillType));
}

void ActiveSkill::Init() {
    Initilized = true;
    RenewGroup(disposables);
    currentLevel = 1;
    GetGameObject().SetActive(true);
    // Drops the listener of an earlier Init, as two of them would work out the numbers twice per
    // signal and one could no longer be removed.
    Unsubscribe();
    if (Manager::SkillController* controller = Manager::SkillController::Get()) {
        upgradeListener = controller->OnAddUpgrade.Add([this] { OnAddUpgrade(); });
        subscribed = true;
    }
    if (Manager::CarController* garage = Manager::CarController::Get()) {
        gunTransform = garage->GunTransform();
        firePos = garage->GunFirePos();
    }
    // The numbers have to be ready first, because StartAction fires at once and then reads
    // baseCooldown for its timer.
    CalculateUpgrade();
    StartAction();
}

void ActiveSkill::AddLevel() {
    currentLevel += 1;
    CalculateUpgrade();
}

void ActiveSkill::CalculateUpgrade() {
    // Starting from a fresh copy keeps the texts of earlier levels from being applied a second
    // time on each level-up.
    useConfig = Data::ActiveSkillConfig{};
    (IsEvoleSkill ? evoleConfig() : baseConfig()).CoppyTo(useConfig);
    // Evolutions have no level texts and stay at level 1.
    if (!IsEvoleSkill) {
        for (int level = 2; level <= currentLevel; ++level) {
            const Data::SkillUpgradeText text = Data().GetLevelUpText(SkillType, level);
            for (const auto& [effect, value] : text.effects) AddUpgrade(effect, value);
        }
    }
    OnAddUpgrade();
}

void ActiveSkill::AddUpgrade(const std::string& key, const std::string& _value) {
    const std::optional<ELevelUpEffect> effect = Utils::ParseEnum<ELevelUpEffect>(key);
    const std::optional<float> value = Data::ParseUpgradeValue(_value);
    if (!effect || !value) return;
    AddUpgrade(*effect, *value);
}

void ActiveSkill::AddUpgrade(ELevelUpEffect effect, float value) {
    Data::ApplyLevelUpEffect(useConfig, effect, value);
}

void ActiveSkill::OnAddUpgrade() {
    const Unit::PlayerStats& stats = Stats();
    const float cooldownReduction = stats.CooldownReduction();
    baseBulletNumb = useConfig.BaseBulletNumb + stats.ProjectileAdd();
    // A reduction of 20 turns 2 seconds into 2 * 80 / 100 = 1.6. A reduction of 100 gives 0, at
    // which no further timer is set.
    baseCooldown = useConfig.BaseCooldown * (100.0f - cooldownReduction) / 100.0f;
    // With an attack of 50 and a BaseDamage of 120 a hit deals 60.
    baseDamage = stats.AttackDamage() * useConfig.BaseDamage / 100.0f;
    baseBulletSpeed = useConfig.BaseBulletSpeed * (stats.BulletSpeedIncrease() + 100.0f) / 100.0f;
    baseAreaScale = useConfig.BaseAreaScale * (stats.AreaEffectIncrease() + 100.0f) / 100.0f;
    baseDuration = useConfig.BaseDuration * (stats.EffectDurationIncrease() + 100.0f) / 100.0f;
    // Cooldown reduction raises the tick rate: 4 ticks per second with a reduction of 25 become 5,
    // which InitBullet hands on as 0.2 seconds between ticks.
    baseHitPerSec = useConfig.BaseHitPerSec * (cooldownReduction + 100.0f) / 100.0f;
    // Extra projectiles count for the secondary effects as well as for baseBulletNumb.
    baseHitEffect = useConfig.BaseHitEffect + stats.ProjectileAdd();
    pushBackForce = useConfig.PushBackForce * (stats.PushBackForceIncrease() + 100.0f) / 100.0f;
}

void ActiveSkill::Dispose() {
    Initilized = false;
    Stop();
    Unsubscribe();
    currentLevel = 0;
}

void ActiveSkill::StartAction() {
    ExcuteSkill();
    if (baseCooldown > 0.0f) {
        RenewGroup(disposables).After(baseCooldown, [this] { OnTimer(); });
    }
}

void ActiveSkill::OnTimer() {
    ExcuteSkill();
    // The cooldown read now: a level or passive taken meanwhile counts from this wait on.
    RenewGroup(disposables);
    if (baseCooldown > 0.0f) disposables->After(baseCooldown, [this] { OnTimer(); });
}

void ActiveSkill::StopMiniObserve() {
    if (miniDisposables) miniDisposables->Dispose();
}

Engine::TimerGroup& ActiveSkill::NewMiniDisposables() {
    return RenewGroup(miniDisposables);
}

Engine::TimerGroup& ActiveSkill::RenewGroup(std::unique_ptr<Engine::TimerGroup>& group) {
    // The timers of the old set are cancelled; the set itself is kept for the new ones.
    if (group)
        group->Dispose();
    else
        group = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
    return *group;
}

// Level, numbers and Initilized stay as they are, so StartAction alone sets the skill going again.
void ActiveSkill::Stop() {
    StopMiniObserve();
    GetWorld().GetRoutines().StopAll(this);
    if (disposables) disposables->Dispose();
}

Engine::Vector3 ActiveSkill::GetTarget() const {
    const Unit::Player* player = Unit::Player::Get();
    return player ? player->Target : Engine::Vector3{};
}

// With a Maxdistance of 8 and an area increase of 25 the range is 10.
float ActiveSkill::EffectiveRange() const {
    return Maxdistance * (1.0f + Stats().AreaEffectIncrease() / 100.0f);
}

void ActiveSkill::InitBullet(Bullet::PlayerBullet& bullet) {
    // A rate of 0 would divide by zero, so it is handed on as an interval of 0.
    const float interval = baseHitPerSec > 0.0f ? 1.0f / baseHitPerSec : 0.0f;
    bullet.InitBullet(baseDamage, pushBackForce, baseBulletSpeed, EffectiveRange(), baseAreaScale,
                      baseDuration, interval);
}

void ActiveSkill::Configure(const Engine::JsonNode& node) {
    bulletPrefabs = node.String("bulletPrefabs", bulletPrefabs);
    Maxdistance = node.Float("Maxdistance", Maxdistance, false, 0.0f);
}

void ActiveSkill::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    // Also run while the world is torn down, when the controller may be gone and its listeners with it.
    if (Manager::SkillController* controller = Manager::SkillController::Instance)
        controller->OnAddUpgrade.Remove(upgradeListener);
}

// The timers and the listener hold `this`, so they have to be gone before the component is.
void ActiveSkill::OnDestroy() {
    Stop();
    Unsubscribe();
}

}  // namespace Skill
