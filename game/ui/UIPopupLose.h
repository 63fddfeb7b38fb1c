#pragma once
// The lose screen: the zone (or the endless mode), this run's time against the best time with a badge for
// a new record, the run's kills and coins, the coin multiplier for a rewarded advertisement and the button
// that takes the reward and returns home. A longer run than the record becomes the new record: the zone's
// in a campaign, the endless time and kill records (each on its own) in an endless run.
#include "game/ui/UIPopupEndGame.h"

namespace Engine {
class GameObject;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIPopupLose : public UIPopupEndGame {
public:

    Engine::GameObject* newRecord = nullptr;
    Engine::Text* textRecord = nullptr;
    Engine::Text* texthighest = nullptr;

    static UIPopupLose& Build(Engine::World& world, Engine::UIElement& root);

protected:
    bool IsWin() const override { return false; }
    void InitUI() override;

private:
    // The best time under this run's clock, labelled as the best.
    void ShowBest(int seconds);
};

}  // namespace UI
