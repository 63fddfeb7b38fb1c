/*
 * Checks the bootstrap object that owns the advertising, analytics and attribution managers, and
 * the static helpers that reach the services through it. The tests follow its life: built with the
 * scene, guarded against a second copy, absent, and destroyed while a service is still starting.
 * Others check that events count only once analytics is up, and that a file in the data folder
 * overrides the shipped configuration. SDKVellManager::Instance is shared static state, so two
 * games should not be alive at once.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/AdsTestGame.h"
#include "game/ads/Analytics.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/AttributionManager.h"
#include "game/ads/RemoteConfigLookup.h"
#include "game/player/JoyStick.h"
#include "game/common/Constant.h"
#include "game/common/Wiring.h"
#include "tests/support/TempDir.h"

using AdsTest::AdsTestGame;
using Orrin::SDK::SDKVellManager;

TEST(SDKVellManager, SceneBuildsOneBootstrapAndASecondOneRemovesItself) {
    AdsTestGame g;
    SDKVellManager* sdk = SDKVellManager::Instance;
    ASSERT_NE(sdk, nullptr);
    ASSERT_NE(sdk->AdsManager(), nullptr);
    ASSERT_NE(sdk->AnalyticsManager(), nullptr);
    ASSERT_NE(sdk->AttributionManager(), nullptr);
    EXPECT_EQ(sdk->AdsManager()->RewardedAdUnitId, "holdout-rewarded-android-01") << "from the settings";
    EXPECT_FALSE(sdk->AttributionManager()->AttributionId().empty()) << "attribution starts first";

    Engine::GameObject& second = g.world.CreateObject("SDKVellManager (2)");
    // The copy knows at once that it is a duplicate and leaves Instance alone; its object is gone
    // only after the world has stepped.
    auto& duplicate = second.AddComponent<SDKVellManager>();
    EXPECT_TRUE(duplicate.IsDuplicate());
    EXPECT_EQ(SDKVellManager::Instance, sdk);
    g.Seconds(0.1f);
    EXPECT_EQ(g.world.Find("SDKVellManager (2)"), nullptr);
    EXPECT_EQ(SDKVellManager::Instance, sdk);
    EXPECT_EQ(g.Service().LoadRequestCount(), 0) << "the services are not started twice";
    EXPECT_TRUE(g.UntilReady());
    // One gateway makes one first load. A duplicate that had also started the services would show
    // up here as a second request.
    EXPECT_EQ(g.Service().LoadRequestCount(), 1);
}

TEST(Analytics, EventsBeforeTheServiceHasInitialisedAreDropped) {
    AdsTestGame g;
    EXPECT_FALSE(Orrin::SDK::Analytics::IsLog());
    Orrin::SDK::Analytics::LogLevelStart(1);
    EXPECT_TRUE(g.Events("level_start").empty());
    g.Seconds(g.services.Analytics().GetSettings().initSeconds + 0.1f);
    ASSERT_TRUE(Orrin::SDK::Analytics::IsLog());
    Orrin::SDK::Analytics::LogLevelStart(2);
    Orrin::SDK::Analytics::LogLevelLose(2, 61.5f);
    Orrin::SDK::Analytics::LogEventByName("more_games_open");
    std::vector<nlohmann::json> starts = g.Events("level_start");
    // Just one event, for level 2: the early call for level 1 was dropped, not queued until the
    // service came up.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["params"], (nlohmann::json{{"level", 2}}));
    std::vector<nlohmann::json> loses = g.Events("level_lose");
    ASSERT_EQ(loses.size(), 1u);
    // 61.5 has an exact binary form, so the float passed in compares equal as a double.
    EXPECT_DOUBLE_EQ(loses[0]["params"]["time"].get<double>(), 61.5);
    ASSERT_EQ(g.Events("more_games_open").size(), 1u);
    EXPECT_TRUE(g.Events("more_games_open")[0]["params"].empty());
}

TEST(Analytics, WithoutTheBootstrapEverythingIsDroppedQuietly) {
    Utils::Wiring::LeaveOut guard{{"SDKVellManager"}};
    // No game is built in this test, so Instance must also have been cleared by the games of
    // earlier tests in the same process.
    ASSERT_EQ(SDKVellManager::Instance, nullptr);
    EXPECT_FALSE(Orrin::SDK::Analytics::IsLog());
    Orrin::SDK::Analytics::LogLevelWin(1, 10.0f);
    EXPECT_TRUE(Orrin::SDK::GetBoolConfig("MOVING_JOYSTICK", true));
    EXPECT_EQ(Orrin::SDK::GetStringConfig("linkmoregame", "fallback"), "fallback");
}

TEST(RemoteConfigLookup, ShippedValuesOverriddenByTheDataFolderFile) {
    TempDir dir;
    {
        AdsTestGame g;  // no data folder: the shipped values
        // The default passed is the opposite of the expected value, so a lookup that missed the
        // key and fell back would fail. The unknown key below shows that fallback.
        EXPECT_TRUE(Orrin::SDK::GetBoolConfig("MOVING_JOYSTICK", false));
        EXPECT_FALSE(Orrin::SDK::GetBoolConfig("STATIC_JOYSTICK", true));
        EXPECT_NE(Orrin::SDK::GetStringConfig("linkmoregame", ""), "");
        EXPECT_TRUE(Orrin::SDK::GetBoolConfig("NotAKey", true));
    }
    // Written before the second game is built, because the overrides are checked right after
    // construction, without a step. The first game has already gone with its scope.
    TempDir::WriteBytes(dir.Path() / "remote_config.json",
                        R"({"values": {"STATIC_JOYSTICK": true, "MOVING_JOYSTICK": false},
                            "services": {"rewardedAdUnitId": "unit-from-data-folder"}})");
    Engine::PlatformServices::Options options;
    options.dataDir = dir.Path();
    AdsTestGame g(options);
    EXPECT_TRUE(Orrin::SDK::GetBoolConfig("STATIC_JOYSTICK", false));
    EXPECT_FALSE(Orrin::SDK::GetBoolConfig("MOVING_JOYSTICK", true));
    EXPECT_TRUE(g.scene.joystick->readRemoteFlag(Utils::Constant::STATIC_JOYSTICK))
        << "the joystick reads it";
    EXPECT_EQ(g.Ads().RewardedAdUnitId, "unit-from-data-folder");
    ASSERT_TRUE(g.UntilReady());

    // The same run's analytics go to the data folder, one object a line.
    g.Seconds(1.0f);
    g.Ads().ShowRewardedAd([] {}, "rewarded_video_Revive");
    Orrin::SDK::Analytics::LogLevelWin(1, 120.0f);
    // Read while the game is still running, so the events must reach the file as they are sent and
    // not when the services shut down.
    std::istringstream in(TempDir::ReadBytes(dir.Path() / "analytics.jsonl"));
    std::vector<std::string> events;
    for (std::string text; std::getline(in, text);) {
        // Parsing without exceptions turns a broken or half-written line into a discarded value,
        // which the next check reports with its text.
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(line.is_object()) << text;
        events.push_back(line["event"]);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"launch", "rewarded_video_show", "level_win"}));
}

TEST(SDKVellManager, RemovedBootstrapIsNeverCalledBackByTheServices) {
    AdsTestGame g;  // the advertising service is initialising now
    // Instance is cleared by the Destroy call itself, before any step. The service outlives the
    // bootstrap and still finishes initialising, so its callback must no longer lead to the
    // destroyed gateway.
    g.world.Destroy(*g.scene.sdk);
    EXPECT_EQ(SDKVellManager::Instance, nullptr);
    g.Seconds(5.0f);  // initialisation ends and would start a load through the gone gateway
    EXPECT_TRUE(g.Service().IsInitialised());
    EXPECT_EQ(g.Service().LoadRequestCount(), 0);
}
