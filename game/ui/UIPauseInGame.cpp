/*
 * Builds the pause screen and answers its buttons. Build creates the elements once and connects
 * the buttons to the methods here, while InitUI resets what an earlier opening left behind.
 * Quitting takes two steps: GoHomeClicked raises the question, then OnReturnClicked takes it back
 * or OnQuitClicked ends the run as lost. IsConfirmOpen ties these together, as it holds back the
 * continue button and the back key while the question is up.
 */
#include "game/ui/UIPauseInGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/run/GameplayManager.h"
#include "game/ui/SettingSwitches.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPauseSkillContent.h"
#include "game/ui/UIText.h"

namespace UI {

void UIPauseInGame::InitUI() {
    quitting = false;
    // Confirming the quit hides the screen with the question still up, so it is put away here
    // before the screen is used again.
    if (confirmBox) confirmBox->SetActive(false);
    InitSound();
    if (languageLabel) languageLabel->SetText(OtherLanguageName());
    for (UIPauseSkillContent* content : skillContents) content->InitUI();
}

namespace {
// A missing localization table counts as not Chinese, so the switch then offers Chinese.
bool InChinese(const Engine::World& world) {
    const Engine::Localization* texts = world.GetService<Engine::Localization>();
    return texts && texts->Language() == Engine::Localization::Chinese;
}
}  // namespace

std::string UIPauseInGame::OtherLanguageName() const {
    return InChinese(GetWorld()) ? "English" : "中文";
}

void UIPauseInGame::SwitchLanguage() {
    Manager::UIManager* ui = Manager::UIManager::Get();
    if (!ui) {
        Utils::Wiring::Missing("the screen manager (UIManager) for the pause screen's language switch");
        return;
    }
    ui->SetLanguage(InChinese(GetWorld()) ? Engine::Localization::English : Engine::Localization::Chinese);
    // Written after the switch, because the name depends on the language now in use: going from
    // English to Chinese makes the label read "English".
    if (languageLabel) languageLabel->SetText(OtherLanguageName());
}

void UIPauseInGame::InitSound() {
    if (settings) settings->InitSound();
}

void UIPauseInGame::Continute() {
    if (IsConfirmOpen()) return;
    Hide();
}

void UIPauseInGame::GoHomeClicked() {
    // Without the animator the question could be neither answered nor detected by IsConfirmOpen,
    // so it is not raised at all.
    if (!confirmBox || !popupConfirmAnim) return;
    // The box is made active before its opening animation is played on it.
    confirmBox->SetActive(true);
    popupConfirmAnim->Play(Engine::UIStateAnimator::Open);
}

void UIPauseInGame::OnReturnClicked() {
    if (!IsConfirmOpen()) return;
    Engine::GameObject* box = confirmBox;
    // The box stays active until the closing animation has finished and is switched off in the
    // callback. A second press during that time is stopped by the IsConfirmOpen check above.
    popupConfirmAnim->Play(Engine::UIStateAnimator::Close, [box] { box->SetActive(false); });
}

// A box that is still fading out is active but already in the Close state, and counts as closed.
// Continue and the back key therefore work again without waiting for the animation.
bool UIPauseInGame::IsConfirmOpen() const {
    return confirmBox && confirmBox->ActiveInHierarchy() && popupConfirmAnim &&
           popupConfirmAnim->CurrentState() != Engine::UIStateAnimator::Close;
}

bool UIPauseInGame::CanBack() const {
    return UIBase::CanBack() && !IsConfirmOpen();
}

void UIPauseInGame::OnQuitClicked() {
    if (quitting || !IsOpen()) return;
    Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    if (!gm) return;
    // Set only once the gameplay manager is known to exist, so a failed attempt leaves the button
    // usable. From here on, further presses return at the top until InitUI clears the flag.
    quitting = true;
    Hide();
    // The lose screen waits for this screen to have closed and returned time.
    gm->ShowPopupEndGame(false);
}

void UIPauseInGame::ToggleSound() {
    if (settings) settings->ToggleSound();
}
void UIPauseInGame::ToggleMusic() {
    if (settings) settings->ToggleMusic();
}
void UIPauseInGame::ToggVibration() {
    if (settings) settings->ToggVibration();
}

UIPauseInGame& UIPauseInGame::Build(Engine::World& world, Engine::UIElement& root, int slots, int stars) {
    Engine::UIElement& screen = Kit::Fill(world, "UIPauseInGame", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& pause = go.AddComponent<UIPauseInGame>();
    pause.IsGameplayUI = true;
    pause.IsControllTimeScale = true;
    pause.IsActiveBackButton = true;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {920, 1400});
    Kit::PopupTitle(world, panel, GetTranslation(world, "Pause_Title"), 600, {840, 130});

    pause.skillContents.push_back(
        &UIPauseSkillContent::Build(world, panel, SkillLotsType::ActiveSkill, {0, 400}, slots, stars));
    pause.skillContents.push_back(
        &UIPauseSkillContent::Build(world, panel, SkillLotsType::PassiveSkill, {0, 130}, slots, stars));
    pause.settings = &SettingSwitches::Build(world, panel, {0, -140});

    Engine::UIElement& language = Kit::Element(world, "LanguageButton", &panel, {330, 600}, {200, 96});
    // The text given here is only a first value; InitUI replaces it with the name of the other
    // language.
    pause.languageButton = &Kit::MakeButton(language, Kit::PanelMid, "中文", Kit::BodyText, 24.0f);
    pause.languageButton->AddListener([&pause] { pause.SwitchLanguage(); }, &pause);
    // The label is the child MakeButton has just created, so this lookup has to follow it.
    pause.languageLabel = language.GetGameObject().GetComponentInChildren<Engine::Text>();

    // Makes a translated button that calls one of this screen's methods. The method pointer is
    // captured by value because the parameter ends with the call, while the reference leads to the
    // component, which lives on after Build.
    auto button = [&](const char* name, Engine::UIElement& parent, Engine::Vector2 at, Engine::Vector2 size,
                      Engine::Color color, const char* label, void (UIPauseInGame::*click)()) {
        Engine::UIElement& e = Kit::Element(world, name, &parent, at, size);
        Kit::MakeButton(e, color, GetTranslation(world, label), Kit::TitleText, 36.0f)
            .AddListener([&pause, click] { (pause.*click)(); }, &pause);
        return &e;
    };
    button("ButtonContinue", panel, {0, -400}, {700, 150}, Kit::Good, "Pause_Continue", &UIPauseInGame::Continute);
    // Positions are centres: continue covers -475 to -325 and quit -645 to -515, which leaves 40
    // units between them and 55 above the panel's lower edge at -700.
    button("ButtonQuit", panel, {0, -580}, {700, 130}, Kit::Danger, "Pause_Quit", &UIPauseInGame::GoHomeClicked);

    // The quit question, over everything else of the screen.
    Engine::UIElement& confirm = Kit::Fill(world, "Confirm", &screen);
    // Takes the presses over the whole screen, so the buttons of the pause panel cannot be reached
    // while the question is up.
    Kit::Panel(confirm, Kit::Dim, 0.0f, true);
    Engine::UIElement& box = Kit::Element(world, "Box", &confirm, {0, 0}, {860, 620});
    Kit::Panel(box, Kit::PanelMid, 40.0f).SetOutline(6.0f, {1.0f, 1.0f, 1.0f, 0.2f});
    Engine::UIElement& ask = Kit::Element(world, "Question", &box, {0, 170}, {780, 130});
    Kit::Label(ask, GetTranslation(world, "Pause_Quit_Title"), 60.0f, Engine::TextAlign::MiddleCenter, true,
               Kit::Gold);
    Engine::UIElement& warn = Kit::Element(world, "Warning", &box, {0, 50}, {780, 110});
    Kit::Label(warn, GetTranslation(world, "Pause_Quit_Warning"), Kit::BodyText, Engine::TextAlign::MiddleCenter,
               false, Kit::TextSoft);
    button("ButtonCancel", box, {-200, -180}, {340, 140}, Kit::PanelDark, "Pause_Quit_Cancel",
           &UIPauseInGame::OnReturnClicked);
    button("ButtonConfirm", box, {200, -180}, {340, 140}, Kit::Danger, "Pause_Quit_Confirm",
           &UIPauseInGame::OnQuitClicked);
    // The animator sits on the full-screen element and not on the box, so the darkening and the
    // box open and close as one.
    pause.popupConfirmAnim = &confirm.GetGameObject().AddComponent<Engine::UIStateAnimator>();
    pause.confirmBox = &confirm.GetGameObject();
    // Starts hidden; GoHomeClicked makes it active.
    confirm.GetGameObject().SetActive(false);

    // Called last, when the flags, references and children of the screen are all in place.
    pause.FinishBuild();
    return pause;
}

}  // namespace UI
