/*
 * Fits a canvas to the screen: ScaleFactor derives pixels per canvas unit from the world's screen
 * size, and UpdateLayout writes it into the root transform before refreshing the element layout.
 * The reference and match setters only store their values, so a change reaches the transform at
 * the next UpdateLayout.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"

namespace Engine {

Canvas& Canvas::Create(World& world, std::string name) {
    GameObject& go = world.CreateObject(std::move(name));
    // Root() and UpdateLayout both look this element up on the canvas's object, so it is added
    // before the first layout.
    UIElement& root = go.AddComponent<UIElement>();
    root.SetPivot({0.0f, 0.0f});
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.UpdateLayout();
    return canvas;
}

float Canvas::ScaleFactor() const {
    const World& world = GetWorld();
    float w = static_cast<float>(world.ScreenWidth()), h = static_cast<float>(world.ScreenHeight());
    // A factor of 1 keeps the logarithms here and the division in Size() defined.
    if (w <= 0.0f || h <= 0.0f || reference_.x <= 0.0f || reference_.y <= 0.0f) return 1.0f;
    // Blending logarithms makes the mix geometric: a 2160 x 1920 screen on a 1080 x 1920 reference
    // has ratios 2 and 1, logs 1 and 0, so match 0.5 gives 2^0.5, about 1.41.
    float logW = std::log2(w / reference_.x), logH = std::log2(h / reference_.y);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, match_));
}

Vector2 Canvas::Size() const {
    const World& world = GetWorld();
    return Vector2{static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight())} /
           ScaleFactor();
}

UIElement& Canvas::Root() const {
    return *GetGameObject().GetComponent<UIElement>();
}

void Canvas::UpdateLayout() {
    Transform& t = GetTransform();
    float s = ScaleFactor();
    t.SetLocalPosition({0.0f, 0.0f, t.LocalPosition().z});
    t.SetLocalRotation(0.0f);
    t.SetLocalScale({s, s, 1.0f});
    if (UIElement* root = GetGameObject().GetComponent<UIElement>()) root->RefreshLayout();
}

void Canvas::OnEnable() {
    UISystem::Of(GetWorld()).AddCanvas(this);
}

void Canvas::OnDisable() {
    UISystem::Of(GetWorld()).RemoveCanvas(this);
}

}  // namespace Engine
