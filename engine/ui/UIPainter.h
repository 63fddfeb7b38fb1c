#pragma once
// What the interface asks of a drawing backend. The canvas walks its elements back to front and calls one
// method per image, outline or label; the window backend draws them with SDL, the headless backend uses
// NullPainter (no drawing, approximate text metrics).
//
// Coordinates: every box is in screen pixels, origin at the bottom left of the window, y up (the same space
// as pointer events). A box is given by its centre, its size and a rotation in degrees, counter-clockwise,
// about its centre. For SDL (y down, clockwise angles) a backend converts with
//     sdlCenterY = screenHeight - box.center.y,   sdlAngle = -box.rotation.
// Sizes (radius, outline width, font size) are in screen pixels too: the canvas has already applied its
// scale factor and any scale of the element and its parents.
//
// Colours are straight (not premultiplied) RGBA in [0, 1]; alpha already includes every canvas group fade
// above the element. A backend may skip calls whose alpha is 0 (the canvas skips most of them itself).
//
// Implementing it (window backend):
//   DrawRect    filled rounded rectangle when outline == 0; otherwise only a border of that width drawn
//               inside the box. radius 0 means square corners; a radius larger than half the shorter side
//               is clamped (a pill).
//   DrawSprite  the sprite stretched over the box and tinted (multiplied) by `tint`. `fill` crops it:
//               Horizontal/Vertical keep `amount` of the box (and of the sprite's source rectangle, so the
//               picture is cut, not squeezed) starting from `origin`; Radial360 keeps a pie of
//               amount × 360 degrees starting at `origin` (Top = 12 o'clock) turning clockwise unless
//               `clockwise` is false. An empty sprite id fills the same shape with the tint alone (radial
//               fills of plain images). An unknown sprite id draws nothing (the backend may log it once).
//   DrawText    UTF-8 text laid out inside the box: `align` places it, `wrap` breaks lines at spaces (and
//               between CJK characters) to the box's width, otherwise each '\n' line runs on past the
//               box. Lines are 1.2 × size apart. `size` is the font's pixel height. Chinese needs a CJK font.
//   MeasureText the unwrapped size of `text`: the widest '\n' line by the number of lines × 1.2 × size.
//   SpriteSize  the sprite's native size in pixels, or {0, 0} when unknown.
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

struct UIBox {
    Vector2 center;
    Vector2 size;
    float rotation = 0.0f;  // degrees, counter-clockwise about the centre
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where a fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones, Top/Right/Bottom/Left
// (12, 3, 6 and 9 o'clock) for radial ones.
enum class FillOrigin { Left, Right, Bottom, Top };

struct UIFill {
    FillMethod method = FillMethod::None;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1.0f;  // 0..1
    bool clockwise = true;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class UIPainter {
public:
    virtual ~UIPainter() = default;

    virtual void DrawRect(const UIBox& box, Color color, float radius, float outline) = 0;
    virtual void DrawSprite(const UIBox& box, std::string_view spriteId, Color tint, const UIFill& fill) = 0;
    virtual void DrawText(const UIBox& box, std::string_view text, float size, Color color, TextAlign align,
                          bool wrap, bool bold) = 0;
    virtual Vector2 MeasureText(std::string_view text, float size, bool bold) = 0;
    virtual Vector2 SpriteSize(std::string_view spriteId) = 0;
};

}  // namespace Engine
