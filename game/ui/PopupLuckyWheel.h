#pragma once
// The lucky wheel: eight coin prizes drawn by weight, one free spin an hour and further spins for a
// rewarded advertisement; the prizes grow with the highest unlocked zone. The prize is drawn and saved as
// the spin starts (a game closed during the spin has it, and cannot spin again for a better one), and
// shown, with the coin burst, when the wheel stops. The back key cannot close the popup while it spins.
#include <string>
#include <vector>

#include "engine/core/EventBus.h"
#include "game/common/OrderedMap.h"
#include "game/ui/HomeRewards.h"
#include "game/ui/UIBase.h"

namespace Engine {
class GameObject;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class LuckyWheelUIItem;

class PopupLuckyWheel : public UIBase {
public:
    static constexpr const char* WheelPlacement = "rewarded_video_luckyWheel";

    Engine::Text* txtCooldown = nullptr;
    float timeRoll = 4.0f;
    float circleRoll = 5.0f;
    std::vector<WheelReward> reward;
    std::string soundRoll = "sfx_wheel_spin";
    Engine::GameObject* btnAds = nullptr;
    Engine::GameObject* btnFree = nullptr;
    Engine::UIElement* wheel = nullptr;
    float angleStep = 45.0f;
    float startAngle = 22.5f;
    float startDistance = 105.0f;
    std::vector<LuckyWheelUIItem*> items;
    // Weight of each segment by its index, rebuilt at each opening.
    Utils::OrderedMap<int, float> dicRate;
    bool rolling = false;

    void OnTimer();
    void OnFree();
    void OnAds();
    void RollWheel(bool free);
    void Hide() override;
    // Lays the segments out under the wheel.
    void Generate();
    // The segment the last spin stopped on (-1 before any).
    int LastPrize() const { return lastPrize; }

    static PopupLuckyWheel& Build(Engine::World& world, Engine::UIElement& root, const HomeRewards& rewards);

protected:
    void InitUI() override;

private:
    Engine::EventBus::ListenerId tickListener = 0;
    int lastPrize = -1;
};

}  // namespace UI
