#pragma once
// The boss chest screen, a time-stopping in-run popup opened when the vehicle picks up a boss chest. It
// draws the chest's grade by weight (a lucky roll draws again and keeps the more common grade), offers one
// grade up for a rewarded advertisement, opens the chest, shows its 1, 3 or 5 rewards on read-only skill
// cards and applies them in order while the game is still stopped: skills (an evolution included) through
// the skill controller, the coin and repair rewards through the pickup rules. Closing only returns time.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/common/OrderedMap.h"
#include "game/common/Signal.h"
#include "game/common/Enums.h"
#include "game/skills/UpgradeResult.h"
#include "game/ui/UIBase.h"

namespace Engine {
class GameObject;
class Random;
class Text;
class UIElement;
class World;
}  // namespace Engine

namespace UI {

class SkillSlotItem;
class UIChest;

class UIPopupOpenChest : public UIBase {
public:
    static constexpr const char* ChestPlacement = "rewarded_video_BossChest";
    // Real seconds between the lid opening and the cards.
    static constexpr float CardsDelay = 0.3f;

    Engine::UIElement* chestUI = nullptr;
    UIChest* WoodenChest = nullptr;
    UIChest* SilverChest = nullptr;
    UIChest* GoldenChest = nullptr;
    Engine::GameObject* buttonUpgrade = nullptr;
    Engine::GameObject* buttonOpen = nullptr;
    Engine::GameObject* buttonClose = nullptr;
    Engine::GameObject* panelSkill = nullptr;
    // The cards and their panel grow from this scale, over scaleDuration real seconds.
    float iconStartScale = 0.1f;
    float scaleDuration = 1.5f;
    std::vector<SkillSlotItem*> skillSlotItems;
    TypeChest currentChestType = TypeChest::Wooden;
    std::vector<Manager::UpgradeResult> dicSkill;
    // The rewards of this opening have been applied.
    bool takeSkill = false;
    UIChest* currentChest = nullptr;
    Engine::UIElement* content = nullptr;
    Engine::Text* textCountOpen = nullptr;
    Engine::Text* textCountUpgrade = nullptr;

    // A grade drawn by weight; when the luck roll succeeds a second draw replaces it if its weight is
    // strictly greater.
    static TypeChest DrawGrade(Engine::Random& random, const Utils::OrderedMap<TypeChest, float>& rates,
                               float luck);
    // 1, 3 or 5.
    static int RewardCount(TypeChest type) { return 2 * static_cast<int>(type) + 1; }
    // "GET 1 SKILL", "GET 3 SKILLS", "GET 5 SKILLS".
    static std::string CountText(int rewards);
    // The open button's text and the grade-up button's (empty for a golden chest).
    static std::string OpenText(TypeChest type);
    static std::string UpgradeText(TypeChest type);

    // The grade-up button: a rewarded advertisement, then UpgareChest().
    void OnAdsClick();
    // One grade up, once per opening.
    void UpgareChest();
    // The open button.
    void OnOpenClick();
    void OpenChest();
    // The chest's lid has opened: the cards and the rewards follow.
    void OnOpenChest();

    bool CanBack() const override;

    static UIPopupOpenChest& Build(Engine::World& world, Engine::UIElement& root, int stars);

protected:
    void InitUI() override;
    void AfterHideAction() override;
    void OnDisable() override;

private:
    UIChest* Template(TypeChest type) const;
    void CreateChest(TypeChest type);
    void DestroyChest();
    void ShowSkills();
    void ApplyRewards();
    bool CanUpgrade() const;

    Utils::Signal<>::Id openListener = 0;
    bool opening = false;
    bool showing = false;
    Engine::RoutineId showRoutine = 0;
};

}  // namespace UI
