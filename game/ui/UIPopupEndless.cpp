/*
 * Offers one of two ways into an endless run and lets each opening start at most one. Build
 * creates both play buttons and routes their clicks to OnKeyClick and OnAdsClick; InitUI clears
 * the started flag, fills in the player's numbers and picks the button to show. Both handlers ask
 * CanStart and meet in StartEndless, which sets the flag, closes the popup and starts the game.
 * They differ in that the key path spends a key, while the other waits for a rewarded
 * advertisement.
 */
#include "game/ui/UIPopupEndless.h"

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
#include "game/support/Helper.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

void UIPopupEndless::InitUI() {
    started = false;
    const Unit::Player* player = Unit::Player::Get();
    // Without a player the count is 0, so the advertisement button shows and both records read as
    // zero.
    const int keys = player ? player->EndlessKeyCount() : 0;
    // The two conditions are exact opposites, so one button shows for any count: the key button
    // from 1 key up, the other at 0.
    if (buttonKeys) buttonKeys->SetActive(keys >= 1);
    if (buttonAds) buttonAds->SetActive(keys < 1);
    if (textKeyCount) textKeyCount->SetText(std::to_string(keys));
    if (textTimer) textTimer->SetText(Support::Helper::ConvertTimer(player ? player->GetRecordTimeEndless() : 0));
    if (textKill) textKill->SetText(std::to_string(player ? player->GetRecordKillEndless() : 0));
}

// Asked on each click and once more when an advertisement pays out. The hiding test covers a popup
// that is closing but still active, and the state test keeps a run from being started on top of
// another.
bool UIPopupEndless::CanStart() const {
    const Manager::GameplayManager* gm = Manager::GameplayManager::Instance;
    return !started && GetGameObject().ActiveInHierarchy() && !IsHiding() && gm &&
           gm->State() == GameState::MainUi;
}

void UIPopupEndless::OnKeyClick() {
    const Unit::Player* player = Unit::Player::Get();
    // The key count is read afresh, since the visible button reflects only the count at the last
    // InitUI.
    if (!player || player->EndlessKeyCount() < 1 || !CanStart()) return;
    StartEndless(true);
}

void UIPopupEndless::OnAdsClick() {
    if (!CanStart()) return;
    ShowRewardedAd(
        [this] {
            // The popup may have closed, or the game left the home screen, while the advertisement
            // ran; the reward then starts nothing.
            if (CanStart()) StartEndless(false);
        },
        PlayPlacement);
}

void UIPopupEndless::StartEndless(bool spendKey) {
    Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    // Leaving before anything changes means that without a manager the popup stays open and no key
    // is spent.
    if (!gm) return;
    // Set before Hide, so CanStart refuses a second press from this point on, however long the
    // closing takes.
    started = true;
    Hide();
    if (spendKey)
        if (Unit::Player* player = Unit::Player::Get()) player->ConsumeKey();
    gm->StartGame(GameType::Endless);
}

UIPopupEndless& UIPopupEndless::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "UIPopupEndless", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<UIPopupEndless>();
    popup.IsActiveBackButton = true;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {920, 1240});

    Kit::PopupTitle(world, panel, GetTranslation(world, "Endless_Title"), 500, {840, 130}, 84.0f);
    Engine::UIElement& about = Kit::Element(world, "About", &panel, {0, 390}, {800, 110});
    Kit::Label(about, GetTranslation(world, "Endless_About"), Kit::BodyText, Engine::TextAlign::MiddleCenter,
               false, Kit::TextSoft);

    // The records: the longest run and the most kills, each in its own row.
    auto row = [&](const char* name, float y, const char* icon, const char* label) -> Engine::Text& {
        Engine::UIElement& box = Kit::Element(world, name, &panel, {0, y}, {780, 120});
        Kit::Panel(box, Kit::Shade, 26.0f);
        Engine::UIElement& image =
            Kit::Anchored(world, "Icon", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {30, 0}, {76, 76});
        image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
        Engine::UIElement& text =
            Kit::Anchored(world, "Label", &box, {0.0f, 0.5f}, {0.0f, 0.5f}, {130, 0}, {360, 80});
        Kit::Label(text, GetTranslation(world, label), Kit::TitleText, Engine::TextAlign::MiddleLeft, false,
                   Kit::TextSoft);
        Engine::UIElement& value =
            Kit::Anchored(world, "Value", &box, {1.0f, 0.5f}, {1.0f, 0.5f}, {-34, 0}, {300, 90});
        // Only the number is returned, as the icon and caption stay as built; the "0" stands until
        // InitUI writes the real value.
        return Kit::Label(value, "0", 64.0f, Engine::TextAlign::MiddleRight, true);
    };
    // The rows are 120 high and 140 apart, which leaves a gap of 20.
    popup.textTimer = &row("BestTime", 230.0f, "ui_icon_clock", "Endless_Best_Time");
    popup.textKill = &row("BestKills", 90.0f, "ui_icon_skull", "Endless_Best_Kills");
    popup.textKeyCount = &row("Keys", -50.0f, "ui_icon_key", "Endless_Keys");
    popup.textKeyCount->SetColor(Kit::Gold);

    // The two ways in share their place: only one shows.
    auto playButton = [&](const char* name, const char* icon, const char* label, void (UIPopupEndless::*click)()) {
        Engine::UIElement& button = Kit::Element(world, name, &panel, {0, -250}, {760, 190});
        // The handler comes in as a member pointer, so one lambda can build both buttons. The
        // listener copies click, which is gone when this call returns, but refers to popup, the
        // component on the screen that holds the button.
        Kit::MakeButton(button, Kit::Good, "", Kit::TitleText, 40.0f)
            .AddListener([&popup, click] { (popup.*click)(); }, &popup);
        Engine::UIElement& image =
            Kit::Anchored(world, "Icon", &button, {0.0f, 0.5f}, {0.0f, 0.5f}, {50, 0}, {110, 110});
        image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
        Engine::UIElement& text =
            Kit::Anchored(world, "Label", &button, {0.0f, 0.5f}, {0.0f, 0.5f}, {180, 0}, {540, 130});
        Kit::Label(text, GetTranslation(world, label), 60.0f, Engine::TextAlign::MiddleCenter, true);
        return &button.GetGameObject();
    };
    popup.buttonKeys = playButton("ButtonKeys", "ui_icon_key", "Endless_Play_Key", &UIPopupEndless::OnKeyClick);
    popup.buttonAds = playButton("ButtonAds", "ui_icon_ad", "Endless_Play_Ad", &UIPopupEndless::OnAdsClick);

    Engine::UIElement& close = Kit::Element(world, "CloseButton", &panel, {0, -490}, {520, 120});
    popup.CloseButton = &Kit::MakeButton(close, Kit::PanelMid, "", Kit::TitleText, 32.0f);
    Engine::UIElement& closeText = Kit::Fill(world, "Label", &close);
    Kit::Label(closeText, GetTranslation(world, "Endless_Close"), Kit::TitleText, Engine::TextAlign::MiddleCenter,
               true, Kit::TextSoft);

    popup.FinishBuild();
    return popup;
}

}  // namespace UI
