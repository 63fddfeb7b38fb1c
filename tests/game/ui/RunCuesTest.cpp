// What the player hears, feels and sees at the moments of a run, through the real scene: each configured
// sound is asked of the sound manager once at its moment, the revival's bomb clears the crowd, the camera's
// zoom is back to the run's size in the next run after a boss warning, the vibration follows its setting,
// a run's start is reported, the garage's coin shortfall shows its notice and coin bursts fly to the coin
// counter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/CameraFollow.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"
#include "game/ads/Analytics.h"
#include "game/player/CarController.h"
#include "game/run/SoundManager.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/support/ResolutionManager.h"
#include "game/ui/UIChest.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupOpenChest.h"
#include "game/ui/UIPopupWin.h"
#include "game/ui/UITextPopup.h"
#include "tests/support/EnemyGame.h"

namespace {

// The scene over a null mixer that holds a clip for every sound the manager is configured with, so that
// the manager counts what it plays.
class CueGame : public EnemyTest::EnemyGame {
public:
    CueGame() {
        // Adds a null mixer only if the scene has no audio service yet, so an existing one is kept
        // and the clips go into the one in use.
        Engine::Audio* audio = world.GetService<Engine::Audio>();
        if (audio == nullptr) audio = &world.AddService(Engine::Audio::CreateNull());
        const std::vector<int16_t> samples(4410, 1000);
        Manager::SoundManager& s = Sound();
        // The names are read from the manager, so renaming a sound in its settings needs no change
        // here. A new sound must be added to this list before a test can count it.
        for (const std::string* id : {&s.buttonSfx, &s.openChestSfx, &s.revicedItemSfx, &s.upgradeSfx,
                                      &s.revicedCoinSfx, &s.coinMultiSfx, &s.revicedExpSfx, &s.reviveSfx,
                                      &s.dieSfx, &s.winSfx, &s.loseSfx, &s.warningSfx})
            audio->LoadClip(*id, samples);
        audio->LoadClip("sfx_explosion", samples);
    }

    Manager::SoundManager& Sound() { return *Manager::SoundManager::Instance; }
    Manager::UIManager& Ui() { return *Manager::UIManager::Instance; }
    static bool Shown(const UI::UIBase* s) { return s && s->GetGameObject().ActiveInHierarchy(); }
    void Destroy() {
        // Invulnerability has to end first, or the blow, far larger than any hit points, could be
        // ignored and the vehicle would survive.
        Player().StopImortal();
        Player().TakeDamage(1e9f);
    }
    // Tests the condition before each frame and once after the last. One that already holds costs
    // no frame, and one that never holds returns false after maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames && !condition(); ++i) Frames(1);
        return condition();
    }
    Engine::VibrationService& Vibration() { return Engine::PlatformServices::Of(world).Vibration(); }
};

