/*
 * Draws one talent and sells its next level for coins or for a rewarded advertisement. Build
 * creates the widgets and sets the kind and the screen; InitUI must follow, as it picks title and
 * icon and subscribes to ON_ADD_GLOBAL_UPGRADE. A purchase does not redraw the item directly: the
 * event leads to OnUpgradeChange, which reads price, bonus and coins from the player again.
 */
#include "game/ui/UiGlobalUpgradeItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/common/Constant.h"
#include "game/common/Wiring.h"
#include "game/player/Player.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

const char* UiGlobalUpgradeItem::TitleTerm(GolobalUpgrade t) {
    switch (t) {
        case GolobalUpgrade::Hp_Increase:
            return "tit_glbUpgrade_hp";
        case GolobalUpgrade::Attack_Increase:
            return "tit_glbUpgrade_damage";
        case GolobalUpgrade::Reward_Increase:
            return "tit_glbUpgrade_reward";
    }
    // Reached only by a value outside the three kinds; the function still returns a usable term.
    return "tit_glbUpgrade_hp";
}

void UiGlobalUpgradeItem::InitUI() {
    if (titleText) titleText->SetText(GetTranslation(GetWorld(), TitleTerm(UpgradeType)));
    if (icon) {
        switch (UpgradeType) {
            case GolobalUpgrade::Hp_Increase:
                icon->SetSprite(hpIcon);
                break;
            case GolobalUpgrade::Attack_Increase:
                icon->SetSprite(damageIcon);
                break;
            case GolobalUpgrade::Reward_Increase:
                icon->SetSprite(rewardIcon);
                break;
        }
    }
    OnUpgradeChange();
    auto& bus = GetWorld().Bus();
    // Dropping the old subscription first keeps a repeated InitUI from refreshing the item twice
    // per event.
    bus.StopListening(Utils::Constant::ON_ADD_GLOBAL_UPGRADE, this);
    bus.StartListening(
        Utils::Constant::ON_ADD_GLOBAL_UPGRADE, [this] { OnUpgradeChange(); }, this);
}

// The callback captures `this`, so a disabled item stops listening; InitUI subscribes it again.
void UiGlobalUpgradeItem::OnDisable() {
    GetWorld().Bus().StopListening(Utils::Constant::ON_ADD_GLOBAL_UPGRADE, this);
}

void UiGlobalUpgradeItem::OnUpgradeChange() {
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return;
    const int cost = player->GetGlobalUpgradeCost(UpgradeType);
    // Owning exactly the price is enough: at a cost of 100, 100 coins show the coin icon and 99
    // the advertisement icon.
    const bool short_ = player->currentCoin() < cost;
    if (iconCost) iconCost->SetActive(!short_);
    if (iconAds) iconAds->SetActive(short_);
    if (valueText)
        valueText->SetText(GetTranslation(GetWorld(), "Talent_Value", player->GetGlobalUpgradeValue(UpgradeType)));
    if (costText) costText->SetText(std::to_string(cost));
}

void UiGlobalUpgradeItem::BuyUpgrade() {
    Unit::Player* player = Unit::Player::Get();
    if (!player) return;
    const int cost = player->GetGlobalUpgradeCost(UpgradeType);
    // The same comparison as in OnUpgradeChange, made again at the press, so the coins owned now
    // decide and not the icon last drawn.
    if (player->currentCoin() < cost) {
        if (!Utils::Wiring::Require(screen, "the talent's screen")) return;
        // The callback runs later, so it takes a copy of the kind and looks the player up again
        // instead of holding on to this item or the pointer above.
        const GolobalUpgrade type = UpgradeType;
        screen->ShowRewardedAd(
            [type] {
                if (Unit::Player* p = Unit::Player::Get()) p->AddGlobalUpgrade(type);
            },
            UpgradePlacement);
        return;
    }
    player->BuyGlobalUpgrade(UpgradeType);
}

UiGlobalUpgradeItem& UiGlobalUpgradeItem::Build(Engine::World& world, Engine::UIElement& parent, UIBase& screen,
                                                GolobalUpgrade type, Engine::Vector2 center) {
    // The kind's name becomes part of the element's name, which tells the talents apart under one
    // parent.
    const std::string name = "Talent_" + std::string(Utils::EnumName(type));
    Engine::UIElement& box = Kit::Element(world, name, &parent, center, {310, 470});
    Kit::Panel(box, Kit::PanelDark, 36.0f).SetOutline(5.0f, {1.0f, 1.0f, 1.0f, 0.16f});
    auto& item = box.GetGameObject().AddComponent<UiGlobalUpgradeItem>();
    item.UpgradeType = type;
    item.screen = &screen;
    item.hpIcon = "ui_talent_hp";
    item.damageIcon = "ui_talent_attack";
    item.rewardIcon = "ui_talent_reward";

    Engine::UIElement& image = Kit::Element(world, "Icon", &box, {0, 140}, {140, 140});
    item.icon = &image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White());
    item.icon->SetRaycastTarget(false);
    Engine::UIElement& title = Kit::Element(world, "Title", &box, {0, 30}, {280, 60});
    item.titleText = &Kit::Label(title, "", Kit::BodyText, Engine::TextAlign::MiddleCenter, true);
    item.titleText->SetShrinkToFit(true);
    Engine::UIElement& value = Kit::Element(world, "Value", &box, {0, -40}, {280, 70});
    item.valueText = &Kit::Label(value, "+0%", 56.0f, Engine::TextAlign::MiddleCenter, true, Kit::Good);

    // The price: a coin and the number, or the advertisement icon and the number.
    Engine::UIElement& buy = Kit::Element(world, "BuyButton", &box, {0, -158}, {270, 110});
    item.button = &Kit::MakeButton(buy, Kit::Accent, "", Kit::TitleText, 30.0f);
    // The item is both the target and the owner of the listener.
    item.button->AddListener([&item] { item.BuyUpgrade(); }, &item);
    Engine::UIElement& coin = Kit::Anchored(world, "IconCost", &buy, {0.0f, 0.5f}, {0.0f, 0.5f}, {18, 0}, {60, 60});
    coin.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_coin").SetRaycastTarget(false);
    item.iconCost = &coin.GetGameObject();
    Engine::UIElement& ad = Kit::Anchored(world, "IconAds", &buy, {0.0f, 0.5f}, {0.0f, 0.5f}, {18, 0}, {60, 60});
    ad.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_ad").SetRaycastTarget(false);
    item.iconAds = &ad.GetGameObject();
    // Both payment icons share one place, so the advertisement one starts hidden; OnUpgradeChange
    // then keeps exactly one on show.
    ad.GetGameObject().SetActive(false);
    // The icon ends at 18 + 60 = 78, so the number starts at 86 and ends at 256, inside the 270
    // wide button.
    Engine::UIElement& cost = Kit::Anchored(world, "Cost", &buy, {0.0f, 0.5f}, {0.0f, 0.5f}, {86, 0}, {170, 80});
    item.costText = &Kit::Label(cost, "0", 46.0f, Engine::TextAlign::MiddleCenter, true);
    item.costText->SetShrinkToFit(true);
    return item;
}

}  // namespace UI
