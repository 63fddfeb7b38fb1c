#pragma once
// What a player sees of the on-screen joystick: the base under the finger (dim where it rests until the
// next touch), the knob inside it and the direction indicator on its rim. It draws what JoyStick holds and
// takes no presses itself, so every touch still reaches the joystick.
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Image;
class UIElement;
class World;
}  // namespace Engine

class JoyStick;

namespace UI {

class JoystickView : public Engine::Component {
public:
    // Opacity of the base while no finger is down.
    static constexpr float RestingAlpha = 0.45f;

    Engine::UIElement* baseElement = nullptr;
    Engine::UIElement* knobElement = nullptr;
    Engine::UIElement* directionElement = nullptr;

    // The view under `parent` (a full-screen element of the canvas), sized from `joystick`'s widths.
    static JoystickView& Build(Engine::World& world, Engine::UIElement& parent, const JoyStick& joystick);

protected:
    void LateUpdate() override;

private:
    void Show(bool shown);

    Engine::Image* base = nullptr;
    Engine::Image* knob = nullptr;
    Engine::Image* pointer = nullptr;
    bool shown = true;
};

}  // namespace UI
