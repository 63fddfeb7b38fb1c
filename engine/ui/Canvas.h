#pragma once
// The root of an interface tree drawn over the world. It scales its reference resolution (1080 x 1920, a
// portrait phone) to the screen: the scale factor blends matching the width (match 0) and matching the
// height (match 1) geometrically, as common engines' "scale with screen size" does, and the canvas's size in
// canvas units is the screen size divided by that factor. The root's transform carries the factor, so
// transforms of elements report screen pixels while elements' own numbers stay in canvas units.
//
//   Canvas& canvas = Canvas::Create(world);
//   UIElement& hud = UIElement::Create(world, "UIInGame", &canvas.Root());
//   hud.Stretch();
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class UIElement;
class World;

class Canvas : public Component {
public:
    static constexpr Vector2 DefaultReferenceResolution{1080.0f, 1920.0f};

    // A root object named `name` with a UIElement and a Canvas.
    static Canvas& Create(World& world, std::string name = "Canvas");

    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r) { reference_ = r; }
    // 0 matches the width (the default for a portrait layout), 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }
    // Canvases with higher orders are drawn later and hit first.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vector2 Size() const;
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / ScaleFactor(); }
    Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * ScaleFactor(); }

    UIElement& Root() const;
    // Sets the root's transform for the current screen and lays every element out.
    void UpdateLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 reference_ = DefaultReferenceResolution;
    float match_ = 0.0f;
    int sortingOrder_ = 0;
};

}  // namespace Engine
