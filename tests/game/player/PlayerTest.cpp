/*
 * Plays the player's life in a whole game world: damage, death and revival, regeneration, the end
 * of a run, and the profile changes that must reach the store. Most tests build a PlayerGame,
 * start a run, act on the player and let simulated time pass before looking at the result. Time
 * matters because death, immortality, regeneration and the change of day are driven by timers.
 * Tests of the profile compare the stored text with the one in memory, so a change that is not
 * saved at once shows up as a difference.
 */
#include <gtest/gtest.h>

#include "game/player/CarController.h"
#include "game/player/CarVisualize.h"
#include "game/player/HpBarPlayer.h"
#include "game/player/TankMovement.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "tests/support/PlayerGame.h"

using PlayerTest::PlayerGame;
using Utils::Constant;

namespace {

// Counts the emissions of an event for the life of the test.
class EventCounter {
public:
    EventCounter(Engine::World& world, const char* event) {
        world.Bus().StartListening(
            event, [this] { ++count; }, this);
    }
    int count = 0;
};

}  // namespace

TEST(Player, DamageIsReducedByTheReductionPercentAndNeverHealsPastTheMaximum) {
    struct Case {
        int reduction;
        float expectedHp;  // after 100 unreduced damage, then a hit of 50
    };
    // Each case starts the second hit from 200 - 100 = 100. With 30 % the hit is 50 x 0.7 = 35,
    // leaving 65; with 100 % it is 0. With 500 % it becomes 50 x (1 - 5) = -200, which would heal
    // to 300 but stops at the maximum of 200.
    for (Case c : {Case{0, 50.0f}, Case{30, 65.0f}, Case{100, 100.0f}, Case{500, 200.0f}}) {
        PlayerGame g;
        g.StartRun();
        Unit::Player& p = g.Player();
        ASSERT_FLOAT_EQ(p.MaxHp(), 200.0f);
        p.TakeDamage(100.0f);
        // The reduction is added after the first hit, so that hit takes its full 100.
        p.Stats().Damage_Reviced_Reduction_Increase.AddValue(static_cast<float>(c.reduction));
        p.TakeDamage(50.0f);
        EXPECT_FLOAT_EQ(p.CurrentHp(), c.expectedHp) << "reduction " << c.reduction;
        EXPECT_TRUE(p.IsAlive());
    }
}

TEST(Player, HitsWhileImmortalOrDestroyedChangeNothing) {
    PlayerGame g;
    g.StartRun();
    Unit::Player& p = g.Player();
    int changes = 0;
    // Listens for the change event as well as reading the value, since an ignored hit must not
    // announce anything either.
    p.OnHpChange.Add([&] { ++changes; });
    p.SetImortal();
    p.TakeDamage(80.0f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 200.0f);
    EXPECT_EQ(changes, 0);
    ASSERT_NE(p.CurrentShield(), nullptr);
    EXPECT_TRUE(p.CurrentShield()->ActiveSelf());
    p.StopImortal();
    EXPECT_FALSE(p.CurrentShield()->ActiveSelf());

    p.TakeDamage(200.0f);  // exactly to 0: destroyed
    EXPECT_FALSE(p.IsAlive());
    EXPECT_FLOAT_EQ(p.CurrentHp(), 0.0f);
    // The fatal hit announced a change of its own, so the count starts again before the hit on the
    // wreck.
    changes = 0;
    p.TakeDamage(10.0f);
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 0.0f);
}

TEST(Player, DestructionShowsTheWreckAndStopsTheGameOneRealSecondLater) {
    PlayerGame g;
    g.StartRun();
    Unit::Player& p = g.Player();
    int offered = 0;
    p.showRevivalScreen = [&] { ++offered; };
    p.TakeDamage(500.0f);
    EXPECT_TRUE(p.graveStone->ActiveSelf());
    EXPECT_FALSE(Manager::CarController::Instance->currentVisual->GetGameObject().ActiveSelf());
    EXPECT_FALSE(p.tankMovement->IsInitialize);

    // 0.9 seconds fall just short of the one second delay, and the further 0.2 pass it. Until then
    // the game runs on at normal speed, which leaves the wreck in view.
    g.RealSeconds(0.9f);
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
    g.RealSeconds(0.2f);
    // The advertisement revival is still there: the revival screen opens, then the game stops.
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(g.Gameplay().State(), GameState::Pause);
}

