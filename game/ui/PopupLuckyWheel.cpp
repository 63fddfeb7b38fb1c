/*
 * Runs the lucky wheel from draw to payout. InitUI prepares prizes and weights, OnFree or OnAds
 * leads to RollWheel, and RollWheel draws a segment, has Player grant it and only then starts the
 * tween that turns the wheel to it. The turn is thus pure display of a result already fixed. The
 * rolling flag ties the steps together: it refuses further spins until the tween's completion
 * clears it, and Hide uses it to finish a running spin early.
 */
#include "game/ui/PopupLuckyWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/common/Constant.h"
#include "game/player/Player.h"
#include "game/run/SoundManager.h"
#include "game/support/Helper.h"
#include "game/ui/LuckyWheelUIItem.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

void PopupLuckyWheel::InitUI() {
    const Unit::Player* player = Unit::Player::Get();
    // The zone multiplies each prize and is at least 1, so a missing player or an unset zone
    // cannot turn prizes to 0. With zone 3 a segment of 100 pays 300.
    const int zone = player ? std::max(1, player->PLayerData().maxMapUnlock) : 1;
    // Starts from an empty map so that no weight from an earlier opening survives.
    dicRate = Utils::OrderedMap<int, float>{};
    for (size_t i = 0; i < items.size() && i < reward.size(); ++i) {
        items[i]->UpdateText(reward[i].value * zone);
        dicRate.Set(static_cast<int>(i), reward[i].rate);
    }
    Engine::EventBus& bus = GetWorld().Bus();
    // Removes the subscription of an earlier InitUI, so that one listener at most is active.
    bus.StopListening(Utils::Constant::TIMER_TICK_EVENT, tickListener);
    tickListener = bus.StartListening(Utils::Constant::TIMER_TICK_EVENT, [this] { OnTimer(); }, this);
    OnTimer();
}

void PopupLuckyWheel::OnTimer() {
    const Unit::Player* player = Unit::Player::Get();
    const bool free = player && player->IsFreeLuckyWheel();
    // The two buttons share one place on the panel, so exactly one of them may be active at a
    // time.
    if (btnFree) btnFree->SetActive(free);
    if (btnAds) btnAds->SetActive(!free);
    if (!txtCooldown) return;
    if (free || !player) {
        txtCooldown->SetText("");
    } else {
        const auto left = static_cast<int>(player->SecondsToFreeLuckyWheel());
        txtCooldown->SetText(GetTranslation(GetWorld(), "Wheel_Next_Free", Support::Helper::ConvertTimer(left)));
    }
}

void PopupLuckyWheel::OnFree() {
    if (rolling || !IsOpen()) return;
    RollWheel(true);
}

void PopupLuckyWheel::OnAds() {
    if (rolling || !IsOpen()) return;
    ShowRewardedAd(
        [this] {
            // Tested again because the callback runs when the advertisement is done, by which time
            // the popup may have closed or a spin begun.
            if (!rolling && IsOpen()) RollWheel(false);
        },
        WheelPlacement);
}

void PopupLuckyWheel::RollWheel(bool free) {
    Unit::Player* player = Unit::Player::Get();
    if (!player || items.empty() || !wheel) return;
    const int prize = Support::Helper::GetRandomByPercent(GetWorld().GetRandom(), dicRate);
    // A draw without a usable segment ends here, before anything is granted or locked.
    if (prize < 0 || prize >= static_cast<int>(items.size())) return;
    LuckyWheelUIItem* item = items[static_cast<size_t>(prize)];
    // Saved before the wheel turns: the spin's prize is the player's whatever happens during the spin.
    if (!player->GrantWheelPrize(item->rewardValue, free, timeRoll)) {
        OnTimer();
        return;
    }
    lastPrize = prize;
    if (blockPanel) blockPanel->SetActive(true);
    rolling = true;
    IsActiveBackButton = false;
    if (auto* sound = Manager::SoundManager::Get()) sound->PlaySoundFx(soundRoll);
    // The grant may have used up the free spin, so the button and countdown change now and not at
    // the next tick.
    OnTimer();

    Engine::Transform& t = wheel->GetTransform();
    // From where the last spin left it, so that every spin makes its full turns.
    const float from = std::fmod(t.LocalRotation(), 360.0f);
    // Segment 2 has wheelAngle 112.5, so with 5 turns the target is 1912.5. circleRoll has to be a
    // whole number, or the wheel stops beside its prize.
    const float to = circleRoll * 360.0f + item->wheelAngle;
    t.SetLocalRotation(from);
    GetWorld()
        .Tweens()
        .Value(from, to, timeRoll, [&t](float a) { t.SetLocalRotation(a); })
        .SetEase(Engine::Ease::OutQuart)
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete([this, item] {
            // Everything locked at the start of the spin is released here, so a tween ended
            // without its completion would leave the popup locked.
            item->ReceiveReward();
            IsActiveBackButton = true;
            if (blockPanel) blockPanel->SetActive(false);
            rolling = false;
            OnTimer();
        });
}

void PopupLuckyWheel::Hide() {
    // The player cannot close it during a spin; when the game does (a run starting), the wheel stops on
    // its prize at once, so the spin never outlives its popup.
    if (rolling) GetWorld().Tweens().Kill(this, true);
    GetWorld().Bus().StopListening(Utils::Constant::TIMER_TICK_EVENT, tickListener);
    tickListener = 0;
    UIBase::Hide();
}

