#pragma once
// The tutorial's instruction popup: a text in a box, a darkening overlay, a pointing hand, and a frame that
// highlights a target element. A step may lift one button above the overlay; that button's own click is
// performed when the popup hides. Shown during a run, the popup stops time (unless the run is paused
// already) and returns it when it hides.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/ui/UIBase.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class UIElement;
class UIStateAnimator;
class World;
}  // namespace Engine

namespace UI {

class PopupTut : public UIBase {
public:
    Engine::Text* textTutorial = nullptr;
    Engine::GameObject* handPoint = nullptr;
    Engine::UIElement* rectTut = nullptr;
    Engine::UIElement* childRect = nullptr;
    Engine::Image* Black = nullptr;
    Engine::UIStateAnimator* animZoom = nullptr;
    Engine::Button* currentButton = nullptr;
    bool hideOnClick = false;
    std::function<void()> OnClicked;

    // One step; the tutorial opens the popup with Show() first.
    void InitTut(const std::string& textTut, bool _showBlack, bool _overrideAnchor, Engine::UIElement* _targetAnchor,
                 Engine::Vector2 anchorPosition, Engine::Button* interActiveButton, bool activeHand,
                 bool _hideOnClick);
    void SetHighlight(Engine::UIElement& target);
    // Puts the pointing hand on the box's edge nearest the highlight frame, turned towards it.
    void PointHandAtHighlight();
    void OnClick();

    static PopupTut& Build(Engine::World& world, Engine::UIElement& root);

protected:
    void InitUI() override {}
    void AfterHideAction() override;
};

}  // namespace UI
