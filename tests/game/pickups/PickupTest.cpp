/*
 * Drives pickups through a simulated game, from the moment they are laid on the ground to the
 * moment their effect reaches the player. Most tests follow one path: a PickupGame is built, with
 * a callback that edits the content where a test needs known numbers, a pickup is spawned or
 * dropped near the vehicle, frames run until it is drawn in, and RunUntilApplied carries it to its
 * effect. Reviced() tells that a pickup has been drawn in, while OnGround tells that it is still
 * waiting to be applied, so the two can both be true during the flight. Values that the tests do
 * not set themselves are read before the step under test, and the result is compared with them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/pickups/Pickups.h"
#include "game/pickups/BossChestDirection.h"
#include "game/common/Constant.h"
#include "game/run/RunExperience.h"
#include "game/run/TimerSystem.h"
#include "tests/support/PickupGame.h"

using Engine::Vector3;
using Game::ItemInGame;
using PickupTest::PickupGame;
using Support::Helper;
using Utils::Constant;

namespace {

// Sums the experience handed to the run.
struct ExpMeter {
    // The listener captures this, so a meter has to stay where it was built and must not be copied
    // or moved. The tests create it after the game, whose world it needs, and before the
    // experience they want to measure is applied.
    explicit ExpMeter(Engine::World& world) {
        world.Bus().Listen<float>(Constant::ON_RECEVICE_EXP, [this](float exp) { total += exp; });
    }
    float total = 0.0f;
};

// Meant for the content callback of PickupGame: 30 reaches past the screen edge, 0 rules out
// drawing in by distance and leaves contact.
void AbsorbRange(Game::GameContent& c, float range) {
    c.player.baseAbsorbRange = range;
}

}  // namespace

// Builds a fresh game for each run type, because the pooler lists counted here belong to the
// running game. The tutorial is the case that expects empty lists.
TEST(Pickup, StartOfARunLaysTenExperiencePickupsOnTheScreenExceptInTheTutorial) {
    for (GameType run : {GameType::Campaign, GameType::Endless, GameType::Tutorial}) {
        TestSupport::TestGame g;
        Manager::GameplayManager::Instance->StartGame(run);
        auto& pooler = *Pooling::ObjectPooler::Instance;
        const Support::ScreenRect s = Manager::ResolutionManager::Instance->Edges();
        const size_t expected = run == GameType::Tutorial ? 0 : 10;
        EXPECT_EQ(pooler.listExp.size(), expected) << Utils::EnumName(run);
        // Equal sizes of the two lists show that nothing but experience was laid out at the start.
        EXPECT_EQ(pooler.listItemInGames.size(), expected);
        for (ItemInGame* item : pooler.listExp) {
            const Vector3 p = item->GetTransform().Position();
            EXPECT_EQ(item->type, EItemInGame::Exp);
            EXPECT_EQ(item->value, 1);
            // The bounds are inclusive, so a pickup lying exactly on the screen edge passes.
            EXPECT_TRUE(s.left <= p.x && p.x <= s.right && s.bottom <= p.y && p.y <= s.top);
        }
    }
}

// Places two experience pickups at the vehicle's height, one half a unit inside the right edge and
// one 1.5 units outside it. Both lie within the absorb range of 30, so the different outcome can
// come from nothing but the screen edge.
TEST(Pickup, OnlyPickupsOnTheScreenAreDrawnIn) {
    // An absorb range far larger than the screen: only the screen test decides.
    PickupGame g([](Game::GameContent& c) { AbsorbRange(c, 30.0f); });
    const Support::ScreenRect s = g.Screen();
    const Vector3 v = g.Vehicle();
    ItemInGame* near = Game::Pickups::SpawnExp({s.right - 0.5f, v.y, 0.0f}, 1);
    ItemInGame* beyond = Game::Pickups::SpawnExp({s.right + 1.5f, v.y, 0.0f}, 1);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(beyond, nullptr);
    // One frame is enough for the range check to mark the near pickup; it is still in flight
    // afterwards, which is why its icon is expected to be enabled.
    g.Frames(1);
    EXPECT_TRUE(near->Reviced());
    EXPECT_TRUE(near->icon->Enabled());
    EXPECT_FALSE(beyond->Reviced());
    EXPECT_FALSE(beyond->icon->Enabled()) << "off screen the icon is not drawn";

    // Created after the pickup was drawn in but before it arrives: the experience is handed over
    // at the end of the flight, so the meter still sees it.
    ExpMeter meter(g.world);
    EXPECT_TRUE(g.RunUntilApplied(near));
    EXPECT_FLOAT_EQ(meter.total, 1.0f);
    // Gives the outer pickup three more seconds of game time, so that a late or slow attraction
    // would show up too.
    g.GameSeconds(3.0f);
    EXPECT_TRUE(g.OnGround(beyond));
    EXPECT_FALSE(beyond->Reviced());
}

// Checks the flight frame by frame. The frame that draws the coin in sets the starting speed, the
// next one moves the coin by that speed and then raises it, so the order is move first, accelerate
// second.
TEST(Pickup, FlightAcceleratesAndEndsExactlyOnTheVehicle) {
    PickupGame g([](Game::GameContent& c) { AbsorbRange(c, 30.0f); });
    const Vector3 v = g.Vehicle();
    ItemInGame* coin = g.Gameplay().DropItem({v.x + 4.0f, v.y, 0.0f}, EItemInGame::Small_Coin);
    ASSERT_NE(coin, nullptr);
    g.Frames(1);  // drawn in
    ASSERT_TRUE(coin->Reviced());
    const float speed = g.Pooler().itemFlySpeed;
    // Still the plain starting speed: the frame that draws the coin in adds no acceleration yet.
    EXPECT_FLOAT_EQ(coin->ReviceSpeed(), speed);
    const float before = coin->GetTransform().Position().x;
    g.Frames(1);
    const float dt = TestSupport::TestGame::FrameStep;
    // The coin starts 4 units to the right of the vehicle, so flying towards it lowers x and the
    // difference is positive. The distance uses the speed from before the increase.
    EXPECT_NEAR(before - coin->GetTransform().Position().x, speed * dt, 1e-4f);
    EXPECT_NEAR(coin->ReviceSpeed(), speed + g.Pooler().itemFlySpeedIncrease * dt, 1e-4f);
    const int coins = g.Gameplay().CurrentCoinCount();
    EXPECT_TRUE(g.RunUntilApplied(coin));
    // Compares with the count from before the arrival and asks for a rise, since the worth of a
    // small coin comes from content this test does not set.
    EXPECT_GT(g.Gameplay().CurrentCoinCount(), coins);
}

// With the absorb range at 0, a pickup 0.6 units from the vehicle has to be collected by its
// collider. The second one lies 3 units away on the other side, under a body on the enemy layer,
// and shows that the contact test looks at who is touching.
TEST(Pickup, TouchingTheVehicleCollectsAPickupThatOtherBodiesDoNot) {
    // No absorb range at all: only contact collects.
    PickupGame g([](Game::GameContent& c) { AbsorbRange(c, 0.0f); });
    const Vector3 v = g.Vehicle();
    ItemInGame* touching = Game::Pickups::SpawnExp({v.x + 0.6f, v.y, 0.0f}, 1);
    ItemInGame* byEnemy = Game::Pickups::SpawnExp({v.x - 3.0f, v.y, 0.0f}, 1);
    Engine::GameObject& enemy = g.world.CreateObject("enemy body");
    enemy.SetLayer(Engine::PhysicsSystem::Of(g.world)->LayerFromName(Constant::LAYER_ENEMY));
    enemy.AddComponent<Engine::CircleCollider2D>(0.5f);
    // Same centre as the second pickup, so the two overlap fully and a missing collection cannot
    // be put down to distance.
    enemy.GetTransform().SetPosition({v.x - 3.0f, v.y, 0.0f});
    g.Frames(2);
    EXPECT_TRUE(touching->Reviced());
    EXPECT_FALSE(byEnemy->Reviced());
}

// The three experience pickups lie 25 units above the vehicle and up to 40 units to the side, so
// neither the absorb range nor the screen test would bring them in together. The big coin checks
// that the magnet leaves other kinds alone.
TEST(Pickup, MagnetCallsInEveryExperiencePickupWhereverItLiesAndNothingElse) {
    PickupGame g;
    const Vector3 v = g.Vehicle();
    std::vector<ItemInGame*> exps;
    for (float dx : {30.0f, -40.0f, 3.0f}) exps.push_back(Game::Pickups::SpawnExp({v.x + dx, v.y + 25.0f, 0.0f}, 2));
    ItemInGame* coin = g.Gameplay().DropItem({v.x + 30.0f, v.y, 0.0f}, EItemInGame::Big_Coin);
    ExpMeter meter(g.world);
    // Grants the magnet directly instead of flying one in, which keeps the frame count at zero:
    // the pickups must be marked as soon as this call returns.
    g.Gameplay().ReviceItem(EItemInGame::Magnetic, 0);
    for (ItemInGame* e : exps) EXPECT_TRUE(e->Reviced());
    EXPECT_FALSE(coin->Reviced());
    // Allows up to 600 frames, because the farthest pickup has more than 40 units to fly.
    EXPECT_TRUE(g.RunUntil([&] { return g.Pooler().listExp.empty(); }, 60 * 10));
    // Three pickups of value 2 give 6, so none was lost or counted twice.
    EXPECT_FLOAT_EQ(meter.total, 6.0f);
    EXPECT_TRUE(g.OnGround(coin));
}

// The product is cut to a whole number once, at the end. With a multiple of 1.4 the normal coin
// gives 8.4 and pays 8; the other three products are whole already.
TEST(Pickup, CoinsAreWorthTheirQuantityTimesTheCoinBonusAndTheCoinMultipleTruncated) {
    struct Case {
        float zoneMultiple;
        int normalCoin;
        int bigCoinValue;
    };
    // 5 x 1.2 x 1.5 = 9; 5 x 1.2 x 1.4 = 8.4; a big coin of 25: 45 and 42.
    for (Case c : {Case{1.5f, 9, 45}, Case{1.4f, 8, 42}}) {
        PickupGame g([&](Game::GameContent& content) {
            content.zones.zoneMultiple = c.zoneMultiple;
            // Sets the drop table's quantity, which DropItem copies into the pickup's value; the
            // check for 5 further down confirms it.
            content.drops.ZoneChestDropData.Set("Normal_Coin", {"Coin", 5, 0.0f});
            content.drops.ZoneChestDropData.Set("Big_Coin", {"Coin", 25, 0.0f});
        });
        // The passive is given in percent, while CoinBonus() returns a factor: 20 becomes 1.2.
        g.Player().AddPassive(EPassiveSkill::Coin_Value_Increase, 20.0f);
        ASSERT_FLOAT_EQ(g.Player().CoinBonus(), 1.2f);
        ASSERT_FLOAT_EQ(g.Gameplay().GetCoinMultiple(), c.zoneMultiple);
        const Vector3 v = g.Vehicle();
        ItemInGame* coin = g.Gameplay().DropItem({v.x + 1.0f, v.y, 0.0f}, EItemInGame::Normal_Coin);
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->value, 5);
        ASSERT_TRUE(g.RunUntilApplied(coin));
        EXPECT_EQ(g.Gameplay().CurrentCoinCount(), c.normalCoin) << "multiple " << c.zoneMultiple;
        EXPECT_EQ(g.Gameplay().GetBigCoinValue(), c.bigCoinValue);
        // A granted coin reward ignores the value it is handed.
        g.Gameplay().ReviceItem(EItemInGame::Normal_Coin, 1000);
        // The second reward is worked out from the table quantity again, so the count goes from 9
        // to 18, or from 8 to 16, and the 1000 leaves no trace.
        EXPECT_EQ(g.Gameplay().CurrentCoinCount(), 2 * c.normalCoin);
    }
}

// Gives the same 500 hit points to the whole vehicle table, so the numbers hold whichever vehicle
// the game starts with. The damage is smaller than the heal, which makes the cap at the maximum
// visible: 450 + 100 would be 550.
TEST(Pickup, HealRestoresItsPercentOfMaximumHitPointsUpToTheMaximum) {
    PickupGame g([](Game::GameContent& c) {
        for (auto& [type, vehicle] : c.vehicles.VehicleDict) vehicle.BaseHp = 500.0f;
        c.drops.ZoneChestDropData.Set("Heal", {"Item", 20, 0.0f});
    });
    Unit::Player& p = g.Player();
    ASSERT_FLOAT_EQ(p.MaxHp(), 500.0f);
    p.TakeDamage(50.0f);
    ASSERT_FLOAT_EQ(p.CurrentHp(), 450.0f);
    const Vector3 v = g.Vehicle();
    ItemInGame* heal = g.Gameplay().DropItem({v.x + 1.0f, v.y, 0.0f}, EItemInGame::Heal);
    ASSERT_TRUE(g.RunUntilApplied(heal));
    // 20 % of 500 is 100; only 50 were missing.
    EXPECT_FLOAT_EQ(p.CurrentHp(), 500.0f);
}

// ExpBonus() returns the percentage itself, 25, unlike CoinBonus(), which returns a factor. A
// pickup of 10 therefore gives 10 x 1.25 = 12.5, and the fraction is kept where coins would be
// truncated.
TEST(Pickup, ExperienceCarriesTheExperienceBonus) {
    PickupGame g;
    g.Player().AddPassive(EPassiveSkill::Exp_Increase, 25.0f);
    ASSERT_FLOAT_EQ(g.Player().ExpBonus(), 25.0f);
    ExpMeter meter(g.world);
    const Vector3 v = g.Vehicle();
    ItemInGame* exp = Game::Pickups::SpawnExp({v.x + 1.0f, v.y, 0.0f}, 10);
    ASSERT_TRUE(g.RunUntilApplied(exp));
    EXPECT_FLOAT_EQ(meter.total, 12.5f);
}

// The values sit on both sides of each limit: up to 5 is small, 6 to 10 normal, 11 to 20 large,
// and from 21 on huge.
TEST(Pickup, ExperienceSpriteGoesByValue) {
    PickupGame g;
    const auto& pooler = g.Pooler();
    struct Case {
        int value;
        // Refers to the pooler's own string, so a case is valid only as long as the game above it
        // lives.
        const std::string& sprite;
    };
    for (Case c :
         {Case{1, pooler.iconSmallExp}, Case{5, pooler.iconSmallExp}, Case{6, pooler.iconNormalExp},
          Case{10, pooler.iconNormalExp}, Case{11, pooler.iconLargeExp}, Case{20, pooler.iconLargeExp},
          Case{21, pooler.iconHugeExp}, Case{150, pooler.iconHugeExp}}) {
        ItemInGame* exp = Game::Pickups::SpawnExp({100.0f, 100.0f, 0.0f}, c.value);
        ASSERT_NE(exp, nullptr);
        EXPECT_EQ(exp->icon->Sprite(), c.sprite) << "value " << c.value;
        EXPECT_EQ(exp->icon->SortingOrder(), pooler.expSO);
    }
    // Exactly the eight spawned here, which also shows that PickupGame starts without the
    // experience a normal run lays out.
    EXPECT_EQ(g.Pooler().listExp.size(), 8u);
}

// Follows one bomb through bobbing, collection, return to the pool and reuse as a coin. The bob is
// a movement of the icon alone: 0.15 units up in 0.3 seconds and back in the next 0.3, while a
// coin's icon stays at the height of its pickup.
TEST(Pickup, ItemsBobAndCoinsLieStill) {
    PickupGame g;
    ItemInGame* bomb = Game::Pickups::SpawnItemIngame({100.0f, 100.0f, 0.0f}, 1, EItemInGame::Bomb);
    ItemInGame* coin = Game::Pickups::SpawnItemIngame({110.0f, 100.0f, 0.0f}, 1, EItemInGame::Small_Coin);
    EXPECT_EQ(bomb->icon->Sprite(), g.Pooler().iconBomb);
    EXPECT_EQ(bomb->icon->SortingOrder(), g.Pooler().itemSO);
    g.GameSeconds(0.3f);
    EXPECT_NEAR(bomb->icon->GetTransform().Position().y, 100.15f, 1e-3f);
    EXPECT_FLOAT_EQ(coin->icon->GetTransform().Position().y, 100.0f);
    g.GameSeconds(0.3f);
    EXPECT_NEAR(bomb->icon->GetTransform().Position().y, 100.0f, 1e-3f) << "back and forth";
    // Collected, it stops bobbing (its icon rides along as it flies); reused, the icon starts from the
    // pickup again.
    g.GameSeconds(0.15f);
    // Called part of the way up, so the icon has an offset that would visibly change if the
    // bobbing went on.
    bomb->Recevied(false);
    const Vector3 stopped = bomb->icon->GetTransform().LocalPosition();
    EXPECT_GT(stopped.y, 0.01f);
    g.Frames(3);
    // Compares the local position, because the world position changes as the pickup flies.
    EXPECT_EQ(bomb->icon->GetTransform().LocalPosition(), stopped);
    bomb->Despawn();
    ItemInGame* again = nullptr;
    // The pool may hand out other free pickups first, so spawning goes on until the same object
    // comes back, with a limit of 100 tries in case it does not.
    for (int i = 0; i < 100 && again != bomb; ++i)
        again = Game::Pickups::SpawnItemIngame({50.0f, 50.0f, 0.0f}, 1, EItemInGame::Small_Coin);
    ASSERT_EQ(again, bomb) << "the pool hands the returned pickup out again";
    // The offset left over from the bobbing is gone, and the sprite below is that of the new type,
    // so nothing of the bomb carries over.
    EXPECT_EQ(again->icon->GetTransform().Position(), Vector3(50.0f, 50.0f, 0.0f));
    EXPECT_FALSE(again->Reviced());
    EXPECT_EQ(again->icon->Sprite(), g.Pooler().iconSmallCoin);
}

// Destroys the vehicle while a coin is in flight. The coin finishes its flight and then waits at
// the vehicle, neither applied nor removed, until the revival lets it pay out.
TEST(Pickup, PickupArrivingAtADestroyedVehicleWaitsForTheRevival) {
    PickupGame g;
    Unit::Player& p = g.Player();
    const Vector3 v = g.Vehicle();
    ItemInGame* coin = g.Gameplay().DropItem({v.x + 2.0f, v.y, 0.0f}, EItemInGame::Normal_Coin);
    g.Frames(1);
    ASSERT_TRUE(coin->Reviced());
    p.TakeDamage(1e6f);
    ASSERT_FALSE(p.IsAlive());
    // True once the coin has arrived; the flight still has to run after the destruction, before
    // time stops.
    EXPECT_TRUE(g.RunUntil([&] { return coin->RevicedFrame(); }, 120));
    g.Frames(120);  // the game stops a real second after the destruction
    ASSERT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_TRUE(g.OnGround(coin));
    EXPECT_EQ(g.Gameplay().CurrentCoinCount(), 0);
    // The coin rests on the vehicle, so the missing reward is not a matter of an unfinished
    // flight.
    EXPECT_FLOAT_EQ(coin->GetTransform().Position().x, g.Vehicle().x);

    p.Revival();
    // A single frame after the revival is enough to apply the waiting coin, with no second flight.
    g.Frames(1);
    EXPECT_FALSE(g.OnGround(coin));
    EXPECT_EQ(g.Gameplay().CurrentCoinCount(), 5);
}

// Six pickups start within 0.05 units of each other so that they arrive together. Applying one
// takes it off the ground list, and the total of 6 shows that this neither skips a neighbour nor
// applies one twice.
TEST(Pickup, PickupsAppliedInOneFrameAreEachAppliedOnce) {
    PickupGame g;
    const Vector3 v = g.Vehicle();
    ExpMeter meter(g.world);
    for (int i = 0; i < 6; ++i) Game::Pickups::SpawnExp({v.x + 0.01f * static_cast<float>(i), v.y, 0.0f}, 1);
    EXPECT_TRUE(g.RunUntil([&] { return g.Ground().empty(); }, 120));
    EXPECT_FLOAT_EQ(meter.total, 6.0f);
}

// The crowd stands 20 to 26 units to the right and the boss 20 units to the left, which shows that
// the bomb reaches them without regard to distance from the vehicle.
TEST(Pickup, BombKillsEveryOrdinaryEnemyAndOnlyHurtsTheBosses) {
    PickupGame g;
    const Vector3 v = g.Vehicle();
    std::vector<Unit::Enemy*> crowd;
    for (int i = 0; i < 4; ++i)
        crowd.push_back(
            &g.SpawnEnemy("enemy_walker", {v.x + 20.0f + 2.0f * static_cast<float>(i), v.y, 0.0f}));
    Unit::Enemy& boss = g.SpawnEnemy("boss_golem", {v.x - 20.0f, v.y, 0.0f}, true);
    const float bossHp = boss.CurrentHp();
    // A boss loses 20 times the player's attack damage, read beforehand so that the expected loss
    // does not depend on the vehicle's numbers.
    const float blast = g.Player().AttackDamage() * 20.0f;
    ASSERT_GT(bossHp, blast) << "the boss outlives one bomb";
    ItemInGame* bomb = g.Gameplay().DropItem({v.x + 1.0f, v.y, 0.0f}, EItemInGame::Bomb);
    ASSERT_TRUE(g.RunUntilApplied(bomb));
    for (Unit::Enemy* e : crowd) EXPECT_FALSE(e->IsAlive());
    EXPECT_EQ(g.Gameplay().CurrentKillCount(), 4) << "each death counted";
    ASSERT_TRUE(boss.IsAlive());
    EXPECT_FLOAT_EQ(boss.CurrentHp(), bossHp - blast);
    // The one enemy left in the spawner's count is the boss, so the four dead were taken off it.
    EXPECT_EQ(Manager::EnemySpawner::Instance->CurrentEnemy(), 1);
}

// Works with the difference, since the profile may already hold keys when the game starts.
TEST(Pickup, EndlessKeyGoesToTheProfile) {
    PickupGame g;
    const int keys = g.Player().EndlessKeyCount();
    const Vector3 v = g.Vehicle();
    ItemInGame* key = g.Gameplay().DropItem({v.x + 1.0f, v.y, 0.0f}, EItemInGame::EndlessKey);
    ASSERT_TRUE(g.RunUntilApplied(key));
    EXPECT_EQ(g.Player().EndlessKeyCount(), keys + 1);
}

// Follows the pointer from the drop of a chest 40 units above the vehicle, through the chest
// coming into view, to the chest leaving the ground.
TEST(Pickup, BossChestPointerShowsTheWayWhileTheChestIsOutOfSight) {
    PickupGame g;
    const Vector3 v = g.Vehicle();
    const Support::ScreenRect s = g.Screen();
    ItemInGame* chest = g.Gameplay().DropItem({v.x, v.y + 40.0f, 0.0f}, EItemInGame::Boss_Chest);
    ASSERT_NE(chest, nullptr);
    Game::BossChestDirection* pointer = nullptr;
    // Dropping the chest also activated a pointer, which is fetched from its pool's active list.
    // The cast gives null for an object of another class, and the assertion below catches that as
    // well as an empty list.
    for (const auto& obj : g.Pooler().FindPool(g.Pooler().bossChestDirection)->activeList)
        pointer = dynamic_cast<Game::BossChestDirection*>(obj);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->bossChest, chest);
    g.Frames(1);
    EXPECT_TRUE(pointer->icon->ActiveSelf());
    // Being a child of the vehicle, the pointer has a local position that is its offset from the
    // vehicle, which is what the next checks read.
    EXPECT_EQ(pointer->GetTransform().Parent(), &g.Player().GetTransform());
    // Straight up: on the ellipse's top, the arrow at 90 degrees.
    const Vector3 local = pointer->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, s.Height() / 2.0f - pointer->offsetY, 1e-3f);
    EXPECT_NEAR(pointer->direction->Rotation(), 90.0f, 1e-3f);

    // Moves the chest well inside the view; the icon goes dark, but the pointer stays bound to its
    // chest.
    chest->GetTransform().SetPosition({v.x + 3.0f, v.y + 3.0f, 0.0f});
    g.Frames(1);
    EXPECT_FALSE(pointer->icon->ActiveSelf()) << "in sight";

    // Removing the chest returns its pointer in the same call, without a frame in between, and
    // clears both the chest link and the parent so that a reused pointer starts unattached.
    chest->Despawn();
    EXPECT_TRUE(pointer->IsInPool());
    EXPECT_EQ(pointer->bossChest, nullptr);
    EXPECT_EQ(pointer->GetTransform().Parent(), nullptr);
}

// Lays out an experience pickup, a boss chest with its pointer and an ordinary chest, so that the
// different kinds of pooled object are present when the run ends.
TEST(Pickup, EndOfARunClearsEveryPickupChestAndPointer) {
    PickupGame g;
    Game::Pickups::SpawnExp({100.0f, 0.0f, 0.0f}, 3);
    g.Gameplay().DropItem({0.0f, 100.0f, 0.0f}, EItemInGame::Boss_Chest);
    Game::Pickups::SpawnChestIngame({-100.0f, 0.0f, 0.0f});
    g.Gameplay().EndGame(false);
    // Clearing may take some frames, hence the wait. The pool count covers chests and pointers,
    // which the two pickup lists below would not reveal.
    EXPECT_TRUE(g.RunUntil([&] { return g.Pooler().PoolCount() == 0; }, 120));
    EXPECT_TRUE(g.Ground().empty());
    EXPECT_TRUE(g.Pooler().listExp.empty());
}

TEST(Pickup, EverySpriteThePickupsShowIsDrawn) {
    // The sprite ids of the shipped sprite list (read, not drawn).
    std::ifstream file(Engine::DefaultContentDir() / "sprites.json");
    // The last two arguments turn exceptions off and allow comments in the file. A file that is
    // missing or malformed then gives a discarded document, which the next line reports.
    const nlohmann::json doc = nlohmann::json::parse(file, nullptr, false, true);
    ASSERT_FALSE(doc.is_discarded());
    std::set<std::string> drawn;
    for (const auto& sprite : doc.at("sprites")) drawn.insert(sprite.at("id").get<std::string>());

    PickupGame g;
    const auto& pooler = g.Pooler();
    const Game::PickupConfig& pickups = g.content.pickups;
    for (const std::string& id :
         {pooler.iconSmallExp, pooler.iconNormalExp, pooler.iconLargeExp, pooler.iconHugeExp,
          pooler.iconSmallCoin, pooler.iconNormalCoin, pooler.iconBigCoin, pooler.iconMagnetic,
          pooler.iconBomb, pooler.iconHeal, pooler.iconBossChest, pooler.iconKey, pickups.chestSprite,
          pickups.arrowSprite})
        EXPECT_TRUE(drawn.count(id)) << id;
    // The pointer sprite may be left empty in the content; if it is set, it has to be in the list
    // like the others.
    EXPECT_TRUE(pickups.pointerSprite.empty() || drawn.count(pickups.pointerSprite)) << pickups.pointerSprite;
}
