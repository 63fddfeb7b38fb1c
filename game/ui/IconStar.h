#pragma once
// One level star of a skill card: an empty star with a filled one inside that shows when the level is
// reached; the newly reached star blinks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Image;
class UIElement;
class UIStateAnimator;
class World;
}  // namespace Engine

namespace UI {

class IconStar : public Engine::Component {
public:
    static constexpr const char* StarBlinkAnim = "StarBlink";

    Engine::Image* IconShow = nullptr;
    Engine::UIStateAnimator* anim = nullptr;

    void InitIcon(bool show);
    void StarBlink();
    bool IsFilled() const;

    static IconStar& Build(Engine::World& world, Engine::UIElement& parent, int index, Engine::Vector2 at,
                           float size);
};

}  // namespace UI
