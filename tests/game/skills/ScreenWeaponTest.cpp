// The lightning, the fire bottles and the tesla ball in a real headless world. The first tests send no
// enemies and silence the vehicle's own gun, so every hit counted comes from the weapon under test; the
// last plays a seeded run with the zone's waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/enemies/Enemy.h"
#include "game/skills/MolotovActiveSkill.h"
#include "game/skills/bullets/LightningSupportBullet.h"
#include "game/skills/bullets/MolotovBullet.h"
#include "game/skills/bullets/TeslaCoilBullet.h"
#include "game/support/Helper.h"
#include "game/support/ResolutionManager.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectSkill.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/SkillGame.h"

using SkillTest::Config;

namespace {

constexpr float Frame = TestSupport::TestGame::FrameStep;

// A field of one record of content/weapons.json ("skills" by code, "bullets" by key), changed before the
// world is built.
void SetWeaponField(Game::GameContent& c, const char* list, const std::string& name, const char* field,
                    const nlohmann::json& value) {
    // Edits a copy and then swaps the pointer, so other holders of the original document do not
    // see the change.
    auto doc = std::make_shared<nlohmann::json>(*c.weapons.doc);
    // Records are matched by either field, with an empty default for the one a record lacks. A
    // name that matches nothing changes nothing and raises no error, so check the spelling.
    for (nlohmann::json& record : (*doc)[list])
        if (record.value("Skill", "") == name || record.value("Key", "") == name) record[field] = value;
    c.weapons.doc = doc;
}

class WeaponGame : public SkillTest::SkillGame {
public:
    // The order matters: critical hits go off before anything can fire, the run starts, and
    // StopAction then silences the vehicle's gun. Weapons are taken after that through Hold, so
    // they do fire.
    explicit WeaponGame(const std::function<void(Game::GameContent&)>& tweak = {}, uint64_t seed = 1)
        : SkillGame(seed, TestSupport::Quietly(tweak)) {
        NoCriticalHits();
        StartRun();
        Controller().StopAction();
        Frames(1);
    }

