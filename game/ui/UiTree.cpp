/*
 * Turns the screens that are active right now into indented JSON text. DescribeOpenScreens updates
 * the layout first, because the rectangles and the raycasts depend on it, then visits the objects
 * of the world and picks the active ones that carry a UIBase. For each of these a Describer walks
 * the children depth first and adds them to one flat list, where the path alone shows the nesting.
 */
#include "game/ui/UiTree.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"
#include "game/ui/UIBase.h"

namespace UI {

namespace {

// "UiHome" for UI::UiHome.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer is released with std::free and not
    // delete. If demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    const size_t colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

// The order of the tests decides the answer: a button usually carries an Image too, so Button is
// tested before Image. typeid on the dereferenced screen gives its actual class, not UIBase.
std::string WidgetClass(const Engine::GameObject& go) {
    if (const UIBase* screen = go.GetComponent<UIBase>()) return ClassName(typeid(*screen));
    if (go.GetComponent<Engine::Button>()) return "Button";
    if (go.GetComponent<Engine::Text>()) return "Text";
    if (go.GetComponent<Engine::Image>()) return "Image";
    return "Element";
}

// The button that a press on `graphic` goes to: the nearest at or above it.
const Engine::Button* ButtonAbove(const Engine::Graphic* graphic) {
    for (const Engine::Transform* t = graphic ? &graphic->GetTransform() : nullptr; t; t = t->Parent())
        if (const auto* b = t->GetGameObject().GetComponent<Engine::Button>()) return b;
    return nullptr;
}

struct Describer {
    Engine::World& world;
    Engine::UISystem& ui;
    Engine::Vector2 scale;
    float screenHeight;

    // Flips y and scales to the window. With a screen height of 1920, a scale of 0.5 and a 200 by
    // 100 box centred at (540, 960), left is 220, top is (1920 - 1010) * 0.5 = 455, and the size
    // is 100 by 50. Values are rounded to one decimal.
    nlohmann::json Rect(const Engine::UIElement& e) const {
        const Engine::UIBox box = e.ScreenBox();
        const float left = (box.center.x - box.size.x * 0.5f) * scale.x;
        const float top = (screenHeight - (box.center.y + box.size.y * 0.5f)) * scale.y;
        auto round = [](float v) { return std::round(v * 10.0f) / 10.0f; };
        return {round(left), round(top), round(box.size.x * scale.x), round(box.size.y * scale.y)};
    }

    void Widgets(const Engine::GameObject& go, const std::string& path, nlohmann::json& out) const {
        for (const Engine::Transform* child : go.GetTransform().Children()) {
            const Engine::GameObject& c = child->GetGameObject();
            const auto* element = c.GetComponent<Engine::UIElement>();
            // A child without a UIElement is skipped together with everything below it.
            if (!element) continue;
            const std::string childPath = path + "/" + c.Name();
            nlohmann::json w;
            w["name"] = c.Name();
            w["path"] = childPath;
            w["class"] = WidgetClass(c);
            const auto* text = c.GetComponent<Engine::Text>();
            w["text"] = text ? text->GetText() : std::string();
            w["rect"] = Rect(*element);
            const bool visible = c.ActiveInHierarchy();
            w["visible"] = visible;
            bool interactable = false;
            if (const auto* button = c.GetComponent<Engine::Button>(); button && visible && button->Interactable()) {
                // A press at its centre reaches it (no blocker or other screen on top).
                interactable = ButtonAbove(ui.Raycast(element->ScreenCenter())) == button;
            }
            w["interactable"] = interactable;
            out.push_back(std::move(w));
            // The parent is added before its children, and hidden elements are listed too, with
            // visible set to false.
            Widgets(c, childPath, out);
        }
    }
};

}  // namespace

std::string DescribeOpenScreens(Engine::World& world, Engine::Vector2 windowSize) {
    Engine::UISystem& ui = Engine::UISystem::Of(world);
    ui.UpdateLayout();
    const float w = static_cast<float>(world.ScreenWidth());
    const float h = static_cast<float>(world.ScreenHeight());
    // A 1080 wide screen in a 540 wide window gives a scale of 0.5. A screen size of zero falls
    // back to 1 instead of dividing by zero.
    const Describer describe{world, ui, {w > 0.0f ? windowSize.x / w : 1.0f, h > 0.0f ? windowSize.y / h : 1.0f}, h};
    nlohmann::json screens = nlohmann::json::array();
    world.ForEachObject([&](const Engine::GameObject& go) {
        const UIBase* screen = go.GetComponent<UIBase>();
        if (!screen || !go.ActiveInHierarchy()) return;
        nlohmann::json s;
        s["name"] = go.Name();
        s["class"] = ClassName(typeid(*screen));
        s["opening_or_closing"] = screen->IsClosing();
        nlohmann::json widgets = nlohmann::json::array();
        describe.Widgets(go, go.Name(), widgets);
        s["widgets"] = std::move(widgets);
        screens.push_back(std::move(s));
    });
    nlohmann::json doc;
    doc["window"] = {windowSize.x, windowSize.y};
    doc["screens"] = std::move(screens);
    return doc.dump(1);
}

}  // namespace UI
