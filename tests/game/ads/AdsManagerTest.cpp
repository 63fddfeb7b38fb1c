/*
 * Checks the rewarded-advertisement gateway from request to reward: which action is paid, what
 * notice or error code a refused request gives, how failed loads are retried, and what reaches
 * analytics and attribution. Each test builds a fresh AdsTestGame and advances it by hand, so
 * waits pass in simulated time. The usual path is UntilReady to get an advertisement loaded,
 * ShowRewardedAd to ask for it, then steps that let the service report back. The service's
 * counters and the collected notices tell what happened. Outside tester mode the reward arrives on
 * a step after the request, not inside the call.
 */
#include <gtest/gtest.h>

#include "tests/support/AdsTestGame.h"
#include "game/ads/Analytics.h"
#include "game/run/GameplayManager.h"

using AdsTest::AdsTestGame;

TEST(AdsManager, RewardGoesOnlyToTheLatestRequest) {
    AdsTestGame g;
    ASSERT_TRUE(g.UntilReady());
    int first = 0, second = 0;
    g.Ads().ShowRewardedAd([&] { ++first; }, "rewarded_video_EndGameCoin");
    EXPECT_EQ(g.Service().ShowCount(), 1);
    // The second request comes while the first advertisement plays: nothing is ready, so it gets the
    // no-advertisement notice, but it has taken over the completion.
    g.Ads().ShowRewardedAd([&] { ++second; }, "rewarded_video_Revive");
    EXPECT_EQ(g.notices, std::vector<int>{Orrin::SDK::AdsManager::NoticeNoAds});
    EXPECT_EQ(first + second, 0) << "nothing is granted before the service reports the reward";
    g.world.Step(AdsTest::Frame);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(g.Service().ShowCount(), 1);
    EXPECT_TRUE(g.UntilReady()) << "the next advertisement loads after the showing";
}

TEST(AdsManager, WithTheNetworkOffOnlyTheNoInternetNoticeAppears) {
    AdsTestGame g;
    ASSERT_TRUE(g.UntilReady());
    g.Seconds(1.0f);  // analytics is up
    // Analytics has to be running before the line count is taken: while it is still starting it
    // drops events, and an unchanged count would prove nothing.
    ASSERT_TRUE(Orrin::SDK::Analytics::IsLog());
    const size_t lines = g.services.Sink().Lines().size();
    const int loads = g.Service().LoadRequestCount();
    g.services.Network().SetReachable(false);
    bool rewarded = false;
    g.Ads().ShowRewardedAd([&] { rewarded = true; }, "rewarded_video_Revive");
    EXPECT_EQ(g.notices, std::vector<int>{Orrin::SDK::AdsManager::NoticeNoInternet}) << "at once";
    g.Seconds(5.0f);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(g.notices.size(), 1u);
    EXPECT_EQ(g.Service().ShowCount(), 0);
    EXPECT_EQ(g.Service().LoadRequestCount(), loads);
    EXPECT_EQ(g.services.Sink().Lines().size(), lines) << "nothing is sent";
    EXPECT_TRUE(g.Service().IsRewardedAdReady(g.Ads().RewardedAdUnitId)) << "the loaded one is kept";
}

