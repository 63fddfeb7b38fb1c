/*
 * Runs a boss chest from the draw of its grade to the granting of its rewards. InitUI resets the
 * screen and shows the chest of the drawn grade, which an advertisement may swap for the next one.
 * A press on open subscribes to the chest's signal and starts the lid; the signal starts a short
 * routine, and its last step fills the cards, applies the rewards and brings up the close button.
 * The flags opening, showing and takeSkill each let their stage run once, and only InitUI clears
 * them, so it has to run before every opening.
 */
#include "game/ui/UIPopupOpenChest.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/run/DataManager.h"
#include "game/run/GameplayManager.h"
#include "game/skills/SkillController.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIChest.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

using Support::Helper;
using Utils::Constant;

namespace {
// Height and spacing of the reward cards.
constexpr float CardHeight = 270.0f;
// A step of 285 leaves 15 units between cards 270 high. Five cards span 4 * 285 + 270 = 1410,
// which fits the 1440 of the content area.
constexpr float CardStep = 285.0f;
}  // namespace

// Luck moves the result towards the heavier weight, whatever grade that is. With weights of 70, 25
// and 5, a first draw of weight 5 gives way to a second of weight 25, while a first of 70 stays
// whatever comes second.
TypeChest UIPopupOpenChest::DrawGrade(Engine::Random& random,
                                      const Utils::OrderedMap<TypeChest, float>& rates, float luck) {
    TypeChest grade = Helper::GetRandomByPercent(random, rates);
    if (Helper::IsLuckApply(random, luck)) {
        const TypeChest second = Helper::GetRandomByPercent(random, rates);
        if (rates.Get(second, 0.0f) > rates.Get(grade, 0.0f)) grade = second;
    }
    return grade;
}

std::string UIPopupOpenChest::CountText(int rewards) {
    return "GET " + std::to_string(rewards) + (rewards == 1 ? " SKILL" : " SKILLS");
}

std::string UIPopupOpenChest::OpenText(TypeChest type) {
    return CountText(RewardCount(type));
}

// The 2 is the distance between neighbouring grades in RewardCount, so the text names the count of
// the next grade: a wooden chest reads "GET 3 SKILLS" and a silver one "GET 5 SKILLS".
std::string UIPopupOpenChest::UpgradeText(TypeChest type) {
    return type == TypeChest::Golden ? std::string() : CountText(RewardCount(type) + 2);
}

// Wooden leaves the switch for the shared return, so a value outside the three grades also gets
// the wooden chest. The result is null when that template was never set, and callers check for it.
UIChest* UIPopupOpenChest::Template(TypeChest type) const {
    switch (type) {
        case TypeChest::Silver:
            return SilverChest;
        case TypeChest::Golden:
            return GoldenChest;
        case TypeChest::Wooden:
            break;
    }
    return WoodenChest;
}

// The previous chest is put away first, so two templates are not shown together and no listener
// stays behind on the old one. The stored type matters later: ShowSkills takes the number of
// rewards from it.
void UIPopupOpenChest::CreateChest(TypeChest type) {
    DestroyChest();
    currentChestType = type;
    currentChest = Template(type);
    // The templates live under chestUI; "creating" one shows it afresh, which starts its drop.
    if (currentChest) currentChest->GetGameObject().SetActive(true);
}

// Frees nothing: the template is hidden and the pointer dropped, so the same chest can be shown
// again. The listener has to go before the pointer is cleared, because its id belongs to this
// chest's signal. An id of 0 means that nothing is subscribed, and a repeated call returns at
// once.
void UIPopupOpenChest::DestroyChest() {
    if (!currentChest) return;
    if (openListener) currentChest->OnOpenChest.Remove(openListener);
    openListener = 0;
    currentChest->GetGameObject().SetActive(false);
    currentChest = nullptr;
}

