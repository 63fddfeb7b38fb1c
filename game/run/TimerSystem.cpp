#include "game/run/TimerSystem.h"

#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/run/SoundManager.h"
#include "game/support/ObjectPooler.h"
#include "game/common/Wiring.h"
#include "game/pickups/ItemInGame.h"

namespace Manager {

TimerSystem* TimerSystem::Instance = nullptr;

void TimerSystem::Awake() {
    Instance = this;
}

void TimerSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Scene start, in order: the player's initialisation, the run state MainUi, the screens, the sound.
void TimerSystem::Start() {
    if (auto* player = Unit::Player::Get()) player->Init();
    if (auto* gm = GameplayManager::Get()) gm->SetState(GameState::MainUi);
    if (Game::RunScreens* ui = Utils::Wiring::Require(screens, "UIManager (the screens)")) ui->Init();
    if (auto* sound = SoundManager::Get()) sound->OnStart();
}

void TimerSystem::Update() {
    float t = GetWorld().GetTime().deltaTime;
    tcount += t;
    // At most one tick per frame; a long frame leaves the rest for the following frames.
    if (tcount >= 1.0f) {
        Tick();
        tcount -= 1.0f;
    }
    TimerUpdate(t);
}

void TimerSystem::Tick() {
    GetWorld().Bus().Emit(Utils::Constant::TIMER_TICK_EVENT);
    if (auto* player = Unit::Player::Get()) player->CheckNewDay();
}

void TimerSystem::TimerUpdate(float t) {
    GetWorld().Bus().Emit(Utils::Constant::TIMER_UPDATE_EVENT, t);
    if (Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get()) {
        // The pickups on the ground, by index: a pickup applied during the pass leaves the list at once
        // (the one after it then waits for the next frame), and pickups dropped during the pass are
        // advanced in it.
        for (size_t i = 0; i < pooler->listItemInGames.size(); ++i) pooler->listItemInGames[i]->OnUpdate(t);
    }
}

void TimerSystem::StopTimeScale() {
    GetWorld().GetTime().timeScale = 0.0f;
    if (auto* gm = GameplayManager::Get()) gm->SetState(GameState::Pause);
}

void TimerSystem::StopTimeScale(float t, std::function<void()> callBack) {
    // A real-time wait, so it ends on time even if the game is stopped meanwhile.
    GetWorld()
        .Tweens()
        .DelayedCall(t,
                     [this, cb = std::move(callBack)] {
                         if (cb) cb();
                         StopTimeScale();
                     })
        .SetUpdate(true)
        .SetTarget(this);
}

void TimerSystem::ReturnTimeScale() {
    GetWorld().GetTime().timeScale = 1.0f;
    GameplayManager* gm = GameplayManager::Get();
    if (gm && gm->State() == GameState::Pause) gm->SetState(GameState::Gameplay);
}

bool TimerSystem::IsNormalGame() const {
    const GameplayManager* gm = GameplayManager::Get();
    return gm && gm->State() == GameState::Gameplay && GetWorld().GetTime().timeScale == 1.0f;
}

void TimerSystem::IEOneFrame(std::function<void()> callBack) {
    GetWorld().StartRoutine(this, Engine::Routine().EndOfFrame().Do([cb = std::move(callBack)] {
        if (cb) cb();
    }));
}

}  // namespace Manager
