#pragma once
// The garage carousel: one vehicle at a time with its name, upgrade level, hit points and attack, and the
// one action its state allows: it is in use, select it, buy it, unlock it, watch advertisements towards
// it, or what is still missing. An unlocked vehicle offers its next level, in coins or, short of coins,
// through a rewarded advertisement; the gain shows and the two values count up over one real second, during
// which the arrows and the upgrade buttons ignore presses. Every rule is the garage's (CarController).
#include <string>

#include "game/ui/UIBase.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UISelectVehicle : public UIBase {
public:
    static constexpr const char* UpgradePlacement = "rewarded_video_UpgradeCar";
    static constexpr const char* UnlockPlacement = "rewarded_video_UnlockCar";
    // Real seconds the gain takes to count up.
    static constexpr float GainTime = 1.0f;

    std::string coinSprite = "ui_icon_coin";
    std::string killSprite = "ui_icon_skull";
    Engine::GameObject* conditionText = nullptr;
    Engine::GameObject* selectedButton = nullptr;
    Engine::UIElement* carVisualizeParent = nullptr;
    Engine::GameObject* adsButton = nullptr;
    Engine::Text* textName = nullptr;
    Engine::Text* textLevel = nullptr;
    Engine::Text* textBuyCost = nullptr;
    Engine::Text* textUpgradeCost = nullptr;
    Engine::Text* textUnlockCondition = nullptr;
    Engine::Text* textUnlockValue = nullptr;
    Engine::Text* textMaxHpCurrentValue = nullptr;
    Engine::Text* textDamageCurrentValue = nullptr;
    Engine::Text* textMaxHpAdd = nullptr;
    Engine::Text* textDamageAdd = nullptr;
    Engine::Text* textAdsCount = nullptr;
    Engine::Button* previousCar = nullptr;
    Engine::Button* nextCar = nullptr;
    Engine::Button* SelectButton = nullptr;
    Engine::Button* BuyButton = nullptr;
    Engine::Button* UnlockButton = nullptr;
    Engine::Button* UpgradeButton = nullptr;
    Engine::Button* UpgradeButtonAds = nullptr;
    Engine::Button* TestUnlockButton = nullptr;
    Engine::Image* conditionImage = nullptr;
    // The picture on show, and the burst played over it on an upgrade.
    Engine::Image* currentVisualize = nullptr;
    Engine::Image* fxUpgrade = nullptr;
    int currentValueHp = 0;
    int currentValueDmg = 0;

    // Rebuilds the screen from the garage and the profile.
    void OnUpdateUI();
    void PreviousCar();
    void NextCar();
    void SelectCar();
    void UnlockCar();
    void UpgradeCar();
    void UpgradeAds();
    void AdsCar();
    void AddAds();
    void TestUnlock();

    void Hide() override;

    static UISelectVehicle& Build(Engine::World& world, Engine::UIElement& root);

protected:
    void InitUI() override;

private:
    void RemoveListeners();
    // Counts `value` from what it shows up to `to` over GainTime, writing `label`; `last` ends the upgrade.
    void CountUp(int& value, int to, Engine::Text* label, bool last);
};

}  // namespace UI