void UIPopupOpenChest::InitUI() {
    takeSkill = false;
    opening = false;
    showing = false;
    dicSkill.clear();
    // A reveal still waiting from an earlier opening would otherwise run ShowSkills on the new
    // chest.
    GetWorld().GetRoutines().Stop(showRoutine);

    const auto* data = Manager::DataManager::Get();
    const Unit::Player* player = Unit::Player::Get();
    const float luck = player ? player->Luck() : 0.0f;
    // Without the data manager there are no weights to draw from, so the chest falls back to
    // wooden with its single reward.
    const TypeChest grade =
        data ? DrawGrade(GetWorld().GetRandom(), data->dataZoneChestDrop.RateChestBoss, luck)
             : TypeChest::Wooden;

    if (buttonUpgrade) buttonUpgrade->SetActive(true);
    if (buttonOpen) buttonOpen->SetActive(true);
    if (buttonClose) buttonClose->SetActive(false);
    if (panelSkill) panelSkill->SetActive(false);
    if (textCountOpen) textCountOpen->SetText("");
    if (textCountUpgrade) textCountUpgrade->SetText("");

    auto& tweens = GetWorld().Tweens();
    const Engine::Vector3 small{iconStartScale, iconStartScale, 1.0f};
    for (SkillSlotItem* card : skillSlotItems) {
        // A tween still running from the last opening would go on writing the scale, so it is
        // ended before the start scale is set.
        tweens.Kill(&card->GetTransform());
        card->GetGameObject().SetActive(false);
        card->GetTransform().SetLocalScale(small);
    }
    if (content) {
        tweens.Kill(&content->GetTransform());
        content->GetTransform().SetLocalScale(small);
    }

    CreateChest(grade);
    if (textCountOpen) textCountOpen->SetText(OpenText(grade));
    if (textCountUpgrade) textCountUpgrade->SetText(UpgradeText(grade));
    // The button was switched on above for every grade, so a golden chest, which has no grade
    // above it, has to hide it again here.
    if (grade == TypeChest::Golden && buttonUpgrade) buttonUpgrade->SetActive(false);
}

// The button's visibility doubles as the record of a used upgrade: UpgareChest hides it, so this
// stays false until InitUI shows it for the next opening.
bool UIPopupOpenChest::CanUpgrade() const {
    return !opening && currentChestType != TypeChest::Golden && buttonUpgrade &&
           buttonUpgrade->ActiveInHierarchy();
}

void UIPopupOpenChest::OnAdsClick() {
    if (!CanUpgrade()) return;
    // The chest may have been opened or the screen closed by the time the reward callback runs,
    // which is why UpgareChest checks the conditions again.
    ShowRewardedAd([this] { UpgareChest(); }, ChestPlacement);
}

void UIPopupOpenChest::UpgareChest() {
    // Once per opening, and never after the chest has begun to open or the screen has closed.
    if (!GetGameObject().ActiveInHierarchy() || !CanUpgrade()) return;
    // Golden cannot reach this line, since CanUpgrade refuses it, so anything that is not wooden
    // here is silver.
    const TypeChest next = currentChestType == TypeChest::Wooden ? TypeChest::Silver : TypeChest::Golden;
    DestroyChest();
    if (buttonUpgrade) buttonUpgrade->SetActive(false);
    if (textCountUpgrade) textCountUpgrade->SetText("");
    CreateChest(next);
    if (textCountOpen) textCountOpen->SetText(OpenText(next));
}

void UIPopupOpenChest::OnOpenClick() {
    // A second press, or a press with no chest on show, does nothing. The flag is set before the
    // chest is told to open, which also shuts out a late upgrade through CanUpgrade.
    if (opening || !currentChest) return;
    opening = true;
    if (buttonOpen) buttonOpen->SetActive(false);
    if (buttonUpgrade) buttonUpgrade->SetActive(false);
    OpenChest();
}

void UIPopupOpenChest::OpenChest() {
    if (!currentChest) return;
    if (blockPanel) blockPanel->SetActive(true);
    // Any earlier subscription is replaced, so one lid opening gives one call. Subscribing comes
    // before OnClickedOpenChest, so a signal raised during that call is not missed.
    if (openListener) currentChest->OnOpenChest.Remove(openListener);
    openListener = currentChest->OnOpenChest.Add([this] { OnOpenChest(); });
    currentChest->OnClickedOpenChest();
}

void UIPopupOpenChest::OnOpenChest() {
    // A lid that opens twice shows and grants the rewards once.
    if (showing) return;
    showing = true;
    // The wait counts real seconds because game time is stopped under this screen. The id is kept
    // so that InitUI, AfterHideAction and OnDisable can cancel a reveal that has not happened yet.
    showRoutine = GetWorld().StartRoutine(this, Engine::Routine()
                                                    .Do([this] {
                                                        if (buttonOpen) buttonOpen->SetActive(false);
                                                    })
                                                    .WaitRealSeconds(CardsDelay)
                                                    .Do([this] { ShowSkills(); }));
}

