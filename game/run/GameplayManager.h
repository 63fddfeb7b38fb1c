#pragma once
// Owns one run from start to end: its kind and state, the run clock, the run level, coins and kills, the
// throttle on experience drops, the difficulty multipliers handed to enemies, the boss warning and the
// orderly end of the run.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "engine/core/Math.h"
#include "game/common/Signal.h"
#include "game/common/Enums.h"
#include "game/common/RunContext.h"
#include "game/common/Wiring.h"
#include "game/run/RunScreens.h"

namespace Game {
class ItemInGame;
}
namespace Unit {
class Enemy;
}

namespace Manager {

class GameplayManager : public Engine::Component, public Game::RunContext {
public:
    static GameplayManager* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static GameplayManager* Get() { return Utils::Wiring::Require(Instance, "GameplayManager"); }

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
    void OnEnemyDie(Unit::Enemy& e) override;
    void AddInGameCoin(int val);
    float GetMultiple() const override;
    float GetCoinMultiple() const;
    void StartWarning() override;
    void SpawnLastWave();
    void ShowPopupEndGame(bool win) override;
    void EndGame(bool win);
    void OnEnemyHit(Engine::Vector3 pos, float damage, bool isCrit) override;
    void OnPlayerHeal(float value);

    // ---- Pickups, chests and drops ----
    // Applies a collected pickup, or a reward a screen grants through the same path. `_value` is read by
    // experience only (the amount before the bonus); coins and heals take the drop table's quantity.
    void ReviceItem(EItemInGame item, int _value) override;
    // A pickup of `_item` at `pos` carrying the table's quantity for it (0 without a row).
    Game::ItemInGame* DropItem(Engine::Vector3 pos, EItemInGame _item);
    // A broken chest's drop: an item drawn by the table's weights, a luckier second draw when luck applies.
    void NormalChestDie(Engine::Vector3 pos) override;
    // A dying boss's drops: in a campaign perhaps an endless key; a big coin; then a boss chest, a magnet
    // and its experience, or in the tutorial nine more big coins around the vehicle. Nothing when the boss
    // does not drop on death.
    void BossDie(Unit::Enemy& boss) override;
    // The coins a Big_Coin is worth now, with the coin bonus and the coin multiple.
    int GetBigCoinValue() const;
    void Vibrate() override;
    void SetState(GameState s) { state = s; }
    // Tester mode's experience lock.
    void LockExp() { lockExp = !lockExp; }

    GameState State() const override { return state; }
    GameType CurrentGameplayType() const override { return currentGameplayType; }
    int CurrentCoinCount() const { return currentCoinCount; }
    int CurrentKillCount() const { return currentKillCount; }
    int CurrentTimePlay() const { return currentTimePlay; }
    int MaxTimePlay() const { return maxMapTime; }
    int CurrentLevel() const { return currentLevel; }
    int CurrentMap() const override;
    float CurrentTimeEvaluate() const override;
    void StopTimeScale(float realSeconds, std::function<void()> then) override;
    bool IsEndGameWave() const { return isEndGameWave; }
    bool Ending() const { return ending; }
    bool IsExpLocked() const { return lockExp; }
    int CurrentExpDrop() const { return currentExpDrop; }
    int CachedExp() const { return cachedExp; }

    // Raised with the outcome each time the run asks for its end screen (won, or lost for good); the
    // autopilot and the run reports listen.
    Utils::Signal<bool> OnShowPopupEndGame;

    // The screens the run opens; set by the scene.
    Game::RunScreens* screens = nullptr;
    // Where experience pickups are made (the pickup spawner); set by the scene.
    std::function<void(Engine::Vector3 position, int value)> spawnExp;
    // Hands a tutorial run over to the tutorial (its StartTutorial); set by the scene.
    std::function<void()> startTutorial;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DropExp(Engine::Vector3 position, int value);
    Game::RunScreens* Screens() const;
    // The table's quantity of a coin kind times the coin bonus and the coin multiple, truncated.
    int CoinValue(EItemInGame coin) const;
    // The table's quantity of an item kind; logged when the table has no row for it.
    std::optional<int> RequiredQuantity(EItemInGame item) const;
    void SpawnFx(const std::string& key, Engine::Vector3 pos) const;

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
