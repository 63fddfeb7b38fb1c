/*
 * Offers a revival after death while a count runs towards defeat. A free revival, a watched
 * advertisement, a refusal and the end of the count lead to two outcomes, OnClicked() and
 * OnCloseClicked(), and the shared decided flag lets only the first of them act in each opening.
 * InitUI() resets that flag and restarts the count, so both depend on opening through the base
 * class's Show(). Hide() ends the count before the base class closes the screen.
 */
#include "game/ui/UIDie.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

void UIDie::InitUI() {
    decided = false;
    const Unit::Player* player = Unit::Player::Get();
    // Without a player this is false, and the advertisement button shows.
    const bool free = player && player->RevivalCount() > 0;
    if (buttonFreeRive) buttonFreeRive->SetActive(free);
    if (buttonRivaAds) buttonRivaAds->SetActive(!free);

    // CountDown, CountDown - 1, ... 1, each for CountStep real seconds, then the defeat.
    auto& routines = GetWorld().GetRoutines();
    routines.Stop(countRoutine);
    countDown = CountDown;
    Engine::Routine routine;
    // With a CountDown of 3 the steps write 3, 2 and 1, each staying for CountStep, and the defeat
    // follows after 3 * CountStep. Real seconds are needed because this screen stops the game. The
    // count starts together with the opening animation, not after it.
    for (int i = 0; i < CountDown; ++i) {
        routine
            .Do([this] {
                if (textCountDown) textCountDown->SetText(std::to_string(countDown));
                countDown -= 1;
            })
            .WaitRealSeconds(CountStep);
    }
    routine.Do([this] { OnCloseClicked(); });
    countRoutine = GetWorld().StartRoutine(this, std::move(routine));
}

void UIDie::OnClicked() {
    // An advertisement that ends after the defeat was chosen (or the screen closed) revives nothing.
    if (decided || !GetGameObject().ActiveInHierarchy()) return;
    // The screen stays active during its closing animation, so the active check alone would let a
    // second click revive again.
    decided = true;
    if (auto* player = Unit::Player::Get()) player->Revival();
    Hide();
}

void UIDie::OnClickAds() {
    // decided is only read here, not set: an advertisement closed early must leave the choice
    // open. The reward goes through OnClicked(), which checks again when it arrives.
    if (decided) return;
    ShowRewardedAd([this] { OnClicked(); }, RevivePlacement);
}

void UIDie::HoldCountdowns(bool hold) {
    // The count stands still while the revival advertisement shows and goes on where it was if it is
    // closed before its end.
    GetWorld().GetRoutines().SetPaused(countRoutine, hold);
}

// Reached from the refusal button and from the last step of the count.
void UIDie::OnCloseClicked() {
    if (decided || !GetGameObject().ActiveInHierarchy()) return;
    decided = true;
    // The lose screen waits for this one to close.
    if (auto* gm = Manager::GameplayManager::Get()) gm->ShowPopupEndGame(false);
    Hide();
}

void UIDie::Hide() {
    // Hide() can also be called with nothing decided. A count left running could then reach zero
    // during the closing animation, while the screen is still active, and end the run. This also
    // ends a count that is paused behind an advertisement.
    GetWorld().GetRoutines().Stop(countRoutine);
    UIBase::Hide();
}

UIDie& UIDie::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "UIDie", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& die = go.AddComponent<UIDie>();
    die.IsGameplayUI = true;
    die.IsControllTimeScale = true;
    // Closing it without a choice would leave the run stopped.
    die.IsActiveBackButton = false;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {900, 1160});

    Kit::PopupTitle(world, panel, GetTranslation(world, "Revive_Title"), 450, {840, 130}, 90.0f);

    Engine::UIElement& ring = Kit::Element(world, "CountDown", &panel, {0, 160}, {340, 340});
    Kit::Panel(ring, Kit::Shade, 170.0f).SetOutline(10.0f, Kit::Danger);
    Engine::UIElement& number = Kit::Fill(world, "Value", &ring);
    // Only a first text; InitUI() starts the count anew at each opening.
    die.textCountDown =
        &Kit::Label(number, std::to_string(die.CountDown), 180.0f, Engine::TextAlign::MiddleCenter, true);

    // The two revival buttons share their place: only one shows.
    auto reviveButton = [&](const char* name, const char* icon, std::function<void()> click) {
        Engine::UIElement& button = Kit::Element(world, name, &panel, {0, -180}, {720, 180});
        // The click differs per button, while the owner is the screen for both. The button's own
        // text stays empty because icon and label are separate children.
        Kit::MakeButton(button, Kit::Good, "", Kit::TitleText, 40.0f).AddListener(std::move(click), &die);
        Engine::UIElement& image =
            Kit::Anchored(world, "Icon", &button, {0.0f, 0.5f}, {0.0f, 0.5f}, {50, 0}, {100, 100});
        image.GetGameObject()
            .AddComponent<Engine::Image>(Engine::Color::White(), icon)
            .SetRaycastTarget(false);
        Engine::UIElement& label =
            Kit::Anchored(world, "Label", &button, {0.0f, 0.5f}, {0.0f, 0.5f}, {170, 0}, {500, 120});
        Kit::Label(label, GetTranslation(world, "Revive_Button"), 60.0f, Engine::TextAlign::MiddleCenter,
                   true);
        return &button.GetGameObject();
    };
    die.buttonFreeRive = reviveButton("ButtonFreeRevive", "ui_icon_heart", [&die] { die.OnClicked(); });
    die.buttonRivaAds = reviveButton("ButtonAdsRevive", "ui_icon_ad", [&die] { die.OnClickAds(); });

    // Not assigned to CloseButton, whose listener calls Hide() alone: the screen would close with
    // neither a revival nor a defeat.
    Engine::UIElement& decline = Kit::Element(world, "NoThanks", &panel, {0, -420}, {520, 120});
    Kit::MakeButton(decline, Kit::PanelMid, "", Kit::TitleText, 32.0f)
        .AddListener([&die] { die.OnCloseClicked(); }, &die);
    Engine::UIElement& declineText = Kit::Fill(world, "Label", &decline);
    Kit::Label(declineText, GetTranslation(world, "No_Thanks"), Kit::TitleText, Engine::TextAlign::MiddleCenter, true,
               Kit::TextSoft);

    // Comes after the content is built, as it leaves the screen inactive until Show().
    die.FinishBuild();
    return die;
}

}  // namespace UI
