#pragma once
// The daily-login calendar: seven days of coin gifts, today's to be taken once, and the time to the next
// game day. The profile decides which day is today; the popup refreshes every second, so a day that rolls
// over while it is open shows at once.
#include <vector>

#include "engine/core/EventBus.h"
#include "game/ui/UIBase.h"

namespace Engine {
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class DailyLogginUIItem;
struct HomeRewards;

class PopupDailyLogin : public UIBase {
public:
    std::vector<DailyLogginUIItem*> lstItems;
    Engine::Text* txtCooldown = nullptr;

    void OnTick();
    void Hide() override;

    static PopupDailyLogin& Build(Engine::World& world, Engine::UIElement& root, const HomeRewards& rewards);

protected:
    void InitUI() override;

private:
    Engine::EventBus::ListenerId tickListener = 0;
};

}  // namespace UI
