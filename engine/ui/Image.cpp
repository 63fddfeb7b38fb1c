/*
 * Draws an image's body as a sprite or a plain box, then its outline on top. Body and outline each
 * pass through DrawColor, so tint and group fade reach both, and canvas-unit radius and width
 * become pixels through pixelScale. SetNativeSize works apart from drawing, resizing the element
 * from the UISystem's metrics.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {
// The part of `box` that a horizontal or vertical fill keeps, measured along the box's own axes.
UIBox CropBox(const UIBox& box, const UIFill& fill) {
    UIBox out = box;
    const Vector2 right = Vector2::FromAngle(box.rotation), up = Vector2::FromAngle(box.rotation + 90.0f);
    const float a = Mathf::Clamp01(fill.amount);
    if (fill.method == FillMethod::Horizontal) {
        // The centre moves half the removed length toward the kept edge. A box 200 wide at amount
        // 0.25 loses 150, so it becomes 50 wide and its centre shifts 75 to the left, or to the
        // right for a Right origin.
        float cut = box.size.x * (1.0f - a);
        out.size.x = box.size.x * a;
        out.center += right * (fill.origin == FillOrigin::Right ? cut * 0.5f : -cut * 0.5f);
    } else if (fill.method == FillMethod::Vertical) {
        float cut = box.size.y * (1.0f - a);
        out.size.y = box.size.y * a;
        out.center += up * (fill.origin == FillOrigin::Top ? cut * 0.5f : -cut * 0.5f);
    }
    return out;
}
}  // namespace

void Image::SetNativeSize() {
    UIElement* e = Element();
    if (!e || sprite_.empty()) return;
    Vector2 s = UISystem::Of(GetWorld()).Metrics().SpriteSize(sprite_);
    if (s.x > 0.0f && s.y > 0.0f) e->SetSize(s);
}

void Image::Draw(UIPainter& painter, const UIBox& box, const UIDrawState& state) const {
    const Color c = DrawColor(GetColor(), state);
    const bool filled = fill_.method != FillMethod::None && fill_.amount < 1.0f;
    // An empty fill hides the outline too, while a partial fill keeps it around the whole box.
    if (filled && fill_.amount <= 0.0f) return;
    if (c.a > 0.0f) {
        // A radial fill cannot be expressed as a cropped rectangle, so it goes to DrawSprite even
        // without a sprite id.
        if (!sprite_.empty() || (filled && fill_.method == FillMethod::Radial360)) {
            painter.DrawSprite(box, sprite_, c, fill_);
        } else {
            painter.DrawRect(filled ? CropBox(box, fill_) : box, c, radius_ * state.pixelScale, 0.0f);
        }
    }
    if (outlineWidth_ > 0.0f) {
        Color oc = DrawColor(outlineColor_, state);
        if (oc.a > 0.0f)
            painter.DrawRect(box, oc, radius_ * state.pixelScale, outlineWidth_ * state.pixelScale);
    }
}

}  // namespace Engine