TEST(Player, FreeRevivalIsSpentBeforeTheAdvertisementRevivalThenTheRunIsLost) {
    PlayerGame g;
    g.StartRun();
    Unit::Player& p = g.Player();
    int offered = 0;
    p.showRevivalScreen = [&] { ++offered; };
    p.AddPassive(EPassiveSkill::Revival, 1.0f);
    ASSERT_EQ(p.RevivalCount(), 1);
    ASSERT_EQ(p.AdsRevieCount(), 1);

    // Damage far above the maximum makes sure of the death, and 1.1 seconds pass the delay before
    // the revival screen is offered.
    auto dieAndWait = [&] {
        p.TakeDamage(10000.0f);
        g.RealSeconds(1.1f);
    };
    // The offer stops game time, and accepting it takes both steps: Revival brings the player back
    // and ReturnTimeScale lets the game run again.
    auto accept = [&] {
        p.Revival();
        Manager::TimerSystem::Instance->ReturnTimeScale();  // the revival screen hides
    };

    dieAndWait();
    EXPECT_EQ(offered, 1);
    accept();
    EXPECT_EQ(p.RevivalCount(), 0);
    EXPECT_EQ(p.AdsRevieCount(), 1);
    EXPECT_EQ(p.Stats().PassiveLevel(EPassiveSkill::Revival), 0);  // its last revival is used
    EXPECT_TRUE(p.IsGetRevieSkill());
    EXPECT_TRUE(p.IsAlive());
    EXPECT_FALSE(p.graveStone->ActiveSelf());
    EXPECT_TRUE(Manager::CarController::Instance->currentVisual->GetGameObject().ActiveSelf());
    EXPECT_TRUE(p.tankMovement->IsInitialize);
    // The player comes back with half of the maximum: 200 / 2 = 100.
    EXPECT_FLOAT_EQ(p.CurrentHp(), 100.0f);

    // Two seconds of immortality.
    p.TakeDamage(50.0f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 100.0f);
    // Immortality has to run out before the next hit can count. The same wait comes before the
    // last death below; without it that hit would be ignored.
    g.RealSeconds(2.1f);
    EXPECT_FALSE(p.IsImortal());
    p.TakeDamage(50.0f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 50.0f);

    dieAndWait();
    EXPECT_EQ(offered, 2);
    // The free revival is gone by now, so this one uses up the advertisement revival.
    accept();
    EXPECT_EQ(p.AdsRevieCount(), 0);
    g.RealSeconds(2.1f);

    EventCounter tutorialQuit(g.world, Constant::TUT_ON_QUIT_TUT);
    dieAndWait();
    EXPECT_EQ(offered, 2);  // nothing left to offer: the defeat screen instead
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
    // The quit event belongs to a tutorial run, so this defeat must not send it.
    EXPECT_EQ(tutorialQuit.count, 0);
}

TEST(Player, DestroyedInATutorialRunTheDefeatComesAtOnce) {
    PlayerGame g;
    g.StartRun(GameType::Tutorial);
    EventCounter tutorialQuit(g.world, Constant::TUT_ON_QUIT_TUT);
    // No time is stepped after the hit: the event and the defeat screen must both be there when
    // TakeDamage returns.
    g.Player().TakeDamage(10000.0f);
    EXPECT_EQ(tutorialQuit.count, 1);
    // No second in sight of the wreck: the defeat screen is open at once, and it is what stops the game.
    EXPECT_TRUE(Manager::UIManager::Instance->uIPopupLose->GetGameObject().ActiveInHierarchy());
}

