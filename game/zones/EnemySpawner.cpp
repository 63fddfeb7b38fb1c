/*
 * Keeps the list of active enemies and drives a run from start to end. StartGame clears the field,
 * subscribes to the frame and tick events and places the spawner for the game type; ticks then
 * advance that spawner and frames update the enemies. Enemies join the list in SpawnEmptyEnemy and
 * leave through RemoveEnemy, which can happen in the middle of a loop, so passes work on
 * snapshots. In a campaign, SpawnLastWave arms the victory check and Tick completes it once the
 * list is empty. EndGame clears the field and ends the subscriptions.
 */
#include "game/zones/EnemySpawner.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/common/Constant.h"
#include "game/common/Wiring.h"
#include "game/zones/DataZone.h"
#include "game/common/RunContext.h"
#include "game/support/ResolutionManager.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/zones/EndlessMapSpawner.h"
#include "game/zones/MapSpawner.h"

namespace Manager {

EnemySpawner* EnemySpawner::Instance = nullptr;

void EnemySpawner::Awake() {
    Instance = this;
    // StartGame, Tick and EndGame use this group without a null check, so Awake must come before
    // them.
    victoryTimers = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
}

void EnemySpawner::OnDestroy() {
    if (victoryTimers) victoryTimers->Dispose();
    // Another spawner may have taken over the pointer by now, and then it must stay.
    if (Instance == this) Instance = nullptr;
}

void EnemySpawner::StartGame() {
    // A run started over another one takes over a clean field.
    StopMapSpawner();
    ClearEnemy();
    victoryTimers->Dispose();
    victoryCount = 0;
    listActiveEnemy.clear();
    IsLastEnemy = false;

    Engine::EventBus& bus = GetWorld().Bus();
    // Without this a restarted run would be subscribed twice and update its enemies twice a frame.
    bus.StopListeningAll(this);
    bus.Listen<float>(
        Utils::Constant::TIMER_UPDATE_EVENT, [this](float step) { OnUpdate(step); }, this);
    bus.StartListening(
        Utils::Constant::GAME_TICK_EVENT, [this] { Tick(); }, this);

    const Game::RunContext* gm = Game::Run();
    if (gm && gm->CurrentGameplayType() == GameType::Endless) {
        StartEndlessSpawner();
        return;
    }
    // Other game types keep the subscriptions but get no spawner.
    if (!gm || gm->CurrentGameplayType() != GameType::Campaign) return;
    const Data::DataZone* zones = Utils::Wiring::Require(dataZone, "the zone table");
    const Data::MapSpawnerConfig* config = zones ? zones->GetMapSpawner(gm->CurrentMap()) : nullptr;
    if (!config) {
        Engine::Log::Error("zone {} has no spawner template: the run has no waves", gm->CurrentMap());
        return;
    }
    Engine::GameObject& go = GetWorld().CreateObject("MapSpawner", &GetTransform());
    currentMapSpawner = &go.AddComponent<Game::MapSpawner>();
    currentMapSpawner->config = *config;
    currentMapSpawner->Init();
}

void EnemySpawner::Tick() {
    const Game::RunContext* gm = Game::Run();
    if (gm && gm->CurrentGameplayType() == GameType::Endless) {
        if (currentEndlessMapSpawner) currentEndlessMapSpawner->OnTick();
        return;
    }
    if (!gm || gm->CurrentGameplayType() != GameType::Campaign) return;
    if (currentMapSpawner) currentMapSpawner->OnTick();
    if (IsLastEnemy && listActiveEnemy.empty()) {
        // Lowered at once so that later ticks, which may also find the list empty, do not ask for
        // victory again during the three seconds.
        IsLastEnemy = false;
        victoryTimers->After(3.0f, [this] { Victory(); });
    }
}

void EnemySpawner::Victory() {
    ++victoryCount;
    if (Game::RunContext* run = Game::Run()) run->ShowPopupEndGame(true);
}

void EnemySpawner::OnUpdate(float step) {
    // The enemies active when the pass begins; those added or removed meanwhile wait for the next frame.
    // A pass started inside another one (it never is today) would find the list taken and make its own.
    std::vector<std::pair<Unit::Enemy*, unsigned>> pass = std::move(updatePass);
    pass.clear();
    pass.reserve(listActiveEnemy.size());
    // The pool can hand the same object out again during the pass, so an address alone does not
    // identify a spawn; the serial taken here does.
    for (Unit::Enemy* e : listActiveEnemy) pass.emplace_back(e, e->SpawnSerial());
    for (auto [enemy, serial] : pass)
        if (enemy->inActiveList && enemy->SpawnSerial() == serial) enemy->OnUpdate(step);
    updatePass = std::move(pass);
}

void EnemySpawner::SpawnLastWave() {
    if (currentMapSpawner) currentMapSpawner->SpawnLastWave();
    // If the wave adds no enemy and none is alive, the next campaign Tick starts the victory
    // delay.
    IsLastEnemy = true;
}

void EnemySpawner::StopMapSpawner() {
    // Stop destroys the spawner object, so the pointer is cleared right after the call.
    if (currentEndlessMapSpawner) {
        currentEndlessMapSpawner->Stop();
        currentEndlessMapSpawner = nullptr;
    }
    if (!currentMapSpawner) return;
    currentMapSpawner->Stop();
    currentMapSpawner = nullptr;
}

// ---- The endless run ----

void EnemySpawner::StartEndlessSpawner() {
    const Data::DataZone* zones = Utils::Wiring::Require(dataZone, "the zone table");
    if (!zones) return;
    Engine::GameObject& go = GetWorld().CreateObject("EndlessMapSpawner", &GetTransform());
    currentEndlessMapSpawner = &go.AddComponent<Game::EndlessMapSpawner>();
    // The template is copied, so the run's minute counters and weights change in the copy and the
    // zone table keeps its start state. Init reads the config and therefore comes last.
    currentEndlessMapSpawner->config = zones->endlessSpawner;
    currentEndlessMapSpawner->Init();
}

float EnemySpawner::EndlessCoinMulti() const {
    const Game::RunContext* gm = Game::Run();
    if (gm && gm->CurrentGameplayType() == GameType::Endless && currentEndlessMapSpawner)
        return currentEndlessMapSpawner->CurrentCoinMultiple();
    return 1.0f;
}

void EnemySpawner::EndGame() {
    // Spawners stop first, so the endless timers cannot add enemies to a field already cleared.
    StopMapSpawner();
    ClearEnemy();
    victoryTimers->Dispose();
    IsLastEnemy = false;
    Engine::EventBus& bus = GetWorld().Bus();
    bus.StopListening(Utils::Constant::GAME_TICK_EVENT, this);
    bus.StopListening(Utils::Constant::TIMER_UPDATE_EVENT, this);
}

void EnemySpawner::ClearEnemy() {
    // Each Despawn takes its enemy out of the list.
    while (!listActiveEnemy.empty()) {
        Unit::Enemy* e = listActiveEnemy.back();
        e->Despawn();
        // Covers an enemy still last in the list after Despawn; without it the loop would not end.
        if (!listActiveEnemy.empty() && listActiveEnemy.back() == e) listActiveEnemy.pop_back();
    }
}

void EnemySpawner::DealDamageToAllEnemy(float value) {
    // A death can change the active list, so the targets are fixed first. An enemy spawned by one
    // of these deaths is not in the snapshot and is not hit.
    std::vector<std::pair<Unit::Enemy*, unsigned>> hit;
    hit.reserve(listActiveEnemy.size());
    for (Unit::Enemy* e : listActiveEnemy) hit.emplace_back(e, e->SpawnSerial());
    for (auto [enemy, serial] : hit) {
        if (!enemy->inActiveList || enemy->SpawnSerial() != serial) continue;
        if (enemy->IsBoss())
            enemy->TakeDamage(value, 0.0f, nullptr, false, true);
        else
            enemy->Die();
    }
}

float EnemySpawner::IngameMulti() const {
    const Game::RunContext* gm = Game::Run();
    if (gm && gm->CurrentGameplayType() == GameType::Campaign && currentMapSpawner)
        return currentMapSpawner->InZoneMultiple();
    if (gm && gm->CurrentGameplayType() == GameType::Endless && currentEndlessMapSpawner)
        return currentEndlessMapSpawner->CurrentMultiple();
    return 1.0f;
}

Unit::Enemy* EnemySpawner::SpawnEmptyEnemy(std::string_view key, Engine::Vector3 pos) {
    Unit::Enemy* e = Support::Helper::Spawn<Unit::Enemy>(key, pos, 0.0f, &GetTransform());
    if (!e) return nullptr;
    // The flag keeps an enemy from being listed twice, which matters because RemoveEnemy erases a
    // single entry.
    if (!e->inActiveList) {
        e->inActiveList = true;
        e->host = this;
        listActiveEnemy.push_back(e);
    }
    return e;
}

Unit::Enemy* EnemySpawner::SpawnEnemy(std::string_view key, Engine::Vector3 pos) {
    Unit::Enemy* e = SpawnEmptyEnemy(key, pos);
    if (e) e->Init();
    return e;
}

void EnemySpawner::SpawnChestIngame() {
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // Breakable chests come with the pickups; until their template is registered there are none.
    if (!pooler || pooler->chestInGamePrefabs.empty() || !pooler->Prefabs().Has(pooler->chestInGamePrefabs))
        return;
    Support::Helper::Spawn(pooler->chestInGamePrefabs, GetRandomSpawnPos(), 0.0f, nullptr);
}

void EnemySpawner::RemoveEnemy(Unit::Enemy& enemy) {
    if (!enemy.inActiveList) return;
    // OnUpdate and the bomb read this flag to skip an enemy removed during their pass; it also
    // makes a second call return early.
    enemy.inActiveList = false;
    enemy.host = nullptr;
    auto it = std::find(listActiveEnemy.begin(), listActiveEnemy.end(), &enemy);
    // Erasing shifts the rest and so keeps spawn order; moving the last entry into the gap would
    // not.
    if (it != listActiveEnemy.end()) listActiveEnemy.erase(it);
}

Engine::Vector2 EnemySpawner::VehiclePosition() const {
    // The origin stands in while no vehicle is set.
    return target ? target->Position().XY() : Engine::Vector2{};
}

Engine::Vector3 EnemySpawner::GetRandomSpawnPos() {
    const ResolutionManager* screen = ResolutionManager::Get();
    // Without screen edges to place it by, a spawn lands on the vehicle's own position.
    if (!screen) return {VehiclePosition().x, VehiclePosition().y, 0.0f};
    return Support::Helper::GetRandomSpawnPos(GetWorld().GetRandom(), screen->Edges(),
                                              screen->GetTransform().Position().XY(), VehiclePosition(),
                                              ReSpawnOffset);
}

bool EnemySpawner::CheckSpawn(Engine::Transform& obj) {
    const ResolutionManager* screen = ResolutionManager::Get();
    if (!screen) return false;
    return Support::Helper::CheckSpawn(GetWorld().GetRandom(), screen->Edges(), VehiclePosition(),
                                       ReSpawnOffset, obj);
}

}  // namespace Manager
