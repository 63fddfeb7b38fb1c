/*
 * Computes element rectangles from anchors and writes the resulting positions into transforms.
 * Sizes are worked out on demand by climbing to the topmost element, while positions are stored:
 * ApplyLayout adds the anchor reference to anchoredPosition_, writes the sum as the local position
 * and remembers it in written_. A later mismatch between the two means that other code moved the
 * transform. Setters for anchors, pivot and size therefore save the current offset first, clear
 * hasWritten_, change their field and then lay out the subtree again.
 */
#include "engine/ui/UIElement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Engine {

UIElement& UIElement::Create(World& world, std::string name, UIElement* parent) {
    GameObject& go = world.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
    UIElement& e = go.AddComponent<UIElement>();
    if (parent) e.ApplyLayout(parent->LocalRect());
    return e;
}

UIElement* UIElement::ParentElement() const {
    Transform* p = GetTransform().Parent();
    return p ? p->GetGameObject().GetComponent<UIElement>() : nullptr;
}

// Climbs only while the parent object has a UIElement, so a plain object in between ends the tree
// there and a canvas above it is not found.
Canvas* UIElement::GetCanvas() const {
    const UIElement* e = this;
    while (const UIElement* up = e->ParentElement()) e = up;
    return e->GetGameObject().GetComponent<Canvas>();
}

Vector2 UIElement::Size() const {
    if (const UIElement* parent = ParentElement()) {
        Vector2 ps = parent->Size();
        // Anchors 0 and 1 in a parent 1080 wide with a sizeDelta of -80 give 1000.
        return {(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x,
                (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
    }
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) return canvas->Size();
    return sizeDelta_;
}

UIRect UIElement::LocalRect() const {
    Vector2 s = Size();
    // A 300 x 420 element with its pivot at (0.5, 0.5) starts at (-150, -210).
    return {{-pivot_.x * s.x, -pivot_.y * s.y}, s};
}

Vector2 UIElement::AnchorReference(const UIRect& parentRect) const {
    // With anchors 0 and 1, pivot 0.25 and a parent spanning -540 to 540, the reference is -540 +
    // 1080 * 0.25 = -270.
    Vector2 a{Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
              Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return {parentRect.min.x + parentRect.size.x * a.x, parentRect.min.y + parentRect.size.y * a.y};
}

Vector2 UIElement::AnchoredPosition() const {
    Vector3 lp = GetTransform().LocalPosition();
    // A move made through the transform counts even before the next layout takes it over; nothing
    // is stored here.
    if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y)) {
        if (const UIElement* parent = ParentElement()) return lp.XY() - AnchorReference(parent->LocalRect());
    }
    return anchoredPosition_;
}

void UIElement::ApplyLayout(const UIRect& parentRect) {
    Transform& t = GetTransform();
    Vector3 lp = t.LocalPosition();
    Vector2 ref = AnchorReference(parentRect);
    // Someone moved the transform since the last layout: that is where the element now wants to be.
    if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y)) anchoredPosition_ = lp.XY() - ref;
    Vector2 p = ref + anchoredPosition_;
    t.SetLocalPosition({p.x, p.y, lp.z});
    written_ = p;
    hasWritten_ = true;
}

void UIElement::LayoutChildren(UIElement& element) {
    UIRect rect = element.LocalRect();
    for (Transform* child : element.GetTransform().Children()) {
        UIElement* c = child->GetGameObject().GetComponent<UIElement>();
        // An object without a UIElement cuts its whole subtree off from layout.
        if (!c) continue;
        c->ApplyLayout(rect);
        LayoutChildren(*c);
    }
}

void UIElement::RefreshLayout() {
    if (UIElement* parent = ParentElement()) ApplyLayout(parent->LocalRect());
    LayoutChildren(*this);
}

UIElement& UIElement::SetAnchorMin(Vector2 a) {
    // Keep a position moved through the transform before the anchors change what it means.
    anchoredPosition_ = AnchoredPosition();
    // Without this, ApplyLayout would see the moved transform again and derive the offset anew
    // from the changed anchors, discarding the one just saved.
    hasWritten_ = false;
    anchorMin_ = a;
    RefreshLayout();
    return *this;
}

