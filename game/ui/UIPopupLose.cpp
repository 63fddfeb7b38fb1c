/*
 * Presents a lost run and records its time. InitUI reads the run's figures from the gameplay
 * manager, starts the shared reward flow, then branches on the game type to choose the zone text,
 * compare the time with the stored best and pass it to the player. Build adds the clock, the
 * best-time line and the record badge to the shared result layout. Coins and kills are only shown
 * and held here; TakeReward in the base class pays them.
 */
#include "game/ui/UIPopupLose.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/ads/Analytics.h"
#include "game/common/SoundEffects.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/support/Helper.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

using Support::Helper;

void UIPopupLose::InitUI() {
    auto* gm = Manager::GameplayManager::Get();
    auto* player = Unit::Player::Get();
    const int seconds = gm ? gm->CurrentTimePlay() : 0;
    const int zone = gm ? gm->CurrentMap() : 0;
    // Comes before currentCoin is set, because it drops any old count that would overwrite the new
    // value. It also picks the multiplier from the time: 200 seconds gives 5.
    ResetResult(seconds);
    Game::SoundEffects::Play(Game::SoundEffects::Cue::Lose);
    currentCoin = gm ? gm->CurrentCoinCount() : 0;
    // Needs currentCoin from the line above: with 0 coins there is nothing to multiply, and the
    // home button shows at once.
    OfferReward(currentCoin > 0);
    currentKill = gm ? gm->CurrentKillCount() : 0;
    if (textKillCount) textKillCount->SetText(std::to_string(currentKill));
    WriteCoin();

    const std::string clock = Helper::ConvertTimer(seconds);
    bool record = false;
    // Without a manager the campaign branch runs, with zone 0 and a time of 0.
    switch (gm ? gm->CurrentGameplayType() : GameType::Campaign) {
        case GameType::Endless: {
            if (textZone) textZone->SetText(GetTranslation(GetWorld(), "Endless_Label"));
            // Read before AddEndlessRecord is called below, so the run is compared with the
            // earlier best and not with itself.
            const int best = player ? player->GetRecordTimeEndless() : 0;
            if (textRecord) textRecord->SetText(clock);
            // An equal time is no record: against a best of 300, a run of 300 gets no badge, while
            // 301 gets it and appears on both lines.
            record = best < seconds;
            // A new record is the best now: the line under the clock never shows the time it replaced.
            ShowBest(record ? seconds : best);
            // Called even when the time is no record, since the most kills are a record of their
            // own and a shorter run can still hold them.
            if (player) player->AddEndlessRecord(seconds, currentKill);
            break;
        }
        case GameType::Tutorial:
            if (textZone) textZone->SetText("");
            if (textRecord) textRecord->SetText(clock);
            // A tutorial run neither reads nor saves a best: its own time stands in both places
            // and the badge shows every time.
            ShowBest(seconds);
            record = true;
            break;
        case GameType::Campaign: {
            if (textZone) textZone->SetText(GetTranslation(GetWorld(), ZoneKey, zone));
            // The campaign best belongs to one zone, and only a time that beats it is passed on to
            // the player.
            const int best = player ? player->PLayerData().GetRecord(zone) : 0;
            if (textRecord) textRecord->SetText(clock);
            record = best < seconds;
            ShowBest(record ? seconds : best);
            if (record && player) player->AddRecord(seconds);
            break;
        }
    }
    if (newRecord) newRecord->SetActive(record);
    Orrin::SDK::Analytics::LogLevelLose(zone, static_cast<float>(seconds));
}

void UIPopupLose::ShowBest(int seconds) {
    if (texthighest) texthighest->SetText(GetTranslation(GetWorld(), "Best_Time", Helper::ConvertTimer(seconds)));
}

UIPopupLose& UIPopupLose::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "UIPopupLose", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& lose = go.AddComponent<UIPopupLose>();
    // The zone line at 485 and the first row at 60 leave the space between them for the badge at
    // 390, the clock at 290 and the best time at 195.
    Engine::UIElement& panel = BuildResult(world, screen, lose, GetTranslation(world, "Lose_Title"),
                                           Kit::Danger, 1420.0f, 600.0f, 485.0f, 60.0f, -290.0f, -530.0f);

    // This run's time under a clock, the best time under it, and the badge of a new record beside them.
    Engine::UIElement& time = Kit::Element(world, "Record", &panel, {0, 290}, {600, 110});
    Engine::UIElement& clockIcon =
        Kit::Anchored(world, "Icon", &time, {0.0f, 0.5f}, {0.0f, 0.5f}, {60, 0}, {80, 80});
    clockIcon.GetGameObject()
        .AddComponent<Engine::Image>(Engine::Color::White(), "ui_icon_clock")
        .SetRaycastTarget(false);
    Engine::UIElement& timeText =
        Kit::Anchored(world, "Value", &time, {0.0f, 0.5f}, {0.0f, 0.5f}, {170, 0}, {400, 110});
    lose.textRecord = &Kit::Label(timeText, "00:00", 84.0f, Engine::TextAlign::MiddleLeft, true);
    Engine::UIElement& highest = Kit::Element(world, "Highest", &panel, {0, 195}, {700, 70});
    lose.texthighest = &Kit::Label(highest, "", 42.0f, Engine::TextAlign::MiddleCenter, false, Kit::TextSoft);

    Engine::UIElement& badge = Kit::Element(world, "NewRecord", &panel, {0, 390}, {420, 76});
    Kit::Panel(badge, Kit::Gold, 38.0f);
    Engine::UIElement& badgeText = Kit::Fill(world, "Text", &badge);
    Kit::Label(badgeText, GetTranslation(world, "New_Record"), 42.0f, Engine::TextAlign::MiddleCenter, true,
               {0.25f, 0.12f, 0.0f, 1.0f});
    // Stays hidden until InitUI finds a record.
    badge.GetGameObject().SetActive(false);
    lose.newRecord = &badge.GetGameObject();

    lose.FinishBuild();
    return lose;
}

}  // namespace UI
