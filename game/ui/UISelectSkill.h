#pragma once
// The level-up screen: a time-stopping in-run popup with up to three skill cards, the row of skills held,
// and a re-roll button paid for with a rewarded advertisement. The skill controller builds the offers; this
// screen decides which one to show (the tutorial offer early in zone 1 and in the tutorial run, the stand-by
// rewards when nothing can be offered, the smart offer on a lucky roll, else three draws by weight). The
// pick is applied once the screen has closed and time runs again.
#include <functional>
#include <string>
#include <vector>

#include "game/common/Enums.h"
#include "game/ui/UIBase.h"

namespace Engine {
class Button;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class CurrentSkillBar;
class SkillSlotItem;

class UISelectSkill : public UIBase {
public:
    // Advertisement placement of the re-roll.
    static constexpr const char* ReRollPlacement = "rewarded_video_ReRollSkill";

    std::vector<SkillSlotItem*> slotItems;
    CurrentSkillBar* skillBar = nullptr;
    Engine::GameObject* rerollButton = nullptr;
    bool Selected = false;
    std::string currentCode;

    void SelectSkill(SkillSlotItem& item);
    // The re-roll button.
    void OnClick();
    void ReRoll();

    static UISelectSkill& Build(Engine::World& world, Engine::UIElement& root, int stars, int skillSlots);

protected:
    void InitUI() override;
    void ActionAfterShow() override;
    void AfterHideAction() override;

private:
    // Entry i on card i, after the shuffle the screen gives every list it shows.
    void Shuffle(std::vector<std::string>& codes);
};

}  // namespace UI
