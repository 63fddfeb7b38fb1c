// Physics cost of a horde frame: our grid physics against a plain Box2D 2.4 world running the same scene.
//
// Scene S(N), fixed step 1/60 s, seed 1, one thread:
//  - N enemies (dynamic circles, radius 0.4, 1-2 units/s) walk at the player and crowd around it;
//  - N/2 player bullets (trigger circles, radius 0.1, 8-16 units/s) fly out from spawn points around the
//    player; a bullet that enters an enemy, or has flown 10 units, starts again from a new spawn point;
//  - N/10 pickups (trigger circles, radius 0.3) fly at the player at 5 units/s and start again from a random
//    point of the field when they reach it;
//  - ten area hits a frame near the player: five circles of radius 3 and five 1 x 8 boxes at random angles.
// Enemies start spread over a disc at 0.8 per square unit, and bullets spawn within half the disc's radius of
// the player, so that the crowd density, and with it the work per object, is the same at every N.
//
// Ours follows the frame of the component wrapper: move the transforms, SetTransform the bodies, Step, read
// the dynamic bodies back, handle the contact events, run the area queries. Box2D gets velocities instead
// (towards the player for enemies and pickups, along the flight for bullets), sensor fixtures for bullets and
// pickups, a contact listener, and b2World::QueryAABB followed by b2TestOverlap for the area hits.
//
// `bench_physics` prints one summary line per N: the median time of a whole frame of the scene (the scripted
// motion, the physics step, the contact handling and the area hits) over 300 frames after a 60-frame warm-up
// (Box2D: fewer at large N), taken three times on fresh scenes and the median of the three printed, and the
// most allocations per frame of the three runs, counted by the operator new below; then `growth`, the cost
// per object at the largest N over that at the smallest (1.0 when the cost grows in proportion to N). Google
// Benchmark's table follows; it runs each scene for longer, so its crowds are packed tighter.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/physics/Physics2D.h"

// ---------------------------------------------------------------- allocation counting

namespace {

using Bench::allocationCount;
using Engine::BodyDesc;
using Engine::BodyId;
using Engine::BodyType;
using Engine::ContactEvent;
using Engine::ContactEventType;
using Engine::Physics2D;
using Engine::ShapeDesc;
using Engine::Vector2;

constexpr float Dt = 1.0f / 60.0f;
constexpr float EnemyRadius = 0.4f, BulletRadius = 0.1f, PickupRadius = 0.3f, PlayerRadius = 0.5f;
constexpr float EnemyDensity = 0.8f, BulletRange = 10.0f, PickupSpeed = 5.0f;
constexpr int PlayerLayer = 1, EnemyLayer = 2, BulletLayer = 3, PickupLayer = 4;
constexpr int AreaHitsPerFrame = 10;

struct XorShift {
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f; }
    Vector2 InDisc(Vector2 center, float radius) {
        float r = radius * std::sqrt(Range(0.0f, 1.0f));
        return center + Vector2::FromAngle(Range(0.0f, 360.0f)) * r;
    }
};

// What both engines share: the layout of the scene and the scripted motion.
struct SceneLayout {
    int enemies, bullets, pickups;
    float fieldRadius;
    explicit SceneLayout(int n)
        : enemies(n),
          bullets(n / 2),
          pickups(n / 10),
          fieldRadius(std::sqrt(static_cast<float>(n) / (EnemyDensity * Engine::Mathf::PI))) {}
    int Objects() const { return enemies + bullets + pickups + 1; }
    static Vector2 PlayerAt(float time) { return Vector2::FromAngle(time * 30.0f) * 2.0f; }
};

enum Kind : std::uintptr_t { KindPlayer = 1, KindEnemy, KindBullet, KindPickup };
void* Tag(Kind kind, std::size_t index) {
    return reinterpret_cast<void*>((kind << 28) | index);
}
Kind KindOf(void* tag) {
    return static_cast<Kind>(reinterpret_cast<std::uintptr_t>(tag) >> 28);
}
std::size_t IndexOf(void* tag) {
    return reinterpret_cast<std::uintptr_t>(tag) & ((1u << 28) - 1);
}