TEST(Player, AbsorbRangeIsFixedInTheTutorialAndGrowsWithThePassiveOtherwise) {
    PlayerGame g;
    g.Player().baseAbsorbRange = 2.5f;
    g.StartRun(GameType::Campaign);
    g.Player().Stats().Item_Absorb_Range_Increase.AddValue(20.0f);
    // 2.5 x (1 + 20 / 100) = 3. In the tutorial the range is 4.5 regardless of base and passive,
    // which would otherwise give 2.5 x 1.5 = 3.75.
    EXPECT_FLOAT_EQ(g.Player().AbsorbRange(), 3.0f);
    g.StartRun(GameType::Tutorial);
    g.Player().Stats().Item_Absorb_Range_Increase.AddValue(50.0f);
    EXPECT_FLOAT_EQ(g.Player().AbsorbRange(), 4.5f);
}

TEST(Player, RegeneratesItsPercentEveryGameSecondUpToTheMaximum) {
    PlayerGame g;
    g.StartRun();
    Unit::Player& p = g.Player();
    p.TakeDamage(10.0f);
    // 2 % of 200 is 4 hit points a second: 190 + 2 x 4 = 198 after two seconds. Three more would
    // reach 210, so the maximum cuts it off at 200.
    p.Stats().Hp_Recovery_Increase.AddValue(2.0f);
    g.RealSeconds(2.0f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 198.0f);
    g.RealSeconds(3.0f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 200.0f);
}

TEST(Player, WinningTheHighestZoneUnlocksTheNextAndTheRunEndsBackAtTheOrigin) {
    struct Case {
        int selected;  // zone played, of two unlocked
        bool win;
        int maxAfter;
    };
    for (Case c : {Case{2, true, 3}, Case{1, true, 2}, Case{2, false, 2}}) {
        PlayerGame g;
        // Unlocking a zone also selects it, so the zone to play is chosen in a second step. Only a
        // win on the highest of the two unlocks a third; winning zone 1 again or losing on zone 2
        // leaves the maximum at 2.
        g.Player().ChangeProfile([](Unit::DataPlayer& d) { d.UnlockLevel(); });
        g.Player().ChangeProfile([&](Unit::DataPlayer& d) { d.SelectMap(c.selected); });
        g.StartRun();
        EXPECT_EQ(g.Gameplay().CurrentMap(), c.selected);
        // Moved away from the origin so that the return there can be seen.
        g.Player().GetTransform().SetPosition({4.0f, -3.0f, 0.0f});
        g.Gameplay().EndGame(c.win);
        g.RealSeconds(0.5f);
        EXPECT_EQ(g.Gameplay().State(), GameState::MainUi);
        EXPECT_EQ(g.Player().PLayerData().maxMapUnlock, c.maxAfter);
        // Back at the origin, from where it drives slowly upward behind the home screen.
        EXPECT_EQ(g.Player().GetTransform().Position().x, 0.0f);
        EXPECT_GE(g.Player().GetTransform().Position().y, 0.0f);
        EXPECT_LT(g.Player().GetTransform().Position().y, 0.5f);
        EXPECT_FALSE(g.Player().tankMovement->IsInitialize);
        EXPECT_FALSE(g.Player().hpBar->GetGameObject().ActiveSelf());
        // The profile in memory is the stored one.
        EXPECT_EQ(g.StoredDocument(), g.Player().PLayerData().ToJson());
    }
}

TEST(Player, ZoneShownIsTheSelectedOneExceptDuringTutorialAndEndlessRuns) {
    PlayerGame g;
    g.Player().ChangeProfile([](Unit::DataPlayer& d) { d.UnlockLevel(); });
    // The newly unlocked zone is selected. An endless run shows 0 instead and leaves the selection
    // alone, so 2 is back after it ends.
    EXPECT_EQ(g.Gameplay().CurrentMap(), 2);
    g.StartRun(GameType::Endless);
    EXPECT_EQ(g.Gameplay().CurrentMap(), 0);
    g.Gameplay().EndGame(false);
    g.RealSeconds(0.5f);
    EXPECT_EQ(g.Gameplay().CurrentMap(), 2);
}

