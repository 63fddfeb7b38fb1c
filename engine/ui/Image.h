#pragma once
// A coloured box or a sprite over an element's rectangle: rounded corners, an outline, and a fill amount
// that shows part of it (bars, cooldowns, radial timers). Hit by presses unless raycastTarget is cleared,
// so decorative images on screens over the play field should clear it.
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    Image() : Graphic(true) {}
    explicit Image(Color color, std::string sprite = {}) : Graphic(true), sprite_(std::move(sprite)) {
        SetColor(color);
    }

    // The sprite id drawn tinted by the colour; empty draws a plain box of the colour.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string id) { sprite_ = std::move(id); }

    // Corner radius in canvas units.
    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    // An outline of `width` canvas units inside the edge; width 0 draws none.
    float OutlineWidth() const { return outlineWidth_; }
    Color OutlineColor() const { return outlineColor_; }
    void SetOutline(float width, Color color) {
        outlineWidth_ = width;
        outlineColor_ = color;
    }

    FillMethod GetFillMethod() const { return fill_.method; }
    FillOrigin GetFillOrigin() const { return fill_.origin; }
    void SetFillMethod(FillMethod m, FillOrigin origin = FillOrigin::Left) {
        fill_.method = m;
        fill_.origin = origin;
    }
    float FillAmount() const { return fill_.amount; }
    void SetFillAmount(float a) { fill_.amount = Mathf::Clamp01(a); }
    bool FillClockwise() const { return fill_.clockwise; }
    void SetFillClockwise(bool c) { fill_.clockwise = c; }

    // Sizes the element to the sprite's native size (in canvas units, one per pixel of the sprite); an
    // unknown sprite leaves the size as it is.
    void SetNativeSize();

    void Draw(UIPainter& painter, const UIBox& box, const UIDrawState& state) const override;

private:
    std::string sprite_;
    float radius_ = 0.0f;
    float outlineWidth_ = 0.0f;
    Color outlineColor_ = Color::Black();
    UIFill fill_{};
};

}  // namespace Engine