    // Taking a weapon activates it at once, so stats and config that shape the first volley must
    // be set beforehand. The code has to name an active or an evolved skill; the second parse is
    // dereferenced without a check.
    Skill::ActiveSkill& Hold(const std::string& code) {
        Take(code);
        if (const auto a = Utils::ParseEnum<EActiveSkill>(code)) return *Controller().activeSkillDict.Get(*a);
        return *Controller().evoleSkillDict.Get(*Utils::ParseEnum<EEvoleSkill>(code));
    }
    // As the stats are written before Init, the enemy begins with the given health. It stands
    // still, so its distance from a landing point stays as placed.
    Unit::Enemy& Enemy(Engine::Vector3 pos, float hp = 100000.0f) {
        Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy("enemy_walker", pos);
        e->enemyStats->MoveSpeed = 0.0f;
        e->enemyStats->Hp = hp;
        e->Init();
        return *e;
    }
    // Keeps one entry per live object, null where the cast fails, so the key must belong to a pool
    // of T.
    template <class T>
    std::vector<T*> LiveAs(const std::string& key) const {
        std::vector<T*> out;
        for (Pooling::PoolingObject* o : Live(key)) out.push_back(dynamic_cast<T*>(o));
        return out;
    }
    Support::ScreenRect Screen() const { return Manager::ResolutionManager::Instance->Edges(); }
};

float Lost(const Unit::Enemy& e) {
    return e.MaxHP() - e.CurrentHp();
}

// Shifts the angle into the 0 to 360 range used for the expected bottle angles.
float AngleAbout(Engine::Vector3 centre, Engine::Vector3 p) {
    const float a = Support::Helper::Get2DAngle({p.x - centre.x, p.y - centre.y});
    return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

TEST(LightningSupport, StrikesFallFromAboveTheScreenOnPointsKeptInsideItsEdges) {
    for (const char* code : {"Lightning_Support", "Lightning_Support_Evole"}) {
        SCOPED_TRACE(code);
        WeaponGame g([](Game::GameContent& c) {
            // Two hundred points make the spread check below dependable: evenly spread points
            // would all miss a given tenth of the range with a chance of 0.9 to the power 200,
            // less than one in a billion. The seed is fixed as well.
            Config(c, EActiveSkill::Lightning_Support).BaseBulletNumb = 200;
            Config(c, EEvoleSkill::Lightning_Support_Evole).BaseBulletNumb = 200;
        });
        g.Hold(code);
        const std::string key = std::string(code) == "Lightning_Support" ? "bullet_lightning" : "bullet_lightning_evole";
        // Read straight after Hold, before a frame has passed, so the strikes are still at their
        // starting points.
        const std::vector<Bullet::LightningSupportBullet*> strikes = g.LiveAs<Bullet::LightningSupportBullet>(key);
        ASSERT_EQ(strikes.size(), 200u);
        const Support::ScreenRect s = g.Screen();
        // Each extreme starts at the opposite edge, so the first strike replaces it.
        float minX = s.right, maxX = s.left, minY = s.top, maxY = s.bottom;
        for (const Bullet::LightningSupportBullet* b : strikes) {
            const Engine::Vector3 to = b->tarPos;
            EXPECT_GE(to.x, s.left + 0.5f);
            EXPECT_LE(to.x, s.right - 0.5f);
            EXPECT_GE(to.y, s.bottom + 1.5f);
            EXPECT_LE(to.y, s.top - 1.5f);
            // Straight above its point, a screen's height and two units higher.
            const Engine::Vector3 from = b->GetTransform().Position();
            EXPECT_FLOAT_EQ(from.x, to.x);
            EXPECT_NEAR(from.y, to.y + s.Height() + 2.0f, 1e-3f);
            minX = std::min(minX, to.x);
            maxX = std::max(maxX, to.x);
            minY = std::min(minY, to.y);
            maxY = std::max(maxY, to.y);
        }
        // Spread over the whole allowed rectangle, not bunched.
        EXPECT_LT(minX, s.left + 0.5f + 0.1f * s.Width());
        EXPECT_GT(maxX, s.right - 0.5f - 0.1f * s.Width());
        EXPECT_LT(minY, s.bottom + 1.5f + 0.1f * s.Height());
        EXPECT_GT(maxY, s.top - 1.5f - 0.1f * s.Height());
    }
}

TEST(LightningSupport, AStrikeWaitsASecondMarkedThenFallsInItsTimeAndHitsItsCircleOnly) {
    struct Case {
        float timeFly;
        int speedPercent;
        double lands;
    };
    // The one second wait is fixed and bullet speed shortens the fall alone: 0.5 / 1.25 = 0.4
    // gives 1.4 s, and 0.3 / 1.5 = 0.2 gives 1.2 s.
    for (const Case c : {Case{0.5f, 0, 1.5}, Case{0.5f, 25, 1.4}, Case{0.3f, 50, 1.2}}) {
        SCOPED_TRACE(testing::Message() << "fall " << c.timeFly << " s, speed +" << c.speedPercent << "%");
        WeaponGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& bolt = Config(content, EActiveSkill::Lightning_Support);
            bolt.BaseBulletNumb = 1;
            // The long cooldown leaves a single strike in the whole watch, so any damage comes
            // from it.
            bolt.BaseCooldown = 100.0f;
            bolt.PushBackForce = 0.0f;
            SetWeaponField(content, "bullets", "bullet_lightning", "timeFly", c.timeFly);
        });
        // Set before Hold, which launches the strike.
        g.Player().Stats().Bullet_Speed_Increase.Value(c.speedPercent);
        Skill::ActiveSkill& skill = g.Hold("Lightning_Support");
        Bullet::LightningSupportBullet* strike = g.LiveAs<Bullet::LightningSupportBullet>("bullet_lightning").at(0);
        const Engine::Vector3 at = strike->tarPos;
        // The area scale is the circle's diameter, so half of it is the radius.
        const float radius = skill.BaseAreaScale() * 0.5f;
        Unit::Enemy& inside = g.Enemy(at + Engine::Vector3{radius * 0.8f, 0.0f, 0.0f});
        // The 1.2 units beyond the radius leave room for the enemy's own body, which would be hit
        // if it touched the circle.
        Unit::Enemy& beside = g.Enemy(at + Engine::Vector3{0.0f, radius + 1.2f, 0.0f});
        EXPECT_EQ(g.Live("fx_lightning_mark").size(), 1u) << "the landing point is marked";

        const double start = g.Now();
        // Stays negative if nothing lands within three seconds, and the time check then fails.
        double landed = -1.0;
        while (g.Now() < start + 3.0 && landed < 0.0) {
            g.Frames(1);
            if (Lost(inside) > 0.0f) landed = g.Now() - start;
        }
        EXPECT_NEAR(landed, c.lands, 1.5 * Frame);
        // The loop stopped in the landing frame, so this and the effect checks below describe that
        // very moment: one hit, mark and bolt gone, strike effect showing.
        EXPECT_FLOAT_EQ(Lost(inside), skill.BaseDamage());
        EXPECT_FLOAT_EQ(Lost(beside), 0.0f);
        EXPECT_TRUE(g.Live("fx_lightning_mark").empty()) << "the mark goes with the strike";
        EXPECT_TRUE(g.Live("bullet_lightning").empty());
        EXPECT_EQ(g.Live("fx_lightning_strike").size(), 1u);
    }
}