TEST(RunCues, EachSoundIsAskedOnceAtItsMoment) {
    struct Case {
        const char* moment;
        // A function and not a string, because the manager that holds the name exists only once
        // the case's game has been built.
        std::function<std::string(Manager::SoundManager&)> clip;
        std::function<void(CueGame&)> act;
    };
    const std::vector<Case> cases = {
        {"destruction", [](auto& s) { return s.dieSfx; }, [](CueGame& g) { g.Destroy(); }},
        {"revival", [](auto& s) { return s.reviveSfx; },
         [](CueGame& g) {
             g.Destroy();
             g.Player().Revival();
         }},
        {"vehicle upgrade", [](auto& s) { return s.upgradeSfx; },
         [](CueGame&) { ASSERT_TRUE(Manager::CarController::Instance->UpgradeCar(true)); }},
        {"talent upgrade", [](auto& s) { return s.upgradeSfx; },
         [](CueGame& g) { g.Player().AddGlobalUpgrade(GolobalUpgrade::Hp_Increase); }},
        {"chest opening", [](auto& s) { return s.openChestSfx; },
         [](CueGame& g) {
             g.Gameplay().ReviceItem(EItemInGame::Boss_Chest, 0);
             auto* chest = static_cast<UI::UIPopupOpenChest*>(g.Ui().uIPopupOpenChest);
             g.RealSeconds(0.3f);
             ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UIPopupOpenChest/ButtonOpen"));
             // The lid opens some time after the press, so the case waits for it, for at most 1200
             // frames, before the sound is counted.
             ASSERT_TRUE(g.RunUntil([&] { return chest->currentChest && chest->currentChest->IsLidOpen(); },
                                         60 * 20));
         }},
        {"coin multiplier", [](auto& s) { return s.coinMultiSfx; },
         [](CueGame& g) {
             g.Gameplay().ShowPopupEndGame(true);
             g.Frames(2);
             static_cast<UI::UIPopupWin*>(g.Ui().uIPopupWin)->DoubleReward();
         }},
        {"win", [](auto& s) { return s.winSfx; },
         [](CueGame& g) {
             g.Gameplay().ShowPopupEndGame(true);
             g.Frames(2);
         }},
        {"lose", [](auto& s) { return s.loseSfx; },
         [](CueGame& g) {
             g.Gameplay().ShowPopupEndGame(false);
             g.Frames(2);
         }},
        {"area damage", [](auto&) { return std::string("sfx_explosion"); },
         [](CueGame& g) {
             Bullet::BulletHelper::CastDamage(g.world, {50.0f, 50.0f, 0.0f}, 1.0f, {}, "sfx_explosion");
         }},
    };
    for (const Case& c : cases) {
        // A new game for each case keeps one moment's sounds out of the next one's count; two
        // cases even share the upgrade sound.
        CueGame g;
        g.StartRun();
        const std::string clip = c.clip(g.Sound());
        ASSERT_FALSE(clip.empty()) << c.moment;
        // Starting the run must not have played the clip, otherwise the 1 below could come from
        // the start and not from the act.
        ASSERT_EQ(g.Sound().PlayingCount(clip), 0) << c.moment;
        c.act(g);
        EXPECT_EQ(g.Sound().PlayingCount(clip), 1) << c.moment;
    }
}

TEST(RunCues, TheRevivalsBombKillsTheCrowdAndHurtsABoss) {
    CueGame g;
    g.StartRun();
    std::vector<Unit::Enemy*> crowd;
    // Places six walkers in a row 0.6 apart, from x = -1.5 to x = 1.5.
    for (int i = 0; i < 6; ++i)
        crowd.push_back(&g.SpawnStill("enemy_walker", {0.6f * static_cast<float>(i) - 1.5f, 0.8f, 0.0f}));
    Unit::Enemy* boss = g.Spawner().SpawnEmptyEnemy("enemy_brute", {0.0f, -1.0f, 0.0f});
    boss->enemyStats->MoveSpeed = 0.0f;
    // The thousandfold hit points let the boss outlive the bomb, so that the damage it took can be
    // measured.
    boss->Init({.isBoss = true, .hpMul = 1000.0f});
    const float bossHp = boss->CurrentHp();

    g.Destroy();
    ASSERT_TRUE(g.RunUntil([&] { return CueGame::Shown(g.Ui().uIDie); }, 120));
    // Read after the destruction and just before the revival, so that the six further kills can
    // come only from the bomb.
    const int kills = g.Gameplay().CurrentKillCount();
    g.Player().Revival();

    for (Unit::Enemy* e : crowd) EXPECT_FALSE(e->IsAlive());
    EXPECT_EQ(g.Gameplay().CurrentKillCount(), kills + 6);
    ASSERT_TRUE(boss->IsAlive());
    // The bomb costs a boss twenty times the player's attack damage, where it kills the walkers
    // outright.
    EXPECT_FLOAT_EQ(bossHp - boss->CurrentHp(), 20.0f * g.Player().AttackDamage());
}

TEST(RunCues, TheNextRunAfterABossWarningIsSeenAtTheRunsZoom) {
    CueGame g;
    Manager::ResolutionManager& camera = *Manager::ResolutionManager::Instance;
    g.StartRun();
    g.Gameplay().StartWarning();
    g.GameSeconds(camera.zoomTime + 0.1);
    // The zoom must really have reached the warning's size, or the return to the run's size below
    // would prove nothing.
    ASSERT_FLOAT_EQ(camera.CurrentSize(), camera.highPanelZoom);

    g.Gameplay().ShowPopupEndGame(false);
    g.Frames(2);
    g.Gameplay().EndGame(false);
    g.RealSeconds(1.0f);  // the end routine
    // The camera zooms in game time, so the scale is set to 1 here whatever the end of the run
    // left behind.
    g.world.GetTime().timeScale = 1.0f;
    g.GameSeconds(camera.zoomTime + 0.1);
    EXPECT_FLOAT_EQ(camera.CurrentSize(), camera.uiPanelZoom) << "the home view after the run";

    g.StartRun();
    g.GameSeconds(camera.zoomTime + 0.1);
    // The run's own size, expected although the warning and the home view have both moved the
    // camera since the last start.
    EXPECT_FLOAT_EQ(camera.CurrentSize(), 9.0f);
}

