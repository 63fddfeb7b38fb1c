#pragma once
// The entry to the endless mode: the endless keys held, the best endless time and the most kills, and one
// way in. With a key the key button starts an endless run and spends the key; without one the
// advertisement button starts it once a rewarded advertisement has been watched to its end. The close
// button leaves without a run.
#include "game/ui/UIBase.h"

namespace Engine {
class GameObject;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIPopupEndless : public UIBase {
public:
    static constexpr const char* PlayPlacement = "rewarded_video_PlayEndless";

    Engine::GameObject* buttonAds = nullptr;
    Engine::GameObject* buttonKeys = nullptr;
    Engine::Text* textKeyCount = nullptr;
    Engine::Text* textTimer = nullptr;
    Engine::Text* textKill = nullptr;

    // The key button: the popup closes, a key is spent and the endless run starts.
    void OnKeyClick();
    // The advertisement button: once it has been watched, the popup closes and the run starts, no key spent.
    void OnAdsClick();

    static UIPopupEndless& Build(Engine::World& world, Engine::UIElement& root);

protected:
    void InitUI() override;

private:
    // A run can start now: the game is on the home screen, the popup open and no run started from it yet.
    bool CanStart() const;
    void StartEndless(bool spendKey);

    // A run has been started from this opening (a second press starts no second run).
    bool started = false;
};

}  // namespace UI