TEST(MolotovSupport, BottlesLandOneStepApartPastTheVolleysAngleAtTheThrowInterval) {
    struct Case {
        int bottles;
        float stepAngle;
        int cooldownPercent;
        float area;
        float expectedStep;
        double period;
    };
    // Five bottles at 20 degrees cover 100 and keep their step. Twenty-four would need 480, more
    // than a full turn, so they are spaced 360 / 24 = 15 apart. A cooldown bonus of 20% cuts the
    // throw interval from 0.3 to 0.24 s.
    for (const Case c : {Case{5, 20.0f, 0, 3.0f, 20.0f, 0.3}, Case{5, 20.0f, 20, 3.0f, 20.0f, 0.24},
                         Case{4, 20.0f, 0, 1.5f, 20.0f, 0.3}, Case{24, 20.0f, 0, 3.0f, 15.0f, 0.3}}) {
        SCOPED_TRACE(testing::Message() << c.bottles << " bottles " << c.stepAngle << " deg apart, cooldown +"
                                        << c.cooldownPercent << "%, area " << c.area);
        WeaponGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& fire = Config(content, EActiveSkill::Molotov_Support);
            fire.BaseBulletNumb = c.bottles;
            fire.BaseAreaScale = c.area;
            fire.BaseCooldown = 100.0f;
            // Patches that burn for 20 s outlast the longest watch, 0.3 * 26 = 7.8 s. No bottle
            // goes back to the pool meanwhile, so a pointer stands for one throw.
            fire.BaseDuration = 20.0f;
            SetWeaponField(content, "skills", "Molotov_Support", "stepAngle", c.stepAngle);
            SetWeaponField(content, "skills", "Molotov_Support", "throwInterval", 0.3);
        });
        g.Player().Stats().Cooldown_Increase.Value(c.cooldownPercent);
        auto& skill = dynamic_cast<Skill::MolotovActiveSkill&>(g.Hold("Molotov_Support"));
        EXPECT_FLOAT_EQ(skill.stepAngle, c.expectedStep);
        const Engine::Vector3 centre = skill.GetTransform().Position();

        std::vector<double> thrown;
        std::vector<Pooling::PoolingObject*> seen;
        const double start = g.Now();
        // Watches two periods past the last expected throw, so that surplus bottles would be found
        // too.
        while (g.Now() < start + c.period * (c.bottles + 2)) {
            g.Frames(1);
            for (Pooling::PoolingObject* o : g.Live("bullet_molotov"))
                if (std::find(seen.begin(), seen.end(), o) == seen.end()) {
                    seen.push_back(o);
                    thrown.push_back(g.Now() - start);
                }
        }
        // The count is asserted before the loops, which pair throw i with its time and angle.
        ASSERT_EQ(thrown.size(), static_cast<size_t>(c.bottles));
        for (size_t i = 0; i < thrown.size(); ++i)
            EXPECT_NEAR(thrown[i], c.period * static_cast<double>(i + 1), 1.01 * Frame) << "bottle " << i;
        for (size_t i = 0; i < seen.size(); ++i) {
            const Engine::Vector3 to = dynamic_cast<Bullet::MolotovBullet*>(seen[i])->tarGetPos;
            // The throwing range grows with the area, so a bottle lands Maxdistance times the area
            // from the skill's centre.
            EXPECT_NEAR(Engine::Vector3::Distance(to, centre), skill.Maxdistance * c.area, 1e-3f);
            // The skill's angle is where the volley starts, and the first bottle already lands one
            // step past it: from 30 degrees with a step of 20, they land at 50, 70 and so on.
            const float expected = std::fmod(static_cast<float>(skill.angle) + c.expectedStep * (i + 1), 360.0f);
            EXPECT_NEAR(Engine::Mathf::DeltaAngle(AngleAbout(centre, to), expected), 0.0f, 0.05f) << "bottle " << i;
        }
    }
}

