#pragma once
// The win screen: the zone, the run's kills and its coins counting up from 0, the coin multiplier for a
// rewarded advertisement and the button that takes the reward and returns home. The zone's record becomes
// this run's time. After the tutorial's victory only the home button shows.
#include "game/ui/UIPopupEndGame.h"

namespace Engine {
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIPopupWin : public UIPopupEndGame {
public:
    // Real seconds the coins take to count up from 0.
    static constexpr float CountUpTime = 1.0f;

    static UIPopupWin& Build(Engine::World& world, Engine::UIElement& root);

protected:
    bool IsWin() const override { return true; }
    void InitUI() override;
};

}  // namespace UI
