#include "game/ui/UIHomeSetting.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/player/Player.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIText.h"

namespace UI {

void UIHomeSetting::InitUI() {
    // Added once per opening and removed when the popup goes, so a press flips its setting once.
    RemoveSwitchListeners();
    if (SoundButton) SoundButton->AddListener([this] { ToggleSound(); }, this);
    if (VibrateButton) VibrateButton->AddListener([this] { ToggleVibratrion(); }, this);
    if (MusicButton) MusicButton->AddListener([this] { ToggleMusic(); }, this);
    if (EnglishButton) EnglishButton->AddListener([this] { ChooseLanguage(Engine::Localization::English); }, this);
    if (ChineseButton) ChineseButton->AddListener([this] { ChooseLanguage(Engine::Localization::Chinese); }, this);
    if (ReplayTutorialButton) ReplayTutorialButton->AddListener([this] { ReplayTutorial(); }, this);
    SetIcon();
}

void UIHomeSetting::OnDisable() {
    RemoveSwitchListeners();
}

void UIHomeSetting::RemoveSwitchListeners() {
    for (Engine::Button* b : {SoundButton, VibrateButton, MusicButton, EnglishButton, ChineseButton, ReplayTutorialButton})
        if (b) b->RemoveListeners(this);
}

void UIHomeSetting::ToggleMusic() {
    if (Unit::Player* player = Unit::Player::Get()) player->ToggleMusicSetting();
    SetIcon();
}

void UIHomeSetting::ToggleSound() {
    if (Unit::Player* player = Unit::Player::Get()) player->ToggleSoundSetting();
    SetIcon();
}

void UIHomeSetting::ToggleVibratrion() {
    if (Unit::Player* player = Unit::Player::Get()) player->ToggVibrateSetting();
    SetIcon();
}

void UIHomeSetting::ChooseLanguage(const char* code) {
    if (auto* ui = Manager::UIManager::Get()) ui->SetLanguage(code);
    SetIcon();
}

void UIHomeSetting::ReplayTutorial() {
    if (auto* ui = Manager::UIManager::Get()) ui->ReplayTutorial();
}

void UIHomeSetting::SetIcon() {
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return;
    auto face = [](Engine::GameObject* on, Engine::GameObject* off, bool value) {
        if (on) on->SetActive(value);
        if (off) off->SetActive(!value);
    };
    face(msBtnOn, msBtnOff, player->GetMusicSetting());
    face(sbtnOn, sbtnOff, player->GetSoundSetting());
    face(vbtnOn, vbtnOff, player->GetVibrateSetting());
    const Engine::Localization* texts = Texts(GetWorld());
    const bool chinese = texts && texts->Language() == Engine::Localization::Chinese;
    const Engine::Color chosen = Kit::Gold;
    const Engine::Color other{1.0f, 1.0f, 1.0f, 0.15f};
    if (englishFrame) englishFrame->SetOutline(8.0f, chinese ? other : chosen);
    if (chineseFrame) chineseFrame->SetOutline(8.0f, chinese ? chosen : other);
}

namespace {

// One row: an icon, the setting's name and its switch, whose two faces say ON and OFF.
Engine::Button& SwitchRow(Engine::World& world, Engine::UIElement& panel, const char* name, float y, const char* icon,
                          const char* label, Engine::GameObject*& on, Engine::GameObject*& off) {
    Engine::UIElement& row = Kit::Element(world, name, &panel, {0, y}, {800, 150});
    Kit::Panel(row, Kit::Shade, 30.0f);
    Engine::UIElement& image = Kit::Anchored(world, "Icon", &row, {0.0f, 0.5f}, {0.0f, 0.5f}, {30, 0}, {90, 90});
    image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
    Engine::UIElement& text = Kit::Anchored(world, "Label", &row, {0.0f, 0.5f}, {0.0f, 0.5f}, {145, 0}, {390, 90});
    Kit::Label(text, GetTranslation(world, label), Kit::TitleText, Engine::TextAlign::MiddleLeft, true)
        .SetShrinkToFit(true);
    Engine::UIElement& button =
        Kit::Anchored(world, "Switch", &row, {1.0f, 0.5f}, {1.0f, 0.5f}, {-26, 0}, {220, 110});
    Engine::Button& b = Kit::MakeButton(button, Engine::Color::Clear(), "", Kit::TitleText, 55.0f);
    auto faceOf = [&](const char* faceName, Engine::Color color, const char* term) {
        Engine::UIElement& face = Kit::Fill(world, faceName, &button);
        Kit::Panel(face, color, 55.0f);
        Engine::UIElement& faceText = Kit::Fill(world, "Label", &face);
        Kit::Label(faceText, GetTranslation(world, term), Kit::TitleText, Engine::TextAlign::MiddleCenter, true)
            .SetShrinkToFit(true);
        return &face.GetGameObject();
    };
    on = faceOf("On", Kit::Good, "Setting_On");
    off = faceOf("Off", {0.38f, 0.40f, 0.46f, 1.0f}, "Setting_Off");
    return b;
}

}  // namespace

UIHomeSetting& UIHomeSetting::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "UIHomeSetting", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<UIHomeSetting>();
    popup.IsGameplayUI = true;
    popup.IsActiveBackButton = true;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {900, 1360});
    Kit::PopupTitle(world, panel, GetTranslation(world, "Setting_Title"), 590, {820, 120}, 80.0f)
        .SetShrinkToFit(true);

    popup.MusicButton =
        &SwitchRow(world, panel, "Music", 420, "ui_icon_music", "Setting_Music", popup.msBtnOn, popup.msBtnOff);
    popup.SoundButton =
        &SwitchRow(world, panel, "Sound", 250, "ui_icon_sound", "Setting_Sound", popup.sbtnOn, popup.sbtnOff);
    popup.VibrateButton = &SwitchRow(world, panel, "Vibrate", 80, "ui_icon_vibrate", "Setting_Vibrate",
                                     popup.vbtnOn, popup.vbtnOff);

    // The language: each named in its own script, so that a player can find theirs in either.
    Engine::UIElement& language = Kit::Element(world, "LanguageChoice", &panel, {0, -140}, {800, 250});
    Kit::Panel(language, Kit::Shade, 30.0f);
    Engine::UIElement& languageText = Kit::Element(world, "Label", &language, {0, 70}, {740, 70});
    Kit::Label(languageText, GetTranslation(world, "Setting_Language"), Kit::TitleText, Engine::TextAlign::MiddleCenter,
               true, Kit::TextSoft)
        .SetShrinkToFit(true);
    auto choice = [&](const char* name, float x, const char* shown, Engine::Image*& frame) -> Engine::Button& {
        Engine::UIElement& box = Kit::Element(world, name, &language, {x, -40}, {340, 120});
        Engine::Button& b = Kit::MakeButton(box, Kit::PanelMid, shown, Kit::TitleText, 30.0f);
        frame = box.GetGameObject().GetComponent<Engine::Image>();
        return b;
    };
    popup.EnglishButton = &choice("English", -190, "English", popup.englishFrame);
    popup.ChineseButton = &choice("Chinese", 190, "中文", popup.chineseFrame);

    Engine::UIElement& replay = Kit::Element(world, "ReplayTutorialButton", &panel, {0, -360}, {800, 130});
    popup.ReplayTutorialButton =
        &Kit::MakeButton(replay, Kit::PanelMid, GetTranslation(world, "Setting_Replay_Tutorial"), Kit::TitleText, 30.0f);

    Engine::UIElement& close = Kit::Element(world, "CloseButton", &panel, {0, -560}, {520, 130});
    popup.CloseButton = &Kit::MakeButton(close, Kit::Accent, GetTranslation(world, "Setting_Close"), Kit::TitleText, 36.0f);

    popup.FinishBuild();
    return popup;
}

}  // namespace UI
