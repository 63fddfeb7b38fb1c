/*
 * Takes pooled objects through hand-out, return, reuse and clearing inside a real World. Templates
 * are registered under a key; Spawn hands out a waiting object of that key or builds one from the
 * template, and the object's Despawn passes through PoolingObject to put it back in line.
 * ClearPool returns and destroys what the pools hold, which the tests prove by comparing the
 * world's object count with a baseline taken earlier. The last tests cover the pooler's pickup
 * tables, its Instance pointer and the reading of its settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/support/ObjectPooler.h"
#include "game/support/PoolingObject.h"

using namespace Engine;
using Pooling::ObjectPooler;
using Pooling::PoolingObject;

namespace {

// A pooled object that counts its hand-outs and returns, starts a repeating timer and a tween when it is
// handed out, and records the order of its own clean-up.
class Probe : public PoolingObject {
public:
    void OnSpawn() override {
        spawns++;
        // The timer belongs to Disposable(), which a return empties. If it outlived the return,
        // ticks would go on rising while the object waits in the pool.
        Disposable().Every(0.1f, [this] { ticks++; });
    }
    void Despawn() override {
        ownDespawns++;
        // The base call is what puts the object back, so an override has to end with it.
        PoolingObject::Despawn();
    }
    int spawns = 0;
    int ownDespawns = 0;
    int ticks = 0;
};

// A pooled object of another kind, to check pools stay apart.
class Other : public PoolingObject {};

// A subclass whose return forgets to end in the pool.
class Forgetful : public PoolingObject {
public:
    void Despawn() override {}
};

// Gives each test a fresh world with three templates. The counter built rises only for the "probe"
// template, so it tells a new copy from a reused one.
class ObjectPoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pooler = &world.CreateObject("pooler").AddComponent<ObjectPooler>();
        pooler->Prefabs().Register("probe", [this](World& w) -> GameObject& {
            built++;
            GameObject& go = w.CreateObject("probe");
            go.AddComponent<Probe>();
            return go;
        });
        pooler->Prefabs().Register("parked", [](World& w) -> GameObject& {
            GameObject& go = w.CreateObject("parked");
            // With this flag set a returned object stays active and is moved to the pooler instead
            // of being switched off.
            go.AddComponent<Probe>().dontNeedDespawn = true;
            return go;
        });
        pooler->Prefabs().Register("other", [](World& w) -> GameObject& {
            GameObject& go = w.CreateObject("other");
            go.AddComponent<Other>();
            return go;
        });
        // Comes after the registrations because Init may warm pools, and that builds copies from
        // the templates.
        pooler->Init();
    }

    // Gives null when Spawn does, and also when the object handed out is not a Probe.
    Probe* SpawnProbe(const char* key = "probe") { return dynamic_cast<Probe*>(pooler->Spawn(key)); }

    World world;
    // Points into world, which owns the pooler and the objects the tests create.
    ObjectPooler* pooler = nullptr;
    int built = 0;
};

TEST_F(ObjectPoolerTest, PoolGrowsByOneCopyWhileEveryObjectIsOut) {
    Probe* a = SpawnProbe();
    Probe* b = SpawnProbe();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(built, 2);
    // The pooler writes the key on the object, and a return uses it to find the right pool.
    EXPECT_EQ(a->poolingKey, "probe");
    const ObjectPooler::Pool* pool = pooler->FindPool("probe");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->activeList.size(), 2u);
    EXPECT_TRUE(pool->deactiveList.Empty());
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
}

TEST_F(ObjectPoolerTest, ReturnedObjectsAreReusedOldestFirst) {
    Probe* a = SpawnProbe();
    Probe* b = SpawnProbe();
    Probe* c = SpawnProbe();
    // b goes back before a, so b must be the first to come out again.
    b->Despawn();
    a->Despawn();
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(SpawnProbe(), b);
    EXPECT_EQ(SpawnProbe(), a);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    // c was not returned and the line is empty again, so this needs a fourth copy.
    Probe* d = SpawnProbe();
    EXPECT_NE(d, c);
    EXPECT_EQ(built, 4);
    // Keys keep their own pools.
    EXPECT_NE(dynamic_cast<Other*>(pooler->Spawn("other")), nullptr);
    // a, b, c and d are out; the object of the other key is not counted here.
    EXPECT_EQ(pooler->FindPool("probe")->activeList.size(), 4u);
}

TEST_F(ObjectPoolerTest, OnSpawnRunsOnEveryHandOut) {
    Probe* a = SpawnProbe();
    EXPECT_EQ(a->spawns, 1);
    for (int i = 0; i < 3; ++i) {
        a->Despawn();
        ASSERT_EQ(SpawnProbe(), a);
    }
    // One first hand-out plus three more in the loop.
    EXPECT_EQ(a->spawns, 4);
}

TEST_F(ObjectPoolerTest, ReturnDisposesTimersAndStopsTransformTweens) {
    Probe* a = SpawnProbe();
    world.Tweens().Move(a->GetTransform(), {10, 0, 0}, 1.0f);
    for (int i = 0; i < 15; ++i) world.Step(1.0f / 60.0f);  // 0.25 s
    // The 0.1 s timer fires at 0.1 and 0.2 within the 0.25 s that have passed.
    EXPECT_EQ(a->ticks, 2);
    EXPECT_TRUE(world.Tweens().IsTweening(&a->GetTransform()));

    a->Despawn();
    EXPECT_FALSE(world.Tweens().IsTweening(&a->GetTransform()));
    EXPECT_EQ(world.GetTimers().ActiveCount(), 0u);
    // Read after the return. The next half second lies within the tween's planned second, so a
    // tween still running would move the object.
    float x = a->GetTransform().Position().x;
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(a->ticks, 2);
    EXPECT_EQ(a->GetTransform().Position().x, x);
}

TEST_F(ObjectPoolerTest, ParkedObjectsStayActiveAtThePoolerAndAreReused) {
    Probe* p = SpawnProbe("parked");
    // Moves the object away first, so that its later place can only come from the return.
    p->GetTransform().SetPosition({4, 5, 0});
    p->Despawn();
    EXPECT_TRUE(p->GetGameObject().ActiveSelf());
    EXPECT_EQ(p->GetTransform().Parent(), &pooler->GetTransform());
    // Init puts the pooler at this position, and a parked object is brought to it.
    EXPECT_EQ(p->GetTransform().Position(), (Vector3{0, 0, -100}));
    EXPECT_EQ(SpawnProbe("parked"), p);
    EXPECT_EQ(p->spawns, 2);
}

TEST_F(ObjectPoolerTest, ObjectReturnedBeforeItsKeyWasSpawnedStartsThePool) {
    GameObject& placed = world.CreateObject("placed");
    auto& probe = placed.AddComponent<Probe>();
    // This object was not built by the pooler, so its key is set by hand. The return creates the
    // missing pool and the next Spawn takes the object from it, which is why built stays 0.
    probe.poolingKey = "probe";
    pooler->Despawn(&probe);
    EXPECT_FALSE(placed.ActiveSelf());
    EXPECT_EQ(SpawnProbe(), &probe);
    EXPECT_EQ(built, 0);
}

TEST_F(ObjectPoolerTest, SecondReturnOfTheSameObjectIsIgnored) {
    Probe* a = SpawnProbe();
    a->Despawn();
    // If the object were queued twice, two later hand-outs would share it.
    a->Despawn();
    pooler->Despawn(a);
    EXPECT_EQ(pooler->FindPool("probe")->deactiveList.Size(), 1u);
    Probe* first = SpawnProbe();
    Probe* second = SpawnProbe();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    pooler->Despawn(nullptr);  // nothing
}

TEST_F(ObjectPoolerTest, ClearPoolReturnsEverythingThroughItsOwnDespawnThenDestroysIt) {
    // Taken before the first Spawn, so the count must come back to it once all pooled copies are
    // gone.
    const size_t baseline = world.ObjectCount();
    Probe* out = SpawnProbe();
    Probe* back = SpawnProbe();
    Probe* parked = SpawnProbe("parked");
    pooler->Spawn("other");
    back->Despawn();
    parked->Despawn();
    EXPECT_EQ(back->ownDespawns, 1);

    int outReturns = 0;
    // The world is not stepped in this test, so this timer does not fire. It is here as a live
    // timer that the return has to dispose of.
    out->Disposable().After(100.0f, [&] { outReturns = -1; });
    // Counts deactivations through a pointer to a local of the test. That is sound because
    // ClearPool destroys the component before the local goes out of scope.
    struct Watch : Component {
        int* count;
        explicit Watch(int* c) : count(c) {}
        void OnDisable() override { ++*count; }
    };
    out->GetGameObject().AddComponent<Watch>(&outReturns);

    pooler->ClearPool();
    EXPECT_EQ(outReturns, 1);  // deactivated by its return before it was destroyed
    EXPECT_EQ(pooler->PoolCount(), 0u);
    // Outside a frame the destruction takes effect at once, so no Step is needed before counting.
    EXPECT_EQ(world.ObjectCount(), baseline);
    EXPECT_EQ(world.GetTimers().ActiveCount(), 0u);

    // A fresh pool and a fresh copy afterwards.
    built = 0;
    Probe* again = SpawnProbe();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(built, 1);
    // A count of 1 shows a new object, not one that kept its old state.
    EXPECT_EQ(again->spawns, 1);
}

TEST_F(ObjectPoolerTest, ClearPoolDuringAFrameDestroysAtTheFrameEnd) {
    const size_t baseline = world.ObjectCount();
    SpawnProbe();
    SpawnProbe()->Despawn();
    struct Clearer : Component {
        ObjectPooler* pooler;
        explicit Clearer(ObjectPooler* p) : pooler(p) {}
        void Update() override {
            // Called from Update, so the world is in the middle of a frame. The pointer is cleared
            // afterwards to make this happen only once.
            if (pooler) pooler->ClearPool();
            pooler = nullptr;
        }
    };
    GameObject& clearer = world.CreateObject("clearer");
    clearer.AddComponent<Clearer>(pooler);
    world.Step(1.0f / 60.0f);
    // The clearer was created after the baseline was taken, so it must go before the counts are
    // compared.
    world.Destroy(clearer);
    EXPECT_EQ(world.ObjectCount(), baseline);
    EXPECT_EQ(pooler->PoolCount(), 0u);
}

TEST_F(ObjectPoolerTest, ClearPoolAlsoDestroysObjectsWhoseReturnNeverReachedThePool) {
    pooler->Prefabs().Register("forgetful", [](World& w) -> GameObject& {
        GameObject& go = w.CreateObject("forgetful");
        go.AddComponent<Forgetful>();
        return go;
    });
    const size_t baseline = world.ObjectCount();
    pooler->Spawn("forgetful");
    // Forgetful does nothing on Despawn, so the object is still listed as out after its return was
    // called. ClearPool has to destroy it all the same.
    pooler->ClearPool();
    EXPECT_EQ(world.ObjectCount(), baseline);
}

TEST_F(ObjectPoolerTest, PooledObjectDestroyedFromOutsideLeavesItsPool) {
    Probe* a = SpawnProbe();
    Probe* b = SpawnProbe();
    a->Despawn();
    b->Despawn();
    // a was returned first and stands at the front of the line, where a leftover pointer to it
    // would be handed out next.
    world.Destroy(a->GetGameObject());
    // The next hand-out must not be the destroyed object.
    EXPECT_EQ(SpawnProbe(), b);
    EXPECT_EQ(pooler->FindPool("probe")->deactiveList.Size(), 0u);
}

TEST_F(ObjectPoolerTest, UnknownKeysAndTemplatesWithoutPooledObjectGiveNothing) {
    EXPECT_EQ(pooler->Spawn("missing"), nullptr);
    pooler->Prefabs().Register("plain", [](World& w) -> GameObject& { return w.CreateObject("plain"); });
    const size_t baseline = world.ObjectCount();
    // The template does build an object, but it has no PoolingObject. Spawn must remove that copy
    // again, which the unchanged count shows.
    EXPECT_EQ(pooler->Spawn("plain"), nullptr);
    EXPECT_EQ(world.ObjectCount(), baseline);
    // Two templates may not share a key.
    EXPECT_FALSE(
        pooler->Prefabs().Register("probe", [](World& w) -> GameObject& { return w.CreateObject("x"); }));
}

TEST_F(ObjectPoolerTest, WarmedPoolsCreateNothingDuringPlay) {
    ASSERT_TRUE(pooler->Prewarm("probe", 3));
    // The number is a total to reach, not an amount to add, so built stays at 3 and not 5.
    ASSERT_TRUE(pooler->Prewarm("probe", 2));  // already holds enough
    EXPECT_EQ(built, 3);
    const size_t warmed = world.ObjectCount();
    std::vector<Probe*> out;
    for (int i = 0; i < 3; ++i) out.push_back(SpawnProbe());
    EXPECT_EQ(world.ObjectCount(), warmed);
    EXPECT_EQ(built, 3);
    // Warming does not count as a hand-out: OnSpawn ran only for the Spawn call.
    EXPECT_EQ(out[0]->spawns, 1);
    EXPECT_FALSE(pooler->Prewarm("missing", 1));
}

TEST_F(ObjectPoolerTest, InitWarmsTheConfiguredPoolsAndEmptiesTheLists) {
    pooler->prewarm = {{"probe", 4}};
    // SetUp has already run Init, so the pools are cleared and Init is run again to pick up the
    // new list.
    pooler->ClearPool();
    pooler->Init();
    EXPECT_EQ(pooler->GetTransform().Position(), (Vector3{0, 0, -100}));
    EXPECT_EQ(pooler->FindPool("probe")->deactiveList.Size(), 4u);
    EXPECT_TRUE(pooler->listItemInGames.empty());
    EXPECT_TRUE(pooler->listExp.empty());
}

TEST(ObjectPooler, PickupKindsMapToTheirSpritesAndSortingOrders) {
    World world;
    auto& pooler = world.CreateObject("pooler").AddComponent<ObjectPooler>();
    pooler.iconSmallCoin = "c0";
    pooler.iconNormalCoin = "c1";
    pooler.iconBigCoin = "c2";
    pooler.iconMagnetic = "m";
    pooler.iconBomb = "b";
    pooler.iconHeal = "h";
    pooler.iconBossChest = "boss";
    pooler.iconKey = "k";
    // The four orders differ, so a kind mapped to the wrong group shows up. Coins share one order,
    // the other usable items share another, and Exp has an order of its own but no sprite.
    pooler.coinSO = 1;
    pooler.itemSO = 2;
    pooler.expSO = 3;
    pooler.bossChestSO = 4;
    struct Case {
        EItemInGame type;
        const char* sprite;
        int order;
    };
    for (Case c : {Case{EItemInGame::Small_Coin, "c0", 1}, Case{EItemInGame::Normal_Coin, "c1", 1},
                   Case{EItemInGame::Big_Coin, "c2", 1}, Case{EItemInGame::Magnetic, "m", 2},
                   Case{EItemInGame::Bomb, "b", 2}, Case{EItemInGame::Heal, "h", 2},
                   Case{EItemInGame::EndlessKey, "k", 2}, Case{EItemInGame::Exp, "", 3},
                   Case{EItemInGame::Boss_Chest, "boss", 4}}) {
        EXPECT_EQ(pooler.GetSpriteItem(c.type), c.sprite);
        EXPECT_EQ(pooler.GetSortingOder(c.type), c.order);
    }
}

TEST(ObjectPooler, InstanceBelongsToTheLiveWorld) {
    {
        World world;
        auto& pooler = world.CreateObject("pooler").AddComponent<ObjectPooler>();
        EXPECT_EQ(ObjectPooler::Instance, &pooler);
    }
    // Destroying the world must reset the pointer, or the next world would start with one to a
    // dead pooler.
    EXPECT_EQ(ObjectPooler::Instance, nullptr);
}

TEST(ObjectPooler, SceneSettingsLoadWithoutErrors) {
    ContentErrors errors;
    // Reads the game's real settings, so this fails when scene.json and Configure no longer agree.
    // Problems are collected in errors and printed as one report.
    ContentFile file = ContentFile::Load(DefaultContentDir() / "scene.json", "content/scene.json", errors);
    World world;
    auto& pooler = world.CreateObject("pooler").AddComponent<ObjectPooler>();
    pooler.Configure(file.Root().Object("pooling"));
    EXPECT_TRUE(errors.Empty()) << errors.Report();
    EXPECT_FALSE(pooler.ingameItemPrefabs.empty());
    EXPECT_GT(pooler.itemFlySpeed, 0.0f);
}

TEST(ObjectPooler, BadSettingsNameTheirPath) {
    ContentErrors errors;
    // Holds a negative time and a colour with too few numbers, and leaves out itemFlySpeed. One
    // faulty entry must not stop the others from being reported.
    ContentFile file = ContentFile::Parse(R"({"pooling": {"fadeTime": -1, "critHitColor": [1, 0]}})",
                                          "content/scene.json", errors);
    World world;
    auto& pooler = world.CreateObject("pooler").AddComponent<ObjectPooler>();
    pooler.Configure(file.Root().Object("pooling"));
    std::string report = errors.Report();
    EXPECT_NE(report.find("pooling.fadeTime"), std::string::npos) << report;
    EXPECT_NE(report.find("pooling.critHitColor"), std::string::npos) << report;
    EXPECT_NE(report.find("pooling.itemFlySpeed"), std::string::npos) << report;
    // The refused -1 does not reach the field.
    EXPECT_FLOAT_EQ(pooler.fadeTime, 0.2f);
    EXPECT_EQ(pooler.critHitColor, (Color{1, 0, 0, 1}));
}

}  // namespace
