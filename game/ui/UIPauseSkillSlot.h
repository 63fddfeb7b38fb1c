#pragma once
// One held skill on the pause screen: its icon and one star per level it can reach, the reached ones
// filled (red for an evolution).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Image;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class IconStar;

class UIPauseSkillSlot : public Engine::Component {
public:
    Engine::Image* Icon = nullptr;
    std::vector<IconStar*> listStars;

    // `skillCode` with its level, or an empty slot for the empty code.
    void InitUI(const std::string& skillCode);

    // Stars that show, and the filled ones among them.
    int ShownStars() const;
    int FilledStars() const;

    static UIPauseSkillSlot& Build(Engine::World& world, Engine::UIElement& parent, int index,
                                   Engine::Vector2 center, int stars);
};

}  // namespace UI