TEST(Player, EveryProfileChangeIsSavedAtOnceAndAnnounced) {
    struct Case {
        const char* name;
        const char* event;
        std::function<void(Unit::Player&)> change;
    };
    const std::vector<Case> cases = {
        {"coins", Constant::ON_COINS_CHANGE, [](Unit::Player& p) { p.AddCoin(250); }},
        {"next zone", Constant::ON_CHANGE_ZONE,
         [](Unit::Player& p) {
             // A new profile has only zone 1, so a second one is unlocked to have a zone to step
             // back from. The two calls together announce the zone change once.
             p.ChangeProfile([](Unit::DataPlayer& d) { d.UnlockLevel(); });
             p.PreviousLevel();
         }},
        {"sound", Constant::ON_SOUND_SETTING_CHANGE, [](Unit::Player& p) { p.ToggleSoundSetting(); }},
        {"vibration", Constant::ON_SOUND_SETTING_CHANGE, [](Unit::Player& p) { p.ToggVibrateSetting(); }},
        {"music", Constant::ON_SOUND_SETTING_CHANGE, [](Unit::Player& p) { p.ToggleMusicSetting(); }},
        {"talent", Constant::ON_ADD_GLOBAL_UPGRADE,
         [](Unit::Player& p) { p.AddGlobalUpgrade(GolobalUpgrade::Attack_Increase); }},
    };
    for (const Case& c : cases) {
        PlayerGame g;
        // Text and counter are taken after the game has launched, so what the launch itself saves
        // or announces is not mistaken for the change.
        const std::string before = g.StoredDocument();
        EventCounter events(g.world, c.event);
        c.change(g.Player());
        EXPECT_EQ(events.count, 1) << c.name;
        EXPECT_NE(g.StoredDocument(), before) << c.name;
        EXPECT_EQ(g.StoredDocument(), g.Player().PLayerData().ToJson()) << c.name;
    }
}

TEST(Player, GlobalUpgradeIsBoughtOnlyWithEnoughCoins) {
    PlayerGame g;
    Unit::Player& p = g.Player();
    // One coin short of the price of 1000. The refused purchase must leave both the coins and the
    // level as they were.
    p.AddCoin(999);
    EXPECT_EQ(p.GetGlobalUpgradeCost(GolobalUpgrade::Hp_Increase), 1000);
    EXPECT_FALSE(p.BuyGlobalUpgrade(GolobalUpgrade::Hp_Increase));
    EXPECT_EQ(p.currentCoin(), 999);
    EXPECT_EQ(p.PLayerData().GlobalHpIncreaseLevel, 0);
    p.AddCoin(1);
    EXPECT_TRUE(p.BuyGlobalUpgrade(GolobalUpgrade::Hp_Increase));
    EXPECT_EQ(p.currentCoin(), 0);
    EXPECT_EQ(p.GetGlobalUpgradeValue(GolobalUpgrade::Hp_Increase), 10);
    // The bought level applies at once, without a new run: 200 x 1.1 = 220.
    EXPECT_FLOAT_EQ(p.MaxHp(), 220.0f);
    EXPECT_EQ(g.StoredDocument(), p.PLayerData().ToJson());
}

TEST(Player, ANewGameDayIsRolledOverOnTheTickAndSaved) {
    PlayerGame g;
    const Utils::DateTime firstDayEnd = g.Player().PLayerData().nextDay;
    ASSERT_EQ(firstDayEnd, PlayerTest::Utc(2026, 3, 2));
    g.Player().ChangeProfile([](Unit::DataPlayer& d) { d.dailyLoginReceived[0] = true; });
    // One second past the stored end of the day. The clock alone changes nothing; the player
    // notices on a later tick, which the 1.1 seconds allow for.
    g.now = PlayerTest::Utc(2026, 3, 2, 0, 0, 1);
    g.RealSeconds(1.1f);
    EXPECT_EQ(g.Player().PLayerData().nextDay, PlayerTest::Utc(2026, 3, 3));
    EXPECT_EQ(g.Player().PLayerData().dailyLoginToDay, 2);
    EXPECT_EQ(g.StoredDocument(), g.Player().PLayerData().ToJson());
}
