#pragma once
// The rectangle of an interface element: a component on a game object whose children (by transform
// parenting) are the element's children. Laid out like the rect transforms of common engines:
//
//   anchorMin, anchorMax  fractions of the parent's rectangle (0,0 bottom left .. 1,1 top right) that the
//                         element's corners follow; equal anchors pin it to a point, different ones stretch
//                         it;
//   sizeDelta             the element's size minus the anchors' span (its size when the anchors meet);
//   pivot                 the point of the element (fractions of its own rectangle) that sits at
//                         anchoredPosition, and the centre of its rotation and scale;
//   anchoredPosition      offset of the pivot from the anchor reference point: the point between the anchors
//                         at the pivot's fractions.
//
// Units are canvas units (the 1080 x 1920 reference resolution), origin bottom left, y up. The element's
// transform holds its pivot's position in its parent's frame (the canvas keeps it in step before every draw
// and hit test, setters at once), plus its rotation and scale, which tweens may animate freely. Moving the
// transform directly (a Move tween, SetParent keeping the world position) is taken over as a new
// anchoredPosition, so both ways of placing an element agree.
//
//   UIElement& card = UIElement::Create(world, "Card1", &panel);
//   card.SetAnchor({0.5f, 0.5f}).SetSizeDelta({300, 420}).SetAnchoredPosition({-340, 0});
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIPainter.h"

namespace Engine {

class Canvas;
class Tween;
class World;

// An axis-aligned rectangle: its bottom-left corner and its size.
struct UIRect {
    Vector2 min;
    Vector2 size;
    Vector2 Max() const { return min + size; }
    Vector2 Center() const { return min + size * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class UIElement : public Component {
public:
    // A new object named `name` under `parent` (none: a free element) with a UIElement on it.
    static UIElement& Create(World& world, std::string name, UIElement* parent);

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    Vector2 AnchoredPosition() const;

    UIElement& SetAnchorMin(Vector2 a);
    UIElement& SetAnchorMax(Vector2 a);
    UIElement& SetAnchors(Vector2 min, Vector2 max);
    // Both anchors at one point of the parent.
    UIElement& SetAnchor(Vector2 point) { return SetAnchors(point, point); }
    UIElement& SetPivot(Vector2 p);
    UIElement& SetSizeDelta(Vector2 d);
    UIElement& SetAnchoredPosition(Vector2 p);
    // The sizeDelta that gives the element this size within its current parent.
    UIElement& SetSize(Vector2 size);
    // Stretches over the parent, kept `left`, `bottom`, `right` and `top` units inside its edges.
    UIElement& Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

    // Size in canvas units (the canvas root: the canvas's size).
    Vector2 Size() const;
    // The rectangle in the element's own frame, where the pivot is the origin.
    UIRect LocalRect() const;

    UIElement* ParentElement() const;
    // The canvas at the root of this element's tree, or null.
    Canvas* GetCanvas() const;

    // Where the element is on the screen (pixels, y up), as of the last layout.
    UIBox ScreenBox() const;
    Vector2 ScreenCenter() const { return ScreenBox().center; }
    bool ContainsScreenPoint(Vector2 screen) const;
    // A screen point in the element's frame (pivot at the origin, canvas units), and back.
    Vector2 ScreenToLocal(Vector2 screen) const;
    Vector2 LocalToScreen(Vector2 local) const;

    // Moves anchoredPosition to `to`; the tween's target is this element.
    Tween& MoveAnchored(Vector2 to, float duration);

    // Places the transform for the parent's rectangle `parentRect` (in the parent's frame).
    void ApplyLayout(const UIRect& parentRect);
    // Lays out this element and everything under it from the current parent.
    void RefreshLayout();

private:
    Vector2 AnchorReference(const UIRect& parentRect) const;
    static void LayoutChildren(UIElement& element);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_{};
    Vector2 written_{};  // the local position last written, to notice moves made through the transform
    bool hasWritten_ = false;
};

}  // namespace Engine
