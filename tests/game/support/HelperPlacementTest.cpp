/*
 * Checks where things are placed relative to the screen and the vehicle, and how pooled objects
 * are spawned and given back. The placement tests mostly pass a fixed screen rectangle, so they
 * need no camera; one test builds a real camera to check the form that finds the edges itself.
 * Random results are drawn many times and tested against rules that must hold for every draw. The
 * spawn tests set up a pooler of their own and register or fill in what they need first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/Wiring.h"
#include "game/support/ResolutionManager.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

using namespace Engine;
using Support::Helper;
using Support::ScreenRect;

namespace {

// A 10 x 18 screen around (3, -2).
constexpr ScreenRect kScreen{-2.0f, 8.0f, -11.0f, 7.0f};
// The centre of kScreen: (-2 + 8) / 2 = 3 and (-11 + 7) / 2 = -2. Change the two together.
constexpr Vector2 kCamera{3.0f, -2.0f};

// The border lies half the offset outside the screen. With offset 4 that is 2 units, so x runs
// from -4 to 10 and y from -13 to 9.
TEST(HelperPlacement, SpawnPointsLieOnTheWidenedBorderOnTheVehiclesSide) {
    Random random(21);
    const float offset = 4.0f, a = offset * 0.5f;
    const Vector2 vehicle{5.0f, 1.0f};
    int sides[4] = {};
    for (int i = 0; i < 5000; ++i) {
        Vector3 p = Helper::GetRandomSpawnPos(random, kScreen, kCamera, vehicle, offset);
        EXPECT_EQ(p.z, 0.0f);
        // Exact comparison is intended: one coordinate must sit on the border itself, while the
        // other may lie anywhere along it.
        bool onLeft = p.x == kScreen.left - a, onRight = p.x == kScreen.right + a;
        bool onBottom = p.y == kScreen.bottom - a, onTop = p.y == kScreen.top + a;
        ASSERT_TRUE(onLeft || onRight || onBottom || onTop) << p.x << ", " << p.y;
        EXPECT_GE(p.x, kScreen.left - a);
        EXPECT_LE(p.x, kScreen.right + a);
        EXPECT_GE(p.y, kScreen.bottom - a);
        EXPECT_LE(p.y, kScreen.top + a);
        sides[onLeft ? 0 : onRight ? 1 : onBottom ? 2 : 3]++;
    }
    // Over 5000 draws each of the four sides must turn up. A corner point counts for the first
    // side that matches.
    for (int count : sides) EXPECT_GT(count, 0);
}

TEST(HelperPlacement, SpawnSideFollowsTheDrawnPointRelativeToTheVehicle) {
    // A vehicle at the far left edge: a point drawn nearer a vertical side always goes right.
    Random random(4);
    // At x = -7 the vehicle is left even of the widened border at -3, so every drawn point is to
    // its right and the left side must never be chosen.
    const Vector2 vehicle{kScreen.left - 5.0f, kCamera.y};
    for (int i = 0; i < 2000; ++i) {
        Vector3 p = Helper::GetRandomSpawnPos(random, kScreen, kCamera, vehicle, 2.0f);
        EXPECT_NE(p.x, kScreen.left - 1.0f);
    }
}

// One unit around kScreen gives -3 < x < 9 and -12 < y < 8. The limits themselves are outside: x =
// 8.9 is in, x = 9 is not.
TEST(HelperPlacement, OnScreenHasOneUnitOfStrictMargin) {
    struct Case {
        Vector3 p;
        bool in;
    };
    for (Case c : {Case{{3, -2, 0}, true}, Case{{-2.9f, 0, 0}, true}, Case{{-3.0f, 0, 0}, false},
                   Case{{8.9f, 7.9f, 0}, true}, Case{{9.0f, 0, 0}, false}, Case{{0, 8.0f, 0}, false},
                   Case{{0, -12.0f, 0}, false}, Case{{0, -11.9f, 0}, true}}) {
        EXPECT_EQ(Helper::IsInScreen(kScreen, c.p), c.in) << c.p.x << ", " << c.p.y;
    }
    Random random(8);
    for (int i = 0; i < 500; ++i) {
        Vector3 p = Helper::GetRandomPosInScreen(random, kScreen);
        // Random positions get no margin: they stay within the screen's own edges, which are
        // included.
        EXPECT_TRUE(p.x >= kScreen.left && p.x <= kScreen.right && p.y >= kScreen.bottom &&
                    p.y <= kScreen.top);
    }
}

TEST(HelperPlacement, OnScreenWithoutACameraServiceIsFalseAndWithOneUsesItsEdges) {
    Utils::Wiring::LeaveOut guard{{"ResolutionManager"}};
    EXPECT_FALSE(Helper::IsInScreen(Vector3{0, 0, 0}));
    World world;
    GameObject& cam = world.CreateObject("camera");
    // The orthographic size is half the view's height, so the top edge is at 9 and the margin
    // moves the limit to 10: 9.5 is in, 10.5 is out.
    cam.AddComponent<Camera>().SetOrthographicSize(9.0f);
    cam.AddComponent<Manager::ResolutionManager>();
    EXPECT_TRUE(Helper::IsInScreen(Vector3{0, 9.5f, 0}));
    EXPECT_FALSE(Helper::IsInScreen(Vector3{0, 10.5f, 0}));
}

// An enemy is moved only when it is more than the offset beyond the screen. Here the right limit
// is 8 + 4 = 12: at 12 it stays, at 22 it is moved.
TEST(HelperPlacement, EnemyLeftFarBehindComesBackBeyondTheVehicle) {
    World world;
    Transform& enemy = world.CreateObject("enemy").GetTransform();
    const Vector2 vehicle{3.0f, -2.0f};
    const float offset = 4.0f;

    enemy.SetPosition({kScreen.right + offset, 0, 0});  // on the limit: stays
    EXPECT_FALSE(Helper::CheckSpawn(world.GetRandom(), kScreen, vehicle, offset, enemy));
    EXPECT_EQ(enemy.Position().x, kScreen.right + offset);

    for (int i = 0; i < 200; ++i) {
        Vector3 start{kScreen.right + offset + 10.0f, 1.0f, 0.0f};
        enemy.SetPosition(start);
        ASSERT_TRUE(Helper::CheckSpawn(world.GetRandom(), kScreen, vehicle, offset, enemy));
        Vector3 p = enemy.Position();
        // p - t = 0.6 (t - start) with t within one unit of the vehicle.
        Vector2 t{(p.x + 0.6f * start.x) / 1.6f, (p.y + 0.6f * start.y) / 1.6f};
        // Solving p = t + 0.6 (t - start) for t gives back the point the enemy was mirrored
        // through. For t = (4, -2) and start (22, 1), p is (-6.8, -3.8), well to the left of the
        // vehicle.
        EXPECT_NEAR(Vector2::Distance(t, vehicle), 1.0f, 1e-3f);
        EXPECT_LT(p.x, vehicle.x);  // the far side of the vehicle
    }
}

TEST(HelperSpawn, SpawnSetsParentPositionAndRotation) {
    World world;
    auto& pooler = world.CreateObject("pooler").AddComponent<Pooling::ObjectPooler>();
    struct Bullet : Pooling::PoolingObject {};
    pooler.Prefabs().Register("bullet", [](World& w) -> GameObject& {
        GameObject& go = w.CreateObject("bullet");
        go.AddComponent<Bullet>();
        return go;
    });
    pooler.Init();
    Transform& parent = world.CreateObject("parent").GetTransform();
    parent.SetPosition({1, 1, 0});

    // The position is meant in world space: taken as local to the parent at (1, 1), it would come
    // out at (5, 6).
    Bullet* b = Helper::Spawn<Bullet>("bullet", {4, 5, 0}, 30.0f, &parent);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTransform().Parent(), &parent);
    EXPECT_NEAR(b->GetTransform().Position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().Rotation(), 30.0f, 1e-5f);

    // The wrong kind gives nothing and the object goes back to its pool.
    struct Enemy : Pooling::PoolingObject {};
    EXPECT_EQ(Helper::Spawn<Enemy>("bullet", {0, 0, 0}), nullptr);
    // The first bullet is still out, so the failed call must have used a second one, which now
    // waits in the pool.
    EXPECT_EQ(pooler.FindPool("bullet")->activeList.size(), 1u);
    EXPECT_EQ(pooler.FindPool("bullet")->deactiveList.Size(), 1u);

    Helper::Despawn(b->GetGameObject());
    EXPECT_EQ(pooler.FindPool("bullet")->deactiveList.Size(), 2u);
    GameObject& plain = world.CreateObject("plain");
    const size_t count = world.ObjectCount();
    // An object that came from no pool is destroyed instead, and the world's count drops at once.
    Helper::Despawn(plain);
    EXPECT_EQ(world.ObjectCount(), count - 1);
}

TEST(HelperSpawn, ElectricShockFramesAreChosenUniformly) {
    World world;
    auto& pooler = world.CreateObject("pooler").AddComponent<Pooling::ObjectPooler>();
    EXPECT_EQ(Helper::GetElectricShockSprite(world.GetRandom()), "");
    pooler.ElectricShockSprite = {"s0", "s1", "s2"};
    int counts[3] = {};
    // The digit in the name is the index: "s2" adds to counts[2].
    for (int i = 0; i < 3000; ++i) counts[Helper::GetElectricShockSprite(world.GetRandom())[1] - '0']++;
    // Each frame is expected 1000 times in 3000 draws; the tolerance allows about 880 to 1120.
    for (int c : counts) EXPECT_NEAR(c / 3000.0, 1.0 / 3.0, 0.04);
}

}  // namespace
