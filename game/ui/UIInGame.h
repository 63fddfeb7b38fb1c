#pragma once
// The display over the battlefield for the whole of a run: the run clock, the run level with its experience
// bar, the run's coins and kills, the live enemy count, the held skills, the pause button, the boss warning
// banner and, in tester mode, the tester panel. The experience rule itself (thresholds, one level per skill
// choice, held-back experience) is Game::RunExperience's; the display draws what it holds: every gain
// restarts a short fill of the bar and a flash over it, and a level-up empties the bar and renames the
// level.
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Timers.h"
#include "game/ui/UIBase.h"

namespace Engine {
class Button;
class Image;
class Text;
class UIElement;
class UIStateAnimator;
class World;
}  // namespace Engine

namespace UI {

class CurrentSkillBar;

class UIInGame : public UIBase {
public:
    // Seconds the bar's fill and flash take after a gain.
    static constexpr float BarTweenTime = 0.2f;

    Engine::Text* textCount = nullptr;
    Engine::Text* textCoin = nullptr;
    // The coin counter's icon, where the coin bursts fly.
    Engine::UIElement* coinIcon = nullptr;
    Engine::Text* textKill = nullptr;
    Engine::Text* textLevel = nullptr;
    Engine::Text* textCountEnemy = nullptr;
    Engine::UIElement* expBar = nullptr;
    Engine::Image* expBarFlash = nullptr;
    CurrentSkillBar* skillBar = nullptr;
    Engine::Button* pauseButton = nullptr;
    // The boss warning banner and the names of its animations.
    Engine::UIStateAnimator* warningBanner = nullptr;
    std::string animIdle = "Idle";
    std::string animShow = "Show";
    std::string animIdleShow = "IdleShow";
    std::string animHide = "Hide";
    // The number of live enemies (the enemy spawner's count); the label stays hidden while unset.
    std::function<int()> liveEnemyCount;
    // The live bosses' hit points against their most, 0..1, or below 0 while no boss lives; the bar under
    // the top bar shows while one does.
    std::function<float()> bossHealth;
    Engine::UIElement* bossBar = nullptr;
    Engine::UIElement* bossBarFill = nullptr;

    void InitSkillBar();
    void OnClick() { PauseGame(); }
    void PauseGame();
    void OnTick();
    void OnEnemyKill();
    void OnCoinChange();
    // The run's experience bar as the run's experience announces it; drawn once a frame.
    void ShowExp(int level, float fill);
    // Shows the boss warning for `timer` seconds of game time.
    void Warning(float timer);
    bool IsWarning() const;

    // Tester panel: the kill zone on the vehicle and the enemy kind its spawner sends (scene wiring).
    Engine::GameObject* killZone = nullptr;
    std::string enmyToSpawn;
    void SpawnExp();
    void LockExp();
    // Every experience pickup flies in.
    void GetMagnetic();
    void ToggleImortal();
    void ToggleKillZone();
    // 100 enemies of enmyToSpawn every second of play while the display is shown, or no more.
    void ToggleSpawnEnemy();
    bool IsSpawningEnemies() const { return spawnTimer != 0; }

    // The display with its whole layout under the canvas root.
    static UIInGame& Build(Engine::World& world, Engine::UIElement& root, int skillSlots);

protected:
    void InitUI() override;
    void AfterHideAction() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ListenToRun();
    // Draws the experience bar and the level when what Game::RunExperience holds has changed.
    void RefreshExp();
    void RefreshBossBar();
    void ResetBanner();

    Engine::RoutineId coroutineWarning = 0;
    Engine::TimerId spawnTimer = 0;
    int drawnLevel = 1;
    float drawnFill = 0.0f;
    // The newest announcement, drawn in LateUpdate.
    int shownLevel = 1;
    float shownFill = 0.0f;
};

}  // namespace UI
