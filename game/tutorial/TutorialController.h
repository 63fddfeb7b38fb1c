#pragma once
// The scripted first run of a new profile: a tap-to-play panel, then the tutorial's own enemies on its own
// timers, instruction popups that advance on clicks and on the run's tutorial events, a closing boss, a
// last step on the home screen, and the profile marked so that it never runs again. Its timers run on game
// time, so they stand still while a popup has stopped the game.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Timers.h"
#include "game/common/Wiring.h"
#include "game/tutorial/TutorialStep.h"

namespace Engine {
class GameObject;
class UIElement;
}  // namespace Engine
namespace UI {
class PopupTut;
}

namespace Game {

class TutorialController : public Engine::Component {
public:
    static TutorialController* Instance;
    static TutorialController* Get() { return Utils::Wiring::Require(Instance, "TutorialController"); }

    // Configuration.
    std::vector<TutorialStep> tutorialSteps;
    std::string enemyToSpawn;
    UI::PopupTut* popupTut = nullptr;
    Engine::GameObject* popupTaptoPlay = nullptr;

    void StartTutorial();
    void OnFirstTap();
    void OnStep();
    void ShowTut();
    void SetAnchor(Engine::Vector3 p);
    void SpawnEnemy();
    void SpawnBoss();
    void TutorialDone();

    int CurrentId() const { return currentId; }
    // The spawners running now (the first every 0.5 s, the others every 0.3 s).
    int SpawnerCount() const { return spawnerCount; }
    Engine::Vector3 FirstEnemyPos() const { return pos; }
    bool Started() const { return started; }
    bool Done() const { return done; }
    const TutorialStep* CurrentStep() const { return hasStep ? &currentStep : nullptr; }

    // The tap-to-play panel over `root`, its button calling OnFirstTap.
    static Engine::GameObject& BuildTapToPlay(Engine::World& world, Engine::UIElement& root,
                                              TutorialController& controller);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Registers `handler` on `event`; the handler first stops listening to its own event.
    void ListenOnce(const char* event, std::function<void()> handler);
    void StartSpawner(float interval);
    void NewTimers();
    // No timer of the tutorial runs and none of its events is awaited.
    void StopSequence();
    // Back to before the first tap: no step shown, no spawner, no event awaited.
    void ResetForRun();

    int currentId = 0;
    TutorialStep currentStep;
    bool hasStep = false;
    bool firstEnemy = false;
    bool skillsInited = false;
    bool started = false;
    bool done = false;
    int spawnerCount = 0;
    Engine::Vector3 pos{0.0f, 0.0f, 0.0f};
    std::unique_ptr<Engine::TimerGroup> timers;
};

}  // namespace Game
