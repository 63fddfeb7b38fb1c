#pragma once
// The revival screen, opened one real second after the vehicle is destroyed while it has a revival left:
// a countdown, the free revival button while a free revival is left (else the revival for a rewarded
// advertisement), and the decline button. Reviving closes the screen and the run goes on; declining, or
// letting the count reach 0, opens the lose screen.
#include "engine/core/Routine.h"
#include "game/ui/UIBase.h"

namespace Engine {
class GameObject;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIDie : public UIBase {
public:
    static constexpr const char* RevivePlacement = "rewarded_video_Revive";
    // Real seconds each number of the countdown shows.
    static constexpr float CountStep = 1.1f;

    Engine::GameObject* buttonFreeRive = nullptr;
    Engine::GameObject* buttonRivaAds = nullptr;
    Engine::Text* textCountDown = nullptr;
    // The number the countdown starts from.
    int CountDown = 9;
    int countDown = 0;

    // The free revival, and the advertisement's reward: the vehicle revives.
    void OnClicked();
    // The advertisement revival button.
    void OnClickAds();
    // The decline button and the end of the countdown: the run is lost.
    void OnCloseClicked();

    void Hide() override;

    static UIDie& Build(Engine::World& world, Engine::UIElement& root);

protected:
    void InitUI() override;
    void HoldCountdowns(bool hold) override;

private:
    // The revival or the defeat has been chosen in this opening.
    bool decided = false;
    Engine::RoutineId countRoutine = 0;
};

}  // namespace UI
