#pragma once
// The real scene at launch, on its home screen, with taps on the screens' elements and the advertisement
// service ready when asked.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiGlobalUpgradeItem.h"
#include "game/ui/UiHome.h"
#include "tests/support/PlayerGame.h"

namespace HomeTest {
// The home screen opens by itself; `profile` is the profile the launch reads.
class Home : public PlayerTest::PlayerGame {
public:
    explicit Home(const std::function<void(Unit::DataPlayer&)>& profile = {},
                  const std::function<void(Game::GameContent&)>& tweak = {})
        : PlayerTest::PlayerGame(tweak) {
        if (profile) {
            // The profile as the player left it at the last launch: home opens again on it.
            Player().ChangeProfile(profile);
            Player().SaveData();
            Player().Init();
            Ui().ReturnHome();
        }
        RealSeconds(0.3f);
    }
    static Manager::UIManager& Ui() { return *Manager::UIManager::Instance; }
    UI::UiHome& Screen() { return *static_cast<UI::UiHome*>(Ui().uiHome); }
    UI::UiGlobalUpgradeItem& Talent(int i) { return *Screen().upgradeItems[i]; }
    Engine::UISystem& Taps() { return Engine::UISystem::Of(world); }
    void Tap(const std::string& path) {
        ASSERT_TRUE(Taps().Click(path)) << path;
        Frames(1);
    }
    static bool Active(const Engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    static bool Active(const Engine::Button* b) { return b && b->GetGameObject().ActiveInHierarchy(); }
    // Frames until the run has ended and the home screen is open again.
    bool RunUntilHome() {
        for (int i = 0; i < 60 * 20; ++i) {
            Frames(1);
            if (Gameplay().State() == GameState::MainUi && Screen().IsOpen()) return true;
        }
        return false;
    }
    bool UntilAdReady() {
        auto& ads = *Orrin::SDK::SDKVellManager::Instance->AdsManager();
        for (int i = 0; i < 60 * 10 && !ads.IsLoadRewardedAd(); ++i) Frames(1);
        return ads.IsLoadRewardedAd();
    }
};

}  // namespace HomeTest
