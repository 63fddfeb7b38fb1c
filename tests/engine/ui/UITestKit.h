#pragma once
// A headless world with one canvas at the reference resolution (so canvas units are screen pixels), a
// painter that records what it is asked to draw, and a short way to place elements by their centre.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIStateAnimator.h"
#include "engine/ui/UISystem.h"

namespace UITest {

struct DrawCall {
    std::string kind;  // "rect", "sprite" or "text"
    Engine::UIBox box;
    Engine::Color color;
    float size = 0.0f;  // radius for rects, font size for texts
    float outline = 0.0f;
    std::string text;  // sprite id or text
    Engine::UIFill fill;
};

class RecordingPainter : public Engine::UIPainter {
public:
    std::vector<DrawCall> calls;

    void DrawRect(const Engine::UIBox& box, Engine::Color color, float radius, float outline) override {
        calls.push_back({"rect", box, color, radius, outline, {}, {}});
    }
    void DrawSprite(const Engine::UIBox& box, std::string_view sprite, Engine::Color tint,
                    const Engine::UIFill& fill) override {
        calls.push_back({"sprite", box, tint, 0.0f, 0.0f, std::string(sprite), fill});
    }
    void DrawText(const Engine::UIBox& box, std::string_view text, float size, Engine::Color color,
                  Engine::TextAlign, bool, bool) override {
        calls.push_back({"text", box, color, size, 0.0f, std::string(text), {}});
    }
    Engine::Vector2 MeasureText(std::string_view text, float size, bool) override {
        return {static_cast<float>(text.size()) * size * 0.5f, size};
    }
    Engine::Vector2 SpriteSize(std::string_view sprite) override {
        return sprite == "icon_coin" ? Engine::Vector2{64, 48} : Engine::Vector2{};
    }
};

struct Kit {
    Engine::World world;
    Engine::Canvas& canvas = Engine::Canvas::Create(world);
    Engine::UISystem& ui = Engine::UISystem::Of(world);

    static constexpr float Frame = 1.0f / 60.0f;

    // An element of `size` centred at `center` in its parent's rectangle, measured from the parent's
    // bottom-left corner.
    Engine::UIElement& Element(const std::string& name, Engine::UIElement* parent, Engine::Vector2 center,
                               Engine::Vector2 size) {
        Engine::UIElement& e = Engine::UIElement::Create(world, name, parent ? parent : &canvas.Root());
        e.SetAnchor({0, 0}).SetSizeDelta(size).SetAnchoredPosition(center);
        return e;
    }
    Engine::Image& Panel(const std::string& name, Engine::UIElement* parent, Engine::Vector2 center,
                         Engine::Vector2 size) {
        return Element(name, parent, center, size).GetGameObject().AddComponent<Engine::Image>();
    }
    Engine::Button& ButtonAt(const std::string& name, Engine::UIElement* parent, Engine::Vector2 center,
                             Engine::Vector2 size) {
        Engine::Image& img = Panel(name, parent, center, size);
        return img.GetGameObject().AddComponent<Engine::Button>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Frame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / Frame + 0.5f)); }
};

inline Engine::UIElement& ElementOf(Engine::Component& c) {
    return *c.GetGameObject().GetComponent<Engine::UIElement>();
}

}  // namespace UITest
