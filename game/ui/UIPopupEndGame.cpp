/*
 * Runs the coin reward of a finished run, from the offer to the payout. A derived screen calls
 * ResetResult, sets currentCoin and currentKill and calls OfferReward; the buttons then lead
 * through OnClickAds and DoubleReward, or straight to TakeReward, which pays whatever currentCoin
 * holds. The flags showAds and rewardTaken let each of those two steps happen once per opening.
 * The coin count is a tween registered with this popup as its target, which is how the methods
 * find, finish or drop it.
 */
#include "game/ui/UIPopupEndGame.h"

#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/common/SoundEffects.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

// The bounds are exclusive: 179 seconds gives 10, 180 gives 5, 300 gives 3 and 540 gives 2.
int UIPopupEndGame::Multiple(int seconds) {
    if (seconds < 180) return 10;
    if (seconds < 300) return 5;
    if (seconds < 540) return 3;
    return 2;
}

void UIPopupEndGame::ResetResult(int seconds) {
    rewardTaken = false;
    showAds = false;
    // A count left over from an earlier opening would go on overwriting currentCoin, so it is
    // dropped here before the screen sets its own value.
    GetWorld().Tweens().Kill(this);
    multiple = Multiple(seconds);
    if (textMultiple) textMultiple->SetFormat("x{0}", multiple);
}

void UIPopupEndGame::StartNoThanks() {
    if (noThanksText) noThanksText->SetText(GetTranslation(GetWorld(), NoThanksKey));
    if (noThanks) noThanks->SetActive(false);
    auto& routines = GetWorld().GetRoutines();
    // The old routine has to be stopped while its id is still known; once the id is overwritten it
    // could no longer be cancelled and would reveal the button too early.
    routines.Stop(noThanksRoutine);
    noThanksRoutine = GetWorld().StartRoutine(
        this, Engine::Routine()
                  .WaitRealSeconds(static_cast<float>(Utils::Constant::TIME_DELAY_NO_THANKS))
                  .Do([this] {
                      if (noThanks) noThanks->SetActive(true);
                  }));
}

void UIPopupEndGame::OfferReward(bool offer) {
    if (RewardButton) RewardButton->SetActive(offer);
    if (offer) {
        StartNoThanks();
        return;
    }
    // An earlier offer may have left its delay running; the button is shown at once instead.
    GetWorld().GetRoutines().Stop(noThanksRoutine);
    if (noThanks) noThanks->SetActive(true);
    if (noThanksText) noThanksText->SetText(GetTranslation(GetWorld(), HomeKey));
}

void UIPopupEndGame::WriteCoin() {
    if (textCoin) textCoin->SetText(std::to_string(currentCoin));
}

void UIPopupEndGame::CountCoins(int from, int to, float seconds, std::function<void()> done) {
    auto& tweens = GetWorld().Tweens();
    // Two counts under the same target would both write currentCoin, so the running one goes
    // first. The start value is then written at once, without waiting for the first tween step.
    tweens.Kill(this);
    currentCoin = from;
    WriteCoin();
    tweens
        .Value(static_cast<float>(from), static_cast<float>(to), seconds,
               [this](float v) {
                   currentCoin = static_cast<int>(v);
                   WriteCoin();
               })
        .SetTarget(this)
        .SetUpdate(true)
        .OnComplete([this, to, done = std::move(done)] {
            // The steps are floats cut down to whole coins, and a float cannot hold every int
            // above 16,777,216, so the exact target is assigned at the end. It is set before done
            // runs, so the callback sees the final amount.
            currentCoin = to;
            WriteCoin();
            if (done) done();
        });
}

bool UIPopupEndGame::IsCounting() const {
    return GetWorld().Tweens().IsTweening(this);
}

void UIPopupEndGame::OnClickAds() {
    // DoubleReward repeats this test, because the state can change between the press and the
    // reward's arrival.
    if (showAds || rewardTaken) return;
    ShowRewardedAd([this] { DoubleReward(); }, RewardPlacement);
}

void UIPopupEndGame::HoldCountdowns(bool hold) {
    // The decline button's delay counts only the time the screen itself is in sight.
    GetWorld().GetRoutines().SetPaused(noThanksRoutine, hold);
}

void UIPopupEndGame::DoubleReward() {
    // Earned once per screen; a reward that arrives after the run was closed changes nothing.
    if (showAds || rewardTaken || !GetGameObject().ActiveInHierarchy()) return;
    // Set before the count starts, so a repeated reward callback stops at the check above and
    // cannot multiply the coins again.
    showAds = true;
    // A count still under way lands first, so the multiplier applies to the run's whole coins.
    GetWorld().Tweens().Kill(this, true);
    // The panel stays up while the coins count and is taken down by the count's completion
    // callback.
    if (blockPanel) blockPanel->SetActive(true);
    if (RewardButton) RewardButton->SetActive(false);
    // The product is formed in 64 bits and capped, since it can exceed an int: 300,000,000 coins
    // times 10 would be 3,000,000,000, and the count then goes to 2,147,483,647.
    const long long target = static_cast<long long>(multiple) * currentCoin;
    Game::SoundEffects::Play(Game::SoundEffects::Cue::CoinMultiply);
    const int to = static_cast<int>(std::min<long long>(target, INT_MAX));
    CountCoins(currentCoin, to, MultiplyTime, [this] {
        if (blockPanel) blockPanel->SetActive(false);
    });
    // Only the wording changes here. If the decline delay is still running, the button appears
    // when it ends, already reading as the way home.
    if (noThanksText) noThanksText->SetText(GetTranslation(GetWorld(), HomeKey));
}

