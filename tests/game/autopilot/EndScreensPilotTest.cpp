#include <gtest/gtest.h>

#include "game/autopilot/AutoplayRun.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "tests/support/TestGame.h"

using Game::AutoplayRun;
using Game::RunReport;

namespace {

// Every vehicle as strong or as weak as a test needs, on a short zone.
Game::GameContent Vehicles(float hp, float attack, float speed) {
    Game::GameContent c = TestSupport::ShippedContent();
    c.zones.zoneTimePlay = 6;
    for (auto& [type, vehicle] : c.vehicles.VehicleDict) {
        vehicle.BaseHp = hp;
        vehicle.BaseAttack = attack;
        vehicle.BaseMoveSpeed = speed;
    }
    return c;
}

AutoplayRun::Settings Pilot(bool watchAds, Engine::AdShowPolicy ads = Engine::AdShowPolicy::Complete) {
    AutoplayRun::Settings s;
    s.seed = 21;
    s.maxGameSeconds = 300.0;
    s.pilot.watchAds = watchAds;
    s.platform.adShowPolicy = ads;
    return s;
}

}  // namespace

TEST(AutopilotEndScreens, AWonRunTakesItsCoinsThroughTheWinScreen) {
    const Game::GameContent content = Vehicles(100000.0f, 100000.0f, 3.5f);
    for (bool watch : {false, true}) {
        AutoplayRun run(content, Pilot(watch));
        const RunReport r = run.PlayOne();
        ASSERT_TRUE(r.win) << r.ToText();
        EXPECT_EQ(r.endReason, "victory");
        // The run is closed: back home, with the coins in the profile (multiplied after the advertisement).
        EXPECT_EQ(Manager::GameplayManager::Instance->State(), GameState::MainUi);
        const int multiple = watch ? (r.clock < 180 ? 10 : 5) : 1;
        EXPECT_EQ(Unit::Player::Instance->currentCoin(), r.coins * multiple) << "watching ads: " << watch;
        EXPECT_EQ(Unit::Player::Instance->PLayerData().totalEnemyKill, r.kills);
        EXPECT_GE(Unit::Player::Instance->PLayerData().maxMapUnlock, 2);
    }
}

TEST(AutopilotEndScreens, ARevivalIsDeclinedUnlessTheAutopilotWatchesAds) {
    // A vehicle that the first enemies destroy.
    const Game::GameContent content = Vehicles(1.0f, 1.0f, 0.2f);
    {
        AutoplayRun run(content, Pilot(false));
        const RunReport r = run.PlayOne();
        EXPECT_FALSE(r.win);
        EXPECT_EQ(r.endReason, "revival_declined");
        EXPECT_EQ(Unit::Player::Instance->AdsRevieCount(), 1);  // the advertisement revival was left
    }
    {
        AutoplayRun run(content, Pilot(true));
        const RunReport r = run.PlayOne();
        EXPECT_FALSE(r.win);
        // Revived once through the advertisement, then destroyed with no revival left.
        EXPECT_EQ(r.endReason, "destroyed");
        EXPECT_EQ(Unit::Player::Instance->AdsRevieCount(), 0);
    }
    {
        // The window's advertisement, which takes five real seconds: the autopilot waits for it to end
        // instead of pressing the buttons behind it.
        AutoplayRun run(content, Pilot(true, Engine::AdShowPolicy::Overlay));
        const RunReport r = run.PlayOne();
        EXPECT_FALSE(r.win);
        EXPECT_EQ(r.endReason, "destroyed");
        EXPECT_EQ(Unit::Player::Instance->AdsRevieCount(), 0);
    }
    {
        // Told to watch, but no advertisement can be shown: the autopilot gives up the revival.
        AutoplayRun run(content, Pilot(true, Engine::AdShowPolicy::Fail));
        const RunReport r = run.PlayOne();
        EXPECT_FALSE(r.win);
        EXPECT_EQ(r.endReason, "revival_declined");
    }
}
