#include "game/ui/UISelectSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/run/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/ui/CurrentSkillBar.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

using Utils::Constant;

void UISelectSkill::InitUI() {
    Selected = false;
    currentCode.clear();
    if (skillBar) skillBar->InitUI();
    for (SkillSlotItem* card : slotItems) {
        card->uiSelectSkill = this;
        card->GetGameObject().SetActive(false);
    }
}

void UISelectSkill::Shuffle(std::vector<std::string>& codes) {
    if (codes.size() < 2) return;
    Engine::Random& random = GetWorld().GetRandom();
    const int count = static_cast<int>(codes.size());
    for (int i = 0; i + 1 < count; ++i) std::swap(codes[i], codes[random.Range(0, count)]);
}

void UISelectSkill::ReRoll() {}

void UISelectSkill::OnClick() {
    if (Selected) return;
    // The re-roll is the reward of an advertisement; without one the cards stay and a notice shows.
    auto* sdk = Orrin::SDK::SDKVellManager::Instance;
    if (!sdk || !sdk->AdsManager()) return;
    sdk->AdsManager()->ShowRewardedAd([this] { ReRoll(); }, ReRollPlacement);
}

void UISelectSkill::SelectSkill(SkillSlotItem& item) {
    if (!Selected) {
        Selected = true;
        item.SetSelect();
        for (SkillSlotItem* card : slotItems)
            if (card != &item) card->SetUnSelect();
        currentCode = item.currentCode;
    }
    Hide();
}

void UISelectSkill::ActionAfterShow() {
    auto* gm = Manager::GameplayManager::Instance;
    if (!gm || gm->CurrentGameplayType() != GameType::Tutorial) return;
    auto& bus = GetWorld().Bus();
    switch (gm->CurrentLevel()) {
        case 2:
            bus.Emit(Constant::TUT_ON_FIRST_LEVEL_REACH);
            break;
        case 3:
            bus.Emit(Constant::TUT_ON_SECONDS_LEVEL_REACH);
            break;
        case 4:
            bus.Emit(Constant::TUT_ON_THIRD_LEVEL_REACH);
            break;
        default:
            break;
    }
    for (const SkillSlotItem* card : slotItems)
        if (card->GetGameObject().ActiveInHierarchy() && card->isEvoleSkill) {
            bus.Emit(Constant::TUT_ON_FIRST_SKILL_MAX);
            break;
        }
}

void UISelectSkill::AfterHideAction() {}

UISelectSkill& UISelectSkill::Build(Engine::World& world, Engine::UIElement& root, int stars,
                                    int skillSlots) {
    Engine::UIElement& screen = Kit::Fill(world, "UISelectSkill", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& select = go.AddComponent<UISelectSkill>();
    select.IsGameplayUI = true;
    select.IsControllTimeScale = true;
    // Closing without a pick would leave the run stopped.
    select.IsActiveBackButton = false;

    Engine::UIElement& dim = Kit::Fill(world, "Dim", &screen);
    Kit::Panel(dim, Kit::Dim, 0.0f, true);

    Engine::UIElement& title =
        Kit::Anchored(world, "Title", &screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -150}, {1000, 120});
    Kit::Label(title, GetTranslation(world, "Level_Up_Title"), 80.0f, Engine::TextAlign::MiddleCenter, true,
               Kit::Gold);

    Engine::UIElement& cards = Kit::Element(world, "Cards", &screen, {0, 30}, {960, 1260});
    for (int i = 0; i < 3; ++i) {
        SkillSlotItem& card = SkillSlotItem::Build(world, cards, "Card" + std::to_string(i),
                                                   {0.0f, 430.0f - i * 430.0f}, {960, 400}, stars, false);
        select.slotItems.push_back(&card);
    }

    Engine::UIElement& bottom =
        Kit::Anchored(world, "Bottom", &screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {1000, 200});
    select.skillBar = &CurrentSkillBar::Build(world, bottom, {20, 0}, skillSlots, 76.0f);
    Engine::UIElement& reroll =
        Kit::Anchored(world, "ReRoll", &bottom, {1.0f, 0.5f}, {1.0f, 0.5f}, {-10, 0}, {380, 130});
    Kit::MakeButton(reroll, Kit::Good, GetTranslation(world, "ReRoll_Button"), 46.0f, 34.0f)
        .AddListener([&select] { select.OnClick(); }, &select);
    select.rerollButton = &reroll.GetGameObject();

    select.UiAnim = &go.AddComponent<Engine::UIStateAnimator>();
    select.blockPanel = &Kit::BlockPanel(world, screen);
    go.SetActive(false);
    return select;
}

}  // namespace UI