TEST(MolotovSupport, ABottleFliesInTheSameTimeAtAnyAreaThenItsPatchBurnsForItsDurationAndIsReturned) {
    for (const float area : {1.5f, 3.0f}) {
        SCOPED_TRACE(area);
        WeaponGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& fire = Config(content, EActiveSkill::Molotov_Support);
            fire.BaseBulletNumb = 1;
            fire.BaseAreaScale = area;
            fire.BaseCooldown = 100.0f;
            fire.BaseDuration = 2.0f;
            // Two hits a second give a burn every 0.5 s.
            fire.BaseHitPerSec = 2.0f;
            fire.BaseBulletSpeed = 2.0f;
            fire.PushBackForce = 0.0f;
        });
        Skill::ActiveSkill& skill = g.Hold("Molotov_Support");
        while (g.Live("bullet_molotov").empty()) g.Frames(1);  // the first throw
        const double start = g.Now();
        Bullet::MolotovBullet* bottle = g.LiveAs<Bullet::MolotovBullet>("bullet_molotov").at(0);
        // The target is known from the throw, so both enemies can be placed while the bottle is
        // still in the air.
        Unit::Enemy& onPatch = g.Enemy(bottle->tarGetPos);
        Unit::Enemy& offPatch = g.Enemy(bottle->tarGetPos + Engine::Vector3{area * 0.5f + 1.2f, 0.0f, 0.0f});
        // Range over speed: the same flight at any area.
        const double flight = bottle->MaxDistance() / bottle->BulletSpeed();
        // Range and speed both grow with the area, which therefore cancels out and leaves
        // Maxdistance over the base speed of 2.
        EXPECT_NEAR(flight, skill.Maxdistance / 2.0f, 1e-6);
        double burst = -1.0;
        std::vector<double> burns;
        float last = 0.0f;
        while (g.Now() < start + flight + 3.0) {
            g.Frames(1);
            // The bottle has no current effect while it flies; the first frame that shows one is
            // taken as the moment of landing.
            if (burst < 0.0 && bottle->currentFx != nullptr) burst = g.Now() - start;
            // A frame in which the lost health has grown counts as one burn.
            if (Lost(onPatch) > last) burns.push_back(g.Now() - start);
            last = Lost(onPatch);
        }
        EXPECT_NEAR(burst, flight, 1.5 * Frame);
        // A burn every half second for two seconds.
        ASSERT_GE(burns.size(), 3u);
        // Burns fall 0.5, 1.0 and 1.5 s after landing. The one at 2.0 s coincides with the end of
        // the patch, so it may or may not happen, and the damage check uses the number actually
        // seen.
        ASSERT_LE(burns.size(), 4u);
        EXPECT_NEAR(burns[0], flight + 0.5, 1.5 * Frame);
        EXPECT_FLOAT_EQ(Lost(onPatch), static_cast<float>(burns.size()) * skill.BaseDamage());
        EXPECT_FLOAT_EQ(Lost(offPatch), 0.0f);
        EXPECT_TRUE(g.Live("bullet_molotov").empty());
        EXPECT_TRUE(g.Live("fx_fire_patch").empty());
        EXPECT_EQ(g.Live("fx_scorch").size(), 1u) << "a scorch mark is left";
    }
}

