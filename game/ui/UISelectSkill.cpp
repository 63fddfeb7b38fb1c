/*
 * Chooses the cards for a level-up, takes one pick and applies it after the screen has hidden.
 * InitUI clears the last pick and fills the cards from one of several offers; ReRoll writes a new
 * offer over them. SelectSkill stores the chosen code in currentCode and hides the screen, and
 * AfterHideAction turns that code into a skill or a pickup. An empty currentCode means no pick,
 * and Selected makes the first pick final.
 */
#include "game/ui/UISelectSkill.h"

#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/skills/SkillController.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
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
    // All cards start hidden, and each offer below switches on only those it fills, so a short
    // offer leaves no card from the last level-up behind.
    for (SkillSlotItem* card : slotItems) {
        card->uiSelectSkill = this;
        card->GetGameObject().SetActive(false);
    }
    auto* skills = Manager::SkillController::Get();
    auto* gm = Manager::GameplayManager::Get();
    if (!skills || !gm) return;
    auto show = [this](size_t i, const std::string& code) {
        // A list longer than the row of cards is cut off here rather than read past the end.
        if (i >= slotItems.size()) return;
        slotItems[i]->GetGameObject().SetActive(true);
        slotItems[i]->InitSkill(code, false);
    };

    // The tutorial run and the first levels of zone 1 offer the fixed tutorial list.
    if (gm->CurrentGameplayType() == GameType::Tutorial ||
        (gm->CurrentMap() == 1 && gm->CurrentLevel() < 18)) {
        // No re-roll over the tutorial's own list.
        if (rerollButton) rerollButton->SetActive(false);
        // The list is chosen by the level less one, so reaching level 2 asks for 1. In zone 1 this
        // branch holds up to and including level 17.
        std::vector<std::string> codes = skills->GetTutSkillNew(gm->CurrentLevel() - 1);
        Shuffle(codes);
        for (size_t i = 0; i < codes.size(); ++i) show(i, codes[i]);
        return;
    }

    auto pool = skills->GetAviableSkillRateDic();
    const size_t count = static_cast<size_t>(std::distance(pool.begin(), pool.end()));
    // Up to three candidates fit on the cards as they are, so a re-roll is offered only from four
    // upwards.
    if (rerollButton) rerollButton->SetActive(count > 3);
    // With no skill left to offer, the coin and repair rewards take the first two cards, so the
    // player still has something to pick and a way to close the screen.
    if (count == 0) {
        show(0, Constant::COIN_CHEST);
        show(1, Constant::HP_CHEST);
        return;
    }
    const Unit::Player* player = Unit::Player::Get();
    const float luck = player ? player->Luck() : 0.0f;
    // The roll is made whatever the size of the pool, but it only counts with more than three
    // candidates.
    const bool lucky = Support::Helper::IsLuckApply(GetWorld().GetRandom(), luck);
    if (lucky && count > 3) {
        ReRoll();
        return;
    }
    // One or two candidates are all shown in pool order without a draw. Exactly three go on to the
    // weighted draw below.
    if (count < 3) {
        size_t i = 0;
        for (const auto& entry : pool) show(i++, entry.first);
        return;
    }
    std::vector<std::string> codes = Support::Helper::GetRandomListByPercent(GetWorld().GetRandom(), pool, 3);
    for (size_t i = 0; i < codes.size(); ++i) show(i, codes[i]);
}

void UISelectSkill::Shuffle(std::vector<std::string>& codes) {
    // With fewer than two entries there is nothing to swap, and the random generator is left
    // untouched.
    if (codes.size() < 2) return;
    Engine::Random& random = GetWorld().GetRandom();
    const int count = static_cast<int>(codes.size());
    for (int i = 0; i + 1 < count; ++i) std::swap(codes[i], codes[random.Range(0, count)]);
}

// Serves two callers: InitUI on a lucky roll, when the cards are still hidden, and the
// advertisement's reward, when they are already on view. That is why it activates each card it
// fills. It passes true to InitSkill where the ordinary offers pass false.
void UISelectSkill::ReRoll() {
    auto* skills = Manager::SkillController::Get();
    if (!skills) return;
    std::vector<std::string> codes = skills->GetListSkillReRoll();
    Shuffle(codes);
    for (size_t i = 0; i < codes.size() && i < slotItems.size(); ++i) {
        slotItems[i]->GetGameObject().SetActive(true);
        slotItems[i]->InitSkill(codes[i], true);
    }
}

void UISelectSkill::OnClick() {
    if (Selected) return;
    // The re-roll is the reward of an advertisement; without one the cards stay and a notice shows.
    ShowRewardedAd([this] { ReRoll(); }, ReRollPlacement);
}

void UISelectSkill::SelectSkill(SkillSlotItem& item) {
    // Only the first pick counts: a later call on another card leaves the stored code alone and
    // merely asks to hide again.
    if (!Selected) {
        Selected = true;
        item.SetSelect();
        for (SkillSlotItem* card : slotItems)
            if (card != &item) card->SetUnSelect();
        // Has to be stored before Hide, since AfterHideAction reads it to grant the reward.
        currentCode = item.currentCode;
    }
    Hide();
}

// Sends the tutorial's cues once the screen is up and its cards are filled. Levels 2, 3 and 4 are
// the first three level-ups, and each has its own event; later levels send none of these.
void UISelectSkill::ActionAfterShow() {
    auto* gm = Manager::GameplayManager::Get();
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
    // One visible evolution card is enough; the loop stops there so that the event goes out once
    // even if several cards qualify.
    for (const SkillSlotItem* card : slotItems)
        if (card->GetGameObject().ActiveInHierarchy() && card->isEvoleSkill) {
            bus.Emit(Constant::TUT_ON_FIRST_SKILL_MAX);
            break;
        }
}

void UISelectSkill::AfterHideAction() {
    auto* pooler = Pooling::ObjectPooler::Get();
    auto* player = Unit::Player::Get();
    if (pooler && player && pooler->Prefabs().Has(pooler->fxReviceSkill)) {
        Engine::Transform& vehicle = player->GetTransform();
        if (auto* fx = Support::Helper::Spawn(pooler->fxReviceSkill, vehicle.Position(), 0.0f, &vehicle))
            fx->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    // Closed without a pick (the run ended under it): nothing to apply.
    if (currentCode.empty()) return;
    auto* gm = Manager::GameplayManager::Get();
    // The two stand-by rewards are not skills, so they are granted like a collected coin or repair
    // item; any other code goes to the skill controller.
    if (currentCode == Constant::COIN_CHEST) {
        if (gm) gm->ReviceItem(EItemInGame::Big_Coin, 0);
    } else if (currentCode == Constant::HP_CHEST) {
        if (gm) gm->ReviceItem(EItemInGame::Heal, 0);
    } else if (auto* skills = Manager::SkillController::Get()) {
        skills->AddSkillByString(currentCode);
    }
}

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
    // The cards sit at 430, 0 and -430. At 400 high they leave gaps of 30 and together fill the
    // 1260 of their area exactly.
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
    // Kept so that InitUI can show or hide the button to suit each offer.
    select.rerollButton = &reroll.GetGameObject();

    select.FinishBuild();
    return select;
}

}  // namespace UI
