#pragma once
// The rating prompt: five stars and a confirm button. Confirming any number of stars rates the game for
// good (saved); five stars also start the store's in-app review, and the popup stays open after a review
// that launched. Closing it without confirming leaves the prompt due.
#include <vector>

#include "game/ui/UIBase.h"

namespace Engine {
class Button;
class UIElement;
class UIStateAnimator;
class World;
}  // namespace Engine

namespace UI {

class PopupRate : public UIBase {
public:
    static constexpr const char* IdleAnim = "Idle";
    static constexpr const char* SelectAnim = "Slect";
    static constexpr const char* UnSelectAnim = "UnSelect";

    std::vector<Engine::UIStateAnimator*> stars;
    Engine::Button* btnYes = nullptr;
    bool isSelectYes = false;
    int resultRate = 5;

    void SelectStars(int id);
    bool IsActiveButtonYes() const;
    void ShowButtonYes();
    void SelectYes();
    void Hide() override;
    // Stars shown chosen (by a press; at opening all five stand lit as the default choice).
    int SelectedStars() const;

    static PopupRate& Build(Engine::World& world, Engine::UIElement& root);

protected:
    void InitUI() override;

private:
    Engine::RoutineId reviewRoutine = 0;
};

}  // namespace UI