// ---------------------------------------------------------------- ours

class OursScene {
public:
    explicit OursScene(int n) : layout(n) {
        physics.SetLayerName(PlayerLayer, "Player");
        physics.SetLayerName(EnemyLayer, "Enemy");
        physics.SetLayerName(BulletLayer, "PlayerBullet");
        physics.SetLayerName(PickupLayer, "Pickup");
        for (int l : {PlayerLayer, BulletLayer, PickupLayer})
            physics.SetLayerCollision(BulletLayer, l, false);
        for (int l : {EnemyLayer, PickupLayer}) physics.SetLayerCollision(PickupLayer, l, false);

        player = Make(BodyType::Kinematic, SceneLayout::PlayerAt(0), PlayerRadius, PlayerLayer, false,
                      Tag(KindPlayer, 0));
        for (int i = 0; i < layout.enemies; ++i) {
            enemyPos.push_back(rng.InDisc({}, layout.fieldRadius));
            enemySpeed.push_back(rng.Range(1.0f, 2.0f));
            enemies.push_back(Make(BodyType::Dynamic, enemyPos.back(), EnemyRadius, EnemyLayer, false,
                                   Tag(KindEnemy, enemies.size())));
        }
        bulletPos.resize(static_cast<std::size_t>(layout.bullets));
        bulletVel.resize(bulletPos.size());
        bulletLife.resize(bulletPos.size());
        for (std::size_t i = 0; i < bulletPos.size(); ++i) {
            SpawnBullet(i);
            bullets.push_back(
                Make(BodyType::Kinematic, bulletPos[i], BulletRadius, BulletLayer, true, Tag(KindBullet, i)));
        }
        for (int i = 0; i < layout.pickups; ++i) {
            pickupPos.push_back(rng.InDisc({}, layout.fieldRadius));
            pickups.push_back(Make(BodyType::Kinematic, pickupPos.back(), PickupRadius, PickupLayer, true,
                                   Tag(KindPickup, pickups.size())));
        }
    }

    void Frame() {
        time += Dt;
        const Vector2 target = SceneLayout::PlayerAt(time);
        physics.SetTransform(player, target, 0.0f);
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            enemyPos[i] = Vector2::MoveTowards(enemyPos[i], target, enemySpeed[i] * Dt);
            physics.SetTransform(enemies[i], enemyPos[i], 0.0f);
        }
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            bulletPos[i] += bulletVel[i] * Dt;
            bulletLife[i] -= Dt;
            if (bulletLife[i] <= 0.0f) SpawnBullet(i);
            physics.SetTransform(bullets[i], bulletPos[i], 0.0f);
        }
        for (std::size_t i = 0; i < pickups.size(); ++i) {
            pickupPos[i] = Vector2::MoveTowards(pickupPos[i], target, PickupSpeed * Dt);
            physics.SetTransform(pickups[i], pickupPos[i], 0.0f);
        }

        physics.Step(Dt);

        for (std::size_t i = 0; i < enemies.size(); ++i) enemyPos[i] = physics.GetPosition(enemies[i]);
        for (const ContactEvent& e : physics.Events()) {
            if (e.type != ContactEventType::Enter) continue;
            Handle(e.userDataA, e.userDataB);
            Handle(e.userDataB, e.userDataA);
        }
        for (int q = 0; q < AreaHitsPerFrame; ++q) {
            const Vector2 at = rng.InDisc(target, 8.0f);
            const Engine::LayerMask mask = 1u << EnemyLayer;
            if (q % 2 == 0) {
                hitCount += physics.OverlapCircle(at, 3.0f, mask, hits);
            } else {
                hitCount += physics.OverlapBox(at, {0.5f, 4.0f}, rng.Range(0.0f, 360.0f), mask, hits);
            }
        }
    }

    long long HitCount() const { return hitCount; }