void UIPopupEndGame::TakeReward() {
    // Two presses in one frame grant the reward once.
    if (rewardTaken) return;
    rewardTaken = true;
    // The player gets what the label is counting to, even when pressed before the count ends.
    GetWorld().Tweens().Kill(this, true);
    // Without a player nothing is granted, yet the run is still ended below, with the derived
    // screen saying whether it was won.
    if (auto* player = Unit::Player::Get()) {
        player->AddCoin(currentCoin);
        player->AddEnemyKill(currentKill);
    }
    if (auto* gm = Manager::GameplayManager::Get()) gm->EndGame(IsWin());
}

// Stops the delay and the count so that neither writes to a closed screen. The count is dropped
// where it stands, unlike in TakeReward, which completes it before paying.
void UIPopupEndGame::Hide() {
    GetWorld().GetRoutines().Stop(noThanksRoutine);
    GetWorld().Tweens().Kill(this);
    UIBase::Hide();
}

namespace {

// Builds one row of icon, caption and right-aligned number, and returns the number's text for the
// caller to keep and update.
Engine::Text& ResultRow(Engine::World& world, Engine::UIElement& panel, const char* name, float y,
                        const char* icon, const std::string& label) {
    Engine::UIElement& row = Kit::Element(world, name, &panel, {0, y}, {780, 110});
    Kit::Panel(row, Kit::Shade, 26.0f);
    Engine::UIElement& image =
        Kit::Anchored(world, "Icon", &row, {0.0f, 0.5f}, {0.0f, 0.5f}, {30, 0}, {70, 70});
    image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
    Engine::UIElement& text =
        Kit::Anchored(world, "Label", &row, {0.0f, 0.5f}, {0.0f, 0.5f}, {124, 0}, {330, 80});
    Kit::Label(text, label, Kit::TitleText, Engine::TextAlign::MiddleLeft, false, Kit::TextSoft);
    Engine::UIElement& value =
        Kit::Anchored(world, "Value", &row, {1.0f, 0.5f}, {1.0f, 0.5f}, {-34, 0}, {330, 80});
    return Kit::Label(value, "0", 60.0f, Engine::TextAlign::MiddleRight, true);
}

}  // namespace

// Stores the widgets in popup as it creates them, so the other methods can reach them. It does not
// call FinishBuild: the derived Build does that after adding its own parts to the returned panel.
Engine::UIElement& UIPopupEndGame::BuildResult(Engine::World& world, Engine::UIElement& screen,
                                               UIPopupEndGame& popup, const std::string& title,
                                               Engine::Color titleColor, float panelHeight, float titleY,
                                               float zoneY, float rowsY, float rewardY, float noThanksY) {
    popup.IsGameplayUI = true;
    popup.IsControllTimeScale = true;
    // Only the return home closes the screen: closing it otherwise would leave the run stopped.
    popup.IsActiveBackButton = false;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {940, panelHeight});

    Kit::PopupTitle(world, panel, title, titleY, {880, 130}, 90.0f, titleColor);
    Engine::UIElement& zone = Kit::Element(world, "Zone", &panel, {0, zoneY}, {880, 80});
    popup.textZone = &Kit::Label(zone, "", Kit::TitleText, Engine::TextAlign::MiddleCenter, true);

    popup.textKillCount =
        &ResultRow(world, panel, "Kills", rowsY, "ui_icon_skull", GetTranslation(world, "Result_Kills"));
    // Rows are 110 high, so a step of 130 leaves a gap of 20 between them.
    popup.textCoin = &ResultRow(world, panel, "Coins", rowsY - 130.0f, "ui_icon_coin",
                                GetTranslation(world, "Result_Coins"));
    popup.textCoin->SetColor(Kit::Gold);

    // The multiplier: an advertisement sign, the factor and what the button does.
    Engine::UIElement& reward = Kit::Element(world, "RewardButton", &panel, {0, rewardY}, {780, 180});
    Kit::MakeButton(reward, Kit::Good, "", Kit::TitleText, 40.0f)
        .AddListener([&popup] { popup.OnClickAds(); }, &popup);
    Engine::UIElement& ad =
        Kit::Anchored(world, "Icon", &reward, {0.0f, 0.5f}, {0.0f, 0.5f}, {40, 0}, {100, 100});
    ad.GetGameObject()
        .AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_ad")
        .SetRaycastTarget(false);
    Engine::UIElement& factor =
        Kit::Anchored(world, "Multiple", &reward, {0.0f, 0.5f}, {0.0f, 0.5f}, {160, 0}, {200, 120});
    // Only a starting text; ResetResult writes the factor of the actual run.
    popup.textMultiple = &Kit::Label(factor, "x2", 80.0f, Engine::TextAlign::MiddleLeft, true, Kit::Gold);
    Engine::UIElement& what =
        Kit::Anchored(world, "Label", &reward, {1.0f, 0.5f}, {1.0f, 0.5f}, {-36, 0}, {380, 120});
    Kit::Label(what, GetTranslation(world, "Result_Multiply"), Kit::TitleText, Engine::TextAlign::MiddleRight,
               true);
    popup.RewardButton = &reward.GetGameObject();

    Engine::UIElement& decline = Kit::Element(world, "NoThanks", &panel, {0, noThanksY}, {520, 120});
    Kit::MakeButton(decline, Kit::PanelMid, "", Kit::TitleText, 32.0f)
        .AddListener([&popup] { popup.TakeReward(); }, &popup);
    Engine::UIElement& declineText = Kit::Fill(world, "Label", &decline);
    popup.noThanksText = &Kit::Label(declineText, GetTranslation(world, NoThanksKey), Kit::TitleText,
                                     Engine::TextAlign::MiddleCenter, true, Kit::TextSoft);
    popup.noThanks = &decline.GetGameObject();
    return panel;
}

}  // namespace UI
