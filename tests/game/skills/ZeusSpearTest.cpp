// The spear weapon and its evolution in a real headless world: the zones send nobody, the vehicle's own gun
// is silenced and the throws are made by hand, so every spear, link and hit counted is the test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/enemies/Enemy.h"
#include "game/skills/ZeusSpearActiveSkill.h"
#include "game/skills/bullets/ZeusSpearBullet.h"
#include "game/skills/bullets/ZeusSpearChainLightning.h"
#include "game/support/Helper.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/SkillGame.h"

using SkillTest::Config;

namespace {

class SpearGame : public SkillTest::SkillGame {
public:
    explicit SpearGame(const std::function<void(Game::GameContent&)>& tweak = {})
        : SkillGame(1, TestSupport::Quietly(tweak)) {
        NoCriticalHits();
        StartRun();
        Controller().StopAction();
    }

    // The spear weapon held now, its first throw landed and its own loop stopped, so that throws are made by
    // hand.
    Skill::ZeusSpearActiveSkill& Hold(const std::string& code) {
        Take(code);
        Skill::ActiveSkill* skill = nullptr;
        if (const auto a = Utils::ParseEnum<EActiveSkill>(code)) skill = Controller().activeSkillDict.Get(*a);
        if (const auto e = Utils::ParseEnum<EEvoleSkill>(code)) skill = Controller().evoleSkillDict.Get(*e);
        skill->Stop();
        return dynamic_cast<Skill::ZeusSpearActiveSkill&>(*skill);
    }
    // One spear thrown to `to` by the skill, flown and landed.
    Bullet::ZeusSpearBullet& Throw(Skill::ZeusSpearActiveSkill& skill, Engine::Vector3 to) {
        auto* spear = Support::Helper::Spawn<Bullet::ZeusSpearBullet>(skill.bulletPrefabs, skill.GetTransform().Position());
        spear->targetPos = to;
        spear->parentSkill = &skill;
        spear->IsEvole = skill.IsEvoleSkill;
        skill.InitBullet(*spear);
        RunUntil([&] { return spear->IsStanding(); }, 600);
        return *spear;
    }
    Unit::Enemy& Enemy(Engine::Vector3 pos) {
        Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy("enemy_walker", pos);
        e->enemyStats->MoveSpeed = 0.0f;
        e->enemyStats->Hp = 100000.0f;
        e->Init();
        return *e;
    }
    Engine::Vector3 Vehicle() { return Player().GetTransform().Position(); }
};

float Lost(const Unit::Enemy& e) {
    return e.MaxHP() - e.CurrentHp();
}

// Every live link joins two different standing spears, lies from one to the other, and is listed on both;
// each spear has at least the links it asks for. Returns how many links there are.
size_t CheckLinks(const Skill::ZeusSpearActiveSkill& skill) {
    const std::vector<Bullet::ZeusSpearBullet*>& spears = skill.activeZeusSpear;
    const int n = static_cast<int>(spears.size());
    for (const Bullet::ZeusSpearChainLightning* link : skill.activeChain) {
        EXPECT_FALSE(link->IsInPool());
        const Engine::Vector3 start = link->GetTransform().Position();
        const Engine::Vector3 end = start + Engine::Vector3(link->GetTransform().Right() * link->distance);
        std::vector<const Bullet::ZeusSpearBullet*> ends;
        for (const Bullet::ZeusSpearBullet* s : spears) {
            const Engine::Vector3 p = s->GetTransform().Position();
            if (Engine::Vector3::Distance(p, start) < 1e-3f || Engine::Vector3::Distance(p, end) < 1e-3f) {
                ends.push_back(s);
                EXPECT_NE(std::find(s->listChain.begin(), s->listChain.end(), link), s->listChain.end());
            }
        }
        EXPECT_EQ(ends.size(), 2u) << "a link from one standing spear to another";
    }
    size_t listed = 0;
    for (const Bullet::ZeusSpearBullet* s : spears) {
        listed += s->listChain.size();
        if (n >= 2) {
            EXPECT_GE(static_cast<int>(s->listChain.size()), std::min(n, skill.baseHitEffect));
        }
    }
    EXPECT_EQ(listed, 2 * skill.activeChain.size());
    return skill.activeChain.size();
}

}  // namespace

