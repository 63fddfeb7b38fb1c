#pragma once
// The pause screen: opened from the in-run display's pause button, the back key or the window losing its
// focus, it stops the run and shows the held skills with their stars, the sound, music and vibration
// switches, a continue button, and a quit button that asks first and then loses the run. Cancelling the
// question leaves the game paused.
#include <vector>

#include "game/ui/UIBase.h"

namespace Engine {
class GameObject;
class UIElement;
class UIStateAnimator;
class World;
}  // namespace Engine

namespace UI {

class SettingSwitches;
class UIPauseSkillContent;

class UIPauseInGame : public UIBase {
public:
    std::vector<UIPauseSkillContent*> skillContents;
    // The switches and their off marks (IconSoundOff, IconMusicOff, IconVibrationOff), shared with the home
    // screen's settings.
    SettingSwitches* settings = nullptr;
    // The quit confirmation box: "Open" shows it, "Close" hides it.
    Engine::UIStateAnimator* popupConfirmAnim = nullptr;

    void InitSound();
    void Continute();
    void GoHomeClicked();
    void OnReturnClicked();
    void OnQuitClicked();
    void ToggleSound();
    void ToggleMusic();
    void ToggVibration();
    // The quit confirmation box is up.
    bool IsConfirmOpen() const;
    // The back key does not close the screen while the quit question waits for its answer.
    bool CanBack() const override;

    static UIPauseInGame& Build(Engine::World& world, Engine::UIElement& root, int slots, int stars);

protected:
    void InitUI() override;

private:
    Engine::GameObject* confirmBox = nullptr;
    // The quit was confirmed in this opening (a second press loses nothing more).
    bool quitting = false;
};

}  // namespace UI