private:
    BodyId Make(BodyType type, Vector2 pos, float radius, int layer, bool trigger, void* tag) {
        BodyDesc d;
        d.type = type;
        d.position = pos;
        d.layer = layer;
        d.isTrigger = trigger;
        d.shape = ShapeDesc::Circle(radius);
        d.userData = tag;
        return physics.CreateBody(d);
    }
    void SpawnBullet(std::size_t i) {
        const float speed = rng.Range(8.0f, 16.0f);
        bulletPos[i] = rng.InDisc(SceneLayout::PlayerAt(time), layout.fieldRadius * 0.5f);
        bulletVel[i] = Vector2::FromAngle(rng.Range(0.0f, 360.0f)) * speed;
        bulletLife[i] = BulletRange / speed;
    }
    void Handle(void* self, void* other) {
        if (KindOf(self) == KindBullet && KindOf(other) == KindEnemy) {
            const std::size_t i = IndexOf(self);
            SpawnBullet(i);
        } else if (KindOf(self) == KindPickup && KindOf(other) == KindPlayer) {
            pickupPos[IndexOf(self)] = rng.InDisc({}, layout.fieldRadius);
        }
    }

    SceneLayout layout;
    Physics2D physics;
    XorShift rng{1u};
    float time = 0.0f;
    BodyId player;
    std::vector<BodyId> enemies, bullets, pickups;
    std::vector<Vector2> enemyPos, bulletPos, bulletVel, pickupPos;
    std::vector<float> enemySpeed, bulletLife;
    std::array<BodyId, 1024> hits{};
    long long hitCount = 0;
};

// ---------------------------------------------------------------- Box2D

class Box2DScene : public b2ContactListener {
public:
    explicit Box2DScene(int n) : layout(n), world(b2Vec2(0.0f, 0.0f)) {
        world.SetContactListener(this);
        player = Make(b2_dynamicBody, SceneLayout::PlayerAt(0), PlayerRadius, PlayerLayer, false,
                      Tag(KindPlayer, 0), 1000.0f);
        for (int i = 0; i < layout.enemies; ++i) {
            enemySpeed.push_back(rng.Range(1.0f, 2.0f));
            enemies.push_back(Make(b2_dynamicBody, rng.InDisc({}, layout.fieldRadius), EnemyRadius,
                                   EnemyLayer, false, Tag(KindEnemy, enemies.size()), 1.0f));
        }
        bulletLife.resize(static_cast<std::size_t>(layout.bullets));
        for (int i = 0; i < layout.bullets; ++i) {
            bullets.push_back(Make(b2_kinematicBody, {}, BulletRadius, BulletLayer, true,
                                   Tag(KindBullet, bullets.size()), 1.0f));
            SpawnBullet(bullets.size() - 1);
        }
        for (int i = 0; i < layout.pickups; ++i) {
            pickups.push_back(Make(b2_kinematicBody, rng.InDisc({}, layout.fieldRadius), PickupRadius,
                                   PickupLayer, true, Tag(KindPickup, pickups.size()), 1.0f));
        }
        begun.reserve(4096);
        found.reserve(4096);
    }

