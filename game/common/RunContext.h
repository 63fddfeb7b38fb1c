#pragma once
// The run as the floors below the run manager see it: what they may ask of it (its state, mode, zone,
// difficulty) and what they tell it (an enemy hit or killed, a pickup collected, the end of the run).
// The run manager is its one implementation and registers itself while it lives, as managers do; Run()
// reaches it and reports loudly when the scene has none (see Wiring.h).
#include <functional>

#include "engine/core/Math.h"
#include "game/common/Enums.h"

namespace Unit {
class Enemy;
}

namespace Game {

class RunContext {
public:
    virtual ~RunContext() = default;

    virtual GameState State() const = 0;
    virtual GameType CurrentGameplayType() const = 0;
    // The difficulty multiplier of the zone and clock.
    virtual float GetMultiple() const = 0;
    virtual int CurrentMap() const = 0;
    // How far through the zone's clock the run is, 0 to 1.
    virtual float CurrentTimeEvaluate() const = 0;

    virtual void OnEnemyHit(Engine::Vector3 pos, float damage, bool isCrit) = 0;
    virtual void OnEnemyDie(Unit::Enemy& e) = 0;
    virtual void BossDie(Unit::Enemy& boss) = 0;
    virtual void NormalChestDie(Engine::Vector3 pos) = 0;
    virtual void ReviceItem(EItemInGame item, int _value) = 0;
    virtual void StartWarning() = 0;
    virtual void ShowPopupEndGame(bool win) = 0;
    virtual void Vibrate() = 0;
    // Stops the game after `realSeconds` of real time, then calls `then` (the wreck stays in sight).
    virtual void StopTimeScale(float realSeconds, std::function<void()> then) = 0;

    bool InGameplay() const { return State() == GameState::Gameplay; }
    bool IsMode(GameType type) const { return CurrentGameplayType() == type; }

    // Set by the run manager while it lives.
    static inline RunContext* Instance = nullptr;
};

// The run, or null after reporting that the scene has no run manager.
RunContext* Run();

}  // namespace Game
