#pragma once
// The interface of a world: its canvases, the pointer handler that feeds presses to buttons, the draw pass,
// and the headless handles that tests and the autopilot use. A world service, created on first use.
//
// Presses: one Input handler at PointerPriority (above the joystick's low priority). A press is taken only
// when it lands on a raycast target (an Image by default, see Graphic), searched front to back: later
// canvases before earlier ones, children before their parent, later siblings before earlier ones, skipping
// inactive objects, disabled graphics and subtrees under a canvas group that does not block raycasts.
// A press on empty screen is left to the handlers below (the joystick).
//
// Drawing: the backend calls DrawCanvas(world, painter) after drawing the world; each canvas is laid out
// and drawn back to front (parents under their children, earlier siblings under later ones).
//
// Headless use:
//   UISystem& ui = UISystem::Of(world);
//   ui.Click("UISelectSkill/Card1/Button");   // queues a press and a release at the element's centre
//   world.Step(dt);                            // the click happens in the next frame's input phase
//   std::string title = ui.TextOf("UISelectSkill/Card1/Title");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace Engine {

class Canvas;
class Component;
class Graphic;
class NullPainter;
class PointerReceiver;
class Text;
class UIElement;
class UIPainter;
class World;

class UISystem {
public:
    static constexpr int PointerPriority = 100;
    // The pointer id that Click uses, kept apart from real touches.
    static constexpr int ClickPointerId = 9000;

    static UISystem& Of(World& world);

    explicit UISystem(World& world);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // Called by canvases as they are enabled and disabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Enabled canvases in drawing order.
    std::vector<Canvas*> Canvases() const;

    // Lays out every canvas for the current screen size.
    void UpdateLayout();
    // The front-most raycast target under a screen point, or null.
    Graphic* Raycast(Vector2 screen);
    // Draws every canvas.
    void Draw(UIPainter& painter);

    // Text and sprite metrics for layouts (a painter installed by the window backend, which must outlive
    // its use here; NullPainter's estimates otherwise).
    void SetMetrics(UIPainter* painter) { metrics_ = painter; }
    UIPainter& Metrics();

    // An element by path: names separated by '/'. The first name is looked for anywhere in the canvases
    // (depth first, in drawing order), the others are direct children. Inactive elements are found too.
    UIElement* Find(std::string_view path) const;
    // Queues a press and a release at the centre of the element; false (and a log line) when the element
    // is missing or inactive. What the press hits is decided when the events are dispatched.
    bool Click(std::string_view path);
    // The Text of the element, or else of its first active child label; null when there is none.
    Text* FindText(std::string_view path) const;
    // The text it shows, empty when there is no label.
    std::string TextOf(std::string_view path) const;
    // Whether the element exists and is active in the hierarchy.
    bool IsShown(std::string_view path) const;

    // Drops presses held by a receiver that is going away.
    void Forget(PointerReceiver* receiver);

private:
    struct Press {
        int pointerId;
        Component* component;
        PointerReceiver* receiver;
    };
    bool OnPointer(const PointerEvent& e);
    // The receiver that a hit on `graphic` goes to (whether or not it is interactable), or null.
    static PointerReceiver* ReceiverFor(const Graphic& graphic, Component** component);
    static bool CanInteract(const Component& component, const PointerReceiver& receiver);

    World& world_;
    Input::HandlerId handler_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<Press> presses_;
    UIPainter* metrics_ = nullptr;
    std::unique_ptr<NullPainter> fallbackMetrics_;
};

// The draw pass for backends: draws the world's interface, if it has one.
void DrawCanvas(World& world, UIPainter& painter);

}  // namespace Engine
