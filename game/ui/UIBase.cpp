/*
 * Runs the opening and closing of a screen as two routines that exclude each other: IEShow() stops
 * nothing but an earlier opening, while IEHide() stops the opening and Show() cuts a running
 * closing short. Both take the input blocker, the closing flag and the manager's in-run slot
 * through the same states, and FinishHide() is the single place where the slot and the stopped
 * time are given back. A third routine watches an advertisement and resumes the screen's
 * countdowns after it.
 */
#include "game/ui/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/run/TimerSystem.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"

namespace UI {

void UIBase::FinishBuild() {
    Engine::GameObject& go = GetGameObject();
    UiAnim = &go.AddComponent<Engine::UIStateAnimator>();
    if (auto* screen = go.GetComponent<Engine::UIElement>()) {
        blockPanel = &Kit::BlockPanel(GetWorld(), *screen);
    } else {
        // blockPanel stays null in this case, which is why the methods below test it before use.
        Engine::Log::Error("{}: a screen without an interface element has no input blocker", go.Name());
    }
    go.SetActive(false);
}

bool UIBase::IsOpen() const {
    return GetGameObject().ActiveInHierarchy() && !IsHiding();
}

// The id alone does not tell: a closing without waits ends inside StartRoutine(), so IEHide()
// stores the id after FinishHide() has zeroed it. IsRunning() rules out such an ended routine.
bool UIBase::IsHiding() const {
    return hideRoutine != 0 && GetWorld().GetRoutines().IsRunning(hideRoutine);
}

void UIBase::Show() {
    auto* manager = Manager::UIManager::Get();
    if (IsGameplayUI && manager) {
        // One in-run popup at a time: this one waits until the open one has closed.
        if (manager->currentGameUI) {
            manager->PendingUI(this);
            return;
        }
        manager->currentGameUI = this;
    }
    // Opening again while still closing: the closing ends now, or it would hide the screen once open.
    if (IsHiding()) {
        GetWorld().GetRoutines().Stop(hideRoutine);
        // Run by hand because the stopped routine no longer gets there. It returns the time held
        // by the earlier opening before a new stop is requested below.
        FinishHide();
        // FinishHide() has just cleared the slot taken at the top, so it is taken again.
        if (IsGameplayUI && manager) manager->currentGameUI = this;
    }
    if (IsControllTimeScale)
        if (auto* timers = Manager::TimerSystem::Get()) timers->StopTimeScale();
    // Hide() removes the listener and clears IsInited, so a repeated Show() without a Hide()
    // between adds no second one.
    if (CloseButton && !IsInited) CloseButton->AddListener([this] { Hide(); }, this);
    if (hackObj) hackObj->SetActive(manager && manager->tester);
    // Raised for the opening too: CanBack() refuses the back key until the last step of IEShow()
    // clears it.
    isClosing = true;
    GetGameObject().SetActive(true);
    if (blockPanel) blockPanel->SetActive(true);
    InitUI();
    IsInited = true;
    IEShow();
}

void UIBase::IEShow() {
    GetWorld().GetRoutines().Stop(showRoutine);
    Engine::Routine routine;
    if (UiAnim) {
        routine.Do([this] { UiAnim->Play(openAnim); }).WaitRealSeconds(OpenWait);
    }
    routine.Do([this] {
        if (blockPanel) blockPanel->SetActive(false);
        // Cleared before ActionAfterShow(), so that a Hide() called from there keeps the flag it
        // sets.
        isClosing = false;
        ActionAfterShow();
    });
    showRoutine = GetWorld().StartRoutine(this, std::move(routine));
}

void UIBase::Hide() {
    // Ends the watch without its HoldCountdowns(false), so a screen with a paused count has to end
    // it itself, as UIDie::Hide() does.
    GetWorld().GetRoutines().Stop(adRoutine);
    adRoutine = 0;
    if (!GetGameObject().ActiveInHierarchy()) return;
    // Already closing (two clicks in one frame): the screen closes once.
    if (IsHiding()) return;
    if (CloseButton) CloseButton->RemoveListeners(this);
    IsInited = false;
    isClosing = true;
    IEHide();
}

void UIBase::IEHide() {
    // A closing screen no longer finishes its opening.
    GetWorld().GetRoutines().Stop(showRoutine);
    Engine::Routine routine;
    routine.Do([this] {
        if (blockPanel) blockPanel->SetActive(true);
    });
    if (UiAnim) {
        routine.Do([this] { UiAnim->Play(closeAnim); }).WaitRealSeconds(CloseWait);
    }
    routine.Do([this] { FinishHide(); });
    hideRoutine = GetWorld().StartRoutine(this, std::move(routine));
}

void UIBase::FinishHide() {
    hideRoutine = 0;
    auto* manager = Manager::UIManager::Get();
    if (manager && manager->currentGameUI == this) manager->currentGameUI = nullptr;
    if (IsControllTimeScale)
        if (auto* timers = Manager::TimerSystem::Get()) timers->ReturnTimeScale();
    // The screen is still active here, but its slot and its hold on time are already gone.
    AfterHideAction();
    GetGameObject().SetActive(false);
}

namespace {
Orrin::SDK::AdsManager* Gateway() {
    auto* sdk = Orrin::SDK::SDKVellManager::Get();
    return sdk ? sdk->AdsManager() : nullptr;
}
}  // namespace

void UIBase::ShowRewardedAd(std::function<void()> reward, const char* placement) {
    Orrin::SDK::AdsManager* ads = Gateway();
    if (!ads) return;
    ads->ShowRewardedAd(std::move(reward), placement);
    // Without an advertisement on screen there is nothing to wait for, and the countdowns run on.
    if (!ads->IsShowingRewardedAd()) return;
    auto& routines = GetWorld().GetRoutines();
    routines.Stop(adRoutine);
    HoldCountdowns(true);
    adRoutine = GetWorld().StartRoutine(this, Engine::Routine()
                                                  .WaitUntil([] {
                                                      // The gateway is fetched anew at each check; if it
                                                      // has gone, the wait ends as well and the countdowns
                                                      // resume.
                                                      Orrin::SDK::AdsManager* gateway = Gateway();
                                                      return !gateway || !gateway->IsShowingRewardedAd();
                                                  })
                                                  .Do([this] {
                                                      adRoutine = 0;
                                                      HoldCountdowns(false);
                                                  }));
}

void UIBase::OnDestroy() {
    // The world is being torn down: the screens' manager may be gone already.
    auto* manager = Manager::UIManager::Instance;
    if (!manager) return;
    // Both references are dropped, so the manager keeps no destroyed screen as open or waiting.
    if (manager->currentGameUI == this) manager->currentGameUI = nullptr;
    if (manager->PendingScreen() == this) manager->PendingUI(nullptr);
}

}  // namespace UI
