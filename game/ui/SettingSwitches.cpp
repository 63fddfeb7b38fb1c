/*
 * Draws the three switches and keeps their off marks in step with the profile. A press goes one
 * way, from the button through a Toggle method to the player, and touches no mark here. The marks
 * change when ON_SOUND_SETTING_CHANGE arrives and InitSound reads the settings back. The listener
 * lives from OnEnable to OnDisable.
 */
#include "game/ui/SettingSwitches.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "game/common/Constant.h"
#include "game/player/Player.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

void SettingSwitches::OnEnable() {
    Engine::EventBus& bus = GetWorld().Bus();
    // Ends a listener that may still be held, so that enabling again cannot leave two of them.
    bus.StopListening(Utils::Constant::ON_SOUND_SETTING_CHANGE, listener);
    listener = bus.StartListening(Utils::Constant::ON_SOUND_SETTING_CHANGE, [this] { InitSound(); }, this);
    // Changes made while this component was disabled were not heard, so the marks are read afresh
    // here.
    InitSound();
}

void SettingSwitches::OnDisable() {
    GetWorld().Bus().StopListening(Utils::Constant::ON_SOUND_SETTING_CHANGE, listener);
    listener = 0;
}

// A mark is active when its setting is off. Without a player the marks stay as they are, and null
// marks are accepted because Build assigns them after adding the component.
void SettingSwitches::InitSound() {
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return;
    if (IconSoundOff) IconSoundOff->SetActive(!player->GetSoundSetting());
    if (IconMusicOff) IconMusicOff->SetActive(!player->GetMusicSetting());
    if (IconVibrationOff) IconVibrationOff->SetActive(!player->GetVibrateSetting());
}

// Leaves the off mark alone; the event that follows the change redraws it, here and on other
// enabled switches.
void SettingSwitches::ToggleSound() {
    if (Unit::Player* player = Unit::Player::Get()) player->ToggleSoundSetting();
}

void SettingSwitches::ToggleMusic() {
    if (Unit::Player* player = Unit::Player::Get()) player->ToggleMusicSetting();
}

void SettingSwitches::ToggVibration() {
    if (Unit::Player* player = Unit::Player::Get()) player->ToggVibrateSetting();
}

SettingSwitches& SettingSwitches::Build(Engine::World& world, Engine::UIElement& parent, Engine::Vector2 center) {
    Engine::UIElement& row = Kit::Element(world, "Settings", &parent, center, {780, 280});
    auto& switches = row.GetGameObject().AddComponent<SettingSwitches>();
    // Builds one switch and returns its off mark. The listener copies the member pointer toggle,
    // since that parameter is gone when add returns, but refers to the component itself.
    auto add = [&](const char* name, float x, const char* icon, const char* label,
                   void (SettingSwitches::*toggle)()) -> Engine::GameObject* {
        Engine::UIElement& button = Kit::Element(world, name, &row, {x, 30}, {200, 200});
        Kit::MakeButton(button, Kit::PanelMid, "", Kit::TitleText, 36.0f)
            .AddListener([&switches, toggle] { (switches.*toggle)(); }, &switches);
        Engine::UIElement& image = Kit::Element(world, "Icon", &button, {0, 0}, {130, 130});
        image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
        Engine::UIElement& off = Kit::Element(world, "Off", &button, {0, 0}, {150, 150});
        // Larger than the 130 icon it covers, and it takes no clicks, so a switch that is off can
        // still be pressed.
        off.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_off").SetRaycastTarget(false);
        Engine::UIElement& text = Kit::Element(world, "Label", &row, {x, -115}, {250, 60});
        Kit::Label(text, GetTranslation(world, label), Kit::BodyText, Engine::TextAlign::MiddleCenter, false,
                   Kit::TextSoft);
        return &off.GetGameObject();
    };
    // Centres 260 apart put the 200 wide buttons from -360 to 360, inside the row's 780, and leave
    // 10 between the 250 wide labels.
    switches.IconSoundOff = add("Sound", -260.0f, "ui_icon_sound", "Setting_Sound", &SettingSwitches::ToggleSound);
    switches.IconMusicOff = add("Music", 0.0f, "ui_icon_music", "Setting_Music", &SettingSwitches::ToggleMusic);
    switches.IconVibrationOff =
        add("Vibration", 260.0f, "ui_icon_vibrate", "Setting_Vibration", &SettingSwitches::ToggVibration);
    return switches;
}

}  // namespace UI
