#pragma once
// The building blocks the screens are laid out with: plain rounded panels, labels, buttons and the
// full-screen input blocker, in the game's colours. Layout units are canvas units of the portrait
// 1080 x 1920 canvas (origin bottom left, y up); body text is at least 36 units so that it reads on a
// 540 x 960 screen.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UIPainter.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI::Kit {

// Colours of the interface.
inline constexpr Engine::Color PanelDark{0.10f, 0.12f, 0.17f, 0.92f};
inline constexpr Engine::Color PanelMid{0.18f, 0.21f, 0.29f, 1.0f};
inline constexpr Engine::Color Dim{0.0f, 0.0f, 0.0f, 0.8f};
inline constexpr Engine::Color TextLight{0.96f, 0.96f, 0.98f, 1.0f};
inline constexpr Engine::Color TextSoft{0.78f, 0.82f, 0.90f, 1.0f};
inline constexpr Engine::Color Gold{1.0f, 0.80f, 0.22f, 1.0f};
inline constexpr Engine::Color Accent{0.25f, 0.62f, 1.0f, 1.0f};
inline constexpr Engine::Color Danger{0.86f, 0.18f, 0.18f, 1.0f};
inline constexpr Engine::Color Good{0.30f, 0.78f, 0.38f, 1.0f};
inline constexpr Engine::Color Shade{0.0f, 0.0f, 0.0f, 0.35f};

inline constexpr float BodyText = 38.0f;
inline constexpr float TitleText = 48.0f;
inline constexpr float HeadText = 72.0f;

// An element centred at `center` of its parent (offsets from the parent's centre) with `size`.
Engine::UIElement& Element(Engine::World& world, std::string name, Engine::UIElement* parent,
                           Engine::Vector2 center = {}, Engine::Vector2 size = {100.0f, 100.0f});
// An element pinned to the point `anchor` of its parent (fractions, 0,0 bottom left) with its own point
// `pivot` at `position` from there.
Engine::UIElement& Anchored(Engine::World& world, std::string name, Engine::UIElement* parent,
                            Engine::Vector2 anchor, Engine::Vector2 pivot, Engine::Vector2 position,
                            Engine::Vector2 size);
// An element stretched over its parent.
Engine::UIElement& Fill(Engine::World& world, std::string name, Engine::UIElement* parent);
// A rounded box of one colour; it lets presses through unless `blocks`.
Engine::Image& Panel(Engine::UIElement& element, Engine::Color color, float radius = 0.0f,
                     bool blocks = false);
// A label over the whole element.
Engine::Text& Label(Engine::UIElement& element, std::string text, float size = BodyText,
                    Engine::TextAlign align = Engine::TextAlign::MiddleCenter, bool bold = false,
                    Engine::Color color = TextLight);
// A pressable rounded box with a centred label child named "Label" (none when `label` is empty).
Engine::Button& MakeButton(Engine::UIElement& element, Engine::Color color, std::string label,
                           float size = TitleText, float radius = 28.0f);
// A popup's frame: the darkening over the whole screen ("Dim", taking the presses behind it) and the dark
// outlined panel of `size` in its middle ("Panel"), which is returned.
Engine::UIElement& PopupPanel(Engine::World& world, Engine::UIElement& screen, Engine::Vector2 size);
// A popup's bold title ("Title") centred at `y` of `panel` in a box of `box`.
Engine::Text& PopupTitle(Engine::World& world, Engine::UIElement& panel, std::string text, float y, Engine::Vector2 box,
                         float size = HeadText, Engine::Color color = Gold);
// The screen's input blocker: a transparent full-size box on top of the screen's children, inactive.
Engine::GameObject& BlockPanel(Engine::World& world, Engine::UIElement& screen);

}  // namespace UI::Kit
