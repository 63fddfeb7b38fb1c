/*
 * Breaks chests in a running campaign and checks what they leave: the kind drawn from the weight
 * table, the quantity it carries and what is able to break a chest. A test edits the drop tables
 * through the callback given to PickupGame, which passes it on before the run starts. Drops are
 * then read from the pooler's list of ground items, mostly 200 units out, where the vehicle cannot
 * collect them first.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/pickups/Pickups.h"
#include "game/pickups/ChestInGame.h"
#include "game/common/Constant.h"
#include "game/run/DataManager.h"
#include "tests/support/PickupGame.h"

using Engine::Vector3;
using Game::ItemInGame;
using PickupTest::PickupGame;
using Support::Helper;
using Utils::Constant;

namespace {

// Breaks `n` chests far off screen (nothing is collected there) and counts what they leave.
std::map<EItemInGame, int> BreakChests(PickupGame& g, int n) {
    std::map<EItemInGame, int> kinds;
    for (int i = 0; i < n; ++i) {
        Game::ChestInGame* chest = Game::Pickups::SpawnChestIngame({200.0f, 200.0f, 0.0f});
        EXPECT_NE(chest, nullptr);
        // EXPECT_NE records a failure and carries on, so the loop must leave before using a null
        // chest.
        if (!chest) break;
        chest->Hit();
        EXPECT_EQ(g.Ground().size(), 1u);
        for (ItemInGame* item : g.Ground()) kinds[item->type]++;
        // Without this sweep the next chest would find two items and the old one would be counted
        // again.
        g.ClearGround();
    }
    return kinds;
}

// Replaces the whole table, so the shipped rates take no part and a share follows from the named
// entries alone.
void ChestRates(Game::GameContent& c, Utils::OrderedMap<std::string, float> rates) {
    c.drops.ZoneChestDropRate = std::move(rates);
}

Utils::OrderedMap<std::string, float> Rates(std::initializer_list<std::pair<std::string, float>> entries) {
    Utils::OrderedMap<std::string, float> m;
    for (const auto& [k, w] : entries) m.Set(k, w);
    return m;
}

}  // namespace

TEST(Drop, BrokenChestLeavesAnItemDrawnByWeightAndLuckFavoursTheHeavierDraw) {
    // Heal weighs three times a small coin: 3/4 of chests without luck; with luck 100 a second draw
    // replaces a small coin by a heal, so only two small coins in a row leave a coin (1/16).
    struct Case {
        float luck;
        double healShare;
    };
    for (Case c : {Case{0.0f, 0.75}, Case{100.0f, 15.0 / 16.0}}) {
        PickupGame g([](Game::GameContent& content) {
            ChestRates(content, Rates({{"Small_Coin", 1.0f}, {"Heal", 3.0f}}));
        });
        if (c.luck > 0.0f) g.Player().AddPassive(EPassiveSkill::Luck_Increase, c.luck);
        ASSERT_FLOAT_EQ(g.Player().Luck(), c.luck);
        const int n = 2000;
        std::map<EItemInGame, int> kinds = BreakChests(g, n);
        EXPECT_EQ(kinds[EItemInGame::Small_Coin] + kinds[EItemInGame::Heal], n);
        // Over 2000 chests chance moves the share by about 0.01, so 0.03 leaves room for it yet is
        // far less than the 0.19 between the two cases.
        EXPECT_NEAR(static_cast<double>(kinds[EItemInGame::Heal]) / n, c.healShare, 0.03)
            << "luck " << c.luck;
    }
}

// The second draw that luck gives is another chance for a weight of 0 to slip through. Magnetic
// and Bomb weigh the same, so the redraw favours neither and the split stays at one half.
TEST(Drop, ZeroWeightItemNeverDropsEvenWithLuck) {
    PickupGame g([](Game::GameContent& content) {
        ChestRates(content, Rates({{"Magnetic", 1.0f}, {"Bomb", 1.0f}, {"Big_Coin", 0.0f}}));
    });
    g.Player().AddPassive(EPassiveSkill::Luck_Increase, 100.0f);
    std::map<EItemInGame, int> kinds = BreakChests(g, 1000);
    EXPECT_EQ(kinds[EItemInGame::Big_Coin], 0);
    EXPECT_NEAR(kinds[EItemInGame::Magnetic] / 1000.0, 0.5, 0.05);
}

TEST(Drop, ChestDropCarriesTheTableQuantityAndFallsBackToASmallCoin) {
    struct Case {
        Utils::OrderedMap<std::string, float> rates;
        EItemInGame item;
        int value;
    };
    const Case cases[] = {
        {Rates({{"Heal", 1.0f}}), EItemInGame::Heal, 20},
        // A name that is no item, or an empty table, leaves a small coin.
        {Rates({{"Gold_Bar", 1.0f}}), EItemInGame::Small_Coin, 1},
        {Rates({}), EItemInGame::Small_Coin, 1},
        // A kind without a row in the table carries 0.
        {Rates({{"Bomb", 1.0f}}), EItemInGame::Bomb, 0},
    };
    for (const Case& c : cases) {
        PickupGame g([&](Game::GameContent& content) {
            ChestRates(content, c.rates);
            content.drops.ZoneChestDropData.Set("Heal", {"Item", 20, 0.0f});
            content.drops.ZoneChestDropData.Set("Small_Coin", {"Coin", 1, 0.0f});
            // Leaves Bomb with a rate but no quantity row, whatever the shipped table holds; the
            // last case relies on it.
            content.drops.ZoneChestDropData.Erase("Bomb");
        });
        g.Gameplay().NormalChestDie({200.0f, 150.0f, 0.0f});
        // Ends the test on an empty list, where front() would be undefined.
        ASSERT_EQ(g.Ground().size(), 1u);
        ItemInGame* item = g.Ground().front();
        EXPECT_EQ(item->type, c.item);
        EXPECT_EQ(item->value, c.value);
        EXPECT_EQ(item->GetTransform().Position(), Vector3(200.0f, 150.0f, 0.0f));
    }
}

TEST(Drop, ExperienceFromTheTableIsARealExperiencePickup) {
    PickupGame g([](Game::GameContent& content) {
        content.drops.ZoneChestDropData.Set("Exp", {"Exp", 12, 0.0f});
    });
    ItemInGame* exp = g.Gameplay().DropItem({200.0f, 0.0f, 0.0f}, EItemInGame::Exp);
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->value, 12);
    EXPECT_EQ(exp->icon->Sprite(), g.Pooler().iconLargeExp);
    ASSERT_EQ(g.Pooler().listExp.size(), 1u) << "so the magnet finds it";
}

TEST(Drop, ChestBreaksWhenTheVehicleOrAPlayerBulletTouchesItButNotWhenAnEnemyWalksOverIt) {
    // Bomb is the only entry, so the number of Bombs on the ground equals the number of chests
    // broken.
    PickupGame g([](Game::GameContent& content) { ChestRates(content, Rates({{"Bomb", 1.0f}})); });
    auto* physics = Engine::PhysicsSystem::Of(g.world);
    // Puts a bare trigger circle on the named layer. It has no enemy or bullet script, so the
    // layer decides how the chest reacts.
    auto body = [&](const char* layer, Vector3 at) {
        Engine::GameObject& go = g.world.CreateObject(layer);
        go.SetLayer(physics->LayerFromName(layer));
        go.AddComponent<Engine::CircleCollider2D>(0.3f).SetTrigger(true);
        go.GetTransform().SetPosition(at);
    };
    const Vector3 v = g.Vehicle();
    // Thirty units to either side keeps these two chests clear of the vehicle, so they meet only
    // the body placed on the same point.
    const Vector3 byEnemy{v.x - 30.0f, v.y, 0.0f};
    const Vector3 byBullet{v.x + 30.0f, v.y, 0.0f};
    Game::ChestInGame* walkedOver = Game::Pickups::SpawnChestIngame(byEnemy);
    Game::ChestInGame* shot = Game::Pickups::SpawnChestIngame(byBullet);
    Game::ChestInGame* touched = Game::Pickups::SpawnChestIngame({v.x + 0.8f, v.y, 0.0f});
    body(Constant::LAYER_ENEMY, byEnemy);
    body(Constant::LAYER_PlayerBullet, byBullet);
    g.Frames(2);
    EXPECT_TRUE(touched->IsInPool());
    EXPECT_TRUE(shot->IsInPool());
    EXPECT_FALSE(walkedOver->IsInPool());
    ASSERT_EQ(g.Ground().size(), 2u);
    EXPECT_EQ(g.CountOnGround(EItemInGame::Bomb), 2);
}

TEST(Drop, ChestHitTwiceInOneFrameDropsOnce) {
    PickupGame g;
    Game::ChestInGame* chest = Game::Pickups::SpawnChestIngame({200.0f, 0.0f, 0.0f});
    chest->Hit();
    // No frame runs between the hits, so the second one reaches a chest that has already left its
    // item.
    chest->Hit();
    EXPECT_EQ(g.Ground().size(), 1u);
}
