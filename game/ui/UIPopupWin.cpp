/*
 * Fills the win screen from the run's final figures, stores the run's time as the zone's record
 * and logs the win. InitUI reads everything from the gameplay manager and hands it to inherited
 * helpers that reset the result, offer the reward and count the coins, while Build passes this
 * screen's title, colour and layout to the shared BuildResult. Without a gameplay manager every
 * figure is 0.
 */
#include "game/ui/UIPopupWin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIStateAnimator.h"
#include "game/ads/Analytics.h"
#include "game/common/SoundEffects.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIText.h"

namespace UI {

void UIPopupWin::InitUI() {
    auto* gm = Manager::GameplayManager::Get();
    auto* player = Unit::Player::Get();
    const int seconds = gm ? gm->CurrentTimePlay() : 0;
    const int zone = gm ? gm->CurrentMap() : 0;
    ResetResult(seconds);
    Game::SoundEffects::Play(Game::SoundEffects::Cue::Win);

    const int coins = gm ? gm->CurrentCoinCount() : 0;
    // With no coins there is nothing to multiply, so the offer needs at least one. A missing
    // manager yields 0 coins and therefore no offer either.
    OfferReward(coins > 0 && !(gm && gm->CurrentGameplayType() == GameType::Tutorial));
    if (textZone) textZone->SetText(GetTranslation(GetWorld(), ZoneKey, zone));
    // A won zone keeps this run's time, whatever it was before.
    if (player) player->AddRecord(seconds);

    currentKill = gm ? gm->CurrentKillCount() : 0;
    if (textKillCount) textKillCount->SetText(std::to_string(currentKill));
    CountCoins(0, coins, CountUpTime);
    Orrin::SDK::Analytics::LogLevelWin(zone, static_cast<float>(seconds));
}

UIPopupWin& UIPopupWin::Build(Engine::World& world, Engine::UIElement& root) {
    Engine::UIElement& screen = Kit::Fill(world, "UIPopupWin", &root);
    Engine::GameObject& go = screen.GetGameObject();
    auto& win = go.AddComponent<UIPopupWin>();
    BuildResult(world, screen, win, GetTranslation(world, "Win_Title"), Kit::Gold, 1240.0f, 500.0f, 370.0f,
                190.0f, -190.0f, -440.0f);
    win.FinishBuild();
    return win;
}

}  // namespace UI
