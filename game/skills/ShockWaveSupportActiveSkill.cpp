/*
 * Builds a train of waves as a routine and starts it on each activation, rebuilding it only when
 * the number of waves or their spacing has changed. Each step of the routine calls ShotWave, which
 * plays the sound, shows the optional effect and spawns the bullet that does the hitting.
 */
#include "game/skills/ShockWaveSupportActiveSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/player/PlayerStats.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/skills/bullets/ShockWaveSupportBullet.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Skill {

float ShockWaveSupportActiveSkill::WaveInterval() const {
    // Dividing keeps the interval above zero however large the reduction grows: 1 second at 50
    // becomes about 0.67, at 100 it becomes 0.5.
    return baseInterval / (1.0f + Stats().CooldownReduction() / 100.0f);
}

void ShockWaveSupportActiveSkill::ExcuteSkill() {
    const int waves = baseHitEffect;
    if (waves <= 0) return;
    const float wait = WaveInterval();
    if (waves != trainWaves_ || wait != trainWait_) {
        train_ = Engine::Routine();
        // The wait follows the wave, so the first wave leaves at once and the last one is followed
        // by an idle wait.
        for (int i = 0; i < waves; ++i) train_.Do([this] { ShotWave(); }).WaitSeconds(wait);
        trainWaves_ = waves;
        trainWait_ = wait;
    }
    GetWorld().StartRoutine(this, train_);
}

void ShockWaveSupportActiveSkill::ShotWave() {
    Bullet::BulletHelper::PlaySfx(Sfx);
    Engine::Transform& t = GetTransform();
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // The effect is decoration: without a key, a pooler or a template it is skipped and the wave
    // still goes out.
    if (!fxShockWave.empty() && pooler && pooler->Prefabs().Has(fxShockWave)) {
        if (Pooling::PoolingObject* fx = Support::Helper::Spawn(fxShockWave, t.Position(), 0.0f, &t))
            fx->GetTransform().SetLocalScale({baseAreaScale, baseAreaScale, baseAreaScale});
    }
    auto* wave = Support::Helper::Spawn<Bullet::ShockWaveSupportBullet>(bulletPrefabs, t.Position(), 0.0f, &t);
    if (wave == nullptr) return;
    // The bullet gets the address of the skill's own curve, not a copy, so the curve must stay
    // alive while the bullet uses it.
    wave->scaleEase = &scaleCurve;
    wave->scaleTime = fxTime;
    // The wave's own numbers: the range without the area bonus, no lasting effect.
    wave->InitBullet(baseDamage, pushBackForce, baseBulletSpeed, Maxdistance, baseAreaScale, 0.0f, 0.0f);
}

void ShockWaveSupportActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    baseInterval = node.Float("baseInterval", baseInterval, false, 0.0f);
    if (node.Has("scaleCurve")) scaleCurve = Engine::Curve::FromJson(node["scaleCurve"]);
    fxShockWave = node.String("fxShockWave", fxShockWave);
    fxTime = node.Float("fxTime", fxTime, false, 0.0f);
    if (node.Has("layerCast")) layerCast = Bullet::BulletHelper::ReadLayerMask(GetWorld(), node["layerCast"]);
    Sfx = node.String("Sfx", Sfx);
}

}  // namespace Skill