TEST(TeslaCoilSupport, ABallFliesItsLegsAcrossTheScreenEachAThirdOfItsHeightAtLeastThenIsReturned) {
    struct Case {
        int legs;
        int balls;
    };
    for (const Case c : {Case{3, 1}, Case{0, 2}, Case{5, 2}}) {
        SCOPED_TRACE(testing::Message() << c.legs << " legs, " << c.balls << " balls");
        WeaponGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& tesla = Config(content, EActiveSkill::Tesla_Coil_Support);
            // BaseHitEffect sets the number of legs a ball flies.
            tesla.BaseHitEffect = c.legs;
            tesla.BaseBulletNumb = c.balls;
            tesla.BaseCooldown = 100.0f;
            tesla.BaseBulletSpeed = 12.0f;
        });
        g.Hold("Tesla_Coil_Support");
        std::vector<Bullet::TeslaCoilBullet*> balls = g.LiveAs<Bullet::TeslaCoilBullet>("bullet_tesla_ball");
        // With no legs to fly the balls go back to the pool during Hold, so there is no flight to
        // follow.
        if (c.legs == 0) {
            EXPECT_TRUE(balls.empty()) << "returned at once";
            continue;
        }
        ASSERT_EQ(balls.size(), static_cast<size_t>(c.balls));
        Bullet::TeslaCoilBullet* ball = balls[0];
        const Support::ScreenRect s = g.Screen();
        // Each leg: where it starts and ends (the start of the next), and when.
        std::vector<Engine::Vector3> turns{ball->GetTransform().Position()};
        std::vector<double> times{g.Now()};
        int chain = ball->chainTime;
        // chainTime counts the legs still to come after the current one.
        EXPECT_EQ(chain, c.legs - 1);
        // Only the first ball is followed; the time limit ends the loop if it never returns.
        while (!ball->IsInPool() && g.Now() < times[0] + 30.0) {
            const Engine::Vector3 before = ball->GetTransform().Position();
            g.Frames(1);
            // A leg ends when chainTime changes or when the ball is returned. Returning has no new
            // leg to start from, so the last position seen in flight serves as the final end
            // point.
            if (ball->IsInPool() || ball->chainTime != chain) {
                chain = ball->chainTime;
                turns.push_back(ball->IsInPool() ? before : ball->GetTransform().Position());
                times.push_back(g.Now());
            }
            if (!ball->IsInPool()) {
                EXPECT_GE(g.Live("fx_tesla_trail").size(), 1u) << "its trail";
            }
        }
        ASSERT_TRUE(ball->IsInPool()) << "returned when the last leg ends";
        // A flight of n legs has n + 1 points, counting the start: five legs give six.
        ASSERT_EQ(turns.size(), static_cast<size_t>(c.legs + 1));
        for (size_t i = 1; i < turns.size(); ++i) {
            const float length = Engine::Vector3::Distance(turns[i - 1], turns[i]);
            // Turns are seen at frame ends, not at the exact turning point, so lengths and edges
            // get a quarter unit of slack.
            EXPECT_GE(length, s.Height() / 3.0f - 0.25f) << "leg " << i;
            // At 12 units a second a 6 unit leg takes 0.5 s, which shows that the ball does not
            // pause between legs.
            EXPECT_NEAR(times[i] - times[i - 1], length / 12.0f, 3.0 * Frame) << "leg " << i;
            EXPECT_GE(turns[i].x, s.left - 0.25f);
            EXPECT_LE(turns[i].x, s.right + 0.25f);
            EXPECT_GE(turns[i].y, s.bottom - 0.25f);
            EXPECT_LE(turns[i].y, s.top + 0.25f);
        }
        // Gives the second ball time to finish as well; the 100 s cooldown keeps new ones from
        // appearing.
        g.GameSeconds(10.0f);
        EXPECT_TRUE(g.Live("bullet_tesla_ball").empty());
        EXPECT_TRUE(g.Live("fx_tesla_trail").empty()) << "the trails go with the balls";
    }
}