    void Frame() {
        time += Dt;
        const Vector2 target = SceneLayout::PlayerAt(time);
        const b2Vec2 playerPos = player->GetPosition();
        player->SetLinearVelocity(b2Vec2((target.x - playerPos.x) / Dt, (target.y - playerPos.y) / Dt));
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const b2Vec2 p = enemies[i]->GetPosition();
            const Vector2 dir = (target - Vector2{p.x, p.y}).Normalized() * enemySpeed[i];
            enemies[i]->SetLinearVelocity(b2Vec2(dir.x, dir.y));
        }
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            bulletLife[i] -= Dt;
            if (bulletLife[i] <= 0.0f) SpawnBullet(i);
        }
        for (b2Body* p : pickups) {
            const b2Vec2 at = p->GetPosition();
            const Vector2 dir = (target - Vector2{at.x, at.y}).Normalized() * PickupSpeed;
            p->SetLinearVelocity(b2Vec2(dir.x, dir.y));
        }

        begun.clear();
        world.Step(Dt, 8, 3);
        for (const auto& [self, other] : begun) {
            if (KindOf(self) == KindBullet && KindOf(other) == KindEnemy) {
                SpawnBullet(IndexOf(self));
            } else if (KindOf(self) == KindPickup && KindOf(other) == KindPlayer) {
                Vector2 at = rng.InDisc({}, layout.fieldRadius);
                pickups[IndexOf(self)]->SetTransform(b2Vec2(at.x, at.y), 0.0f);
            }
        }
        for (int q = 0; q < AreaHitsPerFrame; ++q) {
            const Vector2 at = rng.InDisc(target, 8.0f);
            b2CircleShape circle;
            b2PolygonShape box;
            b2Transform xf;
            const b2Shape* shape;
            if (q % 2 == 0) {
                circle.m_radius = 3.0f;
                xf.Set(b2Vec2(at.x, at.y), 0.0f);
                shape = &circle;
            } else {
                box.SetAsBox(0.5f, 4.0f);
                xf.Set(b2Vec2(at.x, at.y), rng.Range(0.0f, 360.0f) * Engine::Mathf::Deg2Rad);
                shape = &box;
            }
            b2AABB aabb;
            shape->ComputeAABB(&aabb, xf, 0);
            found.clear();
            AabbQuery query(found);
            world.QueryAABB(&query, aabb);
            for (b2Fixture* f : found) {
                if (f->GetFilterData().categoryBits != (1u << EnemyLayer)) continue;
                if (b2TestOverlap(f->GetShape(), 0, shape, 0, f->GetBody()->GetTransform(), xf)) ++hitCount;
            }
        }
    }

    void BeginContact(b2Contact* contact) override {
        void* a = reinterpret_cast<void*>(contact->GetFixtureA()->GetUserData().pointer);
        void* b = reinterpret_cast<void*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
        begun.push_back({a, b});
        begun.push_back({b, a});
    }

    long long HitCount() const { return hitCount; }

private:
    struct AabbQuery : b2QueryCallback {
        std::vector<b2Fixture*>& out;
        explicit AabbQuery(std::vector<b2Fixture*>& o) : out(o) {}
        bool ReportFixture(b2Fixture* fixture) override {
            out.push_back(fixture);
            return true;
        }
    };

    static std::uint16_t CollidesWith(int layer) {
        switch (layer) {
            case PlayerLayer:
                return (1u << EnemyLayer) | (1u << PickupLayer);
            case EnemyLayer:
                return (1u << PlayerLayer) | (1u << EnemyLayer) | (1u << BulletLayer);
            case BulletLayer:
                return 1u << EnemyLayer;
            default:
                return 1u << PlayerLayer;
        }
    }
    b2Body* Make(b2BodyType type, Vector2 pos, float radius, int layer, bool sensor, void* tag,
                 float density) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(pos.x, pos.y);
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = density;
        fd.isSensor = sensor;
        fd.filter.categoryBits = static_cast<std::uint16_t>(1u << layer);
        fd.filter.maskBits = CollidesWith(layer);
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(tag);
        body->CreateFixture(&fd);
        return body;
    }
    void SpawnBullet(std::size_t i) {
        const float speed = rng.Range(8.0f, 16.0f);
        const Vector2 at = rng.InDisc(SceneLayout::PlayerAt(time), layout.fieldRadius * 0.5f);
        const Vector2 vel = Vector2::FromAngle(rng.Range(0.0f, 360.0f)) * speed;
        bullets[i]->SetTransform(b2Vec2(at.x, at.y), 0.0f);
        bullets[i]->SetLinearVelocity(b2Vec2(vel.x, vel.y));
        bulletLife[i] = BulletRange / speed;
    }

    SceneLayout layout;
    b2World world;
    XorShift rng{1u};
    float time = 0.0f;
    b2Body* player = nullptr;
    std::vector<b2Body*> enemies, bullets, pickups;
    std::vector<float> enemySpeed, bulletLife;
    std::vector<std::pair<void*, void*>> begun;
    std::vector<b2Fixture*> found;
    long long hitCount = 0;
};

