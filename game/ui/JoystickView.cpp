/*
 * Draws the on-screen joystick by copying the state of JoyStick into UI elements once a frame.
 * Build fixes the sizes from the joystick it is given; afterwards LateUpdate reads JoyStick::Get()
 * for position, knob offset, heading and opacity, and nothing is written back.
 */
#include "game/ui/JoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "game/player/JoyStick.h"
#include "game/ui/UIKit.h"

namespace UI {

JoystickView& JoystickView::Build(Engine::World& world, Engine::UIElement& parent, const JoyStick& joystick) {
    const float baseWidth = joystick.baseWidth * joystick.BackgroundScale();
    const float knobWidth = joystick.knobWidth * joystick.KnobScale();
    Engine::UIElement& root = Kit::Fill(world, "Joystick", &parent);
    auto& view = root.GetGameObject().AddComponent<JoystickView>();

    Engine::UIElement& base =
        Kit::Anchored(world, "Base", &root, {0.0f, 0.0f}, {0.5f, 0.5f}, joystick.BasePosition(),
                      {baseWidth, baseWidth});
    // Half the width as corner radius turns the square panel into a disc; the knob is made the
    // same way.
    view.base = &Kit::Panel(base, {0.08f, 0.10f, 0.16f, 0.35f}, baseWidth * 0.5f);
    view.base->SetOutline(6.0f, {0.92f, 0.95f, 1.0f, 0.7f});
    view.baseElement = &base;

    // An arm as wide as the base, turned to the heading, with the indicator at its top.
    Engine::UIElement& arm = Kit::Element(world, "Direction", &base, {0, 0}, {baseWidth, baseWidth});
    // The tip stands on the arm's top edge, 6 units out. Turning the arm about its centre
    // therefore carries the tip around the rim.
    Engine::UIElement& tip = Kit::Anchored(world, "Pointer", &arm, {0.5f, 1.0f}, {0.5f, 0.0f}, {0, 6},
                                           {knobWidth * 0.45f, knobWidth * 0.22f});
    view.pointer = &Kit::Panel(tip, {1.0f, 0.80f, 0.22f, 0.95f}, knobWidth * 0.11f);
    view.directionElement = &arm;

    Engine::UIElement& knob = Kit::Element(world, "Knob", &base, {0, 0}, {knobWidth, knobWidth});
    view.knob = &Kit::Panel(knob, {0.92f, 0.95f, 1.0f, 0.85f}, knobWidth * 0.5f);
    view.knob->SetOutline(4.0f, {0.10f, 0.12f, 0.17f, 0.8f});
    view.knobElement = &knob;

    for (Engine::Image* image : {view.base, view.knob, view.pointer}) image->SetRaycastTarget(false);
    // Has to follow the element assignments above: Show skips null elements yet still records the
    // new state, so an earlier call would leave them visible.
    view.Show(false);
    return view;
}

void JoystickView::Show(bool show) {
    if (show == shown) return;
    shown = show;
    // Only the parts are switched off, not the root that holds this component, so LateUpdate can
    // go on running and show them again.
    for (Engine::UIElement* e : {baseElement, knobElement, directionElement})
        if (e) e->GetGameObject().SetActive(show);
}

void JoystickView::LateUpdate() {
    const JoyStick* joy = JoyStick::Get();
    if (!joy || !baseElement) return;
    Show(joy->BaseShown());
    if (!shown) return;
    baseElement->SetAnchoredPosition(joy->BasePosition());
    if (knobElement) knobElement->SetAnchoredPosition(joy->KnobOffset());
    const bool steering = joy->TouchDown();
    if (directionElement) {
        // Overrides the activation done by Show, which switches the arm on together with the base.
        directionElement->GetGameObject().SetActive(steering && joy->bShowDirection);
        directionElement->GetTransform().SetLocalRotation(joy->DirectionRotation());
    }
    // The factors below repeat the panel opacities set in Build. At Alpha() 1 a resting base gets
    // 0.35 * 0.45 = 0.1575. The pointer needs no dimming, as it shows only while steering.
    const float alpha = joy->Alpha() * (steering ? 1.0f : RestingAlpha);
    if (base) base->SetAlpha(0.35f * alpha);
    if (knob) knob->SetAlpha(0.85f * alpha);
}

}  // namespace UI