TEST(AdsManager, LoadFailuresBackOffUpToSixtyFourSecondsAndASuccessResets) {
    Engine::PlatformServices::Options options;
    options.failAdLoads = true;
    AdsTestGame g(options);
    const float load = g.Service().GetSettings().loadSeconds;
    // Game time of each load request the gateway makes.
    std::vector<double> requests;
    // The last total seen from the service. It is kept across requests.clear(), so a second run of
    // the helper records new loads and not the old ones again.
    int seen = 0;
    auto runUntilRequests = [&](size_t n) {
        // The step limit ends the loop when requests stop coming; the helper then returns false
        // and the ASSERT around it fails instead of the test hanging.
        for (int i = 0; i < 60 * 400 && requests.size() < n; ++i) {
            g.world.Step(AdsTest::Frame);
            if (g.Service().LoadRequestCount() != seen) {
                seen = g.Service().LoadRequestCount();
                requests.push_back(g.world.GetTime().time);
            }
        }
        return requests.size() >= n;
    };
    ASSERT_TRUE(runUntilRequests(8));
    // Eight requests leave seven gaps. A gap is the load time until the failure plus the wait
    // after it, which doubles from 2 s and stays at 64 s: the seventh failure would give 128 s
    // without the cap.
    const float delays[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(requests[i + 1] - requests[i], load + delays[i], 2.5 * AdsTest::Frame)
            << "failure " << i + 1;
    // The eighth request has only just been made and has not failed yet, so seven failures are
    // counted. It is still in flight, which is why switching failures off below lets it succeed.
    EXPECT_EQ(g.Ads().RewardedRetryAttempt(), 7);

    // The eighth load succeeds: the count starts over, and the failure after the next showing waits 2 s.
    g.Service().SetFailLoads(false);
    ASSERT_TRUE(g.UntilReady());
    EXPECT_EQ(g.Ads().RewardedRetryAttempt(), 0);
    g.Service().SetFailLoads(true);
    g.Ads().ShowRewardedAd([] {}, "rewarded_video_luckyWheel");
    // Only the loads after the showing count here: requests[0] is the load that follows it and
    // fails, requests[1] the retry 2 s after that failure.
    requests.clear();
    ASSERT_TRUE(runUntilRequests(2));
    EXPECT_NEAR(requests[1] - requests[0], load + 2.0, 2.5 * AdsTest::Frame);
    EXPECT_EQ(g.Ads().RewardedRetryAttempt(), 1);
}

TEST(AdsManager, RetriesWaitInGameTime) {
    Engine::PlatformServices::Options options;
    options.failAdLoads = true;
    AdsTestGame g(options);
    g.Seconds(0.5f + g.Service().GetSettings().loadSeconds + 0.1f);  // the first load has failed
    ASSERT_EQ(g.Ads().RewardedRetryAttempt(), 1);
    const int loads = g.Service().LoadRequestCount();
    // A stopped clock must hold the retry back: the 10 s stepped here are well past the 2 s wait
    // that is already running.
    g.world.GetTime().timeScale = 0.0f;
    g.Seconds(10.0f);
    EXPECT_EQ(g.Service().LoadRequestCount(), loads);
    g.world.GetTime().timeScale = 1.0f;
    // Enough for the rest of the first 2 s wait but not for a further retry, which would need
    // another load time and a 4 s wait. Hence exactly one more request.
    g.Seconds(2.1f);
    EXPECT_EQ(g.Service().LoadRequestCount(), loads + 1);
}

TEST(AdsManager, NothingLoadedGivesTheNoAdvertisementNotice) {
    Engine::PlatformServices::Options options;
    options.failAdLoads = true;
    AdsTestGame g(options);
    g.Seconds(3.0f);
    bool rewarded = false;
    g.Ads().ShowRewardedAd([&] { rewarded = true; }, "rewarded_video_PlayEndless");
    g.Seconds(1.0f);
    EXPECT_EQ(g.notices, std::vector<int>{Orrin::SDK::AdsManager::NoticeNoAds});
    EXPECT_FALSE(rewarded);
}

TEST(AdsManager, CallerErrorActionReplacesTheNotice) {
    Engine::PlatformServices::Options options;
    options.networkReachable = false;
    AdsTestGame g(options);
    std::vector<int> errors;
    // With an error action given, the refusal code goes to it and no notice is raised. Code 0 is
    // the one an offline request otherwise shows as a notice.
    g.Ads().ShowRewardedAd([] {}, "rewarded_video_Revive", [&](int code) { errors.push_back(code); });
    EXPECT_EQ(errors, std::vector<int>{0});
    EXPECT_TRUE(g.notices.empty());
}

TEST(AdsManager, TesterModeGrantsAtOnceWithoutAnAdvertisement) {
    Engine::PlatformServices::Options options;
    // The network is off and no advertisement has loaded, so a reward here shows that tester mode
    // passes over both conditions.
    options.networkReachable = false;
    AdsTestGame g(options);
    g.Ads().SetTesterMode(true);
    int rewards = 0;
    g.Ads().ShowRewardedAd([&] { ++rewards; }, "rewarded_video_UpgradeCar");
    EXPECT_EQ(rewards, 1);
    g.Ads().ShowRewardedAd({}, "rewarded_video_UpgradeCar");  // no action: nothing to run
    g.Seconds(1.0f);
    EXPECT_EQ(rewards, 1) << "granted once, in the call itself";
    EXPECT_TRUE(g.notices.empty());
    EXPECT_EQ(g.Service().ShowCount(), 0);
}

TEST(AdsManager, ShowingIsSentToAnalyticsWithTheZoneAndPlacement) {
    AdsTestGame g;
    ASSERT_TRUE(g.UntilReady());
    g.Seconds(1.0f);
    // The run is started before the request because the event's level is compared with the current
    // map. The second stepped above lets analytics come up, or the event would be dropped.
    Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
    g.Ads().ShowRewardedAd([] {}, "rewarded_video_ReRollSkill");
    std::vector<nlohmann::json> shows = g.Events("rewarded_video_show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["params"]["level"], Manager::GameplayManager::Instance->CurrentMap());
    EXPECT_EQ(shows[0]["params"]["placement"], "rewarded_video_ReRollSkill");
    EXPECT_EQ(g.Service().LastPlacement(), "rewarded_video_ReRollSkill");
}

TEST(AdsManager, DeclinedOrFailedShowingGrantsNothingAndLoadsTheNext) {
    for (Engine::AdShowPolicy policy : {Engine::AdShowPolicy::Decline, Engine::AdShowPolicy::Fail}) {
        Engine::PlatformServices::Options options;
        options.adShowPolicy = policy;
        AdsTestGame g(options);
        ASSERT_TRUE(g.UntilReady());
        bool rewarded = false;
        g.Ads().ShowRewardedAd([&] { rewarded = true; }, "rewarded_video_UnlockCar");
        // Counted after the request and before any step, so the one extra load belongs to the end
        // of the showing. It comes within 0.1 s: an unsuccessful showing does not go through the 2
        // s back-off of a failed load.
        const int loads = g.Service().LoadRequestCount();
        g.Seconds(0.1f);
        EXPECT_FALSE(rewarded) << Engine::ToString(policy);
        EXPECT_EQ(g.Service().LoadRequestCount(), loads + 1) << Engine::ToString(policy);
        EXPECT_TRUE(g.UntilReady());
    }
}

TEST(AdsManager, OfflineStartWaitsForTheNetworkInTwoSecondSteps) {
    Engine::PlatformServices::Options options;
    options.networkReachable = false;
    AdsTestGame g(options);
    g.Seconds(10.0f);
    EXPECT_FALSE(g.Ads().IsInited());
    EXPECT_FALSE(g.Service().IsInitialised());
    g.Ads().ShowRewardedAd([] {}, "rewarded_video_Revive");
    EXPECT_EQ(g.notices, std::vector<int>{0});

    g.services.Network().SetReachable(true);
    // The network is looked for every 2 s, so one full interval and a small margin are enough
    // wherever in the interval it came back.
    g.Seconds(2.05f);
    EXPECT_TRUE(g.Ads().IsInited());
    EXPECT_EQ(g.Ads().AttributionId(), g.services.Attribution().AttributionId());
    EXPECT_EQ(g.Service().UserId(), g.services.Attribution().AttributionId());
    EXPECT_TRUE(g.UntilReady());
}

TEST(AdsManager, LoadingResumesWhenTheNetworkComesBack) {
    AdsTestGame g;
    ASSERT_TRUE(g.UntilReady());
    g.Ads().ShowRewardedAd([] {}, "rewarded_video_BossChest");
    g.services.Network().SetReachable(false);  // lost while the advertisement plays
    g.Seconds(10.0f);
    EXPECT_FALSE(g.Ads().IsLoadRewardedAd());
    g.services.Network().SetReachable(true);
    // Up to 2 s until the returned network is noticed, then one load time, with a little slack for
    // each.
    g.Seconds(2.05f + g.Service().GetSettings().loadSeconds + 0.1f);
    EXPECT_TRUE(g.Ads().IsLoadRewardedAd());
}

TEST(AdsManager, ClickOnTheAdvertisementIsSentToAttribution) {
    Engine::PlatformServices::Options options;
    options.adShowPolicy = Engine::AdShowPolicy::Overlay;
    AdsTestGame g(options);
    ASSERT_TRUE(g.UntilReady());
    g.Ads().ShowRewardedAd([] {}, "rewarded_video_shopCoin1");
    g.Service().ClickAd();
    std::vector<nlohmann::json> clicks = g.Events("event_video_reward_clicked");
    ASSERT_EQ(clicks.size(), 1u);
    // The click goes out under the attribution service and carries its data in "values", where
    // analytics events use "params".
    EXPECT_EQ(clicks[0]["service"], "attribution");
    EXPECT_EQ(clicks[0]["values"], (nlohmann::json{{"clicked_video", "clicked_video"}}));
}

TEST(AdsManager, RewardActionMayAskForAnotherAdvertisement) {
    AdsTestGame g;
    ASSERT_TRUE(g.UntilReady());
    int rewards = 0;
    // The action captures itself by reference, so it must be a named std::function that outlives
    // the showing. The gateway has to keep the running action alive while its replacement is
    // stored: the increment after the nested request still uses the captures.
    std::function<void()> again = [&] {
        g.Ads().ShowRewardedAd(again, "rewarded_video_shopCoin1");  // replaces the running action
        ++rewards;                                                  // which still runs to its end
    };
    g.Ads().ShowRewardedAd(again, "rewarded_video_shopCoin1");
    g.world.Step(AdsTest::Frame);
    // The nested request finds nothing loaded and ends in notice 1, so the action does not run a
    // second time.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(g.notices, std::vector<int>{1});
}
