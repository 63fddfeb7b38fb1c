#pragma once
// One list of held skills on the pause screen: the weapons and devices, or the passives, each in the slot
// of the order it was taken in; the slots beyond them stand empty.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class UIPauseSkillSlot;

enum class SkillLotsType { ActiveSkill = 0, PassiveSkill = 1 };

class UIPauseSkillContent : public Engine::Component {
public:
    SkillLotsType SlotType = SkillLotsType::ActiveSkill;
    std::vector<UIPauseSkillSlot*> listSlot;

    void InitUI();

    // A titled row of `slots` slots with `stars` stars each, centred at `center` of `parent`.
    static UIPauseSkillContent& Build(Engine::World& world, Engine::UIElement& parent, SkillLotsType type,
                                      Engine::Vector2 center, int slots, int stars);
};

}  // namespace UI
