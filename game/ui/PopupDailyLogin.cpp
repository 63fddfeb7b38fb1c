/*
 * Runs the seven-day calendar popup. Build lays out the day boxes and the countdown; InitUI
 * subscribes to the one-second timer event, and each tick rewrites the countdown and has every box
 * read the profile again. Hide ends the subscription, so a closed popup does no refresh work.
 */
#include "game/ui/PopupDailyLogin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/common/Constant.h"
#include "game/player/Player.h"
#include "game/support/Helper.h"
#include "game/ui/DailyLogginUIItem.h"
#include "game/ui/HomeRewards.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

void PopupDailyLogin::InitUI() {
    Engine::EventBus& bus = GetWorld().Bus();
    // Dropping the earlier subscription first keeps a repeated InitUI from leaving two listeners,
    // of which Hide could remove only the last.
    bus.StopListening(Utils::Constant::TIMER_TICK_EVENT, tickListener);
    tickListener = bus.StartListening(Utils::Constant::TIMER_TICK_EVENT, [this] { OnTick(); }, this);
    // Refreshes at once; otherwise the countdown would be empty and the boxes out of date until
    // the first tick.
    OnTick();
}

void PopupDailyLogin::OnTick() {
    const Unit::Player* player = Unit::Player::Get();
    if (txtCooldown && player) {
        // Clamped so that a moment already past shows as zero instead of a negative time.
        const long long left = std::max(0LL, player->CooldownNewDay());
        txtCooldown->SetText(
            GetTranslation(GetWorld(), "Daily_Next", Support::Helper::ConvertTimer(static_cast<int>(left))));
    }
    for (DailyLogginUIItem* item : lstItems) item->Init();
}

void PopupDailyLogin::Hide() {
    GetWorld().Bus().StopListening(Utils::Constant::TIMER_TICK_EVENT, tickListener);
    tickListener = 0;
    UIBase::Hide();
}

PopupDailyLogin& PopupDailyLogin::Build(Engine::World& world, Engine::UIElement& root, const HomeRewards& rewards) {
    Engine::UIElement& screen = Kit::Fill(world, "PopupDailyLogin", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<PopupDailyLogin>();
    // The back key closes it, so it takes the one-at-a-time slot; it never stops time on the home screen.
    popup.IsGameplayUI = true;
    popup.IsActiveBackButton = true;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {960, 1320});
    Kit::PopupTitle(world, panel, GetTranslation(world, "Daily_Title"), 560, {880, 130});
    Engine::UIElement& about = Kit::Element(world, "About", &panel, {0, 450}, {860, 100});
    Kit::Label(about, GetTranslation(world, "Daily_About"), Kit::BodyText, Engine::TextAlign::MiddleCenter, false,
               Kit::TextSoft);

    // Days 1-4 in the first row, 5-7 in the second.
    for (int day = 1; day <= 7; ++day) {
        // Each row is centred on the panel with columns 220 apart, which leaves 20 units between
        // boxes 200 wide. Day 4 has i = 3 and x = -330 + 660 = 330; day 6 has i = 5 and x = -220 +
        // 220 = 0.
        const int i = day - 1;
        const Engine::Vector2 at = i < 4 ? Engine::Vector2{-330.0f + 220.0f * static_cast<float>(i), 230.0f}
                                         : Engine::Vector2{-220.0f + 220.0f * static_cast<float>(i - 4), -70.0f};
        // The boxes get their first real state from OnTick, not here.
        popup.lstItems.push_back(&DailyLogginUIItem::Build(world, panel, day,
                                                           rewards.dailyGifts[static_cast<size_t>(i)], at,
                                                           {200, 260}));
    }

    Engine::UIElement& cooldown = Kit::Element(world, "Cooldown", &panel, {0, -290}, {860, 80});
    popup.txtCooldown = &Kit::Label(cooldown, "", Kit::TitleText, Engine::TextAlign::MiddleCenter, false,
                                    Kit::TextSoft);

    Engine::UIElement& close = Kit::Element(world, "CloseButton", &panel, {0, -520}, {520, 120});
    popup.CloseButton = &Kit::MakeButton(close, Kit::PanelMid, GetTranslation(world, "Popup_Close"),
                                         Kit::TitleText, 32.0f);

    popup.FinishBuild();
    return popup;
}

}  // namespace UI
