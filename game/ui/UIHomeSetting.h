#pragma once
// The settings popup of the home screen: switches for music, sound effects and vibration, each kept in the
// profile and applied at once, and the choice of the screens' language (English or Chinese), also kept in
// the profile and applied at once to every screen, and a button that plays the tutorial again. Each switch flips its setting exactly once per press,
// however often the popup has been opened.
#include "game/ui/UIBase.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIHomeSetting : public UIBase {
public:
    Engine::Button* MusicButton = nullptr;
    Engine::Button* SoundButton = nullptr;
    Engine::Button* VibrateButton = nullptr;
    // The on-state and off-state faces of each switch.
    Engine::GameObject* msBtnOn = nullptr;
    Engine::GameObject* msBtnOff = nullptr;
    Engine::GameObject* sbtnOn = nullptr;
    Engine::GameObject* sbtnOff = nullptr;
    Engine::GameObject* vbtnOn = nullptr;
    Engine::GameObject* vbtnOff = nullptr;
    // The language choice: one button per language, the chosen one marked.
    Engine::Button* EnglishButton = nullptr;
    Engine::Button* ChineseButton = nullptr;
    Engine::Image* englishFrame = nullptr;
    Engine::Image* chineseFrame = nullptr;
    // Plays the tutorial again; nothing else of the profile changes.
    Engine::Button* ReplayTutorialButton = nullptr;

    void ToggleMusic();
    void ToggleSound();
    void ToggleVibratrion();
    // The screens in `code` ("en", "zh"), kept in the profile.
    void ChooseLanguage(const char* code);
    // Each switch shows the face of its setting; the language in use is marked.
    void SetIcon();
    void ReplayTutorial();

    static UIHomeSetting& Build(Engine::World& world, Engine::UIElement& root);

protected:
    void InitUI() override;
    void OnDisable() override;

private:
    void RemoveSwitchListeners();
};

}  // namespace UI
