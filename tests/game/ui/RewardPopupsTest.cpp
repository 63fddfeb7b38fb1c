// The home screen's reward popups: the daily gifts, the lucky wheel, the shop's coin pack and the rating
// prompt, played through their buttons in the real scene with the profile's clock in the test's hands.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/PlatformServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/ui/DailyLogginUIItem.h"
#include "game/ui/LuckyWheelUIItem.h"
#include "game/ui/PopupDailyLogin.h"
#include "game/ui/PopupLuckyWheel.h"
#include "game/ui/PopupRate.h"
#include "game/ui/PopupShop.h"
#include "game/ui/UIPopupMoreGames.h"
#include "game/ads/RemoteConfigLookup.h"
#include "game/ui/UIManager.h"
#include "tests/support/EnemyGame.h"

namespace {

using PlayerTest::Utc;

// The real scene on the home screen at 12:00 UTC of a day, every advertisement granted at once.
class HomeGame : public EnemyTest::EnemyGame {
public:
    explicit HomeGame(const std::function<void(Game::GameContent&)>& tweak = {}) : EnemyGame(tweak) {
        Orrin::SDK::SDKVellManager::Instance->AdsManager()->SetTesterMode(true);
    }
    Manager::UIManager& Ui() { return *Manager::UIManager::Instance; }
    UI::PopupDailyLogin& Daily() { return *static_cast<UI::PopupDailyLogin*>(Ui().popupDailyLogin); }
    UI::PopupLuckyWheel& Wheel() { return *static_cast<UI::PopupLuckyWheel*>(Ui().popupLuckyWheel); }
    UI::PopupShop& Shop() { return *static_cast<UI::PopupShop*>(Ui().popupShop); }
    UI::PopupRate& Rate() { return *static_cast<UI::PopupRate*>(Ui().popupRate); }
    void Click(const std::string& path) {
        // A failed assertion leaves this helper only: the frame below is skipped and the calling
        // test carries on.
        ASSERT_TRUE(Engine::UISystem::Of(world).Click(path)) << path;
        Frames(1);
    }
    std::string TextOf(const std::string& path) { return Engine::UISystem::Of(world).TextOf(path); }
    // Parses the saved document afresh on each call, so a check through it sees what was written,
    // not what the profile holds in memory.
    nlohmann::json Stored() { return nlohmann::json::parse(StoredDocument()); }
    int StoredCoins() { return Stored()["currentCoin"]; }
    static bool Active(const Engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    // Real seconds pass on the profile's clock too.
    void Wait(float seconds) {
        // The clock jumps by the whole span before the frames run, so a time stamped during them
        // is already the end time. RealSeconds alone leaves this clock where it stands.
        now = now.AddSeconds(seconds);
        RealSeconds(seconds);
    }
};

}  // namespace

// ---- Daily login ----

TEST(PopupDailyLogin, TodaysGiftIsTakenOnceAndTheNextDayComesWithTheRollover) {
    HomeGame g;
    g.Player().ChangeProfile([](Unit::DataPlayer& d) {
        // Days count from 1 and the flags from 0: days 1 and 2 are taken, and today's day 3 has
        // its flag and its amount at index 2.
        d.dailyLoginReceived = {true, true, false, false, false, false, false};
        d.dailyLoginToDay = 3;
        d.AddCoin(0);
    });
    const int gift = g.content.rewards.dailyGifts[2];
    g.Ui().OpenPopupDailyLogin();
    g.RealSeconds(0.3f);
    ASSERT_TRUE(g.Daily().IsOpen());
    EXPECT_TRUE(g.Player().IsDailyGiftWaiting());
    for (const UI::DailyLogginUIItem* day : g.Daily().lstItems) {
        EXPECT_EQ(day->CanTake(), day->dayId == 3) << "day " << day->dayId;
        EXPECT_EQ(HomeGame::Active(day->recivedObj), day->dayId < 3) << "day " << day->dayId;
    }
    // The clock still stands at 12:00 despite the 0.3 seconds of frames, so midnight is exactly
    // twelve hours away.
    EXPECT_EQ(g.Daily().txtCooldown->GetText(), "Next day in 12:00:00");

    g.Click("PopupDailyLogin/Panel/Day3/Button");
    // The second press must still land on the button, yet the balance below equals one gift.
    g.Click("PopupDailyLogin/Panel/Day3/Button");
    EXPECT_EQ(g.Player().currentCoin(), gift);
    EXPECT_EQ(g.StoredCoins(), gift);
    EXPECT_EQ(g.Stored()["dailyLoginReceived"][2], true);
    EXPECT_FALSE(g.Player().IsDailyGiftWaiting());
    for (const UI::DailyLogginUIItem* day : g.Daily().lstItems) EXPECT_FALSE(day->CanTake()) << day->dayId;

    // Just past midnight the popup, still open, offers day 4.
    g.now = Utc(2026, 3, 2, 0, 0, 1);
    // The assignment above changes the day; these seconds give the open popup time to notice it
    // without being reopened.
    g.RealSeconds(2.1f);
    EXPECT_TRUE(g.Daily().lstItems[3]->CanTake());
    EXPECT_TRUE(g.Player().IsDailyGiftWaiting());
    EXPECT_EQ(g.Stored()["dailyLoginToDay"], 4);
}

TEST(PopupDailyLogin, AfterTheSeventhGiftNothingMoreAndASetBackClockGivesNoSecondGift) {
    HomeGame g;
    g.Player().ChangeProfile([](Unit::DataPlayer& d) {
        d.dailyLoginReceived = {true, true, true, true, true, true, false};
        d.dailyLoginToDay = 7;
        d.AddCoin(0);
    });
    g.Ui().OpenPopupDailyLogin();
    g.RealSeconds(0.3f);
    g.Click("PopupDailyLogin/Panel/Day7/Button");
    const int coins = g.Player().currentCoin();
    EXPECT_EQ(coins, g.content.rewards.dailyGifts[6]);
    // The machine's clock goes back a day, then forward again past the next midnight.
    for (Utils::DateTime t : {Utc(2026, 2, 28, 12), Utc(2026, 3, 1, 23, 59, 59), Utc(2026, 3, 3, 9)}) {
        g.now = t;
        g.RealSeconds(1.1f);
        // The day stays at 7 through all three clocks: it neither steps back with the clock, nor
        // wraps to 1, nor counts on to 8.
        EXPECT_EQ(g.Player().PLayerData().dailyLoginToDay, 7);
        EXPECT_FALSE(g.Player().IsDailyGiftWaiting());
        for (const UI::DailyLogginUIItem* day : g.Daily().lstItems) EXPECT_FALSE(day->CanTake()) << day->dayId;
        // Calls the handler directly, past the button, so that the refusal is the item's own and
        // does not hang on the button being disabled.
        g.Daily().lstItems[6]->OnClick();
        EXPECT_EQ(g.StoredCoins(), coins);
    }
}

TEST(PopupDailyLogin, AClockSetBackAfterAGiftOffersNoGiftUntilTheLatestDaySeenHasEnded) {
    HomeGame g;
    g.Ui().OpenPopupDailyLogin();
    g.RealSeconds(0.3f);
    g.Click("PopupDailyLogin/Panel/Day1/Button");
    // Forward a day for day 2, then back to the first day: nothing more until the day after the forward one.
    g.now = Utc(2026, 3, 2, 12);
    g.RealSeconds(2.1f);
    g.Click("PopupDailyLogin/Panel/Day2/Button");
    const int coins = g.StoredCoins();
    // The bare sum of two gifts is enough because a new profile starts with no coins.
    EXPECT_EQ(coins, g.content.rewards.dailyGifts[0] + g.content.rewards.dailyGifts[1]);
    // The latest day seen is 2 March. Noon on 1 March lies before it and 23:00 on 2 March still
    // within it, so day 3 is refused at both; five seconds into 3 March it is offered.
    for (Utils::DateTime t : {Utc(2026, 3, 1, 12), Utc(2026, 3, 2, 23, 0, 0)}) {
        g.now = t;
        g.RealSeconds(1.1f);
        EXPECT_FALSE(g.Player().IsDailyGiftWaiting());
        EXPECT_FALSE(g.Daily().lstItems[2]->CanTake());
    }
    g.now = Utc(2026, 3, 3, 0, 0, 5);
    g.RealSeconds(2.1f);
    EXPECT_TRUE(g.Daily().lstItems[2]->CanTake());
}

// ---- Lucky wheel ----

TEST(PopupLuckyWheel, ANewProfileSpinsFreeAndTheNextFreeSpinIsAnHourAfterTheWheelStops) {
    HomeGame g;
    g.Ui().OpenPopupLuckyWheel();
    g.RealSeconds(0.3f);
    UI::PopupLuckyWheel& wheel = g.Wheel();
    EXPECT_TRUE(HomeGame::Active(wheel.btnFree));
    EXPECT_FALSE(HomeGame::Active(wheel.btnAds));
    EXPECT_EQ(wheel.txtCooldown->GetText(), "");
    EXPECT_TRUE(g.Player().IsFreeLuckyWheel());

    g.Click("PopupLuckyWheel/Panel/ButtonFree");
    ASSERT_TRUE(wheel.rolling);
    // The prize is drawn when the roll starts, so its index can be read while the wheel still
    // turns. The turning only has to end on that segment.
    const UI::LuckyWheelUIItem& prize = *wheel.items[static_cast<size_t>(wheel.LastPrize())];
    // Saved as the wheel starts: a game closed during the spin has its prize and no second free spin.
    EXPECT_EQ(g.StoredCoins(), prize.rewardValue);
    EXPECT_FALSE(wheel.IsActiveBackButton);
    EXPECT_FALSE(HomeGame::Active(wheel.btnFree));
    wheel.OnFree();  // no second spin while one runs
    wheel.OnAds();
    EXPECT_EQ(g.StoredCoins(), prize.rewardValue);

    g.Wait(wheel.timeRoll + 0.05f);
    EXPECT_FALSE(wheel.rolling);
    EXPECT_TRUE(wheel.IsActiveBackButton);
    EXPECT_EQ(g.Player().currentCoin(), prize.rewardValue);
    // The pointer stands on the prize's segment.
    const float stop = std::fmod(wheel.wheel->GetTransform().LocalRotation(), 360.0f);
    EXPECT_NEAR(stop, prize.wheelAngle, 0.01f);
    // Within the next second the countdown reads 59:59.
    bool shown = false;
    // Goes frame by frame because the label holds this text for about a second, which one long
    // wait could overshoot. The bound of 60 ends the loop if the text never comes.
    for (int i = 0; i < 60 && !shown; ++i) {
        g.Wait(HomeGame::FrameStep);
        shown = wheel.txtCooldown->GetText() == "Next free: 59:59";
    }
    EXPECT_TRUE(shown) << wheel.txtCooldown->GetText();
    EXPECT_FALSE(HomeGame::Active(wheel.btnFree));
    EXPECT_TRUE(HomeGame::Active(wheel.btnAds));

    // An advertisement spin pays and leaves the free spin's hour alone.
    const auto nextFree = g.Stored()["nextFreeLuckyWheel"];
    g.Click("PopupLuckyWheel/Panel/ButtonAds");
    ASSERT_TRUE(wheel.rolling);
    g.Wait(wheel.timeRoll + 0.1f);
    EXPECT_EQ(g.Stored()["nextFreeLuckyWheel"], nextFree);
    // The reference still names the first spin's segment, while the last prize now gives the
    // second's, so the sum covers both spins even if they hit the same segment.
    EXPECT_EQ(g.StoredCoins(), prize.rewardValue + wheel.items[static_cast<size_t>(wheel.LastPrize())]->rewardValue);

    // The machine's clock set back gives no free spin; an hour after the stop it is free again.
    const Utils::DateTime stopped = g.now;
    g.now = stopped.AddHours(-5);
    g.RealSeconds(1.1f);
    EXPECT_FALSE(g.Player().IsFreeLuckyWheel());
    // Calls the handler without its button, so the refusal must come from the free spin's time and
    // not from a hidden control.
    wheel.OnFree();
    EXPECT_FALSE(wheel.rolling);
    g.now = stopped.AddHours(1);
    g.RealSeconds(1.1f);
    EXPECT_TRUE(HomeGame::Active(wheel.btnFree));
}

TEST(PopupLuckyWheel, PrizesGrowWithTheHighestZone) {
    HomeGame g([](Game::GameContent& c) {
        // Equal values and weights make the outcome the same whichever segment is drawn. Two
        // unlocks raise the highest zone from 1 to 3, so each 100 becomes 300.
        for (UI::WheelReward& r : c.rewards.wheel) r = {100, 1.0f};
    });
    g.Player().ChangeProfile([](Unit::DataPlayer& d) {
        d.UnlockLevel();
        d.UnlockLevel();
    });
    ASSERT_EQ(g.Player().PLayerData().maxMapUnlock, 3);
    g.Ui().OpenPopupLuckyWheel();
    g.RealSeconds(0.3f);
    for (const UI::LuckyWheelUIItem* item : g.Wheel().items) {
        EXPECT_EQ(item->rewardValue, 300);
        EXPECT_EQ(item->textCoin->GetText(), "300");
    }
    g.Click("PopupLuckyWheel/Panel/ButtonFree");
    g.Wait(g.Wheel().timeRoll + 0.1f);
    EXPECT_EQ(g.StoredCoins(), 300);
}

TEST(PopupLuckyWheel, SegmentsAreDrawnInProportionToTheirWeightsAndWeightZeroNever) {
    HomeGame g([](Game::GameContent& c) {
        const float rates[] = {50, 0, 30, 0, 20, 0, 0, 0};
        // The weights are read by segment index, so the wheel may have at most eight segments
        // here. They add up to 100 and can be read as percentages.
        for (size_t i = 0; i < c.rewards.wheel.size(); ++i) c.rewards.wheel[i] = {10, rates[i]};
        c.rewards.timeRoll = 0.1f;
    });
    g.Ui().OpenPopupLuckyWheel();
    g.RealSeconds(0.3f);
    std::map<int, int> drawn;
    const int spins = 600;
    for (int i = 0; i < spins; ++i) {
        // Rolls directly, since the free spin's hour would not allow 600 spins in a row. Each wait
        // of 0.15 seconds outlasts the 0.1 second roll, so the next one starts on a resting wheel.
        g.Wheel().RollWheel(false);
        drawn[g.Wheel().LastPrize()]++;
        g.Wait(0.15f);
        ASSERT_FALSE(g.Wheel().rolling);
    }
    // Has to come before the lookups below, because operator[] adds a missing key and would change
    // the size. Three keys mean that no segment of weight 0 was drawn.
    EXPECT_EQ(drawn.size(), 3u);
    // 600 spins at 50, 30 and 20 percent give 300, 180 and 120 on average. The tolerances are
    // about four standard deviations, for the first 4 times 12.2, so chance alone very rarely
    // breaks them.
    EXPECT_NEAR(drawn[0], 300, 50);
    EXPECT_NEAR(drawn[2], 180, 45);
    EXPECT_NEAR(drawn[4], 120, 40);
    EXPECT_EQ(g.StoredCoins(), 10 * spins);
}

// ---- Shop ----

TEST(PopupShop, ThreeViewsADayGrantTheCoinPackOnceOnTheThird) {
    HomeGame g;
    g.Player().ChangeProfile([](Unit::DataPlayer& d) { d.UnlockLevel(); });
    // One unlock makes 2 the highest zone, and the pack is its base amount times that zone.
    const int pack = 2 * g.content.rewards.coinPackBase;
    g.Ui().OpenPopupShop();
    g.RealSeconds(0.3f);
    UI::PopupShop& shop = g.Shop();
    EXPECT_EQ(shop.txtCoin1->GetText(), std::to_string(pack));
    const struct {
        const char* count;
        int coins;
    } steps[] = {{"1/3", 0}, {"2/3", 0}, {"3/3", pack}, {"3/3", pack}};
    EXPECT_EQ(shop.txtCoin1Count->GetText(), "0/3");
    EXPECT_TRUE(HomeGame::Active(shop.coin1Noti));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        // Uses the handler because the button is gone after the third view, and the fourth call
        // must still reach the shop's own limit.
        shop.OnCoin1Ads();
        g.Frames(1);
        EXPECT_EQ(shop.txtCoin1Count->GetText(), step.count);
        EXPECT_EQ(g.StoredCoins(), step.coins);
    }
    EXPECT_EQ(g.Stored()["coinPackAdsToday"], 3);
    EXPECT_FALSE(HomeGame::Active(shop.coin1Noti));
    EXPECT_FALSE(HomeGame::Active(shop.btnCoin1));
    EXPECT_EQ(g.Player().CoinPackAdsLeft(), 0);
    g.now = Utc(2026, 3, 2, 0, 0, 1);
    // The shop stays open across midnight, so the count has to reset on its own without the popup
    // being shown again.
    g.RealSeconds(2.1f);
    EXPECT_EQ(shop.txtCoin1Count->GetText(), "0/3");
    EXPECT_EQ(g.Player().CoinPackAdsLeft(), 3);
}

