/*
 * Turns experience events into bar progress and level-ups. Events from the bus either add to the
 * bar or, after a level-up, collect in a held amount that the frame callback releases once play
 * resumes. Both paths end in the same level check, and listeners get the result through
 * OnBarChange.
 */
#include "game/run/RunExperience.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/common/Constant.h"
#include "game/run/DataManager.h"
#include "game/run/GameplayManager.h"

namespace Game {

RunExperience* RunExperience::Instance = nullptr;

void RunExperience::Awake() {
    Instance = this;
}

void RunExperience::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RunExperience::OnEnable() {
    auto& bus = GetWorld().Bus();
    expListener = bus.Listen<float>(
        Utils::Constant::ON_RECEVICE_EXP, [this](float val) { OnReceiveExp(val); }, this);
    updateListener = bus.StartListening(
        Utils::Constant::TIMER_UPDATE_EVENT, [this] { OnFrame(); }, this);
}

void RunExperience::OnDisable() {
    GetWorld().Bus().StopListening(Utils::Constant::ON_RECEVICE_EXP, expListener);
    GetWorld().Bus().StopListening(Utils::Constant::TIMER_UPDATE_EVENT, updateListener);
}

float RunExperience::Fill() const {
    return threshold > 0.0f ? std::clamp(exp / threshold, 0.0f, 1.0f) : 0.0f;
}

float RunExperience::NextThreshold(float current, int level) const {
    if (const Manager::DataManager* data = Manager::DataManager::Get())
        return data->dataGlobalUpgrade.GetNextLevelExp(current, level);
    return Data::DataGlobalUpgrade{}.GetNextLevelExp(current, level);
}

// The level comes from GameplayManager, so reset that first; without one, level 1 is used.
void RunExperience::ResetForRun() {
    exp = 0.0f;
    held = 0.0f;
    waitingForResume = false;
    const Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    int level = gm ? gm->CurrentLevel() : 1;
    threshold = NextThreshold(0.0f, level);
    Announce();
}

void RunExperience::Announce() {
    const Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    OnBarChange.Invoke(gm ? gm->CurrentLevel() : 1, Fill());
}

void RunExperience::OnReceiveExp(float val) {
    if (waitingForResume) {
        held += val;
        return;
    }
    exp += val;
    CheckLevel();
    Announce();
}

// Grants at most one level per call and carries the surplus over: 12 against a threshold of 10
// leaves 2. The flag is set before LevelUp so that experience arriving during that call is held
// back.
void RunExperience::CheckLevel() {
    auto* gm = Manager::GameplayManager::Get();
    if (!gm || exp < threshold) return;
    waitingForResume = true;
    levelUpFrame = GetWorld().GetTime().frameCount;
    exp -= threshold;
    gm->LevelUp();
    threshold = NextThreshold(threshold, gm->CurrentLevel());
}

void RunExperience::OnFrame() {
    auto* gm = Manager::GameplayManager::Get();
    if (!waitingForResume || !gm) return;
    if (GetWorld().GetTime().frameCount == levelUpFrame || gm->State() != GameState::Gameplay) return;
    waitingForResume = false;
    // With 6 in the bar, a threshold of 15 and 20 held, 9 goes in and 11 stays held; a bar already
    // past the threshold takes nothing and levels on its surplus.
    float feed = std::clamp(threshold - exp, 0.0f, held);
    held -= feed;
    exp += feed;
    CheckLevel();
    Announce();
}

}  // namespace Game
