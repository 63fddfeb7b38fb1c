/*
 * Shows one day of the login calendar and lets the player take its gift. Build creates the
 * elements and stores them in the component; Init then reads the day's two flags from the profile
 * and CheckStatus turns them into the look and the button state. Build does not call Init, so the
 * owner has to run it before the box shows a true state and again whenever the day may have
 * changed. A click goes through Player and ends in the same Init.
 */
#include "game/ui/DailyLogginUIItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/player/Player.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIText.h"

namespace UI {

void DailyLogginUIItem::Init() {
    const Unit::Player* player = Unit::Player::Get();
    // Without a player the box keeps its last look.
    if (!player) return;
    CheckStatus(player->PLayerData().DailyLoginIsToDay(dayId), player->PLayerData().IsReceivedDailyLogin(dayId));
}

void DailyLogginUIItem::CheckStatus(bool active, bool received) {
    // Once today's gift is taken, active and received are both true, so the pulse and frame go and
    // the mark shows. A day that is neither today's nor taken gets none of them.
    const bool available = active && !received;
    if (btn) btn->SetInteractable(available);
    // Refreshed every second: the pulse is started and stopped, not restarted.
    const char* state = available ? AttentionAnim : Engine::UIStateAnimator::Normal;
    if (baseAnim && baseAnim->CurrentState() != state) baseAnim->Play(state);
    if (border) border->SetActive(available);
    if (recivedObj) recivedObj->SetActive(received);
}

bool DailyLogginUIItem::CanTake() const {
    // Answers from the button as CheckStatus last left it, not from the profile.
    return btn && btn->Interactable();
}

void DailyLogginUIItem::OnClick() {
    Unit::Player* player = Unit::Player::Get();
    // Checked again here because the profile's day can change between the last refresh and the
    // click.
    if (!player || !player->PLayerData().DailyLoginIsToDay(dayId)) return;
    // The effect dereferences the UIElement without a check, so this component has to sit on an
    // object that has one, as Build's box does.
    if (player->TakeDailyLoginGift(coinValue))
        if (auto* ui = Manager::UIManager::Get()) ui->PlayFxCoin(*GetGameObject().GetComponent<Engine::UIElement>());
    Init();
}

DailyLogginUIItem& DailyLogginUIItem::Build(Engine::World& world, Engine::UIElement& parent, int day, int coins,
                                            Engine::Vector2 center, Engine::Vector2 size) {
    Engine::UIElement& box = Kit::Element(world, "Day" + std::to_string(day), &parent, center, size);
    auto& item = box.GetGameObject().AddComponent<DailyLogginUIItem>();
    item.dayId = day;
    item.coinValue = coins;
    // For a 200 x 260 box the frame is 216 x 276, so 8 units of gold stand out on each side.
    Engine::UIElement& frame = Kit::Element(world, "Border", &box, {0, 0}, {size.x + 16, size.y + 16});
    Kit::Panel(frame, Kit::Gold, 30.0f);
    item.border = &frame.GetGameObject();
    Engine::UIElement& face = Kit::Fill(world, "Button", &box);
    item.btn = &Kit::MakeButton(face, Kit::PanelMid, "", Kit::BodyText, 24.0f);
    item.btn->AddListener([&item] { item.OnClick(); }, &item);
    Engine::UIElement& title = Kit::Anchored(world, "Title", &box, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -10}, {size.x, 50});
    Kit::Label(title, GetTranslation(world, "Daily_Day", day), Kit::BodyText, Engine::TextAlign::MiddleCenter, true,
               Kit::TextSoft);
    Engine::UIElement& icon = Kit::Element(world, "Coin", &box, {0, 5}, {90, 90});
    icon.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_coin").SetRaycastTarget(false);
    Engine::UIElement& value = Kit::Anchored(world, "Value", &box, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 12}, {size.x, 56});
    item.textCoin = &Kit::Label(value, std::to_string(coins), Kit::TitleText, Engine::TextAlign::MiddleCenter, true,
                                Kit::Gold);
    // Taken: the day greys over with a tick.
    Engine::UIElement& taken = Kit::Fill(world, "Received", &box);
    Kit::Panel(taken, {0.0f, 0.0f, 0.0f, 0.55f}, 24.0f);
    Engine::UIElement& check = Kit::Element(world, "Check", &taken, {0, 0}, {110, 110});
    check.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_check").SetRaycastTarget(false);
    item.recivedObj = &taken.GetGameObject();

    item.baseAnim = &box.GetGameObject().AddComponent<Engine::UIStateAnimator>();
    Engine::UIAnimState pulse;
    pulse.duration = 0.6f;
    pulse.ease = Engine::Ease::InOutSine;
    pulse.scaleFrom = 1.0f;
    pulse.scaleTo = 1.06f;
    pulse.loops = -1;
    pulse.loopType = Engine::LoopType::Yoyo;
    item.baseAnim->AddState(AttentionAnim, pulse);
    return item;
}

}  // namespace UI
