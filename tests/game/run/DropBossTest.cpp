/*
 * Kills bosses in a small game and counts what is left on the ground. The tests cover the rewards
 * for each kind of run and where they land, a boss told to drop nothing, the share of kills that
 * give a key with and without luck, and the pointer that goes with a chest. Most place the boss
 * far from the vehicle, so that the rewards are still lying there when they are counted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/common/Constant.h"
#include "tests/support/PickupGame.h"

using Engine::Vector3;
using Game::ItemInGame;
using PickupTest::PickupGame;

namespace {

// A boss far from the vehicle (nothing it leaves is drawn in), whose own kill leaves no experience, so
// only the boss rewards lie about after its death.
Unit::Enemy& FarBoss(PickupGame& g, Vector3 at = {60.0f, 40.0f, 0.0f}) {
    return g.SpawnEnemy("boss_golem", at, true, [](Unit::Enemy& e) { e.enemyStats->ChanceToDrop = -1; });
}

// Leaves out z, so a difference in depth between an item and the boss or vehicle does not count as
// distance.
float DistanceXY(Vector3 a, Vector3 b) {
    return (a.XY() - b.XY()).Magnitude();
}

}  // namespace

TEST(DropBoss, BossRewardsFollowTheKindOfRun) {
    struct Case {
        GameType run;
        int keys, bigCoins, chests, magnets, exps;
    };
    // A key is certain here, but only a campaign boss drops one.
    for (Case c : {Case{GameType::Campaign, 1, 1, 1, 1, 1}, Case{GameType::Endless, 0, 1, 1, 1, 1},
                   Case{GameType::Tutorial, 0, 10, 0, 0, 0}}) {
        PickupGame g([](Game::GameContent& content) { content.scene.chanceDropKey = 1.0f; }, 1, c.run);
        const Vector3 p{60.0f, 40.0f, 0.0f};
        Unit::Enemy& boss = FarBoss(g, p);
        // Read while the boss is still alive, to be compared below with the value of the
        // experience item it leaves.
        const int bossExp = boss.ExpDrop();
        boss.Die();
        SCOPED_TRACE(Utils::EnumName(c.run));
        EXPECT_EQ(g.CountOnGround(EItemInGame::EndlessKey), c.keys);
        EXPECT_EQ(g.CountOnGround(EItemInGame::Big_Coin), c.bigCoins);
        EXPECT_EQ(g.CountOnGround(EItemInGame::Boss_Chest), c.chests);
        EXPECT_EQ(g.CountOnGround(EItemInGame::Magnetic), c.magnets);
        EXPECT_EQ(g.CountOnGround(EItemInGame::Exp), c.exps);
        // The total catches any item of a kind not counted above: five are expected in the
        // campaign, four in endless and ten in the tutorial.
        EXPECT_EQ(g.Ground().size(),
                  static_cast<size_t>(c.keys + c.bigCoins + c.chests + c.magnets + c.exps));
        // Near the boss at half a unit, except the tutorial's nine coins two units around the vehicle.
        int nearVehicle = 0;
        for (ItemInGame* item : g.Ground()) {
            const Vector3 at = item->GetTransform().Position();
            // An item half a unit from the boss is in its place; whatever is left must lie two
            // units from the vehicle. In the tutorial one of the ten coins stops here and nine go
            // on to be counted.
            if (std::fabs(DistanceXY(at, p) - 0.5f) < 1e-3f) continue;
            EXPECT_NEAR(DistanceXY(at, g.Vehicle()), 2.0f, 1e-3f) << Utils::EnumName(item->type);
            nearVehicle++;
        }
        EXPECT_EQ(nearVehicle, c.run == GameType::Tutorial ? 9 : 0);
        for (ItemInGame* item : g.Ground()) {
            if (item->type == EItemInGame::Exp) {
                EXPECT_EQ(item->value, bossExp);
            }
        }
    }
}

TEST(DropBoss, BossThatDropsNothingOnDeathLeavesNothing) {
    PickupGame g([](Game::GameContent& content) { content.scene.chanceDropKey = 1.0f; });
    // The key chance is 1 here too, so an empty ground shows that the flag overrides even a
    // certain drop.
    Unit::Enemy& boss = g.SpawnEnemy("boss_golem", {60.0f, 40.0f, 0.0f}, true,
                                     [](Unit::Enemy& e) { e.dontDropOnDie = true; });
    boss.Die();
    EXPECT_TRUE(g.Ground().empty());
}

TEST(DropBoss, CampaignBossDropsAKeyAboutOnceInTenKillsAndMoreOftenWithLuck) {
    // With luck 100 a missed key is drawn once more: 0.1 + 0.9 x 0.1 = 0.19.
    struct Case {
        float luck;
        double share;
    };
    for (Case c : {Case{0.0f, 0.1}, Case{100.0f, 0.19}}) {
        PickupGame g([](Game::GameContent& content) { content.scene.chanceDropKey = 0.1f; });
        if (c.luck > 0.0f) g.Player().AddPassive(EPassiveSkill::Luck_Increase, c.luck);
        const int kills = 1000;
        int keys = 0;
        for (int i = 0; i < kills; ++i) {
            FarBoss(g).Die();
            keys += g.CountOnGround(EItemInGame::EndlessKey);
            // Without this, keys from earlier kills would be counted again: two kills with a key
            // each would add 1 and then 2.
            g.ClearGround();
        }
        // Over 1000 kills this accepts about 70 to 130 keys without luck and 160 to 220 with luck
        // 100. The two ranges do not meet, so a luck that had no effect could not satisfy both
        // cases.
        EXPECT_NEAR(static_cast<double>(keys) / kills, c.share, 0.03) << "luck " << c.luck;
    }
}

TEST(DropBoss, ABossKilledInTheRunLeavesItsChestWithAPointer) {
    PickupGame g;
    Unit::Enemy& boss = FarBoss(g);
    // Goes through damage rather than calling Die directly, with one point more than full health,
    // so the kill must also reach the run's kill count checked at the end.
    boss.TakeDamage(boss.MaxHP() + 1.0f);
    ASSERT_FALSE(boss.IsAlive());
    ASSERT_EQ(g.CountOnGround(EItemInGame::Boss_Chest), 1);
    const auto* pool = g.Pooler().FindPool(g.Pooler().bossChestDirection);
    ASSERT_NE(pool, nullptr);
    // One active object in the pool means one pointer for the one chest.
    EXPECT_EQ(pool->activeList.size(), 1u);
    EXPECT_EQ(g.Gameplay().CurrentKillCount(), 1);
}
