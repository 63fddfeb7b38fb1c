/*
 * Brings runs to their end and checks the screens that follow: the revival offer after the vehicle
 * is destroyed, then the win or lose screen with its coins, multiplier and records. Some tests
 * play up to that point with damage and a short zone clock; others open the end screen directly.
 * These screens stop game time, so their counts are measured in real seconds. Coins stay with the
 * run until the way home is pressed and reach the profile then. With OverlayAds an advertisement
 * takes time and can be broken off, which shows what the counts behind it do meanwhile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/Analytics.h"
#include "game/ads/SDKVellManager.h"
#include "game/support/Helper.h"
#include "game/ui/UIDie.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupLose.h"
#include "game/ui/UIPopupWin.h"
#include "game/ui/UIText.h"
#include "tests/support/EnemyGame.h"

namespace {

// The real scene with quiet spawners and a zone clock of `zoneTime` seconds; the vehicle cannot be hurt
// by anything but the test.
class EndGame : public EnemyTest::EnemyGame {
public:
    // The default of 300 s keeps the zone clock out of the way; the test that plays to a victory
    // passes 3.
    explicit EndGame(int zoneTime = 300)
        : EnemyTest::EnemyGame([zoneTime](Game::GameContent& c) { c.zones.zoneTimePlay = zoneTime; }) {}

    Manager::UIManager& Ui() { return *Manager::UIManager::Instance; }
    // The manager keeps its screens under a base type. The casts are unchecked and rely on each
    // pointer holding the screen named here.
    UI::UIPopupWin& Win() { return *static_cast<UI::UIPopupWin*>(Ui().uIPopupWin); }
    UI::UIPopupLose& Lose() { return *static_cast<UI::UIPopupLose*>(Ui().uIPopupLose); }
    UI::UIDie& Die() { return *static_cast<UI::UIDie*>(Ui().uIDie); }
    Orrin::SDK::AdsManager& Ads() { return *Orrin::SDK::SDKVellManager::Instance->AdsManager(); }
    Engine::UISystem& Screen() { return Engine::UISystem::Of(world); }

    // Still true while a screen is closing, so tests wait for it to turn false before they take a
    // screen as gone.
    static bool Shown(const UI::UIBase& s) { return s.GetGameObject().ActiveInHierarchy(); }
    static std::string Text(const Engine::Text* t) { return t ? t->GetText() : "<none>"; }
    static bool Active(const Engine::GameObject* o) { return o && o->ActiveInHierarchy(); }

    // Frames until the condition holds; false if it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }
    // A press and release on the element, dispatched in the next frame.
    void Click(const std::string& path) {
        ASSERT_TRUE(Screen().Click(path)) << path;
        Frames(1);
    }
    // The vehicle is destroyed now.
    void Destroy() {
        // The blow would do nothing while the vehicle is invulnerable, so that is lifted first.
        Player().StopImortal();
        Player().TakeDamage(1e9f);
    }
    // The totals of the saved profile, not those of the run, which the gameplay manager counts
    // separately.
    int ProfileCoins() { return Player().PLayerData().currentCoin; }
    int ProfileKills() { return Player().PLayerData().totalEnemyKill; }
    // The window's advertisement from now on: a panel over every screen that counts `seconds` down and
    // grants the reward at the end, or nothing when its close button is pressed first.
    void OverlayAds(float seconds) {
        Engine::AdService& service = Engine::PlatformServices::Of(world).Ads();
        // Changes one field of a copy and hands the whole back, so the other settings stay as they
        // were.
        Engine::AdService::Settings settings = service.GetSettings();
        settings.adSeconds = seconds;
        service.Configure(settings);
        service.SetShowPolicy(Engine::AdShowPolicy::Overlay);
    }
    // The vehicle destroyed with its advertisement revival left, and the revival advertisement tapped when
    // four seconds of the revival screen's count are left.
    void TapAdRevivalWithFourSecondsLeft() {
        StartRun();
        // The advertisement is loaded before the vehicle is destroyed, so that the press on the
        // revival button finds one ready.
        ASSERT_TRUE(RunUntil([&] { return Ads().IsLoadRewardedAd(); }, 60 * 10));
        Destroy();
        ASSERT_TRUE(RunUntil([&] { return Shown(Die()); }, 120));
        RealSeconds(5.9f);  // 9 ... 5 have shown, 1.1 s each: 4 s of the 9.9 s are left
        // "4" stands from 5.5 s to 6.6 s of the count. At 5.9 s it has 0.7 s left, and 3, 2 and 1
        // add 3.3 s: four seconds in all.
        ASSERT_EQ(Text(Die().textCountDown), "4");
        Click("UIDie/Panel/ButtonAdsRevive");
        ASSERT_TRUE(Screen().IsShown("AdOverlay/Panel"));
    }
    std::vector<std::string> Events(const std::string& name) {
        std::vector<std::string> out;
        // Looks for the name with its quotes, so a longer name that merely contains it does not
        // match. The lines keep the order in which they were logged.
        for (const std::string& line : Engine::PlatformServices::Of(world).Sink().Lines())
            if (line.find("\"" + name + "\"") != std::string::npos) out.push_back(line);
        return out;
    }
};

}  // namespace

TEST(UIPopupWin, AWonRunShowsItsResultAndTheRewardReachesTheProfile) {
    EndGame g(3);
    g.StartRun();
    // The last wave must not be able to destroy the vehicle before the test has killed it.
    g.Player().SetImortal();
    // Waits for logging to be on, because the run's level_win event is counted below.
    ASSERT_TRUE(g.RunUntil([&] { return Orrin::SDK::Analytics::IsLog(); }, 600));
    g.Gameplay().AddInGameCoin(123);
    ASSERT_TRUE(g.RunUntil([&] { return g.Gameplay().IsEndGameWave(); }, 60 * 10));
    // The last wave's bosses die; three seconds after the field is empty the win screen opens.
    std::vector<Unit::Enemy*> bosses = g.Spawner().listActiveEnemy;
    ASSERT_FALSE(bosses.empty());
    // Walks a copy of the active list, so enemies that leave the list as they die cannot disturb
    // the loop.
    for (Unit::Enemy* e : bosses) e->TakeDamage(1e9f);
    const int kills = g.Gameplay().CurrentKillCount();
    EXPECT_EQ(kills, static_cast<int>(bosses.size()));
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Shown(g.Win()); }, 60 * 6));
    // Read after the screen has opened and before any button: run time, coins and kills are the
    // baseline for what the press adds.
    const int runTime = g.Gameplay().CurrentTimePlay();
    const int coinsBefore = g.ProfileCoins();
    const int killsBefore = g.ProfileKills();

    UI::UIPopupWin& win = g.Win();
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(g.Gameplay().State(), GameState::Pause);
    EXPECT_EQ(EndGame::Text(win.textZone), UI::GetTranslation(g.world, "Zone_Label", 1));
    EXPECT_EQ(EndGame::Text(win.textKillCount), std::to_string(kills));
    // The run lasted far less than 180 s, which gives the highest multiplier.
    EXPECT_EQ(win.multiple, 10);
    EXPECT_EQ(EndGame::Text(win.textMultiple), "x10");
    EXPECT_TRUE(EndGame::Active(win.RewardButton));
    EXPECT_FALSE(EndGame::Active(win.noThanks));
    // The record is already in the profile when the screen opens; unlike the coins it does not
    // wait for a press.
    EXPECT_EQ(g.Player().PLayerData().GetRecord(1), runTime);
    const std::vector<std::string> wins = g.Events("level_win");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_NE(wins[0].find("\"level\":1"), std::string::npos) << wins[0];

    // The coins count up from 0 in one real second while the game stands still.
    g.RealSeconds(0.5f);
    // Halfway through the one-second count the number must lie strictly between its two ends.
    EXPECT_GT(win.currentCoin, 0);
    EXPECT_LT(win.currentCoin, 123);
    g.RealSeconds(0.6f);
    EXPECT_EQ(EndGame::Text(win.textCoin), "123");
    EXPECT_EQ(win.currentCoin, 123);

    // The decline button comes three real seconds after the screen opened.
    g.RealSeconds(1.8f);
    // 0.5 + 0.6 + 1.8 = 2.9 s since the screen opened; the next 0.2 s carry it past three.
    EXPECT_FALSE(EndGame::Active(win.noThanks));
    g.RealSeconds(0.2f);
    ASSERT_TRUE(EndGame::Active(win.noThanks));
    EXPECT_EQ(EndGame::Text(win.noThanksText), UI::GetTranslation(g.world, "No_Thanks"));

    // Two presses in one frame take the reward once.
    ASSERT_TRUE(g.Screen().Click("UIPopupWin/Panel/NoThanks"));
    // Whether this second press is accepted is left open; what counts is that the coins are added
    // once.
    g.Screen().Click("UIPopupWin/Panel/NoThanks");
    g.Frames(1);
    EXPECT_EQ(g.ProfileCoins(), coinsBefore + 123);
    EXPECT_EQ(g.ProfileKills(), killsBefore + kills);
    // The reward must be in the stored text right after the press, not just in memory.
    EXPECT_NE(g.StoredDocument().find("\"currentCoin\":" + std::to_string(coinsBefore + 123)),
              std::string::npos);

    ASSERT_TRUE(g.RunUntil([&] { return !EndGame::Shown(g.Win()); }, 60));
    EXPECT_EQ(g.Gameplay().State(), GameState::MainUi);
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
    // Winning zone 1 opens zone 2; the lost run further down leaves this at 1.
    EXPECT_EQ(g.Player().PLayerData().maxMapUnlock, 2);
    // Checked again after the screen has closed, as closing must not pay the coins a second time.
    EXPECT_EQ(g.ProfileCoins(), coinsBefore + 123);
}

TEST(UIPopupWin, TheAdvertisementMultipliesTheCoinsAndTheHomeButtonGrantsThem) {
    EndGame g;
    g.StartRun();
    ASSERT_TRUE(g.RunUntil([&] { return g.Ads().IsLoadRewardedAd(); }, 60 * 10));
    g.Gameplay().AddInGameCoin(123);
    const int coinsBefore = g.ProfileCoins();
    // Opens the win screen directly, without waves or bosses; true stands for a won run, false for
    // a lost one.
    g.Gameplay().ShowPopupEndGame(true);
    UI::UIPopupWin& win = g.Win();
    ASSERT_TRUE(EndGame::Shown(win));
    g.RealSeconds(0.4f);

    // Pressed while the first count is still running: the multiplier applies to all 123 coins.
    g.Click("UIPopupWin/Panel/RewardButton");
    ASSERT_TRUE(g.RunUntil([&] { return win.showAds; }, 10));
    EXPECT_FALSE(EndGame::Active(win.RewardButton));
    EXPECT_TRUE(win.blockPanel->ActiveSelf());
    EXPECT_EQ(EndGame::Text(win.noThanksText), UI::GetTranslation(g.world, "Back_Home"));
    g.RealSeconds(1.0f);
    // The second count climbs from the run's 123 coins towards 123 * 10 = 1230, so one second in
    // it lies between the two.
    EXPECT_GT(win.currentCoin, 123);
    EXPECT_LT(win.currentCoin, 1230);
    g.RealSeconds(1.1f);
    EXPECT_EQ(win.currentCoin, 1230);
    EXPECT_EQ(EndGame::Text(win.textCoin), "1230");
    // The panel blocks presses while the coins climb and is lifted when the count is finished.
    EXPECT_FALSE(win.blockPanel->ActiveSelf());

    // Earned once: a second reward changes nothing.
    win.DoubleReward();
    // Called directly because the button is hidden; a second multiplication would give 12300.
    EXPECT_EQ(win.currentCoin, 1230);

    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Active(win.noThanks); }, 60 * 3));
    g.Click("UIPopupWin/Panel/NoThanks");
    // What reaches the profile is the multiplied sum, not 123 and 1230 together.
    EXPECT_EQ(g.ProfileCoins(), coinsBefore + 1230);
}

TEST(UIPopupWin, TheTutorialsVictoryOffersOnlyTheWayHome) {
    EndGame g;
    g.StartRun(GameType::Tutorial);
    g.Gameplay().ShowPopupEndGame(true);
    UI::UIPopupWin& win = g.Win();
    ASSERT_TRUE(EndGame::Shown(win));
    // There is nothing to multiply here, so the way home is on the screen from the start instead
    // of after three seconds.
    EXPECT_FALSE(EndGame::Active(win.RewardButton));
    EXPECT_TRUE(EndGame::Active(win.noThanks));
    EXPECT_EQ(EndGame::Text(win.noThanksText), UI::GetTranslation(g.world, "Back_Home"));
    // A tutorial counts as zone 0 in the title, where the campaign run above had 1.
    EXPECT_EQ(EndGame::Text(win.textZone), UI::GetTranslation(g.world, "Zone_Label", 0));
}

TEST(UIPopupLose, ARunWithoutCoinsOffersNoMultiplierAndTheWayHomeAtOnce) {
    EndGame g;
    g.StartRun();
    g.Ticks(12);
    g.Gameplay().ShowPopupEndGame(false);
    UI::UIPopupLose& lose = g.Lose();
    ASSERT_TRUE(EndGame::Shown(lose));
    // The run has earned no coins, so a multiplier would multiply nothing, and without that offer
    // the decline button need not wait.
    EXPECT_FALSE(EndGame::Active(lose.RewardButton));
    EXPECT_TRUE(EndGame::Active(lose.noThanks));
    EXPECT_EQ(EndGame::Text(lose.noThanksText), UI::GetTranslation(g.world, "Back_Home"));
}

TEST(UIPopupEndGame, TheMultiplierShrinksAsTheRunGrowsLonger) {
    struct Case {
        int seconds;
        int multiple;
    };
    // Each pair sits on both sides of a limit: 179 and 180, 299 and 300, 539 and 540 seconds. A
    // run that lasts exactly the limit already gets the smaller multiplier, and beyond 540 it
    // stays at 2.
    for (Case c : {Case{0, 10}, Case{179, 10}, Case{180, 5}, Case{299, 5}, Case{300, 3}, Case{539, 3},
                   Case{540, 2}, Case{5000, 2}})
        EXPECT_EQ(UI::UIPopupEndGame::Multiple(c.seconds), c.multiple) << c.seconds;
}

TEST(UIDie, ADestroyedVehicleWithTheAdvertisementRevivalLeftIsOfferedItAndDecliningLosesTheRun) {
    EndGame g;
    g.StartRun();
    g.Ticks(42);
    g.Gameplay().AddInGameCoin(57);
    g.Destroy();
    // The wreck shows for one real second before the revival screen.
    g.RealSeconds(0.9f);
    // After 0.9 s the wreck is still in view; the next 0.2 s pass the one-second mark.
    EXPECT_FALSE(EndGame::Shown(g.Die()));
    g.RealSeconds(0.2f);
    UI::UIDie& die = g.Die();
    ASSERT_TRUE(EndGame::Shown(die));
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_TRUE(EndGame::Active(die.buttonRivaAds));
    EXPECT_FALSE(EndGame::Active(die.buttonFreeRive));
    EXPECT_EQ(EndGame::Text(die.textCountDown), "9");
    // About 0.1 s of the count has gone by, so this brings it to roughly 1.25 s: past the 1.1 s of
    // "9" and short of the 2.2 s at which "8" ends.
    g.RealSeconds(1.15f);
    EXPECT_EQ(EndGame::Text(die.textCountDown), "8");

    g.Click("UIDie/Panel/NoThanks");
    // The lose screen waits for the revival screen to close.
    EXPECT_FALSE(EndGame::Shown(g.Lose()));
    // Declining starts the closing of the revival screen, and the lose screen follows once that
    // has finished.
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Shown(g.Lose()); }, 60));
    EXPECT_FALSE(EndGame::Shown(die));
    // An advertisement reward that comes now revives nothing.
    die.OnClicked();
    // The run was given up, so the late reward leaves the vehicle destroyed and the advertisement
    // revival unspent.
    EXPECT_FALSE(g.Player().IsAlive());
    EXPECT_EQ(g.Player().AdsRevieCount(), 1);

    UI::UIPopupLose& lose = g.Lose();
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(EndGame::Text(lose.textZone), UI::GetTranslation(g.world, "Zone_Label", 1));
    // The clock ran on for the second the wreck was in sight.
    EXPECT_EQ(g.Gameplay().CurrentTimePlay(), 43);
    EXPECT_EQ(EndGame::Text(lose.textRecord), "00:43");
    // The record that this run set is the best now.
    EXPECT_EQ(EndGame::Text(lose.texthighest), UI::GetTranslation(g.world, "Best_Time", "00:43"));
    EXPECT_TRUE(EndGame::Active(lose.newRecord));
    EXPECT_EQ(g.Player().PLayerData().GetRecord(1), 43);
    EXPECT_EQ(EndGame::Text(lose.textMultiple), "x10");
    // Coins were earned and the multiplier is on offer, so the way home is held back at first.
    EXPECT_FALSE(EndGame::Active(lose.noThanks));

    // The lose screen has its coins in full as soon as it shows, where the win screen counts them
    // up from 0.
    EXPECT_EQ(EndGame::Text(lose.textCoin), "57");
    const int coinsBefore = g.ProfileCoins();
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Active(lose.noThanks); }, 60 * 4));
    g.Click("UIPopupLose/Panel/NoThanks");
    EXPECT_EQ(g.ProfileCoins(), coinsBefore + 57);
    ASSERT_TRUE(g.RunUntil([&] { return !EndGame::Shown(lose); }, 60));
    EXPECT_EQ(g.Gameplay().State(), GameState::MainUi);
    // A lost run opens no further zone.
    EXPECT_EQ(g.Player().PLayerData().maxMapUnlock, 1);
}

TEST(UIDie, TheAdvertisementRevivesTheVehicleOnceAndTheNextDestructionLosesTheRun) {
    EndGame g;
    g.StartRun();
    ASSERT_TRUE(g.RunUntil([&] { return g.Ads().IsLoadRewardedAd(); }, 60 * 10));
    g.Destroy();
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Shown(g.Die()); }, 120));
    g.RealSeconds(0.3f);  // past the opening, which takes no presses
    g.Click("UIDie/Panel/ButtonAdsRevive");
    ASSERT_TRUE(g.RunUntil([&] { return !EndGame::Shown(g.Die()); }, 60));
    EXPECT_TRUE(g.Player().IsAlive());
    EXPECT_EQ(g.Player().AdsRevieCount(), 0);
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(g.Gameplay().State(), GameState::Gameplay);
    // Longer than the whole count of 9.9 s: a count still running after the revival would have
    // lost the run by now.
    g.RealSeconds(12.0f);
    EXPECT_FALSE(EndGame::Shown(g.Lose()));

    g.Destroy();
    // No revival is left, so the lose screen comes without the offer in between.
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Shown(g.Lose()); }, 120));
    EXPECT_FALSE(EndGame::Shown(g.Die()));
}

TEST(UIDie, TheFreeRevivalComesFirstAndTheCountdownEndsInDefeat) {
    EndGame g;
    g.StartRun();
    // Adds a free revival to the one by advertisement that the vehicle starts with.
    g.Player().AddRevival();
    g.Destroy();
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Shown(g.Die()); }, 120));
    // Both revivals are left: the free one is offered.
    EXPECT_TRUE(EndGame::Active(g.Die().buttonFreeRive));
    EXPECT_FALSE(EndGame::Active(g.Die().buttonRivaAds));
    g.RealSeconds(0.3f);
    g.Click("UIDie/Panel/ButtonFreeRevive");
    ASSERT_TRUE(g.RunUntil([&] { return !EndGame::Shown(g.Die()); }, 60));
    EXPECT_TRUE(g.Player().IsAlive());
    EXPECT_EQ(g.Player().RevivalCount(), 0);
    // Taking the free revival must not use up the one by advertisement, which the second
    // destruction below then offers.
    EXPECT_EQ(g.Player().AdsRevieCount(), 1);

    // Left alone, the count shows 9 ... 1 for 1.1 s each and the defeat follows 9.9 s after the opening.
    g.GameSeconds(2.5);
    g.Destroy();
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Shown(g.Die()); }, 120));
    EXPECT_TRUE(EndGame::Active(g.Die().buttonRivaAds));
    // "1" stands from 8.8 s to 9.9 s. At 9.75 s the screen is still open, and 0.2 s later the
    // count is over and it has begun to close.
    g.RealSeconds(9.75f);
    EXPECT_EQ(EndGame::Text(g.Die().textCountDown), "1");
    EXPECT_FALSE(g.Die().IsHiding());
    g.RealSeconds(0.2f);
    EXPECT_TRUE(g.Die().IsHiding());
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Shown(g.Lose()); }, 60));
    EXPECT_FALSE(g.Player().IsAlive());
}

TEST(UIDie, TheCountStandsStillBehindTheAdvertisementAndAWatchedOneAlwaysRevives) {
    EndGame g;
    g.OverlayAds(15.0f);  // longer than the whole count
    g.TapAdRevivalWithFourSecondsLeft();
    UI::UIDie& die = g.Die();
    // Over three times the four seconds that were left; a count that ran on behind the
    // advertisement would have ended in defeat.
    g.RealSeconds(14.5f);
    EXPECT_TRUE(g.Screen().IsShown("AdOverlay/Panel"));
    EXPECT_EQ(EndGame::Text(die.textCountDown), "4");
    EXPECT_TRUE(EndGame::Shown(die));
    EXPECT_FALSE(die.IsHiding());
    EXPECT_FALSE(EndGame::Shown(g.Lose()));

    // Now 15.5 s have passed for an advertisement of 15 s, so the reward has been granted.
    g.RealSeconds(1.0f);  // watched to the end
    // Find returns null because the overlay is taken down altogether when it ends, not just
    // hidden.
    EXPECT_EQ(g.Screen().Find("AdOverlay"), nullptr);
    EXPECT_TRUE(g.Player().IsAlive());
    EXPECT_EQ(g.Player().AdsRevieCount(), 0);
    ASSERT_TRUE(g.RunUntil([&] { return !EndGame::Shown(die); }, 60));
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
    // More than the four seconds the count still had, so a count that resumed after the revival
    // would show itself as a defeat.
    g.RealSeconds(5.0f);
    EXPECT_FALSE(EndGame::Shown(g.Lose()));
    EXPECT_TRUE(g.Player().IsAlive());
}

TEST(UIDie, AnAdvertisementClosedEarlyRevivesNothingAndTheCountGoesOnFromWhereItStood) {
    EndGame g;
    g.OverlayAds(15.0f);
    g.TapAdRevivalWithFourSecondsLeft();
    UI::UIDie& die = g.Die();
    // The count stands at "4" with 0.7 s of it to go, and must stand there just the same after
    // eight seconds.
    g.RealSeconds(8.0f);  // more than the count had left
    EXPECT_EQ(EndGame::Text(die.textCountDown), "4");
    g.Click("AdOverlay/Panel/CloseButton");
    EXPECT_EQ(g.Screen().Find("AdOverlay"), nullptr);
    EXPECT_FALSE(g.Player().IsAlive());
    // Breaking off the advertisement does not spend the revival.
    EXPECT_EQ(g.Player().AdsRevieCount(), 1);

    // The four seconds that were left: the rest of "4", then 3, 2, 1 and the defeat.
    g.RealSeconds(1.0f);
    // The last 0.7 s of "4" are over, and "3" has been showing for 0.3 s.
    EXPECT_EQ(EndGame::Text(die.textCountDown), "3");
    // Now 3.8 s since the advertisement closed: 0.7 + 1.1 + 1.1 = 2.9 s brought up "1", which
    // lasts until 4.0 s.
    g.RealSeconds(2.8f);
    EXPECT_EQ(EndGame::Text(die.textCountDown), "1");
    EXPECT_FALSE(die.IsHiding());
    // At 4.1 s the remaining time is used up and the screen starts to close.
    g.RealSeconds(0.3f);
    EXPECT_TRUE(die.IsHiding());
    ASSERT_TRUE(g.RunUntil([&] { return EndGame::Shown(g.Lose()); }, 60));
    EXPECT_FALSE(g.Player().IsAlive());
}

TEST(UIPopupLose, TheDeclineButtonWaitsOutTheMultiplierAdvertisementWhichAlwaysPays) {
    EndGame g;
    // Longer than the decline button's whole wait of three seconds, so a wait that ran on behind
    // the advertisement would be over when it closes.
    g.OverlayAds(5.0f);
    g.StartRun();
    ASSERT_TRUE(g.RunUntil([&] { return g.Ads().IsLoadRewardedAd(); }, 60 * 10));
    g.Gameplay().AddInGameCoin(57);
    const int coinsBefore = g.ProfileCoins();
    g.Gameplay().ShowPopupEndGame(false);
    UI::UIPopupLose& lose = g.Lose();
    ASSERT_TRUE(EndGame::Shown(lose));
    g.RealSeconds(1.0f);
    g.Click("UIPopupLose/Panel/RewardButton");
    ASSERT_TRUE(g.Screen().IsShown("AdOverlay/Panel"));

    // Of the decline button's 3 s, one had passed before the advertisement; none pass behind it.
    g.RealSeconds(4.5f);
    // With the second before the advertisement, 5.5 s have passed in all, yet the button is still
    // missing.
    EXPECT_FALSE(EndGame::Active(lose.noThanks));
    g.RealSeconds(1.0f);  // watched to the end half a second ago
    EXPECT_EQ(g.Screen().Find("AdOverlay"), nullptr);
    EXPECT_TRUE(lose.showAds);
    // One second before the advertisement, half a second after it and these 1.3 s make 2.8 s; the
    // next 0.4 s pass the three.
    g.RealSeconds(1.3f);
    EXPECT_FALSE(EndGame::Active(lose.noThanks));
    g.RealSeconds(0.4f);
    ASSERT_TRUE(EndGame::Active(lose.noThanks));
    EXPECT_EQ(EndGame::Text(lose.noThanksText), UI::GetTranslation(g.world, "Back_Home"));
    // 57 coins at the tenfold multiplier of a short run.
    EXPECT_EQ(lose.currentCoin, 570);
    g.Click("UIPopupLose/Panel/NoThanks");
    EXPECT_EQ(g.ProfileCoins(), coinsBefore + 570);
}

TEST(UIPopupLose, RecordsRiseOnlyWhenBeaten) {
    // One row is one lost run: the records before it, what the run achieved, what the screen must
    // show and what the profile must hold afterwards.
    struct Case {
        const char* name;
        GameType type;
        int recordTime;
        int recordKill;
        int runTime;
        int kills;
        const char* zoneKey;  // of the title; none in a tutorial
        const char* best;     // the best time shown under this run's
        bool badge;
        int timeAfter;
        int killAfter;
    };
    // Endless time and kills rise independently: the third row lifts the time from 10 to 20 and
    // leaves 50 kills, the fourth leaves 90 seconds and lifts the kills from 2 to 5.
    const Case cases[] = {
        {"campaign, shorter than the record", GameType::Campaign, 100, 0, 50, 3, "Zone_Label", "01:40", false,
         100, 0},
        {"campaign, longer than the record", GameType::Campaign, 100, 0, 130, 3, "Zone_Label", "02:10", true,
         130, 0},
        {"endless, longer but fewer kills", GameType::Endless, 10, 50, 20, 5, "Endless_Label", "00:20", true,
         20, 50},
        {"endless, shorter with more kills", GameType::Endless, 90, 2, 20, 5, "Endless_Label", "01:30", false,
         90, 5},
        {"tutorial", GameType::Tutorial, 0, 0, 20, 5, nullptr, "00:20", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndGame g;
        // Sets the records for zone 1 and for endless mode before the run starts, so the same
        // set-up serves every row; a row then looks at those of its own mode.
        g.Player().ChangeProfile([&](Unit::DataPlayer& d) {
            d.AddRecord(c.recordTime, 1);
            d.SetEndlessRecord(c.recordTime, c.recordKill);
        });
        g.StartRun(c.type);
        g.Ticks(c.runTime);
        // Reports the kills directly to the gameplay manager, which counts them without any enemy
        // having to exist.
        for (int i = 0; i < c.kills; ++i) g.Gameplay().OnEnemyDie({}, 0, 0, false);
        g.Gameplay().ShowPopupEndGame(false);
        UI::UIPopupLose& lose = g.Lose();
        ASSERT_TRUE(EndGame::Shown(lose));
        EXPECT_EQ(EndGame::Text(lose.textZone), c.zoneKey ? UI::GetTranslation(g.world, c.zoneKey, 1) : "");
        EXPECT_EQ(EndGame::Text(lose.textRecord), Support::Helper::ConvertTimer(c.runTime));
        // The best time is the longer of the old record and this run: a record of 100 s against a
        // run of 50 s stays "01:40", while 130 s makes it "02:10".
        EXPECT_EQ(EndGame::Text(lose.texthighest), UI::GetTranslation(g.world, "Best_Time", c.best));
        // The badge follows the time alone: the endless run that beats the kills but not the time
        // gets none.
        EXPECT_EQ(EndGame::Active(lose.newRecord), c.badge);
        EXPECT_EQ(EndGame::Text(lose.textKillCount), std::to_string(c.kills));
        const Unit::DataPlayer& d = g.Player().PLayerData();
        // Endless mode has its own pair of records, while the campaign keeps a time for each zone,
        // read here for zone 1.
        if (c.type == GameType::Endless) {
            EXPECT_EQ(d.endlessRecordTime, c.timeAfter);
            EXPECT_EQ(d.endlessRecordKill, c.killAfter);
        } else if (c.type == GameType::Campaign) {
            EXPECT_EQ(d.GetRecord(1), c.timeAfter);
        }
    }
}
