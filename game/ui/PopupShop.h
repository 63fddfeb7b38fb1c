#pragma once
// The shop: its offer is a daily pack of coins earned by watching three rewarded advertisements, counted
// 0/3 to 3/3; the third view grants the pack, saved together with the count, and the count starts again
// with each game day. The pack grows with the highest unlocked zone.
#include "engine/core/EventBus.h"
#include "game/ui/UIBase.h"

namespace Engine {
class GameObject;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

struct HomeRewards;

class PopupShop : public UIBase {
public:
    static constexpr const char* CoinPlacement = "rewarded_video_shopCoin1";

    Engine::GameObject* coin1Noti = nullptr;
    Engine::Text* txtCoin1Count = nullptr;
    Engine::Text* txtCoin1 = nullptr;
    Engine::GameObject* btnCoin1 = nullptr;
    Engine::GameObject* doneCoin1 = nullptr;
    // The pack's coins before the zone bonus.
    int coinPackBase = 500;

    void OnUpdateUI();
    void OnCoin1Ads();
    void Hide() override;
    // The pack's coins now: the highest unlocked zone times the base.
    int PackCoins() const;

    static PopupShop& Build(Engine::World& world, Engine::UIElement& root, const HomeRewards& rewards);

protected:
    void InitUI() override;

private:
    Engine::EventBus::ListenerId tickListener = 0;
};

}  // namespace UI
