#include "game/ui/UIKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/ui/CommonButton.h"

namespace UI::Kit {

Engine::UIElement& Element(Engine::World& world, std::string name, Engine::UIElement* parent,
                           Engine::Vector2 center, Engine::Vector2 size) {
    Engine::UIElement& e = Engine::UIElement::Create(world, std::move(name), parent);
    e.SetAnchor({0.5f, 0.5f}).SetPivot({0.5f, 0.5f}).SetSizeDelta(size).SetAnchoredPosition(center);
    return e;
}

Engine::UIElement& Anchored(Engine::World& world, std::string name, Engine::UIElement* parent,
                            Engine::Vector2 anchor, Engine::Vector2 pivot, Engine::Vector2 position,
                            Engine::Vector2 size) {
    Engine::UIElement& e = Engine::UIElement::Create(world, std::move(name), parent);
    e.SetAnchor(anchor).SetPivot(pivot).SetSizeDelta(size).SetAnchoredPosition(position);
    return e;
}

Engine::UIElement& Fill(Engine::World& world, std::string name, Engine::UIElement* parent) {
    Engine::UIElement& e = Engine::UIElement::Create(world, std::move(name), parent);
    e.Stretch();
    return e;
}

Engine::Image& Panel(Engine::UIElement& element, Engine::Color color, float radius, bool blocks) {
    auto& image = element.GetGameObject().AddComponent<Engine::Image>(color);
    image.SetRadius(radius);
    image.SetRaycastTarget(blocks);
    return image;
}

Engine::Text& Label(Engine::UIElement& element, std::string text, float size, Engine::TextAlign align,
                    bool bold, Engine::Color color) {
    auto& label = element.GetGameObject().AddComponent<Engine::Text>(std::move(text), size);
    label.SetAlignment(align);
    label.SetBold(bold);
    label.SetColor(color);
    return label;
}

Engine::Button& MakeButton(Engine::UIElement& element, Engine::Color color, std::string label, float size,
                           float radius) {
    Panel(element, color, radius, true);
    auto& button = element.GetGameObject().AddComponent<Engine::Button>();
    element.GetGameObject().AddComponent<CommonButton>();
    if (!label.empty()) {
        Engine::UIElement& text = Fill(element.GetWorld(), "Label", &element);
        // A long label (a longer language) shrinks to its button instead of running over it.
        Label(text, std::move(label), size, Engine::TextAlign::MiddleCenter, true).SetShrinkToFit(true);
    }
    return button;
}

Engine::UIElement& PopupPanel(Engine::World& world, Engine::UIElement& screen, Engine::Vector2 size) {
    Engine::UIElement& dim = Fill(world, "Dim", &screen);
    Panel(dim, Dim, 0.0f, true);
    Engine::UIElement& panel = Element(world, "Panel", &screen, {0, 0}, size);
    Panel(panel, PanelDark, 44.0f).SetOutline(6.0f, {1.0f, 1.0f, 1.0f, 0.18f});
    return panel;
}

Engine::Text& PopupTitle(Engine::World& world, Engine::UIElement& panel, std::string text, float y, Engine::Vector2 box,
                         float size, Engine::Color color) {
    Engine::UIElement& title = Element(world, "Title", &panel, {0, y}, box);
    return Label(title, std::move(text), size, Engine::TextAlign::MiddleCenter, true, color);
}

Engine::GameObject& BlockPanel(Engine::World& world, Engine::UIElement& screen) {
    Engine::UIElement& block = Fill(world, "BlockPanel", &screen);
    Panel(block, Engine::Color::Clear(), 0.0f, true);
    block.GetGameObject().SetActive(false);
    return block.GetGameObject();
}

}  // namespace UI::Kit