void UIPopupOpenChest::ShowSkills() {
    if (panelSkill) panelSkill->SetActive(true);
    if (blockPanel) blockPanel->SetActive(true);
    // The lid's signal has done its work; clearing the id as well keeps DestroyChest from removing
    // the same listener again.
    if (currentChest && openListener) currentChest->OnOpenChest.Remove(openListener);
    openListener = 0;

    auto& tweens = GetWorld().Tweens();
    // The growth runs on real time, as do the card tweens below; on game time it would stand still
    // at the start scale.
    if (content) tweens.Scale(content->GetTransform(), 1.0f, scaleDuration).SetUpdate(true);

    const int count = RewardCount(currentChestType);
    auto* skills = Manager::SkillController::Get();
    // Without a skill controller the list is empty: no card shows and nothing is granted, yet the
    // close button still appears below, so the player can leave.
    dicSkill = skills ? skills->GetChestSkill(count) : std::vector<Manager::UpgradeResult>{};
    const int shown = std::min(static_cast<int>(dicSkill.size()), static_cast<int>(skillSlotItems.size()));
    // Three cards stand at 285, 0 and -285, a single card at 0, and five run from 570 down to
    // -570.
    for (int i = 0; i < shown; ++i) {
        SkillSlotItem& card = *skillSlotItems[static_cast<size_t>(i)];
        // The cards stand in one column centred on the panel, however many there are.
        if (auto* element = card.GetGameObject().GetComponent<Engine::UIElement>())
            element->SetAnchoredPosition(
                {0.0f, (static_cast<float>(shown - 1) / 2.0f - static_cast<float>(i)) * CardStep});
        tweens.Scale(card.GetTransform(), 1.0f, scaleDuration).SetUpdate(true);
        card.GetGameObject().SetActive(true);
        card.InitSkill(dicSkill[static_cast<size_t>(i)].key, dicSkill[static_cast<size_t>(i)].level, false);
    }
    if (!takeSkill) {
        // Raised before the rewards are applied, so that a repeated or nested call cannot grant
        // them twice.
        takeSkill = true;
        ApplyRewards();
    }
    // Input has been blocked since OpenChest. The block is lifted and the way out shown only after
    // the rewards are in, so the player cannot leave between the two.
    if (blockPanel) blockPanel->SetActive(false);
    if (buttonClose) buttonClose->SetActive(true);
}

// Works through the list in the order the controller gave it. The two special keys stand for
// pickups and go to the gameplay manager; any other key is taken as a skill. A reward whose
// manager is absent is skipped and the rest still go through.
void UIPopupOpenChest::ApplyRewards() {
    auto* gm = Manager::GameplayManager::Get();
    auto* skills = Manager::SkillController::Get();
    for (const Manager::UpgradeResult& reward : dicSkill) {
        if (reward.key == Constant::COIN_CHEST) {
            if (gm) gm->ReviceItem(EItemInGame::Big_Coin, 0);
        } else if (reward.key == Constant::HP_CHEST) {
            if (gm) gm->ReviceItem(EItemInGame::Heal, 0);
        } else if (skills) {
            skills->AddSkillByString(reward.key);
        }
    }
}

// The close button appears only at the end of ShowSkills, so its visibility tells that the rewards
// have been applied. A screen already closing refuses a second request.
bool UIPopupOpenChest::CanBack() const {
    return !isClosing && buttonClose && buttonClose->ActiveInHierarchy();
}

