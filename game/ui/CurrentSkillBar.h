#pragma once
// The row of skills held in the run: one slot per active skill (weapons, devices, evolutions) and one per
// passive, in the order they were taken, each showing the skill's icon. Shown by the in-run display and by
// the skill choice screen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Image;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class CurrentSkillBar : public Engine::Component {
public:
    std::vector<Engine::Image*> activeIconSlots;
    std::vector<Engine::Image*> passiveIconSlots;

    // Hides every slot, then shows one per held skill with its icon.
    void InitUI();

    // A bar of `slots` active and as many passive slots under `parent`: actives on the upper row, passives
    // on the lower one, `slotSize` units square, rows starting at the bar's left edge.
    static CurrentSkillBar& Build(Engine::World& world, Engine::UIElement& parent, Engine::Vector2 center,
                                  int slots, float slotSize);
};

}  // namespace UI