void PopupLuckyWheel::Generate() {
    Engine::World& world = GetWorld();
    items.clear();
    for (size_t i = 0; i < reward.size(); ++i) {
        const float step = angleStep * static_cast<float>(i);
        // Labels run clockwise from 67.5 degrees, and each one's wheelAngle is the turn that
        // brings it to 90, the top. For segment 2, a is 67.5 - 90 = -22.5 and wheelAngle is 22.5 +
        // 90 = 112.5, which add up to 90.
        const float a = startAngle + 45.0f - step;
        const Engine::Vector3 at = Support::Helper::GetPositionFromAngle({}, a, startDistance);
        Engine::UIElement& segment = Kit::Element(world, "Segment" + std::to_string(i), wheel, {at.x, at.y}, {230, 80});
        segment.GetTransform().SetLocalRotation(a - 90.0f);
        auto& item = segment.GetGameObject().AddComponent<LuckyWheelUIItem>();
        item.textCoin = &Kit::Label(segment, "", 52.0f, Engine::TextAlign::MiddleCenter, true);
        item.wheelAngle = startAngle + step;
        // The plain value without the zone factor; InitUI replaces it.
        item.UpdateText(reward[i].value);
        items.push_back(&item);
    }
}

PopupLuckyWheel& PopupLuckyWheel::Build(Engine::World& world, Engine::UIElement& root, const HomeRewards& rewards) {
    Engine::UIElement& screen = Kit::Fill(world, "PopupLuckyWheel", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& popup = go.AddComponent<PopupLuckyWheel>();
    popup.IsGameplayUI = true;
    popup.IsActiveBackButton = true;
    popup.reward = rewards.wheel;
    popup.timeRoll = rewards.timeRoll;
    popup.circleRoll = rewards.circleRoll;

    Engine::UIElement& panel = Kit::PopupPanel(world, screen, {960, 1460});
    Kit::PopupTitle(world, panel, GetTranslation(world, "Wheel_Title"), 630, {880, 130});

    // The wheel sprite is 400 units across; it is drawn at twice that, and so are the label distances.
    Engine::UIElement& wheel = Kit::Element(world, "Wheel", &panel, {0, 130}, {800, 800});
    // The sprite has a segment centred at the top; turned half a segment, its segments lie between the
    // labels' rays.
    Engine::UIElement& face = Kit::Fill(world, "Face", &wheel);
    face.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), "ui_wheel").SetRaycastTarget(false);
    face.GetTransform().SetLocalRotation(22.5f);
    popup.wheel = &wheel;
    popup.startDistance = 105.0f * 2.6f;
    // Generate reads reward, wheel and startDistance, so all three have to be set before this
    // call.
    popup.Generate();
    Engine::UIElement& pointer = Kit::Element(world, "Pointer", &panel, {0, 540}, {96, 120});
    pointer.GetGameObject()
        .AddComponent<Engine::Image>(Engine::Color::White(), "ui_wheel_pointer")
        .SetRaycastTarget(false);
    pointer.GetTransform().SetLocalRotation(180.0f);

    Engine::UIElement& cooldown = Kit::Element(world, "Cooldown", &panel, {0, -330}, {860, 70});
    popup.txtCooldown = &Kit::Label(cooldown, "", Kit::TitleText, Engine::TextAlign::MiddleCenter, false,
                                    Kit::TextSoft);
    // Builds either spin button. The click arrives as a member pointer and is called on popup,
    // which the listener holds by reference; a null icon leaves the image out.
    auto spin = [&](const char* name, const char* label, const char* icon, Engine::Color color,
                    void (PopupLuckyWheel::*click)()) {
        Engine::UIElement& button = Kit::Element(world, name, &panel, {0, -450}, {620, 150});
        Kit::MakeButton(button, color, "", Kit::TitleText, 40.0f)
            .AddListener([&popup, click] { (popup.*click)(); }, &popup);
        if (icon) {
            Engine::UIElement& image =
                Kit::Anchored(world, "Icon", &button, {0.0f, 0.5f}, {0.0f, 0.5f}, {40, 0}, {100, 100});
            image.GetGameObject().AddComponent<Engine::Image>(Engine::Color::White(), icon).SetRaycastTarget(false);
        }
        Engine::UIElement& text = Kit::Fill(world, "Label", &button);
        Kit::Label(text, GetTranslation(world, label), 56.0f, Engine::TextAlign::MiddleCenter, true);
        return &button.GetGameObject();
    };
    popup.btnFree = spin("ButtonFree", "Wheel_Free", nullptr, Kit::Good, &PopupLuckyWheel::OnFree);
    popup.btnAds = spin("ButtonAds", "Wheel_Ad", "ui_icon_ad", Kit::Accent, &PopupLuckyWheel::OnAds);

    Engine::UIElement& close = Kit::Element(world, "CloseButton", &panel, {0, -620}, {520, 110});
    popup.CloseButton = &Kit::MakeButton(close, Kit::PanelMid, GetTranslation(world, "Popup_Close"),
                                         Kit::TitleText, 32.0f);

    popup.FinishBuild();
    return popup;
}

}  // namespace UI
