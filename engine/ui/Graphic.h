#pragma once
// Something the canvas draws for an element: the base of Image and Text. It needs a UIElement on the same
// object. A graphic with raycastTarget set is what presses hit: it takes the press for the nearest button
// at or above it, or simply blocks it from reaching what lies below (and the world's joystick).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIPainter.h"

namespace Engine {

class Tween;
class UIElement;

// What the canvas passes down to a graphic while drawing.
struct UIDrawState {
    float alpha = 1.0f;       // fade of the canvas groups above, 0..1
    float pixelScale = 1.0f;  // screen pixels per canvas unit at this element
    Color tint{};             // multiplies the graphic's colour (a disabled button greys its own graphics)
};

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool r) { raycastTarget_ = r; }

    UIElement* Element() const;

    // Fades the colour's alpha to `to`; the tween's target is this graphic, so killing it by target stops
    // every fade of the graphic.
    Tween& Fade(float to, float duration);

    // Draws into `box` (screen pixels).
    virtual void Draw(UIPainter& painter, const UIBox& box, const UIDrawState& state) const = 0;

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    // The colour as drawn: tinted and faded.
    Color DrawColor(Color c, const UIDrawState& state) const {
        return {c.r * state.tint.r, c.g * state.tint.g, c.b * state.tint.b, c.a * state.tint.a * state.alpha};
    }

private:
    Color color_{};
    bool raycastTarget_;
};

}  // namespace Engine
