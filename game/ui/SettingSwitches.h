#pragma once
// The sound, music and vibration switches, shared by the pause screen and the home screen's settings
// popup. The settings themselves live in the profile: a switch flips its setting through the player unit,
// which saves it and announces "ON_SOUND_SETTING_CHANGE"; the sound manager applies it at once, and every
// set of switches that is on screen redraws its off marks from the profile on that event. Two screens
// with switches therefore always agree.
#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class SettingSwitches : public Engine::Component {
public:
    // Shown over a switch while its setting is off.
    Engine::GameObject* IconSoundOff = nullptr;
    Engine::GameObject* IconMusicOff = nullptr;
    Engine::GameObject* IconVibrationOff = nullptr;

    // The off marks from the profile.
    void InitSound();
    void ToggleSound();
    void ToggleMusic();
    void ToggVibration();

    // Three switches in a row, centred at `center` of `parent`, named "Sound", "Music" and "Vibration".
    static SettingSwitches& Build(Engine::World& world, Engine::UIElement& parent, Engine::Vector2 center);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventBus::ListenerId listener = 0;
};

}  // namespace UI
