/*
 * Sets up one tutorial step at a time and undoes it when the popup hides. InitTut fills in the
 * text, places the frame and the box, turns the hand, lifts the step's button and stops time, in
 * that order. A click on the overlay goes to OnClick, which may hide the popup and then tells the
 * tutorial through OnClicked. AfterHideAction reverses the step: the frame returns from its
 * target, time runs again, and the lifted button is lowered and invoked. currentButton carries the
 * button from InitTut to AfterHideAction.
 */
#include "game/ui/PopupTut.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingOverride.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/run/GameplayManager.h"
#include "game/ui/UIKit.h"

namespace UI {

namespace {

// While the run is paused the popup leaves the time scale alone, both on stopping and on returning
// it. Without a GameplayManager this is false, so time is stopped and returned there too.
bool RunPaused() {
    const Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    return gm && gm->State() == GameState::Pause;
}

}  // namespace

void PopupTut::InitTut(const std::string& textTut, bool _showBlack, bool _overrideAnchor,
                       Engine::UIElement* _targetAnchor, Engine::Vector2 anchorPosition,
                       Engine::Button* interActiveButton, bool activeHand, bool _hideOnClick) {
    if (textTutorial) textTutorial->SetText(textTut);
    if (handPoint) handPoint->SetActive(activeHand);
    // The overlay is a plain box: its colour is the darkness itself.
    if (Black) Black->SetColor({0.0f, 0.0f, 0.0f, _showBlack ? 0.9f : 0.0f});
    // A target wins over anchorPosition, which is used when no target is given. Without
    // _overrideAnchor the frame and the box stay where they are.
    if (_overrideAnchor) {
        if (_targetAnchor) {
            SetHighlight(*_targetAnchor);
        } else if (rectTut) {
            rectTut->SetAnchoredPosition(anchorPosition);
        }
    }
    // Comes after the placing above, because the hand is measured from where the frame and the box
    // stand now.
    if (activeHand) PointHandAtHighlight();
    currentButton = interActiveButton;
    if (currentButton) {
        Engine::GameObject& go = currentButton->GetGameObject();
        auto* lift = go.GetComponent<Engine::SortingOverride>();
        // The component is added once and afterwards switched on and off, so a button lifted again
        // reuses it.
        if (!lift) lift = &go.AddComponent<Engine::SortingOverride>();
        lift->sortingLayer = "UI";
        lift->order = 2;
        lift->SetEnabled(true);
    }
    if (!RunPaused()) GetWorld().GetTime().timeScale = 0.0f;
    hideOnClick = _hideOnClick;
    if (animZoom) animZoom->Play(Engine::UIStateAnimator::Open);
}

// The frame becomes a child of the target and is centred on it, so it leaves this popup's
// hierarchy until AfterHideAction takes it back.
void PopupTut::SetHighlight(Engine::UIElement& target) {
    if (!childRect) return;
    childRect->GetTransform().SetParent(&target.GetTransform(), false);
    childRect->SetAnchor({0.5f, 0.5f}).SetAnchoredPosition({0.0f, 0.0f});
    // The instruction box goes where the highlight is.
    if (rectTut) rectTut->GetTransform().SetPosition(childRect->GetTransform().Position());
}

void PopupTut::PointHandAtHighlight() {
    if (!handPoint || !rectTut || !childRect) return;
    auto* hand = handPoint->GetComponent<Engine::UIElement>();
    auto* screen = GetGameObject().GetComponent<Engine::UIElement>();
    if (!hand || !screen) return;
    // Where the frame stands from the box's centre, in canvas units (the box itself may be zooming open).
    const Engine::Vector3 scale = screen->GetTransform().LossyScale();
    // Guards the division below; at such a scale the hand keeps its last place.
    if (scale.x <= 0.0f || scale.y <= 0.0f) return;
    const Engine::Vector3 d = childRect->GetTransform().Position() - rectTut->GetTransform().Position();
    const Engine::Vector2 to{d.x / scale.x, d.y / scale.y};
    const Engine::Vector2 box = rectTut->SizeDelta();
    const Engine::Vector2 handSize = hand->SizeDelta();
    // The hand stands on the box's edge that faces the frame, level with the frame, and points at it.
    const float reachX = std::max(0.0f, (box.x - handSize.x) * 0.5f);
    // The floor of 0 matters when the hand is larger than the box: the range would turn negative
    // and std::clamp needs its low bound not above its high one.
    const float reachY = std::max(0.0f, (box.y - handSize.y) * 0.5f);
    // The frame is beyond the box's top or bottom edge. With a 900 by 260 box, a 120 hand and the
    // frame at (300, 500), 500 exceeds 130, so the hand goes to x 300, within the reach of 390,
    // and y 190 + 10 = 200, turned 90 degrees to point up.
    if (std::abs(to.y) > box.y * 0.5f) {
        const float side = to.y > 0.0f ? 1.0f : -1.0f;
        hand->SetAnchoredPosition({std::clamp(to.x, -reachX, reachX), side * (box.y + handSize.y) * 0.5f + side * 10.0f});
        hand->GetTransform().SetLocalRotation(side > 0.0f ? 90.0f : -90.0f);
    } else {
        // The frame is level with the box, so the hand stands at a side. For the same sizes and a
        // frame at (600, 50), x is 510 + 10 = 520 and y stays 50, within the reach of 70. The
        // arrow image points right unturned, hence 0 and 180 degrees.
        const float side = to.x > 0.0f ? 1.0f : -1.0f;
        hand->SetAnchoredPosition({side * ((box.x + handSize.x) * 0.5f + 10.0f), std::clamp(to.y, -reachY, reachY)});
        hand->GetTransform().SetLocalRotation(side > 0.0f ? 0.0f : 180.0f);
    }
}

// Hide is called before OnClicked, so a callback that sets up the next step is not followed by
// this click's Hide.
void PopupTut::OnClick() {
    if (hideOnClick) Hide();
    if (OnClicked) OnClicked();
}

void PopupTut::AfterHideAction() {
    if (childRect) {
        childRect->GetTransform().SetParent(&GetTransform(), false);
        childRect->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (!RunPaused()) GetWorld().GetTime().timeScale = 1.0f;
    // The lifted button's own action runs with time going again, as if the player had pressed it.
    if (currentButton) {
        // Taken out and cleared before Invoke, because the button's action may lead to another
        // InitTut that sets currentButton; clearing it afterwards would wipe that step's button.
        // The lift goes off first for the same reason, as the next step may lift this very button.
        Engine::Button* button = currentButton;
        currentButton = nullptr;
        if (auto* lift = button->GetGameObject().GetComponent<Engine::SortingOverride>()) lift->SetEnabled(false);
        button->Invoke();
    }
}

PopupTut& PopupTut::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "PopupTut", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<PopupTut>();
    // The whole screen takes the click that moves the tutorial on.
    Engine::UIElement& black = Kit::Fill(world, "Black", &screen);
    // Built fully transparent; InitTut sets the darkness to 0.9 or 0 for the step.
    popup.Black = &Kit::Panel(black, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true);
    auto& click = black.GetGameObject().AddComponent<Engine::Button>();
    // Keeps the full-screen overlay from shrinking at a press.
    click.SetPressedScale(1.0f);
    click.AddListener([&popup] { popup.OnClick(); }, &popup);
    Engine::UIElement& frame = Kit::Element(world, "Highlight", &screen, {0, 0}, {260, 260});
    Kit::Panel(frame, {1.0f, 0.8f, 0.22f, 0.06f}, 30.0f).SetOutline(8.0f, Kit::Gold);
    popup.childRect = &frame;
    Engine::UIElement& box = Kit::Element(world, "Box", &screen, {0, -500}, {900, 260});
    Kit::Panel(box, Kit::PanelDark, 36.0f).SetOutline(6.0f, Kit::Gold);
    popup.rectTut = &box;
    Engine::UIElement& text = Kit::Element(world, "Text", &box, {0, 0}, {840, 220});
    popup.textTutorial = &Kit::Label(text, "", Kit::TitleText, Engine::TextAlign::MiddleCenter, true);
    Engine::UIElement& hand = Kit::Element(world, "Hand", &box, {0, 200}, {120, 120});
    hand.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_arrow_right").SetRaycastTarget(false);
    // This place and turn are what PointHandAtHighlight works out for the built layout, with the
    // frame 500 above the box's centre.
    hand.GetTransform().SetLocalRotation(90.0f);
    popup.handPoint = &hand.GetGameObject();
    // The animator sits on the box, so the zoom leaves the overlay and the frame at their size.
    popup.animZoom = &box.GetGameObject().AddComponent<Engine::UIStateAnimator>();
    popup.blockPanel = &Kit::BlockPanel(world, screen);
    go.SetActive(false);
    return popup;
}

}  // namespace UI