TEST(ZeusSpear, TheLinksAreDrawnAfreshWheneverASpearLandsOrExpires) {
    struct Case {
        int hitEffect;
    };
    for (const Case c : {Case{1}, Case{2}, Case{3}}) {
        SCOPED_TRACE(c.hitEffect);
        SpearGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& spear = Config(content, EActiveSkill::Zeus_Spear);
            spear.BaseHitEffect = c.hitEffect;
            spear.BaseBulletNumb = 1;
            spear.BaseDuration = 3.0f;
            spear.BaseCooldown = 100.0f;
        });
        Skill::ZeusSpearActiveSkill& skill = g.Hold("Zeus_Spear");
        // Wait for the first throw to come and go.
        g.GameSeconds(4.0f);
        ASSERT_TRUE(skill.activeZeusSpear.empty());
        ASSERT_TRUE(skill.activeChain.empty());

        const Engine::Vector3 v = g.Vehicle();
        Bullet::ZeusSpearBullet& a = g.Throw(skill, v + Engine::Vector3{-3.0f, 0.0f, 0.0f});
        EXPECT_EQ(skill.activeZeusSpear.size(), 1u);
        EXPECT_EQ(CheckLinks(skill), 0u) << "one spear alone has no link";
        g.GameSeconds(0.5f);
        Bullet::ZeusSpearBullet& b = g.Throw(skill, v + Engine::Vector3{3.0f, 0.0f, 0.0f});
        // The second spear to land links the two: the first asks for min(2, hitEffect) links, all to the
        // second, which then has what it asks for.
        EXPECT_EQ(CheckLinks(skill), static_cast<size_t>(std::min(2, c.hitEffect)));
        for (const Bullet::ZeusSpearChainLightning* ab : skill.activeChain) EXPECT_NEAR(ab->distance, 6.0f, 1e-3f);
        g.GameSeconds(0.5f);
        Bullet::ZeusSpearBullet& third = g.Throw(skill, v + Engine::Vector3{0.0f, 3.0f, 0.0f});
        // The first spear asks for min(3, hitEffect) links, all of its own; later spears ask only for what
        // they lack after the earlier ones.
        const size_t withThree = CheckLinks(skill);
        // Links made for a spear start at it; later spears may link to it on top of those.
        const size_t fromA = static_cast<size_t>(std::count_if(
            skill.activeChain.begin(), skill.activeChain.end(), [&](const Bullet::ZeusSpearChainLightning* l) {
                return Engine::Vector3::Distance(l->GetTransform().Position(), a.GetTransform().Position()) < 1e-3f;
            }));
        EXPECT_EQ(fromA, static_cast<size_t>(std::min(3, c.hitEffect)));
        EXPECT_GE(withThree, static_cast<size_t>(std::min(3, c.hitEffect)));

        // The first spear's time runs out: it goes, and the two left are linked anew.
        g.RunUntil([&] { return a.IsInPool(); }, 600);
        ASSERT_EQ(skill.activeZeusSpear.size(), 2u);
        EXPECT_EQ(skill.activeZeusSpear[0], &b);
        EXPECT_EQ(skill.activeZeusSpear[1], &third);
        EXPECT_TRUE(a.listChain.empty());
        EXPECT_GE(CheckLinks(skill), 1u);
        const Engine::Vector3 gone = v + Engine::Vector3{-3.0f, 0.0f, 0.0f};
        for (const Bullet::ZeusSpearChainLightning* link : skill.activeChain)
            EXPECT_GT(Engine::Vector3::Distance(link->GetTransform().Position(), gone), 1.0f);
        // Then the rest go, and no link is left.
        g.GameSeconds(2.0f);
        EXPECT_TRUE(skill.activeZeusSpear.empty());
        EXPECT_TRUE(skill.activeChain.empty());
        EXPECT_TRUE(g.Live("bullet_zeus_chain").empty());
    }
}

TEST(ZeusSpear, SpearsOfSuccessiveThrowsLandRoundTheVehicleAndStandTogetherLinked) {
    SpearGame g([](Game::GameContent& content) {
        Data::ActiveSkillConfig& spear = Config(content, EActiveSkill::Zeus_Spear);
        spear.BaseBulletNumb = 2;
        spear.BaseDuration = 5.0f;
        spear.BaseCooldown = 1.0f;
        spear.BaseHitEffect = 1;
    });
    g.Take("Zeus_Spear");
    auto& skill = dynamic_cast<Skill::ZeusSpearActiveSkill&>(*g.Controller().activeSkillDict.Get(EActiveSkill::Zeus_Spear));
    g.GameSeconds(2.6f);  // three throws of two, landed
    ASSERT_EQ(skill.activeZeusSpear.size(), 6u);
    for (const Bullet::ZeusSpearBullet* s : skill.activeZeusSpear)
        EXPECT_LE(Engine::Vector3::Distance(s->GetTransform().Position(), g.Vehicle()), skill.Maxdistance + 1e-3f);
    CheckLinks(skill);
}

