// The whole game frame late in a run, without drawing: the run manager, the spawner and 500 enemies
// crowding the vehicle, the weapons at their top level firing, 1,000 player bullets in flight, 1,000
// pickups on the ground, physics and the interface. The vehicle holds as many weapons as its slots take
// (six), and every 50 frames its oldest weapon makes way for the next kind of the roster, so that over the
// timed frames every kind the scene has is held and fires. The vehicle cannot be hurt and the enemies
// cannot die, so the scene stays as scripted; between frames (outside the timing) the weapons change and
// the bullets are topped up to 1,000 from the held weapons' own pools, as a crowd of hits would leave them.
//
// First line: enemies, bullets, pickups and live damage numbers during the timed frames (on average), the
// median frame time in milliseconds, the allocations per frame (counted by the operator new below, after
// the pools have grown) and the number of weapon kinds held during the timed frames, then the same-run
// peer: a plain Box2D 2.4 world holding the same bodies (500 dynamic circles seeking the vehicle, 1,000
// sensor bullets flying out from it, 1,000 sensor pickups on the ground) stepped as many times, its median
// step in milliseconds and how many of our whole frames fit into it (ratio). Times on a shared machine
// swing from run to run; the ratio, taken in the same run, swings much less. Google Benchmark's timing of
// the same frame follows.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/autopilot/AutoplayRun.h"
#include "game/common/Constant.h"
#include "game/enemies/Enemy.h"
#include "game/pickups/Pickups.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"
#include "game/skills/ActiveSkill.h"
#include "game/skills/SkillController.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/AnimationEffect.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/zones/EnemySpawner.h"

namespace {

using Bench::allocationCount;
// With HOLDOUT_ALLOC_TRACE set, the call stack of every allocation in the timed frames goes to stderr
// (resolve the addresses with addr2line -f -C -e bench_frame).
bool traceAllocations = false;

void TraceAllocation(std::size_t size) {
    if (!traceAllocations) return;
    traceAllocations = false;  // backtrace may allocate the first time it runs
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "alloc %zu bytes:\n", size);
    backtrace_symbols_fd(frames, n, 2);
    traceAllocations = true;
}

}  // namespace

namespace {

constexpr int EnemyCount = 500;
constexpr int BulletCount = 1000;
constexpr int PickupCount = 1000;
constexpr float Step = 1.0f / 60.0f;
// Frames a weapon is held before the oldest makes way for the next kind.
constexpr int HoldFrames = 50;
// Long enough for the pools to reach the sizes that the crowd and the weapons keep them at: the weapons
// go round the whole roster twice.
constexpr int WarmUpFrames = 1800;

class LateRun {
public:
    LateRun() {
        Engine::Log::SetLevel(spdlog::level::err);
        Engine::ContentErrors errors;
        content = Game::GameContent::Load(Engine::DefaultContentDir(), errors);
        // Only what is placed here: no waves, bosses or breakable chests, and a zone that never ends.
        for (Data::MapSpawnerConfig& s : content.zones.mapSpawners) {
            s.startMaxEnemyInMap = s.endMaxEnemyInMap = 0.0f;
            s.bossInterval = 1e6f;
            s.chestDropInterval = 1000000;
        }
        content.zones.zoneTimePlay = 1000000;
        // The pickups stay on the ground as laid out.
        content.player.baseAbsorbRange = 0.0f;
        // The enemies do no harm, since the shield's end takes the vehicle's immortality away.
        for (Data::EnemyTemplate& kind : content.enemies.listEnemy) kind.enemyStats.Damage = 0.0f;

        Game::SceneServices services;
        services.store = Engine::PreferenceStore::InMemory();
        services.zone = 1;
        scene = Game::BuildScene(world, content, std::move(services));
        world.Step(Step);
        Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
        scene.player->SetImortal();

        // The roster: every weapon kind the scene has. The vehicle starts with its own; the other slots are
        // filled in roster order.
        Manager::SkillController& skills = *Manager::SkillController::Instance;
        for (EActiveSkill a : Utils::EnumValues<EActiveSkill>())
            if (skills.HasComponent(std::string(Utils::EnumName(a)))) roster.push_back(a);
        for (const auto& [a, skill] : skills.activeSkillDict) {
            TopLevel(a);
            held.push_back(a);
        }
        while (static_cast<int>(held.size()) < Utils::Constant::MAX_SKILL_STLOT && TakeNext()) {
        }
        HeldChanged();

        const std::vector<std::string> kinds{"enemy_walker", "enemy_runner", "enemy_bat", "enemy_brute"};
        for (int i = 0; i < EnemyCount; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;
            const float radius = 3.0f + 0.02f * static_cast<float>(i);
            Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy(
                kinds[static_cast<size_t>(i) % kinds.size()],
                {radius * std::cos(angle), radius * std::sin(angle), 0.0f});
            // Ordinary enemies that no number of hits can kill.
            if (e) e->Init({.hpMul = 1e9f});
        }
        for (int i = 0; i < PickupCount; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f + 1.0f;
            const float radius = 4.0f + 0.02f * static_cast<float>(i);
            Game::Pickups::SpawnExp({radius * std::cos(angle), radius * std::sin(angle), 0.0f}, 1 + i % 25);
        }
        TopUpBullets();
        // Pools grow to the scene's size.
        for (int i = 0; i < WarmUpFrames; ++i) Frame();
        WarmEffects();
        for (int i = 0; i < 60; ++i) Frame();
    }