TEST(RunCues, AHitVibratesAndShakesOnlyWithTheSettingOn) {
    for (bool on : {true, false}) {
        CueGame g;
        int felt = 0;
        // Counts calls that reach the device, apart from the service's own count, so a vibration
        // that is counted but not passed on would show.
        g.Vibration().SetDevice([&](float, float) { ++felt; });
        // The setting can only be flipped, so it is read first and flipped just when it differs
        // from the wanted value.
        if (g.Player().GetVibrateSetting() != on) g.Player().ToggVibrateSetting();
        g.StartRun();
        g.Player().StopImortal();
        g.Player().TakeDamage(1.0f);
        EXPECT_EQ(g.Vibration().Count(), on ? 1 : 0) << (on ? "on" : "off");
        EXPECT_EQ(felt, on ? 1 : 0) << "the device";
        const Engine::CameraFollow& lens = *Manager::ResolutionManager::Instance->virtualCamera;
        // Read straight after the hit, with no frame in between in which the shake could fade.
        EXPECT_EQ(lens.ShakeAmplitude() > 0.0f, on) << "the screen shake";
    }
}

TEST(RunCues, EveryRunButTheTutorialReportsItsStart) {
    CueGame g;
    // Waits for the analytics to be ready first, for at most 600 frames, so that the start is not
    // reported too early to be logged.
    ASSERT_TRUE(g.RunUntil([] { return Orrin::SDK::Analytics::IsLog(); }, 600));
    auto starts = [&] {
        int n = 0;
        for (const std::string& line : Engine::PlatformServices::Of(g.world).Sink().Lines())
            n += line.find("\"level_start\"") != std::string::npos;
        return n;
    };
    g.StartRun();
    EXPECT_EQ(starts(), 1);
}

TEST(RunCues, ACoinVehicleThePlayerCannotPayForShowsTheNotice) {
    CueGame g;
    Manager::CarController& garage = *Manager::CarController::Instance;
    int tries = 0;
    // Steps through the garage to a vehicle that costs coins and is still locked; the limit of 20
    // ends the search if there is none.
    while (garage.UnlockType() != EUnlockType::Coin || garage.IsUnlocked()) {
        garage.UINextCar();
        ASSERT_LT(++tries, 20) << "the shipped garage has a coin vehicle";
    }
    // With no coins at all the purchase fails at any price above zero, so the test does not depend
    // on the vehicle's cost.
    g.Player().ChangeProfile([](Unit::DataPlayer& p) { p.currentCoin = 0; });
    UITextPopup* notice = g.Ui().textNotEnoughtCoin;
    ASSERT_NE(notice, nullptr);
    // Hidden beforehand, so the notice seen below comes from the refused purchase.
    EXPECT_FALSE(notice->IsShowing());
    EXPECT_FALSE(garage.UnlockCar());
    EXPECT_TRUE(notice->IsShowing());
    EXPECT_FALSE(garage.IsUnlocked());
}

TEST(RunCues, ACoinBurstFliesToTheCoinCounter) {
    CueGame g;
    g.StartRun();
    Manager::UIManager& ui = g.Ui();
    ASSERT_NE(ui.coinIconTransform, nullptr);
    EXPECT_EQ(ui.coinIconTransform, ui.uIInGame->coinIcon);
    // The counter serves as the starting point too, so the test needs no other object on the
    // screen.
    ui.PlayFxCoin(*ui.coinIconTransform);
    g.GameSeconds(0.1);
    // The flying coins are children of the counter's icon, and after 0.1 seconds some must still
    // be on their way.
    EXPECT_GT(ui.coinIconTransform->GetTransform().Children().size(), 0u);
}

}  // namespace