// ---- Rating ----

TEST(PopupRate, TheLastStarPressedSetsTheChoice) {
    HomeGame g;
    g.Ui().OpenPopUpRate();
    g.RealSeconds(0.3f);
    EXPECT_EQ(g.Rate().SelectedStars(), 5);
    g.Click("PopupRate/Panel/Stars/Star4");
    g.Click("PopupRate/Panel/Stars/Star3");
    // The star objects are numbered from 0, so Star3 is the fourth star. It replaces the five
    // chosen just before, which shows that a choice can also go down.
    EXPECT_EQ(g.Rate().SelectedStars(), 4);
    EXPECT_EQ(g.Rate().resultRate, 4);
}

TEST(PopupRate, ConfirmingRatesForGoodAndOnlyFiveStarsAskForTheReview) {
    struct Case {
        // Zero-based, as in the button's name; the number of stars given is one more.
        int star;
        int requestError;
        bool reviewed;
        bool staysOpen;
    };
    // Three stars close the prompt without a request. Five stars make one request: without an
    // error the review is launched and the prompt stays open, while error 7 stops the launch and
    // the prompt closes.
    for (const Case c : {Case{2, 0, false, false}, Case{4, 0, true, true}, Case{4, 7, true, false}}) {
        SCOPED_TRACE(c.star + 1);
        HomeGame g;
        Engine::ReviewService& review = Engine::PlatformServices::Of(g.world).Review();
        review.SetRequestError(c.requestError);
        g.Ui().OpenPopUpRate();
        g.RealSeconds(0.3f);
        g.Click("PopupRate/Panel/Stars/Star" + std::to_string(c.star));
        g.Click("PopupRate/Panel/ButtonYes");
        g.RealSeconds(0.5f);
        EXPECT_EQ(g.Stored()["rated"], true);
        EXPECT_EQ(review.Requests(), c.reviewed ? 1 : 0);
        EXPECT_EQ(review.Launches(), c.reviewed && c.requestError == 0 ? 1 : 0);
        EXPECT_EQ(g.Rate().IsOpen(), c.staysOpen);
        // The prompt is never due again.
        g.Ui().OnRateUsTimer();
        EXPECT_FALSE(g.Ui().CanShowRate());
    }
}

