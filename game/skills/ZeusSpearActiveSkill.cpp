/*
 * Throws spears and keeps the lightning between the standing ones up to date. ExcuteSkill only
 * launches spears, each given this skill as its parentSkill; a spear enters the web through the
 * list that ActiveSpears exposes. SetChain rebuilds all links from activeZeusSpear, and StopSpear
 * takes a spear out and rebuilds. Each link is recorded in three places, activeChain and the
 * listChain of both its ends, so the three must be cleared and filled together.
 */
#include "game/skills/ZeusSpearActiveSkill.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/skills/bullets/ZeusSpearChainLightning.h"
#include "game/support/Helper.h"

namespace Skill {

void ZeusSpearActiveSkill::Init() {
    // The first throw goes out within the base Init; its spears land on a later frame, on the new lists.
    ActiveSkill::Init();
    activeZeusSpear.clear();
    activeChain.clear();
}

void ZeusSpearActiveSkill::ExcuteSkill() {
    const Engine::Vector3 from = GetTransform().Position();
    Engine::Random& random = GetWorld().GetRandom();
    for (int i = 0; i < baseBulletNumb; ++i) {
        // The configured range, without the area bonus.
        const Engine::Vector3 to = from + Engine::Vector3(random.InsideUnitCircle() * Maxdistance);
        auto* spear = Support::Helper::Spawn<Bullet::ZeusSpearBullet>(bulletPrefabs, from);
        // A failed spawn ends the volley; spears already thrown stay out.
        if (spear == nullptr) return;
        spear->targetPos = to;
        spear->parentSkill = this;
        spear->IsEvole = IsEvoleSkill;
        InitBullet(*spear);
    }
}

void ZeusSpearActiveSkill::SetChain() {
    for (Bullet::ZeusSpearChainLightning* link : activeChain)
        if (!link->IsInPool()) link->Despawn();
    activeChain.clear();
    // These lists point at the links just returned, and their sizes are counted below, so they
    // must be empty before new links are drawn.
    for (Bullet::ZeusSpearBullet* spear : activeZeusSpear) spear->listChain.clear();

    const int n = static_cast<int>(activeZeusSpear.size());
    if (n < 2) return;
    Engine::Random& random = GetWorld().GetRandom();
    // By index: the list does not change while the links are drawn.
    for (int i = 0; i < n; ++i) {
        Bullet::ZeusSpearBullet& s = *activeZeusSpear[static_cast<size_t>(i)];
        const int limit = std::min(n, baseHitEffect);
        // Links drawn by earlier spears count too. With 4 spears and baseHitEffect 2, a spear
        // already holding one link draws one more; one holding three gets -1, and the loop is
        // skipped.
        const int need = limit - static_cast<int>(s.listChain.size());
        for (int k = 0; k < need; ++k) {
            // A partner other than the spear itself, each of the others alike.
            int j = random.Range(0, n - 1);
            // Shifting past i keeps the spear from picking itself: with n = 4 and i = 1, draws 0,
            // 1, 2 become 0, 2, 3. Draws are independent, so the same partner can come up twice.
            if (j >= i) ++j;
            Link(s, *activeZeusSpear[static_cast<size_t>(j)]);
        }
    }
}

void ZeusSpearActiveSkill::Link(Bullet::ZeusSpearBullet& from, Bullet::ZeusSpearBullet& to) {
    const Engine::Vector3 a = from.GetTransform().Position();
    const Engine::Vector3 b = to.GetTransform().Position();
    const Engine::Vector2 d{b.x - a.x, b.y - a.y};
    auto* link = Support::Helper::Spawn<Bullet::ZeusSpearChainLightning>(chainPrefabs, a, d.Angle());
    if (link == nullptr) return;
    // The link starts at one spear, is turned towards the other and told the gap: an offset of (3,
    // 4) gives 5.
    link->distance = d.Magnitude();
    InitBullet(*link);
    from.listChain.push_back(link);
    to.listChain.push_back(link);
    activeChain.push_back(link);
}

void ZeusSpearActiveSkill::StopSpear(Bullet::ZeusSpearBullet& spear) {
    const auto it = std::find(activeZeusSpear.begin(), activeZeusSpear.end(), &spear);
    // A spear that is not in the list, such as one already stopped, changes nothing and causes no
    // relinking.
    if (it == activeZeusSpear.end()) return;
    activeZeusSpear.erase(it);
    // Must follow the erase, or the departing spear would be linked again.
    SetChain();
}

void ZeusSpearActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    chainPrefabs = node.String("chainPrefabs", chainPrefabs, true);
    activeZeusSpear.reserve(Bullet::ZeusSpearBullet::MaxLinks);
    activeChain.reserve(Bullet::ZeusSpearBullet::MaxLinks * Bullet::ZeusSpearBullet::MaxLinks / 2);
}

}  // namespace Skill
