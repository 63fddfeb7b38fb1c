/*
 * Shows one skill code as an icon with a row of stars. Build creates the icon and a fixed number
 * of stars once; InitUI then reuses them for whatever code it is given, showing as many stars as
 * the skill's maximum level and filling those up to its current level. The two counters read the
 * result back from the star objects, not from the skill controller.
 */
#include "game/ui/UIPauseSkillSlot.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "game/skills/SkillController.h"
#include "game/ui/IconStar.h"
#include "game/ui/UIKit.h"

namespace UI {

void UIPauseSkillSlot::InitUI(const std::string& skillCode) {
    const Manager::SkillController* skills = Manager::SkillController::Get();
    const bool evole = !skillCode.empty() && skills && skills->IsEvoleSkill(skillCode);
    const Engine::Color fill = evole ? Engine::Color{1.0f, 0.0f, 0.0f, 1.0f} : Engine::Color::White();
    // Runs before the empty check so that a reused slot carries nothing over; setting the colour
    // on each call also turns the red of an evolution back to white.
    for (IconStar* star : listStars) {
        star->InitIcon(false);
        if (star->IconShow) star->IconShow->SetColor(fill);
        star->GetGameObject().SetActive(false);
    }
    if (skillCode.empty() || !skills) {
        if (Icon) Icon->GetGameObject().SetActive(false);
        return;
    }
    if (Icon) {
        Icon->GetGameObject().SetActive(true);
        Icon->SetSprite(skills->GetSkillIconId(skillCode));
    }
    const int shown = skills->GetMaxLevel(skillCode);
    const int filled = skills->GetCurrentLevel(skillCode);
    // A maximum above the number of stars built is cut to that number. With a maximum of 5 and a
    // level of 3, stars 0 to 2 are filled and 3 and 4 show unfilled.
    for (int i = 0; i < shown && i < static_cast<int>(listStars.size()); ++i) {
        IconStar* star = listStars[static_cast<size_t>(i)];
        star->GetGameObject().SetActive(true);
        star->InitIcon(i < filled);
    }
}

int UIPauseSkillSlot::ShownStars() const {
    int n = 0;
    for (const IconStar* star : listStars) n += star->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    return n;
}

int UIPauseSkillSlot::FilledStars() const {
    int n = 0;
    // Activity is not tested here: InitUI unfills each star before hiding it.
    for (const IconStar* star : listStars) n += star->IsFilled() ? 1 : 0;
    return n;
}

UIPauseSkillSlot& UIPauseSkillSlot::Build(Engine::World& world, Engine::UIElement& parent, int index,
                                          Engine::Vector2 center, int stars) {
    Engine::UIElement& box = Kit::Element(world, "Slot" + std::to_string(index), &parent, center, {130, 170});
    auto& slot = box.GetGameObject().AddComponent<UIPauseSkillSlot>();
    Engine::UIElement& frame = Kit::Element(world, "Frame", &box, {0, 20}, {120, 120});
    Kit::Panel(frame, Kit::Shade, 20.0f);
    Engine::UIElement& icon = Kit::Element(world, "Icon", &box, {0, 20}, {108, 108});
    slot.Icon = &icon.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "");
    slot.Icon->SetRaycastTarget(false);
    // The stars in a row under the icon, as many as the longest skill has levels.
    Engine::UIElement& row = Kit::Element(world, "Stars", &box, {0, -64}, {130, 30});
    const float size = 28.0f;
    // Stars stand 26 apart until the row would outgrow its 130 width, then move closer: 3 stars
    // keep 26, 5 stars get 102 / 4 = 25.5. A single star takes 0, which avoids dividing by zero.
    const float step = stars > 1 ? std::min(size - 2.0f, (130.0f - size) / static_cast<float>(stars - 1)) : 0.0f;
    // Half of the width left over: 3 stars take 26 * 2 + 28 = 80, so the row starts at 25.
    const float start = (130.0f - (step * static_cast<float>(stars - 1) + size)) / 2.0f;
    for (int i = 0; i < stars; ++i)
        slot.listStars.push_back(
            &IconStar::Build(world, row, i, {start + step * static_cast<float>(i), 0.0f}, size));
    return slot;
}

}  // namespace UI