    // The effects of weapons held for a while come in bursts that the warm-up may not have reached: each
    // effect pool gets half as many objects again, every one handed out once (so that what an effect makes
    // on its first showing is made now) and taken back.
    static void WarmEffects() {
        Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
        std::vector<std::pair<std::string, size_t>> grow;
        pooler.ForEachPool([&](const Pooling::ObjectPooler::Pool& pool) {
            if (pool.deactiveList.Empty() ||
                !dynamic_cast<const Effect::AnimationEffect*>(pool.deactiveList[0]))
                return;
            const size_t all = pool.activeList.size() + pool.deactiveList.Size();
            grow.emplace_back(pool.poolingKey, pool.deactiveList.Size() + all / 2 + 4);
        });
        std::vector<Pooling::PoolingObject*> out;
        for (const auto& [key, count] : grow) {
            out.clear();
            for (size_t i = 0; i < count; ++i)
                if (Pooling::PoolingObject* fx = pooler.Spawn(key)) out.push_back(fx);
            for (Pooling::PoolingObject* fx : out) fx->Despawn();
        }
    }

    // Raises a held (or new) weapon to its top level.
    static void TopLevel(EActiveSkill a) {
        Manager::SkillController& skills = *Manager::SkillController::Instance;
        const std::string code(Utils::EnumName(a));
        const int top = skills.GetMaxLevel(code);
        while (skills.GetCurrentLevel(code) < top) skills.AddSkillByString(code);
    }

    // Takes the next kind of the roster that is not held; false when every kind is.
    bool TakeNext() {
        Manager::SkillController& skills = *Manager::SkillController::Instance;
        for (size_t tried = 0; tried < roster.size(); ++tried) {
            const EActiveSkill a = roster[next++ % roster.size()];
            if (skills.activeSkillDict.Contains(a)) continue;
            TopLevel(a);
            held.push_back(a);
            return true;
        }
        return false;
    }

    // The oldest weapon retires, as an evolution retires the weapons it replaces.
    void RetireOldest() {
        Manager::SkillController& skills = *Manager::SkillController::Instance;
        const EActiveSkill a = held.front();
        held.pop_front();
        const std::string code(Utils::EnumName(a));
        if (Skill::ActiveSkill* const* skill = skills.activeSkillDict.Find(a)) (*skill)->Dispose();
        skills.activeSkillDict.Erase(a);
        skills.dicStringCurrentSkill.Erase(code);
        std::erase(skills.activeSkillList, code);
    }

    void HeldChanged() {
        Manager::SkillController& skills = *Manager::SkillController::Instance;
        shooters.clear();
        for (const auto& [a, skill] : skills.activeSkillDict) {
            everHeld.insert(a);
            if (!skill->bulletPrefabs.empty()) shooters.push_back(skill);
            if (!skill->bulletPrefabs.empty() &&
                std::find(bulletKeys.begin(), bulletKeys.end(), skill->bulletPrefabs) == bulletKeys.end())
                bulletKeys.push_back(skill->bulletPrefabs);
        }
    }

    // The kinds held from now on are counted afresh.
    void StartCounting() {
        everHeld.clear();
        HeldChanged();
    }

