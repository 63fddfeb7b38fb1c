#pragma once
// The pause screen: opened from the in-run display's pause button, the back key or the window losing its
// focus, it stops the run and shows the held skills with their stars, the sound, music and vibration
// switches, the language switch, a continue button, and a quit button that asks first and then loses the
// run. Cancelling the question leaves the game paused.
#include <string>
#include <vector>

#include "game/ui/UIBase.h"

namespace Engine {
class Button;
class GameObject;
class Text;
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
    // Switches the screens to the other language (kept in the profile, as the home screen's settings do); it
    // names that language in its own script, so a player who cannot read the current one finds theirs.
    Engine::Button* languageButton = nullptr;
    Engine::Text* languageLabel = nullptr;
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
    void SwitchLanguage();
    // What the language switch reads: the other language's own name.
    std::string OtherLanguageName() const;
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
