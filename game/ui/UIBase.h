#pragma once
// The base of every screen and popup. A screen opens with its "Open" animation and closes with "Close"
// (real time, so it animates while the game is stopped), may stop the game while it is open, may take part
// in the one-at-a-time queue of in-run popups, and may be closed by the back key. Screens are opened only
// through Show() and closed only through Hide(); each fills its content in InitUI() at every opening.
//
// Opening: an in-run popup requested while another one (or itself) is open waits in the manager's pending
// slot instead. Otherwise a time-controlling screen stops the game, the screen is activated with its input
// blocker on, InitUI() runs, and after the opening animation (0.2 s; none without an animator) the blocker
// goes and ActionAfterShow() runs.
// Closing: the blocker comes back, "Close" plays (0.25 s; none without an animator), then the screen stops
// being the open in-run popup, a time-controlling screen returns time, AfterHideAction() runs and the
// screen is deactivated. A screen without an animator therefore opens and closes within the call.
//
// Advertisements: a screen asks for one through ShowRewardedAd(). While it is on screen the screen's own
// countdowns and delays stand still (HoldCountdowns), so a countdown never runs out behind an advertisement
// that the player is watching, and the reward of a watched one always finds the screen still waiting for it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {
class Button;
class GameObject;
class UIStateAnimator;
}  // namespace Engine

namespace UI {

class UIBase : public Engine::Component {
public:
    static constexpr const char* openAnim = "Open";
    static constexpr const char* normalAnim = "Normal";
    static constexpr const char* closeAnim = "Close";
    // Real seconds the open and close sequences wait for their animations.
    static constexpr float OpenWait = 0.2f;
    static constexpr float CloseWait = 0.25f;

    // Layout references and flags (set when the screen is built).
    Engine::Button* CloseButton = nullptr;
    Engine::UIStateAnimator* UiAnim = nullptr;
    Engine::GameObject* blockPanel = nullptr;
    Engine::GameObject* hackObj = nullptr;
    bool IsInited = false;
    bool IsControllTimeScale = false;
    bool IsActiveBackButton = false;
    bool IsGameplayUI = false;

    // The back key may close the screen now.
    virtual bool CanBack() const { return !isClosing; }
    virtual void Show();
    virtual void Hide();

    // Asks the advertising gateway for a rewarded advertisement for `placement`; `reward` runs when it has
    // been watched to the end. When it shows, HoldCountdowns(true) is called at once and
    // HoldCountdowns(false) once it is over (watched to the end or closed early); when it cannot be shown
    // (the gateway's notice) nothing stops.
    // Items of a screen (a talent of the home screen) ask through their screen.
    void ShowRewardedAd(std::function<void()> reward, const char* placement);

    // The last step of building a screen: its open/close animator and the panel that takes presses while
    // it moves; the screen starts hidden.
    void FinishBuild();

    bool IsClosing() const { return isClosing; }
    // Shown and not on its way out.
    bool IsOpen() const;
    bool IsHiding() const;

protected:
    virtual void IEShow();
    virtual void IEHide();
    virtual void AfterHideAction() {}
    virtual void ActionAfterShow() {}
    virtual void InitUI() = 0;

    // Stops (true) or resumes (false) the real-time countdowns and delays of the screen.
    virtual void HoldCountdowns(bool /*hold*/) {}

    void OnDestroy() override;

    bool isClosing = false;

private:
    // The end of the closing sequence.
    void FinishHide();

    Engine::RoutineId showRoutine = 0;
    Engine::RoutineId hideRoutine = 0;
    // Waits for the end of the advertisement the screen asked for.
    Engine::RoutineId adRoutine = 0;
};

}  // namespace UI
