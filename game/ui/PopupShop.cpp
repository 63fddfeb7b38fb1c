/*
 * Shows the coin pack and turns watched advertisements into coins. The day's count is kept in the
 * player's profile and not in the popup, so OnUpdateUI can redraw the card from it whenever it is
 * called: on opening, on timer ticks while the popup listens, and after a reward. OnCoin1Ads
 * checks that a view is left, shows the advertisement and counts the view in the reward callback.
 * InitUI starts the tick listener and Hide ends it, with tickListener holding its id in between.
 */
#include "game/ui/PopupShop.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/common/Constant.h"
#include "game/player/Player.h"
#include "game/ui/HomeRewards.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIText.h"

namespace UI {

void PopupShop::InitUI() {
    Engine::EventBus& bus = GetWorld().Bus();
    // Opening again without a Hide in between would otherwise leave two listeners, with the first
    // one's id lost. On the first opening the id is still 0.
    bus.StopListening(Utils::Constant::TIMER_TICK_EVENT, tickListener);
    // The tick redraws the card while it is open, so a count that changes in the profile without a
    // press here shows as well.
    tickListener = bus.StartListening(Utils::Constant::TIMER_TICK_EVENT, [this] { OnUpdateUI(); }, this);
    OnUpdateUI();
}

// The floor of 1 gives one full base when no zone is unlocked or there is no player. A base of 500
// pays 500 there, 1000 at zone 2 and 1500 at zone 3.
int PopupShop::PackCoins() const {
    const Unit::Player* player = Unit::Player::Get();
    return (player ? std::max(1, player->PLayerData().maxMapUnlock) : 1) * coinPackBase;
}

void PopupShop::OnUpdateUI() {
    const Unit::Player* player = Unit::Player::Get();
    const int views = player ? player->PLayerData().coinPackAdsToday : 0;
    const int daily = Utils::Constant::COIN_PACK_ADS_DAILY;
    // One flag drives the button and the done text in opposite ways, so they swap. With a limit of
    // 3, two views show the button and "2/3"; the third shows the done text and "3/3".
    const bool open = views < daily;
    if (coin1Noti) coin1Noti->SetActive(open);
    if (btnCoin1) btnCoin1->SetActive(open);
    if (doneCoin1) doneCoin1->SetActive(!open);
    // The count is capped for display: with a limit of 3, a stored count of 4 still reads "3/3".
    if (txtCoin1Count) txtCoin1Count->SetText(std::to_string(std::min(views, daily)) + "/" + std::to_string(daily));
    if (txtCoin1) txtCoin1->SetText(std::to_string(PackCoins()));
}

void PopupShop::OnCoin1Ads() {
    const Unit::Player* player = Unit::Player::Get();
    // Checked before the advertisement starts, so that nobody watches one that can no longer
    // count.
    if (!player || player->CoinPackAdsLeft() <= 0 || !IsOpen()) return;
    ShowRewardedAd(
        [this] {
            // Looked up again because the callback runs after the advertisement, when the pointer
            // from the press may no longer hold.
            Unit::Player* p = Unit::Player::Get();
            if (!p) return;
            // Worked out when the reward arrives, so the amount follows the highest zone at that
            // moment.
            const int coins = PackCoins();
            // Has to be read before CountCoinPackAd uses up the view: one view left means that
            // this view completes the pack, and afterwards the number would have moved on.
            const bool completes = p->CoinPackAdsLeft() == 1;
            // The coin effect needs both a view that was counted and a view that completed the
            // pack; the earlier views of the day just move the count.
            if (p->CountCoinPackAd(coins) && completes && txtCoin1Count)
                if (auto* ui = Manager::UIManager::Get())
                    ui->PlayFxCoin(*txtCoin1Count->GetGameObject().GetComponent<Engine::UIElement>());
            OnUpdateUI();
        },
        CoinPlacement);
}

// The listener calls into this popup, so it ends when the popup hides. The id returns to 0, which
// keeps the next InitUI from stopping a listener by an old id.
void PopupShop::Hide() {
    GetWorld().Bus().StopListening(Utils::Constant::TIMER_TICK_EVENT, tickListener);
    tickListener = 0;
    UIBase::Hide();
}

PopupShop& PopupShop::Build(Engine::World& world, Engine::UIElement& root, const HomeRewards& rewards) {
    Engine::UIElement& screen = Kit::Fill(world, "PopupShop", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<PopupShop>();
    popup.IsGameplayUI = true;
    popup.IsActiveBackButton = true;
    // Just the number is copied; rewards is not kept, so a later change to it does not reach this
    // popup.
    popup.coinPackBase = rewards.coinPackBase;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {920, 1100});
    Kit::PopupTitle(world, panel, GetTranslation(world, "Shop_Title"), 450, {840, 130});

    // The coin pack's card: its name, the coins, the day's views and the way to earn it.
    Engine::UIElement& card = Kit::Element(world, "CoinPack", &panel, {0, 40}, {780, 620});
    Kit::Panel(card, Kit::PanelMid, 36.0f);
    Engine::UIElement& name = Kit::Element(world, "Name", &card, {0, 250}, {720, 80});
    Kit::Label(name, GetTranslation(world, "Shop_Coin_Pack"), Kit::TitleText, Engine::TextAlign::MiddleCenter, true);
    Engine::UIElement& icon = Kit::Element(world, "Icon", &card, {-130, 120}, {140, 140});
    icon.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_coin").SetRaycastTarget(false);
    Engine::UIElement& coins = Kit::Element(world, "Coins", &card, {90, 120}, {320, 120});
    popup.txtCoin1 = &Kit::Label(coins, "0", 80.0f, Engine::TextAlign::MiddleLeft, true, Kit::Gold);
    Engine::UIElement& about = Kit::Element(world, "About", &card, {0, 0}, {720, 90});
    Kit::Label(about, GetTranslation(world, "Shop_Coin_Pack_About"), Kit::BodyText, Engine::TextAlign::MiddleCenter,
               false, Kit::TextSoft);
    Engine::UIElement& count = Kit::Element(world, "Count", &card, {0, -90}, {300, 80});
    // A placeholder until the first OnUpdateUI writes the real count, as is the "0" of the coins
    // above.
    popup.txtCoin1Count = &Kit::Label(count, "0/3", Kit::TitleText, Engine::TextAlign::MiddleCenter, true);

    Engine::UIElement& watch = Kit::Element(world, "ButtonAds", &card, {0, -215}, {620, 140});
    // The caption is empty because the text and the icon are added below as children of their own.
    Kit::MakeButton(watch, Kit::Accent, "", Kit::TitleText, 36.0f)
        .AddListener([&popup] { popup.OnCoin1Ads(); }, &popup);
    Engine::UIElement& adIcon = Kit::Anchored(world, "Icon", &watch, {0.0f, 0.5f}, {0.0f, 0.5f}, {36, 0}, {96, 96});
    adIcon.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_ad").SetRaycastTarget(false);
    Engine::UIElement& watchText = Kit::Fill(world, "Label", &watch);
    Kit::Label(watchText, GetTranslation(world, "Shop_Watch"), 52.0f, Engine::TextAlign::MiddleCenter, true);
    // The whole button object is switched, which takes its icon, label and notify mark along,
    // since they are its children.
    popup.btnCoin1 = &watch.GetGameObject();
    Engine::UIElement& noti = Kit::Anchored(world, "Notify", &watch, {1.0f, 1.0f}, {0.5f, 0.5f}, {-10, -10}, {56, 56});
    noti.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_notify").SetRaycastTarget(false);
    popup.coin1Noti = &noti.GetGameObject();
    // Stands at the same place and size as the button; OnUpdateUI shows one or the other.
    Engine::UIElement& done = Kit::Element(world, "Done", &card, {0, -215}, {620, 140});
    Kit::Label(done, GetTranslation(world, "Shop_Done"), Kit::TitleText, Engine::TextAlign::MiddleCenter, true,
               Kit::TextSoft);
    popup.doneCoin1 = &done.GetGameObject();

    Engine::UIElement& close = Kit::Element(world, "CloseButton", &panel, {0, -440}, {520, 120});
    popup.CloseButton = &Kit::MakeButton(close, Kit::PanelMid, GetTranslation(world, "Popup_Close"),
                                         Kit::TitleText, 32.0f);

    popup.FinishBuild();
    return popup;
}

}  // namespace UI
