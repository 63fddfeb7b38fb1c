/*
 * Shows one skill or chest reward as a card and passes the player's press to uiSelectSkill.
 * InitSkill clears what the card showed before, then fills in the name, icon, description, stars,
 * evolution partners and background for the new code. On a reroll the same filling happens halfway
 * through Flip, while the card is edge-on. The flag clicked is the card's lock: flipping, picking
 * and passing over set it, and a new InitSkill or the end of a flip opens it. Build makes the
 * parts, some of which a chest card goes without, so InitSkill tests them before use.
 */
#include "game/ui/SkillSlotItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/skills/SkillController.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/ui/IconStar.h"
#include "game/ui/UIKit.h"
#include "game/ui/UISelectSkill.h"
#include "game/ui/UIText.h"

namespace UI {

using Utils::Constant;

namespace {
// The level a pick would lead to: a skill held at level 2 gives 3. Without a controller the answer
// is 1.
int NextLevel(const std::string& code) {
    auto* skills = Manager::SkillController::Get();
    return (skills ? skills->GetCurrentLevel(code) : 0) + 1;
}
}  // namespace

// A reroll leaves the old content standing until the flip hides it; otherwise the card changes at
// once and can be pressed.
void SkillSlotItem::InitSkill(const std::string& skillCode, bool reroll) {
    if (reroll) {
        Flip(skillCode);
        return;
    }
    InitSkill(skillCode, NextLevel(skillCode), true);
}

// The level is the one to show, not the one held. With canClick false the card is filled but
// locked.
void SkillSlotItem::InitSkill(const std::string& skillCode, int level, bool canClick) {
    Engine::World& world = GetWorld();
    auto* skills = Manager::SkillController::Get();
    currentCode = skillCode;
    clicked = !canClick;
    isEvoleSkill = skills && skills->IsEvoleSkill(skillCode);
    // A card shown afresh stands as it was built (the last pick left it enlarged or faded).
    if (anim && !flipping) anim->Play(Engine::UIStateAnimator::Normal);
    // On a chest card the description stays hidden except for COIN_CHEST, whose branch below shows
    // it again.
    if (isChestItem && textDesc) textDesc->GetGameObject().SetActive(false);

    const Engine::Color fill = isEvoleSkill ? Engine::Color{1.0f, 0.0f, 0.0f, 1.0f} : starColor;
    // Cards are reused, so the stars start hidden and unfilled; otherwise a skill with fewer
    // levels would keep stars from the one before.
    for (IconStar* star : listStar) {
        star->InitIcon(false);
        if (star->IconShow) star->IconShow->SetColor(fill);
        if (star->anim) star->anim->Play(Engine::UIStateAnimator::Normal);
        star->GetGameObject().SetActive(false);
    }
    for (Engine::Image* partner : evoleSkillsIcon) partner->GetGameObject().SetActive(false);

    if (textTile) textTile->SetText(ToUpper(GetTranslation(world, skillCode + "_name")));

    const auto* pooler = Pooling::ObjectPooler::Get();
    if (skillCode == Constant::COIN_CHEST) {
        if (Icon) Icon->SetSprite(pooler ? pooler->iconBigCoin : std::string());
        if (textDesc) {
            textDesc->GetGameObject().SetActive(true);
            auto* gm = Manager::GameplayManager::Get();
            const int coins = gm ? gm->GetBigCoinValue() : 0;
            textDesc->SetText(GetTranslation(world, std::string(Constant::COIN_CHEST) + "_desc", coins));
        }
    } else if (skillCode == Constant::HP_CHEST) {
        if (Icon) Icon->SetSprite(pooler ? pooler->iconHeal : std::string());
        if (textDesc) textDesc->SetText(GetTranslation(world, std::string(Constant::HP_CHEST) + "_desc"));
    } else if (skills) {
        if (Icon) Icon->SetSprite(skills->GetSkillIconId(skillCode));
        const int maxLevel = skills->GetMaxLevel(skillCode);
        // The visible stars give the skill's highest level, limited to those Build made. The
        // filling further down gives the level itself: level 3 of 5 shows five stars with three
        // filled.
        for (int i = 0; i < maxLevel && i < static_cast<int>(listStar.size()); ++i)
            listStar[static_cast<size_t>(i)]->GetGameObject().SetActive(true);
        if (textDesc) {
            EPassiveSkill passive{};
            // The conversion doubles as the test for a passive. Its text takes ValuePerLevel as a
            // number, or 0 when no data is found.
            if (Support::Helper::TryToEnum(skillCode, passive)) {
                const auto* config = skills->dataSkill.PassiveSkillData.Find(passive);
                textDesc->SetText(
                    GetTranslation(world, skillCode + "_desc", config ? config->ValuePerLevel : 0.0f));
            } else if (level == 1) {
                textDesc->SetText(GetTranslation(world, skillCode + "_desc"));
            } else if (skills->IsActiveSkill(skillCode)) {
                // Above level 1 an active skill lists what the upgrade brings, one line per
                // effect. A chest card asks for the effects of the level it was given; other cards
                // use the call without a level.
                const std::vector<std::string> effects = isChestItem
                                                             ? skills->GetLevelUpEffect(skillCode, level)
                                                             : skills->GetLevelUpEffect(skillCode);
                std::string text;
                for (const std::string& effect : effects)
                    text += GetTranslation(world, effect + "_Upgrade_desc") + "\n";
                textDesc->SetText(std::move(text));
            }
        }
        for (int i = 0; i < level && i < static_cast<int>(listStar.size()); ++i)
            listStar[static_cast<size_t>(i)]->InitIcon(true);
        // Null when the code has no entry in DicEvole, and then the partner strip is hidden.
        const std::vector<std::string>* partners = skills->dataSkill.DicEvole.Find(skillCode);
        if (evoleCondition) evoleCondition->SetActive(partners != nullptr);
        if (!evoleSkillsIcon.empty() && partners) {
            bool any = false;
            // The icon index follows the partner index, so a partner that is skipped leaves its
            // place empty instead of moving the next one up.
            for (size_t j = 0; j < partners->size() && j < evoleSkillsIcon.size(); ++j) {
                const std::string& partner = (*partners)[j];
                EActiveSkill active{};
                if (!Support::Helper::TryToEnum(partner, active)) continue;
                const auto* config = skills->dataSkill.ActiveSkillConfigData.Find(active);
                const bool held = skills->dicStringCurrentSkill.Contains(partner);
                // A partner is shown if its config lets it drop freely or if the player already
                // holds it.
                if (!(config && config->IsFreeToDrop) && !held) continue;
                evoleSkillsIcon[j]->SetSprite(skills->GetSkillIconId(partner));
                evoleSkillsIcon[j]->GetGameObject().SetActive(true);
                any = true;
            }
            // The strip was switched on above because an entry exists; with no partner passing the
            // tests it would stand empty.
            if (!any && evoleCondition) evoleCondition->SetActive(false);
        }
    }

    // Background by family; the stand-by rewards stop here.
    const bool passiveCode = skills && skills->IsPassiveSkill(skillCode);
    const bool activeCode = skills && skills->IsActiveSkill(skillCode);
    if (backGroundImage)
        backGroundImage->SetColor(passiveCode ? passiveBG : isEvoleSkill ? evoleBG : activeBG);
    // A code that belongs to none of the three families, such as a coin or health reward, gets
    // neither the badge nor a blinking star.
    if (!passiveCode && !isEvoleSkill && !activeCode) {
        if (newText) newText->SetActive(false);
        return;
    }
    // The newest star blinks: level 3 is index 2. The range test keeps level 0 and levels beyond
    // the built stars from indexing outside the list.
    if (level >= 1 && level <= static_cast<int>(listStar.size()))
        listStar[static_cast<size_t>(level - 1)]->StarBlink();
    if (newText) newText->SetActive(level == 1 || isEvoleSkill);
}

// Turns the card in two halves of FlipTime: its width shrinks to 0, the content is swapped while
// nothing can be seen, and the width grows back. The flag flipping keeps InitSkill from playing
// the Normal state in the middle.
void SkillSlotItem::Flip(const std::string& skillCode) {
    clicked = true;
    flipping = true;
    // The animator's states scale the card too, so it is off while the tweens own the scale.
    if (anim) anim->SetEnabled(false);
    auto& tweens = GetWorld().Tweens();
    Engine::Transform& t = GetTransform();
    // Ends a tween still running on this card, which would otherwise pull at the same scale.
    tweens.Kill(&t);
    tweens.Scale(t, Engine::Vector3{0.0f, 1.0f, 1.0f}, FlipTime)
        .SetUpdate(true)
        .OnComplete([this, skillCode, &t] {
            // The code was captured by copy, as the caller's string may be gone by now, and the
            // level is looked up at this moment. Passing false keeps the card locked through the
            // second half.
            InitSkill(skillCode, NextLevel(skillCode), false);
            GetWorld()
                .Tweens()
                .Scale(t, Engine::Vector3{1.0f, 1.0f, 1.0f}, FlipTime)
                .SetUpdate(true)
                .OnComplete([this] {
                    // The lock opens here, when the card is at full width again.
                    clicked = false;
                    flipping = false;
                    if (anim) anim->SetEnabled(true);
                });
        });
}

bool SkillSlotItem::IsFlipping() const {
    return flipping;
}

// The whole card is handed over, so the selection screen can read its code and tell it to show the
// outcome.
void SkillSlotItem::OnClick() {
    if (!clicked && uiSelectSkill) uiSelectSkill->SelectSkill(*this);
}

// Locks the card as picked; SetUnSelect does the same for a card passed over. InitSkill opens the
// lock again.
void SkillSlotItem::SetSelect() {
    clicked = true;
    if (anim) anim->Play(SelectedAnim);
}

void SkillSlotItem::SetUnSelect() {
    clicked = true;
    // A card that is not on screen gets the lock without the animation.
    if (anim && GetGameObject().ActiveInHierarchy()) anim->Play(UnSelectedAnim);
}

// Counts what is really visible, so the stars of a hidden card count as 0; FilledStars looks at
// the fill alone.
int SkillSlotItem::ShownStars() const {
    int n = 0;
    for (const IconStar* s : listStar) n += s->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    return n;
}

int SkillSlotItem::FilledStars() const {
    int n = 0;
    for (const IconStar* s : listStar) n += s->IsFilled() ? 1 : 0;
    return n;
}

// The number of stars fixes the size of listStar, which limits the loops in InitSkill. A chest
// card gets no partner strip, so its evoleCondition stays null and evoleSkillsIcon empty.
SkillSlotItem& SkillSlotItem::Build(Engine::World& world, Engine::UIElement& parent, const std::string& name,
                                    Engine::Vector2 center, Engine::Vector2 size, int stars, bool chest) {
    Engine::UIElement& card = Kit::Element(world, name, &parent, center, size);
    Engine::GameObject& go = card.GetGameObject();
    auto& item = go.AddComponent<SkillSlotItem>();
    item.isChestItem = chest;
    item.backGroundImage = &Kit::Panel(card, item.activeBG, 36.0f, true);
    item.backGroundImage->SetOutline(5.0f, {1.0f, 1.0f, 1.0f, 0.25f});
    item.button = &go.AddComponent<Engine::Button>();
    item.button->SetPressedScale(0.97f);
    item.button->AddListener([&item] { item.OnClick(); }, &item);

    const float h = size.y;
    // Icon in a frame on the left; the evolution partners of a passive under it.
    Engine::UIElement& frame =
        Kit::Anchored(world, "IconFrame", &card, {0.0f, 1.0f}, {0.0f, 1.0f}, {36, -36}, {220, 220});
    Kit::Panel(frame, {0.0f, 0.0f, 0.0f, 0.35f}, 28.0f);
    Engine::UIElement& icon = Kit::Fill(world, "Icon", &frame);
    icon.Stretch(14, 14, 14, 14);
    item.Icon = &icon.GetGameObject().AddComponent<Engine::Image>();
    item.Icon->SetRaycastTarget(false);

    Engine::UIElement& badge =
        Kit::Anchored(world, "New", &card, {0.0f, 1.0f}, {0.0f, 0.5f}, {18, -22}, {128, 54});
    Kit::Panel(badge, Kit::Gold, 27.0f);
    Engine::UIElement& badgeText = Kit::Fill(world, "Text", &badge);
    Kit::Label(badgeText, GetTranslation(world, "New_Badge"), 36.0f, Engine::TextAlign::MiddleCenter, true,
               {0.25f, 0.12f, 0.0f, 1.0f});
    item.newText = &badge.GetGameObject();

    if (!chest) {
        Engine::UIElement& evole =
            Kit::Anchored(world, "Evole", &card, {0.0f, 0.0f}, {0.0f, 0.0f}, {36, 28}, {220, 84});
        Kit::Panel(evole, {0.0f, 0.0f, 0.0f, 0.3f}, 20.0f);
        for (int i = 0; i < 3; ++i) {
            // Places start at 8, 78 and 148, so the third 64 wide icon ends at 212, inside the
            // strip's 220.
            Engine::UIElement& partner =
                Kit::Anchored(world, "Partner" + std::to_string(i), &evole, {0.0f, 0.5f}, {0.0f, 0.5f},
                              {8.0f + i * 70.0f, 0}, {64, 64});
            auto& image = partner.GetGameObject().AddComponent<Engine::Image>();
            image.SetRaycastTarget(false);
            item.evoleSkillsIcon.push_back(&image);
        }
        item.evoleCondition = &evole.GetGameObject();
    }

    // Name, stars and description on the right.
    const float textLeft = 290.0f;
    // Leaves a margin of 36 on the right: a card 900 wide gives 574. The icon frame ends at 256,
    // which keeps 34 free before the text.
    const float textWidth = size.x - textLeft - 36.0f;
    Engine::UIElement& title =
        Kit::Anchored(world, "Title", &card, {0.0f, 1.0f}, {0.0f, 1.0f}, {textLeft, -28}, {textWidth, 70});
    item.textTile = &Kit::Label(title, "", 50.0f, Engine::TextAlign::MiddleLeft, true);
    // A title stays on one line, since the star row begins 8 below its box.
    item.textTile->SetWrap(false);

    Engine::UIElement& starRow =
        Kit::Anchored(world, "Stars", &card, {0.0f, 1.0f}, {0.0f, 1.0f}, {textLeft, -106}, {textWidth, 52});
    for (int i = 0; i < stars; ++i)
        item.listStar.push_back(&IconStar::Build(world, starRow, i, {i * 62.0f, 0}, 50.0f));

    // Takes the height left under the stars, less 30 at the bottom: a card 400 high gives 192.
    Engine::UIElement& desc = Kit::Anchored(world, "Desc", &card, {0.0f, 1.0f}, {0.0f, 1.0f},
                                            {textLeft, -178}, {textWidth, h - 178 - 30});
    item.textDesc = &Kit::Label(desc, "", 38.0f, Engine::TextAlign::UpperLeft, false, Kit::TextSoft);

    item.anim = &go.AddComponent<Engine::UIStateAnimator>();
    // A picked card grows to 1.05 and a passed one shrinks to 0.95 and fades to 0.45. They hold
    // these looks until InitSkill plays Normal.
    Engine::UIAnimState selected;
    selected.duration = 0.15f;
    selected.ease = Engine::Ease::OutBack;
    selected.scaleTo = 1.05f;
    selected.alphaTo = 1.0f;
    item.anim->AddState(SelectedAnim, selected);
    Engine::UIAnimState unselected;
    unselected.duration = 0.15f;
    unselected.scaleTo = 0.95f;
    unselected.alphaTo = 0.45f;
    item.anim->AddState(UnSelectedAnim, unselected);
    return item;
}

}  // namespace UI
