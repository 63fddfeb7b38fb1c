/*
 * Lays out a titled row of skill slots and fills it from the skill controller's active or passive
 * list. Build creates the panel, notes which list the row shows and keeps pointers to the slots it
 * made. InitUI then writes the held codes into those slots from index 0 up, and can be called
 * again whenever the list has changed.
 */
#include "game/ui/UIPauseSkillContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIElement.h"
#include "game/skills/SkillController.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIPauseSkillSlot.h"
#include "game/ui/UIText.h"

namespace UI {

void UIPauseSkillContent::InitUI() {
    // Clearing the whole row first keeps a shorter list from leaving old icons behind, and leaves
    // the row empty when there is no controller.
    for (UIPauseSkillSlot* slot : listSlot) slot->InitUI(std::string());
    const Manager::SkillController* skills = Manager::SkillController::Get();
    if (!skills) return;
    const std::vector<std::string>& held =
        SlotType == SkillLotsType::ActiveSkill ? skills->activeSkillList : skills->passiveSkillList;
    // Surplus skills are logged and left out, as the loop below stops at the smaller of the two
    // sizes.
    if (held.size() > listSlot.size())
        Engine::Log::Error("pause screen: {} skills held and only {} slots", held.size(), listSlot.size());
    for (size_t i = 0; i < held.size() && i < listSlot.size(); ++i) listSlot[i]->InitUI(held[i]);
}

UIPauseSkillContent& UIPauseSkillContent::Build(Engine::World& world, Engine::UIElement& parent,
                                                SkillLotsType type, Engine::Vector2 center, int slots,
                                                int stars) {
    const bool active = type == SkillLotsType::ActiveSkill;
    Engine::UIElement& box = Kit::Element(world, active ? "ActiveSkills" : "PassiveSkills", &parent, center,
                                          {840, 250});
    Kit::Panel(box, Kit::Shade, 26.0f);
    auto& content = box.GetGameObject().AddComponent<UIPauseSkillContent>();
    content.SlotType = type;
    Engine::UIElement& title = Kit::Anchored(world, "Title", &box, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -8}, {800, 54});
    Kit::Label(title, GetTranslation(world, active ? "Pause_Active_Skills" : "Pause_Passive_Skills"),
               Kit::BodyText, Engine::TextAlign::MiddleCenter, true, Kit::TextSoft);
    const float step = 134.0f;
    // Offset of slot 0 that centres the row: 6 slots give -134 * 5 / 2 = -335, and the last lands
    // on +335.
    const float first = -step * static_cast<float>(slots - 1) / 2.0f;
    for (int i = 0; i < slots; ++i)
        content.listSlot.push_back(
            &UIPauseSkillSlot::Build(world, box, i, {first + step * static_cast<float>(i), -28.0f}, stars));
    return content;
}

}  // namespace UI
