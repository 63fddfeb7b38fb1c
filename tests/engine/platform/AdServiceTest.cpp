/*
 * Drives the advertising service through a World frame by frame and compares the list of reports
 * it sends back with the list expected. AdWorld sets the service up with short known times, hooks
 * up recording callbacks and runs frames until initialisation is over, so a test begins with a
 * service ready for use. From there a test requests a load, steps the world past the load time,
 * shows the advertisement and steps again. Tests advance time by stepping the world rather than by
 * sleeping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/UISystem.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;
const std::string Unit = "unit-a";

// A world with the platform services and every report of the advertising service written down.
struct AdWorld {
    World world;
    // The world has to be declared before these two references: members are initialised in
    // declaration order, and both references are taken from it.
    PlatformServices& services = PlatformServices::Of(world);
    AdService& ads = services.Ads();
    std::vector<std::string> reports;

    explicit AdWorld(AdShowPolicy policy = AdShowPolicy::Complete) {
        ads.Configure(
            {.initSeconds = 0.5f, .loadSeconds = 2.0f, .adSeconds = 5.0f, .headlessAdSeconds = 0.0f});
        ads.SetShowPolicy(policy);
        AdService::RewardedCallbacks c;
        // The callbacks capture this, so an AdWorld must stay where it was built. A copy or move
        // would leave them writing to the old object's reports.
        c.loaded = [this](const std::string&) { reports.push_back("loaded"); };
        c.loadFailed = [this](const std::string&, int code) {
            reports.push_back("loadFailed " + std::to_string(code));
        };
        c.displayFailed = [this](const std::string&, int) { reports.push_back("displayFailed"); };
        c.displayed = [this](const std::string&) { reports.push_back("displayed"); };
        c.clicked = [this](const std::string&) { reports.push_back("clicked"); };
        c.hidden = [this](const std::string&) { reports.push_back("hidden"); };
        c.rewardReceived = [this](const std::string&) { reports.push_back("reward"); };
        c.revenuePaid = [this](const std::string&, double) { reports.push_back("revenue"); };
        ads.SetRewardedCallbacks(std::move(c));
        ads.Initialise();
        // With initSeconds at 0.5 this runs 30 frames, just enough for initialisation to finish.
        Seconds(0.5f);
    }

    void Seconds(float s) {
        // Adding 0.5 before the cast rounds to the nearest whole frame, so float error in the
        // division cannot drop one: 2.1 s gives 126 steps and 3.05 s gives 183.
        for (int i = 0, n = static_cast<int>(s / Frame + 0.5f); i < n; ++i) world.Step(Frame);
    }
    void LoadAndWait() {
        ads.LoadRewardedAd(Unit);
        Seconds(2.1f);
        EXPECT_TRUE(ads.IsRewardedAdReady(Unit));
        // Drops the "loaded" report, so that later comparisons list only what the showing itself
        // produced.
        reports.clear();
    }
};

}  // namespace

TEST(AdService, LoadsAfterItsRealTimeDelayAlsoWhileTheGameIsStopped) {
    AdWorld w;
    ASSERT_TRUE(w.ads.IsInitialised());
    w.world.GetTime().timeScale = 0.0f;
    w.ads.LoadRewardedAd(Unit);
    w.ads.LoadRewardedAd(Unit);  // one load at a time
    // 114 frames stop 0.1 s short of the 2 s load time; the 12 frames further down carry the total
    // to 2.1 s.
    w.Seconds(1.9f);
    EXPECT_FALSE(w.ads.IsRewardedAdReady(Unit));
    w.Seconds(0.2f);
    EXPECT_TRUE(w.ads.IsRewardedAdReady(Unit));
    EXPECT_FALSE(w.ads.IsRewardedAdReady("another-unit"));
    EXPECT_EQ(w.reports, std::vector<std::string>{"loaded"});
    EXPECT_EQ(w.ads.LoadRequestCount(), 1);
}

// The code in the report tells the two causes apart: an unreachable network gives -1009, while a
// failure forced through SetFailLoads with the network up gives 204.
TEST(AdService, LoadFailsWithoutNetworkOrWithoutFill) {
    struct Case {
        bool reachable;
        bool failLoads;
        std::string report;
    };
    for (const Case& c : {Case{false, false, "loadFailed -1009"}, Case{true, true, "loadFailed 204"}}) {
        AdWorld w;
        w.services.Network().SetReachable(c.reachable);
        w.ads.SetFailLoads(c.failLoads);
        w.ads.LoadRewardedAd(Unit);
        w.Seconds(2.1f);
        EXPECT_FALSE(w.ads.IsRewardedAdReady(Unit)) << c.report;
        EXPECT_EQ(w.reports, std::vector<std::string>{c.report});
    }
}

TEST(AdService, HeadlessShowingsFollowThePolicyAndUseUpTheAdvertisement) {
    struct Case {
        AdShowPolicy policy;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {AdShowPolicy::Complete, {"displayed", "revenue", "reward", "hidden"}},
        {AdShowPolicy::Decline, {"displayed", "revenue", "hidden"}},
        {AdShowPolicy::Fail, {"displayFailed"}},
    };
    for (const Case& c : cases) {
        AdWorld w(c.policy);
        w.LoadAndWait();
        w.ads.ShowRewardedAd(Unit, "rewarded_video_Revive");
        EXPECT_TRUE(w.reports.empty()) << "reports come from the frame loop, not from inside the call";
        EXPECT_FALSE(w.ads.IsRewardedAdReady(Unit));
        // One frame is enough because headlessAdSeconds is zero: the whole sequence of reports
        // arrives in this step.
        w.world.Step(Frame);
        EXPECT_EQ(w.reports, c.reports) << ToString(c.policy);
        EXPECT_EQ(w.ads.LastPlacement(), "rewarded_video_Revive");
        EXPECT_FALSE(w.ads.IsShowing());
    }
}

TEST(AdService, ShowingWithNothingLoadedFailsToDisplay) {
    AdWorld w;
    w.ads.ShowRewardedAd(Unit, "rewarded_video_Revive");
    w.world.Step(Frame);
    EXPECT_EQ(w.reports, std::vector<std::string>{"displayFailed"});
    // A showing refused for lack of a loaded advertisement is not counted.
    EXPECT_EQ(w.ads.ShowCount(), 0);
}

TEST(AdService, OverlayCountsDownAndRewardsWhenWatchedToTheEnd) {
    AdWorld w(AdShowPolicy::Overlay);
    w.LoadAndWait();
    w.world.GetTime().timeScale = 0.0f;  // screens stop the game while they offer advertisements
    w.ads.ShowRewardedAd(Unit, "rewarded_video_BossChest");
    UISystem& ui = UISystem::Of(w.world);
    ASSERT_TRUE(ui.IsShown("AdOverlay/Panel"));
    EXPECT_EQ(ui.TextOf("AdOverlay/Panel/Title"), "Advertisement");
    EXPECT_EQ(ui.TextOf("AdOverlay/Panel/Countdown"), "Reward in 5 s");
    // 183 frames leave about 1.95 s of the 5, which the label shows as 2. The extra 0.05 s keeps
    // the check off the exact change of second.
    w.Seconds(3.05f);
    EXPECT_EQ(ui.TextOf("AdOverlay/Panel/Countdown"), "Reward in 2 s");
    EXPECT_EQ(w.reports, (std::vector<std::string>{"displayed", "revenue"}));
    w.Seconds(2.0f);
    EXPECT_EQ(w.reports, (std::vector<std::string>{"displayed", "revenue", "reward", "hidden"}));
    EXPECT_EQ(ui.Find("AdOverlay"), nullptr);
    EXPECT_FALSE(w.ads.IsShowing());
}

TEST(AdService, OverlayClosedEarlyGrantsNothing) {
    AdWorld w(AdShowPolicy::Overlay);
    w.LoadAndWait();
    w.ads.ShowRewardedAd(Unit, "rewarded_video_Revive");
    UISystem& ui = UISystem::Of(w.world);
    w.Seconds(1.0f);
    // This click adds a report but leaves the overlay open, which is why the close button can
    // still be clicked a frame later.
    ASSERT_TRUE(ui.Click("AdOverlay/Panel/LearnMore"));
    w.world.Step(Frame);
    ASSERT_TRUE(ui.Click("AdOverlay/Panel/CloseButton"));
    w.world.Step(Frame);
    EXPECT_EQ(w.reports, (std::vector<std::string>{"displayed", "revenue", "clicked", "hidden"}));
    EXPECT_EQ(ui.Find("AdOverlay"), nullptr);
    // By now about 6 s have passed since the showing began, beyond the 5 s at which a reward would
    // have come.
    w.Seconds(5.0f);  // the countdown is gone with it
    EXPECT_EQ(w.reports.size(), 4u);
}

TEST(AdService, PolicyNamesReadBack) {
    for (AdShowPolicy p :
         {AdShowPolicy::Overlay, AdShowPolicy::Complete, AdShowPolicy::Decline, AdShowPolicy::Fail})
        EXPECT_EQ(ParseAdShowPolicy(ToString(p)), p);
    // Only the spelling that ToString produces is read back; the enumerator's own capitalised name
    // gives no value.
    EXPECT_FALSE(ParseAdShowPolicy("Complete").has_value());
}
