#include "game/skills/EVAShieldActiveSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/common/Wiring.h"
#include "game/player/Player.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Skill {

void EVAShieldActiveSkill::Init() {
    // The shield's picture goes on before the first activation, so that the first period shows it.
    if (Unit::Player* player = Utils::Wiring::Require(Unit::Player::Instance, "Player"))
        player->SetShield(shieldIcon);
    ActiveSkill::Init();
}

void EVAShieldActiveSkill::ExcuteSkill() {
    if (Unit::Player* player = Utils::Wiring::Require(Unit::Player::Instance, "Player"))
        player->SetImortal(baseDuration);
    StopMiniObserve();
    NewMiniDisposables().After(baseDuration, [this] { OnShieldEnd(); });
}

void EVAShieldActiveSkill::OnShieldEnd() {
    if (!IsEvoleSkill) return;
    Bullet::BulletHelper::PlaySfx(Sfx);
    Engine::Transform& t = GetTransform();
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (!fxExplose.empty() && pooler && pooler->Prefabs().Has(fxExplose)) {
        if (Pooling::PoolingObject* fx = Support::Helper::Spawn(fxExplose, t.Position(), 0.0f, &t))
            fx->GetTransform().SetLocalScale({baseAreaScale, baseAreaScale, baseAreaScale});
    }
    Bullet::BulletHelper::CastDamage(GetWorld(), t.Position(), baseAreaScale * 0.5f,
                                     {.layerCast = layerCast, .damage = baseDamage, .force = pushBackForce});
}

void EVAShieldActiveSkill::Dispose() {
    // Also on the way out of a world whose player may be gone already.
    if (Unit::Player* player = Unit::Player::Instance) {
        // The pending end of this shield's period goes too: left running, it would cut short the
        // period of the evolved shield that takes over.
        GetWorld().GetRoutines().StopAll(player);
        player->StopImortal();
        player->SetShield(nullptr);
    }
    ActiveSkill::Dispose();
}

void EVAShieldActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    fxExplose = node.String("fxExplose", fxExplose);
    if (node.Has("layerCast")) layerCast = Bullet::BulletHelper::ReadLayerMask(GetWorld(), node["layerCast"]);
    Sfx = node.String("Sfx", Sfx);
}

}  // namespace Skill