    // Between frames: every HoldFrames frames the oldest weapon makes way for the next kind, then the
    // bullets are topped up.
    void BetweenFrames() {
        if (++frame % HoldFrames == 0 && roster.size() > held.size()) {
            RetireOldest();
            TakeNext();
            HeldChanged();
        }
        TopUpBullets();
    }

    void TopUpBullets() {
        if (shooters.empty()) return;
        int live = Bullets();
        for (int i = 0; live < BulletCount; ++i, ++live) {
            Skill::ActiveSkill* weapon = shooters[static_cast<size_t>(i) % shooters.size()];
            const Engine::Vector3 at = scene.player->GetTransform().Position();
            const float angle = static_cast<float>(shot++ % 360) * 7.0f;
            if (auto* b = Support::Helper::Spawn<Bullet::PlayerBullet>(weapon->bulletPrefabs, at, angle))
                weapon->InitBullet(*b);
        }
    }

    // Player bullets in flight, of every pool a held weapon has shot from.
    int Bullets() const {
        const Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
        int n = 0;
        for (const std::string& key : bulletKeys)
            if (const auto* pool = pooler.FindPool(key)) n += static_cast<int>(pool->activeList.size());
        return n;
    }

    // One scripted frame: the weapons changed and the bullets topped up, then the game's frame.
    void Frame() {
        BetweenFrames();
        world.Step(Step);
    }

    Engine::World world{7};
    Game::GameContent content;
    Game::Scene scene;
    std::vector<EActiveSkill> roster;
    std::deque<EActiveSkill> held;  // oldest first
    size_t next = 0;                // of the roster, the next kind to take
    int frame = 0;
    // Kinds held since the count was last cleared.
    std::set<EActiveSkill> everHeld;
    std::vector<Skill::ActiveSkill*> shooters;
    std::vector<std::string> bulletKeys;
    int shot = 0;
};

void BM_LateRunFrame(benchmark::State& state) {
    LateRun run;
    run.StartCounting();
    for (auto _ : state) {
        state.PauseTiming();
        run.BetweenFrames();
        state.ResumeTiming();
        run.world.Step(Step);
    }
    state.counters["enemies"] = Manager::EnemySpawner::Instance->CurrentEnemy();
    state.counters["weapons"] = static_cast<double>(run.everHeld.size());
}

constexpr int Frames = 600;

// The scene's bodies in a plain Box2D world, as the usual 2D engines would step them: the vehicle a heavy
// dynamic circle that stays put, enemies dynamic circles given a velocity towards it every step, bullets
// kinematic sensors flying straight out from it and starting again after their range, pickups static sensors.
// Begun contacts are counted by a listener, as a game would hear them.
class Box2DPeer : public b2ContactListener {
public:
    Box2DPeer() : world(b2Vec2(0.0f, 0.0f)) {
        world.SetContactListener(this);
        vehicle = Make(b2_dynamicBody, {0.0f, 0.0f}, 0.5f, VehicleBit, false, 1000.0f);
        for (int i = 0; i < EnemyCount; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;
            const float radius = 3.0f + 0.02f * static_cast<float>(i);
            enemies.push_back(Make(b2_dynamicBody, {radius * std::cos(angle), radius * std::sin(angle)}, 0.4f,
                                   EnemyBit, false, 1.0f));
        }
        for (int i = 0; i < BulletCount; ++i) {
            bullets.push_back(Make(b2_kinematicBody, {0.0f, 0.0f}, 0.1f, BulletBit, true, 1.0f));
            life.push_back(0.0f);
            Launch(static_cast<std::size_t>(i));
            // Spread along their flight, as a stream of shots would be.
            life.back() = Range * static_cast<float>(i % 60) / 60.0f / Speed;
        }
        for (int i = 0; i < PickupCount; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f + 1.0f;
            const float radius = 4.0f + 0.02f * static_cast<float>(i);
            Make(b2_staticBody, {radius * std::cos(angle), radius * std::sin(angle)}, 0.3f, PickupBit, true,
                 1.0f);
        }
    }

    void Advance() {
        const b2Vec2 at = vehicle->GetPosition();
        for (b2Body* e : enemies) {
            b2Vec2 d = at - e->GetPosition();
            const float len = d.Length();
            if (len > 0.0f) d *= 1.5f / len;
            e->SetLinearVelocity(d);
        }
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            life[i] -= StepTime;
            if (life[i] <= 0.0f) Launch(i);
        }
        world.Step(StepTime, 8, 3);
    }

