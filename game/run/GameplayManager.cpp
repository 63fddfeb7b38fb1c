#include "game/run/GameplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/run/Constant.h"
#include "game/run/DataManager.h"
#include "game/run/ResolutionManager.h"
#include "game/run/RunExperience.h"
#include "game/support/ObjectPooler.h"
#include "game/zones/EnemySpawner.h"
#include "game/zones/MapController.h"

namespace Manager {

GameplayManager* GameplayManager::Instance = nullptr;

void GameplayManager::Awake() {
    Instance = this;
    GetWorld().GetTime().targetFrameRate = 300;
}

void GameplayManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameplayManager::OnEnable() {
    tickListener = GetWorld().Bus().StartListening(
        Utils::Constant::TIMER_TICK_EVENT, [this] { OnTick(); }, this);
}

void GameplayManager::OnDisable() {
    GetWorld().Bus().StopListening(Utils::Constant::TIMER_TICK_EVENT, tickListener);
}

int GameplayManager::CurrentMap() const {
    // A world without the player (a tool's run) plays zone 1.
    return Unit::Player::Instance ? Unit::Player::Instance->CurrentMap() : 1;
}

float GameplayManager::CurrentTimeEvaluate() const {
    return maxMapTime > 0 ? static_cast<float>(currentTimePlay) / static_cast<float>(maxMapTime) : 1.0f;
}

void GameplayManager::StartGame(GameType type) {
    state = GameState::Gameplay;
    currentGameplayType = type;
    maxMapTime = DataManager::Instance ? DataManager::Instance->dataZoneMultiplier.zoneTimePlay : 0;
    isEndGameWave = false;
    currentCoinCount = 0;
    currentKillCount = 0;
    currentTimePlay = 0;
    currentLevel = 1;
    if (Game::RunExperience::Instance) Game::RunExperience::Instance->ResetForRun();

    if (Unit::Player::Instance) Unit::Player::Instance->StartGame();
    if (CarController::Instance) CarController::Instance->ShowVisual();
    if (EnemySpawner::Instance) EnemySpawner::Instance->StartGame();
    // A campaign run keeps the map its zone showed on the home screen; the others draw theirs.
    if (type != GameType::Campaign && MapController::Instance) MapController::Instance->LoadMap();

    ending = false;
    currentExpDrop = 0;
    cachedExp = 0;
    if (type == GameType::Tutorial) return;
}

void GameplayManager::OnTick() {
    if (state != GameState::Gameplay) return;
    if (currentGameplayType != GameType::Campaign) {
        currentTimePlay += 1;
    } else if (!isEndGameWave) {
        if (currentTimePlay < maxMapTime) {
            currentTimePlay += 1;
        } else {
            isEndGameWave = true;
            SpawnLastWave();
        }
    }
    currentExpDrop = 0;
    if (Unit::Player::Instance) Unit::Player::Instance->AutoRecovery();
    GetWorld().Bus().Emit(Utils::Constant::GAME_TICK_EVENT);
}

void GameplayManager::AddExp(float val) {
    if (lockExp) return;
    GetWorld().Bus().Emit(Utils::Constant::ON_RECEVICE_EXP, val);
}

void GameplayManager::LevelUp() {
    currentLevel += 1;
}

void GameplayManager::OnEnemyDie(Engine::Vector3 position, int expDrop, int chanceToDropExp,
                                 bool dropOnDeath) {
    currentKillCount += 1;
    GetWorld().Bus().Emit(Utils::Constant::ON_ENEMY_DIE);
    if (!dropOnDeath) return;
    int r = GetWorld().GetRandom().Range(0, 100);
    if (r > chanceToDropExp) return;
    if (currentExpDrop < enemyDropExpPerSec) {
        currentExpDrop += 1;
        DropExp(position, expDrop + cachedExp);
        cachedExp = 0;
    } else {
        cachedExp += expDrop;
    }
}

void GameplayManager::OnEnemyDie(Unit::Enemy& e) {
    OnEnemyDie(e.GetTransform().Position(), e.ExpDrop(), e.ChanceToDropExp(), !e.dontDropOnDie);
}

void GameplayManager::DropExp(Engine::Vector3 position, int value) {
    if (spawnExp) spawnExp(position, value);
}

void GameplayManager::AddInGameCoin(int val) {
    currentCoinCount += val;
    GetWorld().Bus().Emit(Utils::Constant::ON_COINS_CHANGE_IN_GAME, val);
}

float GameplayManager::GetMultiple() const {
    switch (currentGameplayType) {
        case GameType::Tutorial:
            return 1.0f;
        case GameType::Endless:
            return EnemySpawner::Instance ? EnemySpawner::Instance->IngameMulti() : 1.0f;
        case GameType::Campaign:
            break;
    }
    const DataManager* data = DataManager::Instance;
    const float inZone = EnemySpawner::Instance ? EnemySpawner::Instance->IngameMulti() : 1.0f;
    return inZone * (data ? data->dataZoneMultiplier.GetZoneConfig(CurrentMap()).zoneMultiplier : 1.0f);
}

float GameplayManager::GetCoinMultiple() const {
    return GetMultiple();
}

void GameplayManager::StartWarning() {
    // The camera stays zoomed out for the rest of the run.
    if (ResolutionManager::Instance)
        ResolutionManager::Instance->ZoomVirtualCam(ResolutionManager::Instance->highPanelZoom);
}

void GameplayManager::SpawnLastWave() {
    if (EnemySpawner::Instance) EnemySpawner::Instance->SpawnLastWave();
}

void GameplayManager::ShowPopupEndGame(bool win) {
    OnShowPopupEndGame.Invoke(win);
    if (!win && currentGameplayType == GameType::Tutorial)
        GetWorld().Bus().Emit(Utils::Constant::TUT_ON_QUIT_TUT);
}

void GameplayManager::EndGame(bool win) {
    if (ending) return;
    ending = true;
    // The end screens have stopped the game, so the end routine waits in real time.
    GetWorld().StartRoutine(
        this, Engine::Routine()
                  .Do([this] {
                      state = GameState::MainUi;
                      if (EnemySpawner::Instance) EnemySpawner::Instance->EndGame();
                  })
                  .WaitRealSeconds(0.1f)
                  .Do([] {
                      if (Pooling::ObjectPooler::Instance) Pooling::ObjectPooler::Instance->ClearPool();
                  })
                  .WaitRealSeconds(0.1f)
                  .Do([this, win] {
                      if (Unit::Player::Instance)
                          Unit::Player::Instance->LevelEnd(win && currentGameplayType != GameType::Tutorial);
                      // The pools were emptied: the map is built anew around the vehicle's new place.
                      if (MapController::Instance) MapController::Instance->Init();
                  })
                  .WaitRealSeconds(0.1f));
}

void GameplayManager::OnEnemyHit(Engine::Vector3, float, bool) {}

void GameplayManager::OnPlayerHeal(float) {}

void GameplayManager::Vibrate() {}

}  // namespace Manager
