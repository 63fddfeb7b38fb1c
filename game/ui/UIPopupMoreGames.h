#pragma once
// The more-games popup: one button that opens the maker's store page (the remote "linkmoregame"). It is
// offered only while the remote configuration enables it ("ActiveMoreGames") and the network is there.
#include <string>

#include "game/ui/UIBase.h"

namespace Engine {
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIPopupMoreGames : public UIBase {
public:
    static constexpr const char* EventName = "more_games_click";
    static constexpr const char* DefaultLink = "https://play.google.com/store/apps/developer?id=Orrin+Games";

    // Reports the click and opens the store page.
    void OnClickedSkarn();
    // The home screen's more-games button shows: enabled remotely and online.
    static bool IsAvailable(Engine::World& world);

    static UIPopupMoreGames& Build(Engine::World& world, Engine::UIElement& root);

protected:
    void InitUI() override {}
};

}  // namespace UI
