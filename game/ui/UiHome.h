#pragma once
// The screen between runs: the coins, the selected zone with arrows to change it (only within the unlocked
// zones), the three talents, the play button (locked for the first 2 s of every opening), and the buttons of
// the garage, the settings, the endless entry and the popups of the home (lucky wheel, daily login, shop,
// more games), each with its "something is waiting" mark. A button whose popup the scene has not built is
// hidden. Behind it the vehicle drives slowly upward across the selected zone's map.
#include <memory>
#include <string>

#include "engine/core/Timers.h"
#include "game/ui/UIBase.h"

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UiGlobalUpgradeItem;

class UiHome : public UIBase {
public:
    // Seconds the play button stays locked after each opening, and the intro picture stays up at launch.
    static constexpr float PlayDelay = 2.0f;
    static constexpr float StartSceneTime = 2.5f;
    // Seconds a coin count takes.
    static constexpr float CoinCountTime = 1.0f;

    UiGlobalUpgradeItem* upgradeItems[3] = {nullptr, nullptr, nullptr};
    Engine::Text* textCoins = nullptr;
    Engine::Text* textZone = nullptr;
    Engine::Button* SettingButton = nullptr;
    Engine::Button* PlayButton = nullptr;
    Engine::Button* SelectCarButton = nullptr;
    Engine::Button* NextZoneButton = nullptr;
    Engine::Button* PreviousZoneButton = nullptr;
    Engine::Button* LuckyWheelButton = nullptr;
    Engine::Button* ShopButton = nullptr;
    Engine::Button* buttonMoreGame = nullptr;
    Engine::Button* DailyLoginButton = nullptr;
    Engine::Button* EndlessButton = nullptr;
    Engine::UIElement* upgradePanel = nullptr;
    Engine::GameObject* luckyWheelNoti = nullptr;
    Engine::GameObject* dailyLoginNoti = nullptr;
    Engine::GameObject* shopNoti = nullptr;
    Engine::GameObject* vehicleNoti = nullptr;
    Engine::Text* txtLuckyWheelCooldown = nullptr;
    // World units per second the vehicle drives upward behind the screen.
    float uiPlayerMoveSpeed = 1.5f;
    Engine::GameObject* startScene = nullptr;
    bool firstOpen = true;

    // The play button: a campaign run of the selected zone, unless it is still locked.
    void StartCamapaign();
    void NextZone();
    void PreviousZone();
    void OpenSetting();
    void OpenSlectCarPopup();
    void OpenLuckyWheel();
    void OpenPopupdailyLogin();
    void OpenPopupShop();
    void OpenPopupMoreGame();
    void OpenPopupEndless();
    void OpenPopupRate();
    // The selected zone: its map, its label and the arrows.
    void OnChangeZone();
    // The coin label counts from what it shows to the coins owned; the talents follow the new balance.
    void OnChangeCoin();
    // The marks and the wheel's countdown.
    void OnTick();
    // Tester panel: a million coins; the next zone unlocked.
    void HackCoin();
    void HackLevel();

    // The play button is locked now.
    bool IsPlayLocked() const { return delay; }
    // The number the coin label shows.
    int ShownCoins() const;

    void Show() override;
    void Hide() override;

    static UiHome& Build(Engine::World& world, Engine::UIElement& root);

protected:
    void InitUI() override;
    void ActionAfterShow() override;
    void AfterHideAction() override;
    void OnDestroy() override;

private:
    void AddButtonListeners();
    void RemoveButtonListeners();
    void DriveVehicle(float step);
    // The home buttons of popups the scene has built; the others stay hidden.
    void ShowBuiltButtons();

    Engine::CanvasGroup* group = nullptr;
    bool delay = false;
    bool lastRunWasTutorial = false;
    std::unique_ptr<Engine::TimerGroup> timers;
};

}  // namespace UI