    void BeginContact(b2Contact*) override { ++begun; }
    long long Begun() const { return begun; }

private:
    static constexpr std::uint16_t VehicleBit = 1, EnemyBit = 2, BulletBit = 4, PickupBit = 8;
    static constexpr float StepTime = 1.0f / 60.0f, Speed = 12.0f, Range = 10.0f;

    static std::uint16_t MaskOf(std::uint16_t category) {
        switch (category) {
            case VehicleBit:
                return EnemyBit | PickupBit;
            case EnemyBit:
                return VehicleBit | EnemyBit | BulletBit;
            case BulletBit:
                return EnemyBit;
            default:
                return VehicleBit;
        }
    }
    b2Body* Make(b2BodyType type, b2Vec2 at, float radius, std::uint16_t category, bool sensor, float density) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = density;
        fd.isSensor = sensor;
        fd.filter.categoryBits = category;
        fd.filter.maskBits = MaskOf(category);
        body->CreateFixture(&fd);
        return body;
    }
    void Launch(std::size_t i) {
        const float angle = static_cast<float>(shot++ % 360) * 7.0f * 0.0174532925f;
        bullets[i]->SetTransform(vehicle->GetPosition(), 0.0f);
        bullets[i]->SetLinearVelocity(b2Vec2(Speed * std::cos(angle), Speed * std::sin(angle)));
        life[i] = Range / Speed;
    }

    b2World world;
    b2Body* vehicle = nullptr;
    std::vector<b2Body*> enemies, bullets;
    std::vector<float> life;
    int shot = 0;
    long long begun = 0;
};

// The peer's median step over as many steps as our timed frames, after as many warm-up steps as our scene
// had frames to grow its pools.
double Box2DPeerMs() {
    Box2DPeer peer;
    for (int i = 0; i < Frames; ++i) peer.Advance();
    std::vector<double> ms;
    ms.reserve(Frames);
    for (int i = 0; i < Frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        peer.Advance();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(peer.Begun());
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void PrintLine() {
    LateRun run;
    std::vector<double> ms;
    ms.reserve(Frames);
    std::uint64_t allocations = 0;
    long long bullets = 0;
    long long pickups = 0;
    long long numbers = 0;
    const bool trace = std::getenv("HOLDOUT_ALLOC_TRACE") != nullptr;
    if (trace) Bench::onAllocation = TraceAllocation;
    run.StartCounting();
    for (int i = 0; i < Frames; ++i) {
        run.BetweenFrames();
        bullets += run.Bullets();
        pickups += static_cast<long long>(Pooling::ObjectPooler::Instance->listItemInGames.size());
        const std::uint64_t before = allocationCount;
        traceAllocations = trace;
        const auto t0 = std::chrono::steady_clock::now();
        run.world.Step(Step);
        const auto t1 = std::chrono::steady_clock::now();
        traceAllocations = false;
        allocations += allocationCount - before;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        const Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
        if (const auto* pool = pooler.FindPool(pooler.textDamagePrefabs))
            numbers += static_cast<long long>(pool->activeList.size());
    }
    std::sort(ms.begin(), ms.end());
    const double frameMs = ms[ms.size() / 2];
    const double box2dMs = Box2DPeerMs();
    std::printf(
        "enemies=%d bullets=%lld pickups=%lld numbers=%lld frame_ms=%.3f allocs_per_frame=%.1f weapons=%zu "
        "box2d_ms=%.3f ratio=%.1f\n",
        Manager::EnemySpawner::Instance->CurrentEnemy(), bullets / Frames, pickups / Frames, numbers / Frames,
        frameMs, static_cast<double>(allocations) / Frames, run.everHeld.size(), box2dMs, box2dMs / frameMs);
    std::fflush(stdout);
    // With HOLDOUT_PROFILE_FRAMES=N, N more scripted frames follow, so that a profile of the run is mostly
    // made of timed-frame work rather than of the set-up and the warm-up.
    if (const char* more = std::getenv("HOLDOUT_PROFILE_FRAMES"))
        for (int i = std::atoi(more); i > 0; --i) run.Frame();
}

}  // namespace

BENCHMARK(BM_LateRunFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

int main(int argc, char** argv) {
    PrintLine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