TEST(ZeusSpearChainLightning, ALinkShocksWhatLiesAlongItEveryIntervalAndNotWhatStandsBesideIt) {
    for (const float angle : {0.0f, 90.0f, 135.0f}) {
        SCOPED_TRACE(angle);
        SpearGame g;
        const Engine::Vector3 start = g.Vehicle() + Engine::Vector3{-2.0f, -2.0f, 0.0f};
        const float length = 4.0f;
        const float width = 1.0f;
        const Engine::Vector2 along = Engine::Vector2::FromAngle(angle);
        const Engine::Vector2 across = Engine::Vector2::FromAngle(angle + 90.0f);
        auto at = [&](float a, float b) { return start + Engine::Vector3(along * a + across * b); };
        std::vector<Unit::Enemy*> on{&g.Enemy(at(0.5f, 0.0f)), &g.Enemy(at(2.0f, 0.2f)), &g.Enemy(at(3.6f, -0.2f))};
        std::vector<Unit::Enemy*> off{&g.Enemy(at(2.0f, 1.6f)), &g.Enemy(at(2.0f, -1.6f)), &g.Enemy(at(5.5f, 0.0f))};
        int shocked = 0;
        for (Unit::Enemy* e : on) e->OnTakeDamage.Add([&](bool shock, bool) { shocked += shock ? 1 : 0; });
        g.Frames(1);

        auto* link = Support::Helper::Spawn<Bullet::ZeusSpearChainLightning>("bullet_zeus_chain", start, angle);
        ASSERT_NE(link, nullptr);
        link->distance = length;
        link->InitBullet(10.0f, 0.0f, 0.0f, 0.0f, width, 0.0f, 0.25f);
        g.GameSeconds(1.1f);  // ticks at 0.25, 0.5, 0.75 and 1.0
        link->Despawn();
        // The touch as it lit up, then four shocks.
        for (const Unit::Enemy* e : on) EXPECT_FLOAT_EQ(Lost(*e), 5.0f * 10.0f);
        for (const Unit::Enemy* e : off) EXPECT_FLOAT_EQ(Lost(*e), 0.0f);
        EXPECT_EQ(shocked, 4 * 3) << "the ticks are electric";
    }
}

TEST(ZeusSpearBullet, OnlyTheEvolvedSpearShocksRoundItselfEveryIntervalWhileItStandsLinkedOrNot) {
    for (const char* code : {"Zeus_Spear", "Zeus_Spear_Evole"}) {
        SCOPED_TRACE(code);
        SpearGame g([](Game::GameContent& content) {
            for (Data::ActiveSkillConfig* c :
                 {&Config(content, EActiveSkill::Zeus_Spear), &Config(content, EEvoleSkill::Zeus_Spear_Evole)}) {
                c->BaseAreaScale = 2.0f;
                c->BaseHitPerSec = 2.0f;
                c->BaseDuration = 2.2f;
                c->BaseCooldown = 100.0f;
            }
        });
        Skill::ZeusSpearActiveSkill& skill = g.Hold(code);
        g.GameSeconds(3.0f);
        ASSERT_TRUE(skill.activeZeusSpear.empty());
        const Engine::Vector3 spot = g.Vehicle() + Engine::Vector3{2.5f, 1.0f, 0.0f};
        // Within the area's radius of 1, clear of the spear itself; and farther out.
        Unit::Enemy& near = g.Enemy(spot + Engine::Vector3{0.0f, 0.85f, 0.0f});
        Unit::Enemy& far = g.Enemy(spot + Engine::Vector3{0.0f, 1.9f, 0.0f});
        int shocks = 0;
        near.OnTakeDamage.Add([&](bool shock, bool) { shocks += shock ? 1 : 0; });
        g.Frames(1);
        Bullet::ZeusSpearBullet& spear = g.Throw(skill, spot);
        EXPECT_TRUE(spear.listChain.empty()) << "alone, unlinked";
        EXPECT_EQ(spear.fx != nullptr, skill.IsEvoleSkill) << "the evolved spear shows its area";
        Pooling::PoolingObject* fx = spear.fx;
        g.RunUntil([&] { return spear.IsInPool(); }, 600);
        // Ticks at 0.5, 1.0, 1.5 and 2.0 s of its 2.2 s standing.
        EXPECT_EQ(shocks, skill.IsEvoleSkill ? 4 : 0);
        EXPECT_FLOAT_EQ(Lost(near), skill.IsEvoleSkill ? 4.0f * skill.baseDamage : 0.0f);
        EXPECT_FLOAT_EQ(Lost(far), 0.0f);
        if (fx) {
            EXPECT_TRUE(fx->IsInPool()) << "the area effect goes with the spear";
        }
    }
}
