#pragma once
// The spear weapon and its evolved form. Once per cooldown it throws baseBulletNumb spears to random spots
// within its range round the vehicle, where they stand for baseDuration seconds. The skill keeps the list of
// standing spears and of the chain lightning between them: whenever a spear lands or goes, every link is
// returned and the standing spears are linked afresh, each to baseHitEffect random others at most (a spear
// already linked by earlier ones takes fewer). Spears of successive throws stand and link together.
#include <string>
#include <vector>

#include "game/skills/ActiveSkill.h"
#include "game/skills/bullets/ZeusSpearBullet.h"

namespace Bullet {
class ZeusSpearChainLightning;
}

namespace Skill {

class ZeusSpearActiveSkill : public ActiveSkill, public Bullet::ZeusSpearHost {
public:
    // ---- Configuration ----
    // Pool key of a link.
    std::string chainPrefabs;
    // ---- The bodies it keeps ----
    std::vector<Bullet::ZeusSpearBullet*> activeZeusSpear;
    std::vector<Bullet::ZeusSpearChainLightning*> activeChain;

    void Init() override;
    void ExcuteSkill() override;

    std::vector<Bullet::ZeusSpearBullet*>& ActiveSpears() override { return activeZeusSpear; }
    void SetChain() override;
    void StopSpear(Bullet::ZeusSpearBullet& spear) override;

    void Configure(const Engine::JsonNode& node) override;

private:
    void Link(Bullet::ZeusSpearBullet& from, Bullet::ZeusSpearBullet& to);
};

}  // namespace Skill
