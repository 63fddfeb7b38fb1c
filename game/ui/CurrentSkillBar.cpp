/*
 * Builds two rows of icon slots and fills them from the skill controller's lists. Build creates
 * the slots and records their images from left to right; InitUI then matches skill i to slot i and
 * can be called again whenever the lists change.
 */
#include "game/ui/CurrentSkillBar.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "game/skills/SkillController.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

void CurrentSkillBar::InitUI() {
    for (size_t i = 0; i < activeIconSlots.size(); ++i) {
        activeIconSlots[i]->GetGameObject().SetActive(false);
        // Build makes both rows equally long, so this one loop reaches the passive slots as well.
        if (i < passiveIconSlots.size()) passiveIconSlots[i]->GetGameObject().SetActive(false);
    }
    auto* skills = Manager::SkillController::Get();
    // With no controller the bar simply stays empty, as every slot was hidden above.
    if (!skills) return;
    auto fill = [skills](const std::vector<std::string>& codes, const std::vector<Engine::Image*>& slots) {
        // Stops at the shorter of the two, so skills beyond the last slot are not shown.
        for (size_t i = 0; i < codes.size() && i < slots.size(); ++i) {
            slots[i]->SetSprite(skills->GetSkillIconId(codes[i]));
            slots[i]->GetGameObject().SetActive(true);
        }
    };
    fill(skills->activeSkillList, activeIconSlots);
    fill(skills->passiveSkillList, passiveIconSlots);
}

CurrentSkillBar& CurrentSkillBar::Build(Engine::World& world, Engine::UIElement& parent,
                                        Engine::Vector2 center, int slots, float slotSize) {
    // Six slots of 50 units give a gap of 8, a width of 6 * 50 + 5 * 8 = 340 and a height of 108.
    const float gap = slotSize * 0.16f;
    const float width = slots * slotSize + (slots - 1) * gap;
    const float height = 2.0f * slotSize + gap;
    Engine::UIElement& bar =
        Kit::Anchored(world, "SkillBar", &parent, {0.0f, 0.5f}, {0.0f, 0.5f}, center, {width, height});
    auto& skillBar = bar.GetGameObject().AddComponent<CurrentSkillBar>();
    auto row = [&](const char* name, float y, Engine::Color frame, std::vector<Engine::Image*>& out) {
        for (int i = 0; i < slots; ++i) {
            const float x = i * (slotSize + gap);
            Engine::UIElement& slot = Kit::Anchored(world, std::string(name) + std::to_string(i), &bar,
                                                    {0.0f, 1.0f}, {0.0f, 1.0f}, {x, y}, {slotSize, slotSize});
            Kit::Panel(slot, Kit::Shade, slotSize * 0.2f).SetOutline(3.0f, frame);
            Engine::UIElement& icon = Kit::Fill(world, "Icon", &slot);
            icon.Stretch(6, 6, 6, 6);
            auto& image = icon.GetGameObject().AddComponent<Engine::Image>();
            // The icon covers most of its slot and must not catch clicks.
            image.SetRaycastTarget(false);
            out.push_back(&image);
        }
    };
    row("Active", 0.0f, Kit::Accent, skillBar.activeIconSlots);
    // One slot and one gap below the upper row; y is negative because positions count from the
    // bar's top edge.
    row("Passive", -(slotSize + gap), Kit::Good, skillBar.passiveIconSlots);
    return skillBar;
}

}  // namespace UI