// ---------------------------------------------------------------- measuring

constexpr int WarmupFrames = 60;

template <typename Scene>
double MedianFrameMs(Scene& scene, int warmup, int frames, double* allocsPerFrame) {
    for (int i = 0; i < warmup; ++i) scene.Frame();
    std::vector<double> ms(static_cast<std::size_t>(frames));
    const std::uint64_t allocsBefore = allocationCount;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.Frame();
        const auto t1 = std::chrono::steady_clock::now();
        ms[static_cast<std::size_t>(i)] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    if (allocsPerFrame) *allocsPerFrame = static_cast<double>(allocationCount - allocsBefore) / frames;
    std::nth_element(ms.begin(), ms.begin() + frames / 2, ms.end());
    return ms[static_cast<std::size_t>(frames / 2)];
}

// Each N is measured three times, each time on a fresh scene, and the median of the three is printed: one run
// on a busy machine can be slowed by a neighbour for a whole second.
constexpr int Repeats = 3;

double MedianOf(std::array<double, Repeats> values) {
    std::sort(values.begin(), values.end());
    return values[Repeats / 2];
}

void PrintSummary() {
    constexpr int Smallest = 2500, Largest = 40000;
    double smallestNs = 0.0, largestNs = 0.0;
    for (int n : {Smallest, 5000, 10000, 20000, Largest}) {
        std::array<double, Repeats> oursRuns{}, box2dRuns{};
        double allocs = 0.0;
        for (int r = 0; r < Repeats; ++r) {
            double runAllocs = 0.0;
            auto ours = std::make_unique<OursScene>(n);
            oursRuns[static_cast<std::size_t>(r)] = MedianFrameMs(*ours, WarmupFrames, 300, &runAllocs);
            allocs = std::max(allocs, runAllocs);
            ours.reset();
            auto box2d = std::make_unique<Box2DScene>(n);
            // Box2D at large N is slow: fewer frames, still a few seconds of them.
            const int box2dFrames = std::clamp(300 * 2500 / n, 15, 300);
            const int box2dWarmup = std::clamp(WarmupFrames * 2500 / n, 10, WarmupFrames);
            box2dRuns[static_cast<std::size_t>(r)] = MedianFrameMs(*box2d, box2dWarmup, box2dFrames, nullptr);
        }
        const double oursMs = MedianOf(oursRuns), box2dMs = MedianOf(box2dRuns);
        const double objects = SceneLayout(n).Objects();
        std::printf("N=%d ours_ms=%.3f box2d_ms=%.3f ratio=%.1f ns_per_object=%.1f  allocs_per_step=%g\n", n,
                    oursMs, box2dMs, box2dMs / oursMs, oursMs * 1.0e6 / objects, allocs);
        std::fflush(stdout);
        if (n == Smallest) smallestNs = oursMs * 1.0e6 / objects;
        if (n == Largest) largestNs = oursMs * 1.0e6 / objects;
    }
    // How the cost of one object grows from the smallest scene to the largest (1.0: in proportion to N).
    std::printf("growth=%.2f\n", largestNs / smallestNs);
}

template <typename Scene>
void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    for (int i = 0; i < WarmupFrames; ++i) scene.Frame();
    const std::uint64_t allocsBefore = allocationCount;
    for (auto _ : state) scene.Frame();
    // Box2D allocates through its own b2Alloc, which is not counted here.
    if constexpr (std::is_same_v<Scene, OursScene>) {
        state.counters["allocs_per_step"] =
            benchmark::Counter(static_cast<double>(allocationCount - allocsBefore) / state.iterations());
    }
    state.counters["objects"] = SceneLayout(n).Objects();
    benchmark::DoNotOptimize(scene.HitCount());
}

BENCHMARK(BM_Frame<OursScene>)
    ->Name("Physics2D/S")
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame<Box2DScene>)->Name("Box2D/S")->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrintSummary();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