TEST(TeslaCoilSupport, TheBallShocksAnEnemyOnItsWayAndFliesOn) {
    WeaponGame g([](Game::GameContent& content) {
        Data::ActiveSkillConfig& tesla = Config(content, EActiveSkill::Tesla_Coil_Support);
        tesla.BaseHitEffect = 1;
        tesla.BaseBulletNumb = 1;
        tesla.BaseCooldown = 100.0f;
        tesla.BaseBulletSpeed = 8.0f;
        tesla.PushBackForce = 0.0f;
    });
    Skill::ActiveSkill& skill = g.Hold("Tesla_Coil_Support");
    Bullet::TeslaCoilBullet* ball = g.LiveAs<Bullet::TeslaCoilBullet>("bullet_tesla_ball").at(0);
    // Two units ahead on its first leg, and two units off to its side.
    Engine::Transform& t = ball->GetTransform();
    const Engine::Vector3 ahead = t.Position() + Engine::Vector3(t.Up() * 2.0f);
    const Engine::Vector3 side = t.Position() + Engine::Vector3(t.Right() * 2.0f);
    Unit::Enemy& onWay = g.Enemy(ahead);
    Unit::Enemy& aside = g.Enemy(side);
    int shocks = 0;
    // The first argument tells whether the hit shocks, so ordinary hits are not counted.
    onWay.OnTakeDamage.Add([&](bool shock, bool) { shocks += shock ? 1 : 0; });
    // At 8 units a second the ball covers 4 units, enough to pass right through the enemy 2 units
    // ahead.
    g.GameSeconds(0.5f);
    // Exactly one hit, although the ball overlaps the enemy for several frames.
    EXPECT_FLOAT_EQ(Lost(onWay), skill.BaseDamage());
    EXPECT_EQ(shocks, 1);
    EXPECT_FLOAT_EQ(Lost(aside), 0.0f);
    EXPECT_FALSE(ball->IsInPool()) << "it flies on";
}

// A machine-gun run whose own gun is silenced takes one of these weapons; the zone's waves walk at the
// standing vehicle and the weapon alone hurts them. A level-up's choice screen is answered with a
// passive, so that no other weapon joins in.
TEST(ScreenWeapons, EachOnceHeldDamagesEnemiesInAShortSeededRun) {
    for (const char* code : {"Lightning_Support", "Lightning_Support_Evole", "Molotov_Support",
                             "Molotov_Support_Evole", "Tesla_Coil_Support", "Tesla_Coil_Support_Evole"}) {
        SCOPED_TRACE(code);
        // Uses SkillGame directly, because WeaponGame would silence the spawners and no waves
        // would come.
        SkillTest::SkillGame g(7);
        g.StartRun(EVehicleType::Machine_Gun_Vehicle);
        g.Controller().StopAction();
        g.Take(code);
        // Makes sure the weapon was really taken before time is spent on the run.
        ASSERT_EQ(g.Controller().GetCurrentLevel(code), 1);
        const double end = g.Now() + 25.0;
        while (g.Now() < end && g.Player().IsAlive()) {
            g.Frames(1);
            UI::UISelectSkill& choice = *Manager::UIManager::Instance->uISelectSkill;
            // Selected stays set after a choice, so a screen that is still open is not answered
            // twice.
            if (!choice.IsOpen() || choice.Selected) continue;
            UI::SkillSlotItem* pick = nullptr;
            for (UI::SkillSlotItem* card : choice.slotItems) {
                // Unused card slots remain in the list but are inactive.
                if (!card->GetGameObject().ActiveInHierarchy()) continue;
                const std::string& c = card->currentCode;
                const bool passive = !g.Controller().IsActiveSkill(c) && !g.Controller().IsEvoleSkill(c);
                // The first active card is the fallback when no passive is offered. A passive
                // replaces it and ends the search; anything that is neither an active nor an
                // evolved skill counts as passive.
                if (pick == nullptr || passive) pick = card;
                if (passive) break;
            }
            if (pick) choice.SelectSkill(*pick);
        }
        // Nothing else hurts them: the kills are this weapon's.
        EXPECT_GE(g.Gameplay().CurrentKillCount(), 3);
    }
}
