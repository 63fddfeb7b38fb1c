#pragma once
// One talent of the home screen: its icon and title by kind, the bonus it gives now ("+20%"), and the price
// of its next level. The price is paid in coins; short of coins the item shows the advertisement icon
// instead, and its button buys the level through a rewarded advertisement.
#include <string>

#include "engine/core/Math.h"

#include "engine/core/Component.h"
#include "game/common/Enums.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIBase;

class UiGlobalUpgradeItem : public Engine::Component {
public:
    static constexpr const char* UpgradePlacement = "rewarded_video_UpgradeTalent";

    // Layout references.
    std::string damageIcon;
    std::string hpIcon;
    std::string rewardIcon;
    GolobalUpgrade UpgradeType = GolobalUpgrade::Hp_Increase;
    Engine::Image* icon = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* valueText = nullptr;
    Engine::Text* costText = nullptr;
    Engine::GameObject* iconCost = nullptr;
    Engine::GameObject* iconAds = nullptr;
    Engine::Button* button = nullptr;
    // The screen the item sits on: it shows the advertisement.
    UIBase* screen = nullptr;

    // Title and icon by kind, the price and bonus, and listening for bought levels.
    void InitUI();
    // Price, bonus and the payment icon for the coins owned now.
    void OnUpgradeChange();
    // One level: in coins when they suffice, else through a rewarded advertisement.
    void BuyUpgrade();

    // The title term of a kind ("tit_glbUpgrade_hp" for Hp_Increase).
    static const char* TitleTerm(GolobalUpgrade t);

    static UiGlobalUpgradeItem& Build(Engine::World& world, Engine::UIElement& parent, UIBase& screen,
                                      GolobalUpgrade type, Engine::Vector2 center);

protected:
    void OnDisable() override;
};

}  // namespace UI
