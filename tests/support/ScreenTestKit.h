#pragma once
// A game world with the real screens, plus small screens of a test's own standing in for those that later
// parts add (pause, chest): each counts what the framework called on it.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/run/GameplayManager.h"
#include "game/pickups/ItemInGame.h"
#include "game/run/TimerSystem.h"
#include "game/support/ObjectPooler.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestGame.h"

namespace ScreenTest {

class CountingScreen : public UI::UIBase {
public:
    int inits = 0;
    int afterShows = 0;
    int afterHides = 0;
    int openedFrame = -1;

protected:
    void InitUI() override {
        inits++;
        openedFrame = GetWorld().GetTime().frameCount;
    }
    void ActionAfterShow() override { afterShows++; }
    void AfterHideAction() override { afterHides++; }
};

struct Flags {
    bool animated = true;
    bool gameplay = true;
    bool timeControl = true;
    bool back = true;
};

// A full-screen screen under the game's canvas, hidden.
inline CountingScreen& AddScreen(TestSupport::TestGame& g, const std::string& name, Flags flags) {
    Engine::UIElement& e = UI::Kit::Fill(g.world, name, &g.scene.canvas->Root());
    auto& s = e.GetGameObject().AddComponent<CountingScreen>();
    s.IsGameplayUI = flags.gameplay;
    s.IsControllTimeScale = flags.timeControl;
    s.IsActiveBackButton = flags.back;
    if (flags.animated) s.UiAnim = &e.GetGameObject().AddComponent<Engine::UIStateAnimator>();
    s.blockPanel = &UI::Kit::BlockPanel(g.world, e);
    e.GetGameObject().SetActive(false);
    return s;
}

inline bool Shown(const UI::UIBase* s) {
    return s && s->GetGameObject().ActiveInHierarchy();
}

// Returns the pickups lying about (the run's ten starting experience pickups), so that a test's own gains
// are all the experience there is.
inline void ClearPickups() {
    auto* pooler = Pooling::ObjectPooler::Instance;
    if (!pooler) return;
    const std::vector<Game::ItemInGame*> lying = pooler->listItemInGames;
    for (Game::ItemInGame* item : lying) item->Despawn();
}

// For a test that plays on through time and is not about experience: no level-up (whose choice screen
// would stop the game) comes from the pickups or the weapon's kills.
inline void NoLevelUps() {
    ClearPickups();
    if (!Manager::GameplayManager::Instance->IsExpLocked()) Manager::GameplayManager::Instance->LockExp();
}

inline Manager::UIManager& Ui() {
    return *Manager::UIManager::Instance;
}
inline Manager::GameplayManager& Gm() {
    return *Manager::GameplayManager::Instance;
}
inline Manager::TimerSystem& Clock() {
    return *Manager::TimerSystem::Instance;
}

}  // namespace ScreenTest
