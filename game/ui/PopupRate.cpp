/*
 * Takes the player from choosing stars to the store's review. Build creates the star row and the
 * buttons and wires their clicks to SelectStars and SelectYes; InitUI puts the popup back to five
 * lit stars. The choice is held twice, as the number resultRate and as the stars' animation
 * states, and SelectStars changes both together. SelectYes records the rating, then either hides
 * the popup or leaves a routine to open the review in a later frame; the id in reviewRoutine lets
 * Hide cancel it.
 */
#include "game/ui/PopupRate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/player/Player.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIText.h"

namespace UI {

// Undoes what the last use left behind: the lock isSelectYes and any unlit stars. With resultRate
// back at 5, confirming without touching a star counts as five.
void PopupRate::InitUI() {
    isSelectYes = false;
    resultRate = 5;
    for (Engine::UIStateAnimator* star : stars) star->Play(IdleAnim);
    ShowButtonYes();
}

// The id counts from 0: id 2 gives resultRate 3, plays SelectAnim on stars 0 to 2 and UnSelectAnim
// on stars 3 and 4. An id outside the row changes nothing.
void PopupRate::SelectStars(int id) {
    if (id < 0 || id >= static_cast<int>(stars.size())) return;
    resultRate = id + 1;
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        stars[static_cast<size_t>(i)]->Play(i <= id ? SelectAnim : UnSelectAnim);
}

int PopupRate::SelectedStars() const {
    int n = 0;
    // Idle counts as chosen because the lit stars rest in it after InitUI, so the result is 5
    // then, and 3 once SelectStars(2) has run.
    for (const Engine::UIStateAnimator* star : stars)
        n += star->CurrentState() == SelectAnim || star->CurrentState() == IdleAnim ? 1 : 0;
    return n;
}

bool PopupRate::IsActiveButtonYes() const {
    return btnYes && btnYes->GetGameObject().ActiveInHierarchy();
}

void PopupRate::ShowButtonYes() {
    if (btnYes) btnYes->GetGameObject().SetActive(true);
}

void PopupRate::SelectYes() {
    // The flag keeps a second press from recording the rating or starting the review again, which
    // matters while the popup stays open; InitUI clears it.
    if (isSelectYes || !IsOpen()) return;
    isSelectYes = true;
    // Recorded before the split below, because four stars or fewer return early.
    if (Unit::Player* player = Unit::Player::Get())
        player->ChangeProfile([](Unit::DataPlayer& d) { d.SetRated(); });
    if (resultRate <= 4) {
        Hide();
        return;
    }
    // The store's review: request the flow, then launch it; a failure of either closes the prompt.
    Engine::ReviewService& review = Engine::PlatformServices::Of(GetWorld()).Review();
    // The steps wait a frame, so reviewRoutine is already set when they run and Hide can stop them
    // until then. The review service is held by reference and has to outlive that wait.
    reviewRoutine = GetWorld().StartRoutine(this, Engine::Routine().NextFrame().Do([this, &review] {
        // Cleared first, since from here on there is no waiting step left for Hide to stop.
        reviewRoutine = 0;
        const Engine::ReviewService::Result request = review.RequestReviewFlow();
        if (!request.Ok()) {
            Engine::Log::Warn("review: the request failed with code {}", request.error);
            // The base version is called directly, so this path closes the popup without this
            // class's call to OnRateUsTimer.
            UIBase::Hide();
            return;
        }
        const Engine::ReviewService::Result launch = review.LaunchReviewFlow();
        if (!launch.Ok()) {
            Engine::Log::Warn("review: the launch failed with code {}", launch.error);
            UIBase::Hide();
        }
    }));
}

void PopupRate::Hide() {
    // Closing between the press and the next frame cancels the review, which would otherwise start
    // for a closed popup.
    if (reviewRoutine) GetWorld().GetRoutines().Stop(reviewRoutine);
    reviewRoutine = 0;
    // Closed without a rating, the prompt is due again.
    if (auto* ui = Manager::UIManager::Get()) ui->OnRateUsTimer();
    UIBase::Hide();
}

PopupRate& PopupRate::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "PopupRate", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<PopupRate>();
    popup.IsGameplayUI = true;
    popup.IsActiveBackButton = true;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {920, 900});
    Kit::PopupTitle(world, panel, GetTranslation(world, "Rate_Title"), 330, {840, 130});
    Engine::UIElement& about = Kit::Element(world, "About", &panel, {0, 220}, {840, 90});
    Kit::Label(about, GetTranslation(world, "Rate_About"), Kit::BodyText, Engine::TextAlign::MiddleCenter, false,
               Kit::TextSoft);

    Engine::UIElement& row = Kit::Element(world, "Stars", &panel, {0, 50}, {800, 160});
    // Centres run from -320 to 320 in steps of 160, so stars 140 wide stand 20 apart with star 2
    // in the middle. The listener copies i, because the loop variable is gone when a press comes.
    for (int i = 0; i < 5; ++i) {
        Engine::UIElement& star =
            Kit::Element(world, "Star" + std::to_string(i), &row, {-320.0f + 160.0f * static_cast<float>(i), 0}, {140, 140});
        star.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_star_empty");
        auto& button = star.GetGameObject().AddComponent<Engine::Button>();
        button.AddListener([&popup, i] { popup.SelectStars(i); }, &popup);
        Engine::UIElement& fill = Kit::Fill(world, "Fill", &star);
        // The filled image covers the empty one and must not take the press meant for the star's
        // button.
        fill.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_star_full").SetRaycastTarget(false);
        // The filled star's states: lit at rest, popping in when chosen, gone when not.
        auto& anim = fill.GetGameObject().AddComponent<Engine::UIStateAnimator>();
        Engine::UIAnimState idle;
        idle.scaleTo = 1.0f;
        idle.alphaTo = 1.0f;
        anim.AddState(IdleAnim, idle);
        Engine::UIAnimState select;
        select.duration = 0.2f;
        // OutBack runs a little past its target, so a star shrinking from 1.3 dips just under 1.0
        // before it settles.
        select.ease = Engine::Ease::OutBack;
        select.scaleFrom = 1.3f;
        select.scaleTo = 1.0f;
        select.alphaTo = 1.0f;
        anim.AddState(SelectAnim, select);
        Engine::UIAnimState unselect;
        unselect.duration = 0.1f;
        unselect.scaleTo = 1.0f;
        unselect.alphaTo = 0.0f;
        anim.AddState(UnSelectAnim, unselect);
        popup.stars.push_back(&anim);
    }

    Engine::UIElement& yes = Kit::Element(world, "ButtonYes", &panel, {0, -170}, {560, 150});
    popup.btnYes = &Kit::MakeButton(yes, Kit::Good, GetTranslation(world, "Rate_Yes"), 56.0f, 40.0f);
    popup.btnYes->AddListener([&popup] { popup.SelectYes(); }, &popup);
    Engine::UIElement& close = Kit::Element(world, "CloseButton", &panel, {0, -340}, {480, 110});
    popup.CloseButton = &Kit::MakeButton(close, Kit::PanelMid, GetTranslation(world, "Popup_Close"),
                                         Kit::TitleText, 32.0f);

    popup.FinishBuild();
    return popup;
}

}  // namespace UI
