/*
 * Checks the ways into an endless run from its popup: by spending a key or by watching an
 * advertisement. The fixture prepares a profile with a given number of keys and a known record,
 * opens the popup and collects the notices that the advertisement manager raises. The tests then
 * press the popup's buttons and compare the run's state with the keys, both in memory and in the
 * stored document. A key may disappear only together with a run that has really started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AdService.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupEndless.h"
#include "tests/support/EnemyGame.h"

namespace {

// The real scene at home with `keys` endless keys and records of 100 s and 42 kills, the endless popup
// open.
class EndlessEntry : public EnemyTest::EnemyGame {
public:
    explicit EndlessEntry(int keys) {
        Player().ChangeProfile([keys](Unit::DataPlayer& d) {
            d.endlesskey = keys;
            d.SetEndlessRecord(100, 42);
        });
        // Writes the prepared profile out before the popup opens, so StoredKeys has a known
        // starting value to compare with.
        Player().SaveData();
        // Notices are collected here instead of being shown. The callback refers to this fixture,
        // so it must not be called after the fixture is gone.
        Ads().showTextAds = [this](int id) { notices.push_back(id); };
        Manager::UIManager::Instance->OpenPopupEndless();
        RealSeconds(0.3f);
    }
    UI::UIPopupEndless& Popup() { return *static_cast<UI::UIPopupEndless*>(Manager::UIManager::Instance->popupEndless); }
    Orrin::SDK::AdsManager& Ads() { return *Orrin::SDK::SDKVellManager::Instance->AdsManager(); }
    Engine::AdService& Service() { return Engine::PlatformServices::Of(world).Ads(); }
    bool Shown() { return Popup().GetGameObject().ActiveInHierarchy(); }
    // A missing object counts as inactive, so a check for a hidden button also passes when there
    // is none.
    static bool Active(const Engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    void Click(const std::string& button) {
        ASSERT_TRUE(Engine::UISystem::Of(world).Click("UIPopupEndless/Panel/" + button)) << button;
        Frames(1);
    }
    bool InEndlessRun() {
        return Gameplay().State() == GameState::Gameplay && Gameplay().CurrentGameplayType() == GameType::Endless;
    }
    // Reads the saved document, not the player object, so a key that was taken in memory but not
    // saved is noticed.
    int StoredKeys() { return nlohmann::json::parse(StoredDocument())["endlesskey"]; }
    bool UntilAdReady() {
        // Gives up after 600 frames. The final state is returned so that the caller can stop the
        // test instead of pressing a button with nothing loaded.
        for (int i = 0; i < 60 * 10 && !Ads().IsLoadRewardedAd(); ++i) Frames(1);
        return Ads().IsLoadRewardedAd();
    }
    std::vector<int> notices;
};

}  // namespace

TEST(UIPopupEndless, ShowsTheKeysTheRecordsAndOneWayIn) {
    for (int keys : {0, 1, 3}) {
        EndlessEntry g(keys);
        UI::UIPopupEndless& p = g.Popup();
        ASSERT_TRUE(g.Shown());
        // Exactly one of the two buttons is active: with 0 keys the advertisement, with 1 or 3 the
        // key.
        EXPECT_EQ(EndlessEntry::Active(p.buttonKeys), keys > 0) << keys << " keys";
        EXPECT_EQ(EndlessEntry::Active(p.buttonAds), keys == 0) << keys << " keys";
        EXPECT_EQ(p.textKeyCount->GetText(), std::to_string(keys));
        // The record of 100 s is shown as minutes and seconds: 100 = 1 × 60 + 40.
        EXPECT_EQ(p.textTimer->GetText(), "01:40");
        EXPECT_EQ(p.textKill->GetText(), "42");
    }
}

TEST(UIPopupEndless, AKeyIsSpentOnlyWhenTheEndlessRunReallyStarts) {
    // At home: one press starts the run and spends one key, even pressed twice.
    {
        EndlessEntry g(2);
        ASSERT_TRUE(Engine::UISystem::Of(g.world).Click("UIPopupEndless/Panel/ButtonKeys"));
        g.Frames(1);
        // Calls the handler directly, so the second press arrives whether or not the closing popup
        // still takes clicks. The count must then be 2 - 1 = 1, not 0.
        g.Popup().OnKeyClick();
        EXPECT_TRUE(g.InEndlessRun());
        EXPECT_EQ(g.Player().EndlessKeyCount(), 1);
        EXPECT_EQ(g.StoredKeys(), 1);
        g.RealSeconds(0.5f);
        EXPECT_FALSE(g.Shown());
        ASSERT_NE(g.Spawner().currentEndlessMapSpawner, nullptr);
    }
    // During a campaign run no endless run can start: the key stays.
    {
        EndlessEntry g(2);
        g.StartRun(GameType::Campaign);
        // Opened again because the run was started after the fixture had opened the popup at home.
        Manager::UIManager::Instance->OpenPopupEndless();
        g.RealSeconds(0.3f);
        g.Click("ButtonKeys");
        EXPECT_EQ(g.Gameplay().CurrentGameplayType(), GameType::Campaign);
        EXPECT_EQ(g.Player().EndlessKeyCount(), 2);
        EXPECT_EQ(g.StoredKeys(), 2);
    }
    // Closed without a choice: nothing is spent and no run starts.
    {
        EndlessEntry g(2);
        g.Click("CloseButton");
        g.RealSeconds(0.5f);
        EXPECT_FALSE(g.Shown());
        EXPECT_EQ(g.Gameplay().State(), GameState::MainUi);
        EXPECT_EQ(g.Player().EndlessKeyCount(), 2);
    }
}

TEST(UIPopupEndless, AWatchedAdvertisementStandsInForAMissingKey) {
    struct Case {
        const char* name;
        Engine::AdShowPolicy policy;
        bool online;
        bool starts;
        std::vector<int> notices;
    };
    const Case cases[] = {
        {"watched to the end", Engine::AdShowPolicy::Complete, true, true, {}},
        {"closed early", Engine::AdShowPolicy::Decline, true, false, {}},
        {"no internet", Engine::AdShowPolicy::Complete, false, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessEntry g(0);
        // The advertisement must be loaded before the network is cut below, so that the offline
        // case fails for want of a connection and not for want of an advertisement.
        ASSERT_TRUE(g.UntilAdReady());
        g.Service().SetShowPolicy(c.policy);
        Engine::PlatformServices::Of(g.world).Network().SetReachable(c.online);
        g.Click("ButtonAds");
        g.RealSeconds(0.5f);
        EXPECT_EQ(g.InEndlessRun(), c.starts);
        // When no run starts the popup stays open, leaving the player the choice to try again or
        // close it.
        EXPECT_EQ(g.Shown(), !c.starts);
        // The advertisement pays for the run directly: no key is credited, and the count does not
        // fall below zero.
        EXPECT_EQ(g.Player().EndlessKeyCount(), 0);
        EXPECT_EQ(g.notices, c.notices);
        // A shown advertisement is reported under the endless placement.
        int reported = 0;
        for (const std::string& line : Engine::PlatformServices::Of(g.world).Sink().Lines())
            reported += line.find("rewarded_video_PlayEndless") != std::string::npos ? 1 : 0;
        // An advertisement closed early still counts, because it was shown. Offline none is shown,
        // so nothing may be reported.
        EXPECT_EQ(reported, c.online ? 1 : 0);
    }
}
