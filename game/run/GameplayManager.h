#pragma once
// Owns one run from start to end: its kind and state, the run clock, the run level, coins and kills, the
// throttle on experience drops, the difficulty multipliers handed to enemies, the boss warning and the
// orderly end of the run.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "engine/core/Math.h"
#include "game/player/Signal.h"
#include "game/run/Enums.h"

namespace Unit {
class Enemy;
}

namespace Manager {

class GameplayManager : public Engine::Component {
public:
    static GameplayManager* Instance;

    // Scene configuration.
    int enemyDropExpPerSec = 10;
    float chanceDropKey = 0.1f;

    void StartGame(GameType type);
    void OnTick();
    void AddExp(float val);
    void LevelUp();
    // A killed enemy: its position, the experience it carries, its drop chance in percent and whether it
    // drops anything on death.
    void OnEnemyDie(Engine::Vector3 position, int expDrop, int chanceToDropExp, bool dropOnDeath = true);
    // An enemy's death callback: its position, experience, drop chance and whether it drops on death.
    void OnEnemyDie(Unit::Enemy& e);
    void AddInGameCoin(int val);
    float GetMultiple() const;
    float GetCoinMultiple() const;
    void StartWarning();
    void SpawnLastWave();
    void ShowPopupEndGame(bool win);
    void EndGame(bool win);
    void OnEnemyHit(Engine::Vector3 pos, float damage, bool isCrit);
    void OnPlayerHeal(float value);
    void Vibrate();
    void SetState(GameState s) { state = s; }
    // Tester mode's experience lock.
    void LockExp() { lockExp = !lockExp; }

    GameState State() const { return state; }
    GameType CurrentGameplayType() const { return currentGameplayType; }
    int CurrentCoinCount() const { return currentCoinCount; }
    int CurrentKillCount() const { return currentKillCount; }
    int CurrentTimePlay() const { return currentTimePlay; }
    int MaxTimePlay() const { return maxMapTime; }
    int CurrentLevel() const { return currentLevel; }
    int CurrentMap() const;
    float CurrentTimeEvaluate() const;
    bool IsEndGameWave() const { return isEndGameWave; }
    bool Ending() const { return ending; }
    bool IsExpLocked() const { return lockExp; }
    int CurrentExpDrop() const { return currentExpDrop; }
    int CachedExp() const { return cachedExp; }

    // Raised with the outcome each time the run asks for its end screen (won, or lost for good); the
    // autopilot and the run reports listen.
    Utils::Signal<bool> OnShowPopupEndGame;

    // Where experience pickups are made (the pickup spawner); set by the scene.
    std::function<void(Engine::Vector3 position, int value)> spawnExp;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DropExp(Engine::Vector3 position, int value);

    GameState state = GameState::MainUi;
    GameType currentGameplayType = GameType::Campaign;
    int maxMapTime = 0;
    int currentTimePlay = 0;
    int currentLevel = 1;
    int currentCoinCount = 0;
    int currentKillCount = 0;
    bool isEndGameWave = false;
    int currentExpDrop = 0;
    int cachedExp = 0;
    bool ending = false;
    bool lockExp = false;
    Engine::EventBus::ListenerId tickListener = 0;
};

}  // namespace Manager