// Nothing is granted here, as ShowSkills has already done it; what remains is the effect on the
// vehicle. It is skipped when the pooler, the player or the prefab is absent.
void UIPopupOpenChest::AfterHideAction() {
    GetWorld().GetRoutines().Stop(showRoutine);
    auto* pooler = Pooling::ObjectPooler::Get();
    auto* player = Unit::Player::Get();
    if (pooler && player && pooler->Prefabs().Has(pooler->fxReviceSkill)) {
        Engine::Transform& vehicle = player->GetTransform();
        if (auto* fx = Helper::Spawn(pooler->fxReviceSkill, vehicle.Position(), 0.0f, &vehicle))
            fx->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// The pending routine and the chest listener both capture this component, so both are dropped as
// soon as it is disabled.
void UIPopupOpenChest::OnDisable() {
    GetWorld().GetRoutines().Stop(showRoutine);
    DestroyChest();
}

UIPopupOpenChest& UIPopupOpenChest::Build(Engine::World& world, Engine::UIElement& root, int stars) {
    Engine::UIElement& screen = Kit::Fill(world, "UIPopupOpenChest", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<UIPopupOpenChest>();
    popup.IsGameplayUI = true;
    popup.IsControllTimeScale = true;
    // The back key closes it once the rewards are in (CanBack).
    popup.IsActiveBackButton = true;

    Engine::UIElement& dim = Kit::Fill(world, "Dim", &screen);
    Kit::Panel(dim, Kit::Dim, 0.0f, true);
    // The chest, one template per grade.
    Engine::UIElement& chestArea = Kit::Element(world, "ChestUI", &screen, {0, 220}, {640, 640});
    popup.chestUI = &chestArea;
    popup.WoodenChest = &UIChest::Build(world, chestArea, TypeChest::Wooden);
    popup.SilverChest = &UIChest::Build(world, chestArea, TypeChest::Silver);
    popup.GoldenChest = &UIChest::Build(world, chestArea, TypeChest::Golden);

    Engine::UIElement& open = Kit::Element(world, "ButtonOpen", &screen, {0, -300}, {720, 170});
    // Built without a caption, because the count depends on the grade; InitUI writes it into the
    // separate label below.
    Kit::MakeButton(open, Kit::Good, "", Kit::TitleText, 40.0f)
        .AddListener([&popup] { popup.OnOpenClick(); }, &popup);
    Engine::UIElement& openText = Kit::Fill(world, "Label", &open);
    popup.textCountOpen = &Kit::Label(openText, "", 60.0f, Engine::TextAlign::MiddleCenter, true);
    popup.buttonOpen = &open.GetGameObject();

    Engine::UIElement& upgrade = Kit::Element(world, "ButtonUpgrade", &screen, {0, -500}, {720, 170});
    Kit::MakeButton(upgrade, Kit::Accent, "", Kit::TitleText, 40.0f)
        .AddListener([&popup] { popup.OnAdsClick(); }, &popup);
    Engine::UIElement& ad =
        Kit::Anchored(world, "Icon", &upgrade, {0.0f, 0.5f}, {0.0f, 0.5f}, {40, 0}, {100, 100});
    // The icon lies on the button, so it is taken out of raycasts to let presses on it reach the
    // button.
    ad.GetGameObject()
        .AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_ad")
        .SetRaycastTarget(false);
    Engine::UIElement& upgradeText =
        Kit::Anchored(world, "Label", &upgrade, {0.0f, 0.5f}, {0.0f, 0.5f}, {150, 0}, {540, 120});
    popup.textCountUpgrade = &Kit::Label(upgradeText, "", 56.0f, Engine::TextAlign::MiddleCenter, true);
    popup.buttonUpgrade = &upgrade.GetGameObject();

    // The rewards over the chest.
    Engine::UIElement& panel = Kit::Fill(world, "PanelSkill", &screen);
    Kit::Panel(panel, Kit::Dim, 0.0f, true);
    Engine::UIElement& cards = Kit::Element(world, "Content", &panel, {0, 0}, {980, 1440});
    popup.content = &cards;
    // Five is the most a chest gives. These positions suit a full column, and ShowSkills moves the
    // cards when there are fewer.
    for (int i = 0; i < 5; ++i)
        popup.skillSlotItems.push_back(&SkillSlotItem::Build(
            world, cards, "Card" + std::to_string(i), {0.0f, (2.0f - static_cast<float>(i)) * CardStep},
            {960, CardHeight}, stars, true));
    panel.GetGameObject().SetActive(false);
    popup.panelSkill = &panel.GetGameObject();

    Engine::UIElement& title =
        Kit::Anchored(world, "Title", &screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -110}, {1000, 130});
    Kit::Label(title, GetTranslation(world, "Chest_Title"), 84.0f, Engine::TextAlign::MiddleCenter, true,
               Kit::Gold);

    Engine::UIElement& close =
        Kit::Anchored(world, "ButtonClose", &screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 50}, {560, 130});
    popup.CloseButton = &Kit::MakeButton(close, Kit::Good, "", Kit::TitleText, 34.0f);
    Engine::UIElement& closeText = Kit::Fill(world, "Label", &close);
    Kit::Label(closeText, GetTranslation(world, "Chest_Continue"), 52.0f, Engine::TextAlign::MiddleCenter,
               true);
    // Hidden until ShowSkills has applied the rewards; CanBack relies on this too.
    close.GetGameObject().SetActive(false);
    popup.buttonClose = &close.GetGameObject();

    popup.FinishBuild();
    return popup;
}

}  // namespace UI