TEST(PopupRate, ClosingWithoutConfirmingLeavesThePromptDue) {
    HomeGame g;
    g.Ui().OpenPopUpRate();
    g.RealSeconds(0.3f);
    g.Click("PopupRate/Panel/CloseButton");
    g.RealSeconds(0.5f);
    EXPECT_FALSE(g.Rate().IsOpen());
    EXPECT_TRUE(g.Ui().CanShowRate());
    EXPECT_EQ(g.Stored()["rated"], false);
}

// ---- Together ----

TEST(RewardPopups, TodaysGiftAndOneSpinChangeTheSavedCoinsByExactlyWhatWasGranted) {
    HomeGame g;
    // The checks below use the difference from this balance, so they hold whatever the profile
    // starts with.
    const int before = g.StoredCoins();
    g.Ui().OpenPopupDailyLogin();
    g.RealSeconds(0.3f);
    g.Click("PopupDailyLogin/Panel/Day1/Button");
    g.Click("PopupDailyLogin/Panel/CloseButton");
    g.RealSeconds(0.5f);
    g.Ui().OpenPopupLuckyWheel();
    g.RealSeconds(0.3f);
    g.Click("PopupLuckyWheel/Panel/ButtonFree");
    // Read right after the press, while the wheel turns; the roll has already fixed the prize.
    const int prize = g.Wheel().items[static_cast<size_t>(g.Wheel().LastPrize())]->rewardValue;
    g.Wait(g.Wheel().timeRoll + 0.5f);
    EXPECT_EQ(g.StoredCoins() - before, g.content.rewards.dailyGifts[0] + prize);
    EXPECT_EQ(g.Player().currentCoin(), g.StoredCoins());
}

// ---- More games ----

TEST(UIPopupMoreGames, OpensTheConfiguredStorePageAndIsOfferedOnlyOnline) {
    HomeGame g;
    Engine::PlatformServices& platform = Engine::PlatformServices::Of(g.world);
    EXPECT_TRUE(UI::UIPopupMoreGames::IsAvailable(g.world));
    g.Ui().OpenPopupMoreGames();
    g.RealSeconds(0.3f);
    g.Click("UIPopupMoreGames/Panel/ButtonOpen");
    ASSERT_EQ(platform.Url().Opened().size(), 1u);
    // Compared with the same configuration lookup and not with a fixed address, so changing the
    // configured page does not break the test.
    EXPECT_EQ(platform.Url().Opened()[0], Orrin::SDK::GetStringConfig("linkmoregame", ""));
    // Availability was checked as true at the start, so the change to false comes from the network
    // alone.
    platform.Network().SetReachable(false);
    EXPECT_FALSE(UI::UIPopupMoreGames::IsAvailable(g.world));
}