UIElement& UIElement::SetAnchorMax(Vector2 a) {
    anchoredPosition_ = AnchoredPosition();
    hasWritten_ = false;
    anchorMax_ = a;
    RefreshLayout();
    return *this;
}

UIElement& UIElement::SetAnchors(Vector2 min, Vector2 max) {
    anchoredPosition_ = AnchoredPosition();
    hasWritten_ = false;
    anchorMin_ = min;
    anchorMax_ = max;
    RefreshLayout();
    return *this;
}

UIElement& UIElement::SetPivot(Vector2 p) {
    anchoredPosition_ = AnchoredPosition();
    hasWritten_ = false;
    pivot_ = p;
    RefreshLayout();
    return *this;
}

UIElement& UIElement::SetSizeDelta(Vector2 d) {
    anchoredPosition_ = AnchoredPosition();
    hasWritten_ = false;
    sizeDelta_ = d;
    RefreshLayout();
    return *this;
}

UIElement& UIElement::SetAnchoredPosition(Vector2 p) {
    anchoredPosition_ = p;
    hasWritten_ = false;
    // Only this element is placed: its size is unchanged, so the children's local positions still
    // hold.
    if (UIElement* parent = ParentElement()) ApplyLayout(parent->LocalRect());
    return *this;
}

UIElement& UIElement::SetSize(Vector2 size) {
    Vector2 ps = ParentElement() ? ParentElement()->Size() : Vector2{};
    return SetSizeDelta(
        {size.x - (anchorMax_.x - anchorMin_.x) * ps.x, size.y - (anchorMax_.y - anchorMin_.y) * ps.y});
}

// In a parent 100 wide, insets of 10 left and 30 right with pivot 0.5 give a sizeDelta of -40, so
// a width of 60, and an offset of 10 * 0.5 - 30 * 0.5 = -10. The pivot lands at 50 - 10 = 40 and
// the element runs from 10 to 70.
UIElement& UIElement::Stretch(float left, float bottom, float right, float top) {
    anchoredPosition_ = AnchoredPosition();
    hasWritten_ = false;
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // The pivot lands between the insets.
    anchoredPosition_ = {left * (1.0f - pivot_.x) - right * pivot_.x,
                         bottom * (1.0f - pivot_.y) - top * pivot_.y};
    RefreshLayout();
    return *this;
}

UIBox UIElement::ScreenBox() const {
    const Transform& t = GetTransform();
    UIRect r = LocalRect();
    Vector2 c = r.Center();
    // A flipped element has a negative scale, so the size below takes absolute values.
    Vector3 s = t.LossyScale();
    return {t.TransformPoint({c.x, c.y, 0.0f}).XY(),
            {r.size.x * std::fabs(s.x), r.size.y * std::fabs(s.y)},
            t.Rotation()};
}

bool UIElement::ContainsScreenPoint(Vector2 screen) const {
    Vector3 s = GetTransform().LossyScale();
    // A squashed element (a card flipping edge-on) has no area to hit.
    if (std::fabs(s.x) < 1e-4f || std::fabs(s.y) < 1e-4f) return false;
    // The point is brought into the element's own frame, so a plain rectangle test also covers
    // rotated elements.
    return LocalRect().Contains(ScreenToLocal(screen));
}

Vector2 UIElement::ScreenToLocal(Vector2 screen) const {
    return GetTransform().InverseTransformPoint({screen.x, screen.y, 0.0f}).XY();
}

Vector2 UIElement::LocalToScreen(Vector2 local) const {
    return GetTransform().TransformPoint({local.x, local.y, 0.0f}).XY();
}

// Each step goes through SetAnchoredPosition, so the offset and the transform stay in step. Both
// lambdas hold `this`, so the tween must not run on after the element is gone.
Tween& UIElement::MoveAnchored(Vector2 to, float duration) {
    return GetWorld()
        .Tweens()
        .To([this] { return Vector3(AnchoredPosition()); },
            [this](Vector3 v) { SetAnchoredPosition(v.XY()); }, Vector3(to), duration)
        .SetTarget(this);
}

}  // namespace Engine
