/*
 * Drives the player profile through its public calls and checks coins, records, maps, vehicles,
 * advertisement counts, the login calendar, the day rollover and the timed rewards. Most tests
 * start from Fresh(), a profile made at noon UTC on 10 March 2024 with its save flag cleared, so a
 * flag seen later comes from the test's own calls. Where a call depends on the time, the test
 * passes the moment in and so runs its own clock. Two tests also set the device's time zone and
 * read profiles back from JSON, to show that neither moves the end of the day.
 */
#include "game/player/DataPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

#include "tests/support/PlayerTestSupport.h"

namespace {

using PlayerTest::ScopedTimeZone;
using PlayerTest::Utc;
using Unit::DataPlayer;
using Utils::DateTime;

DataPlayer Fresh() {
    DataPlayer d = DataPlayer::NewProfile(Utc(2024, 3, 10, 12));
    d.ClearNeedsSave();
    return d;
}

TEST(DataPlayer, SpendingMoreThanOwnedLeavesZeroAndCountsTheWholeSpend) {
    DataPlayer d = Fresh();
    d.AddCoin(200);
    // The balance stops at 0, yet the spend total takes the full 300 and not just the 200 that
    // were there.
    d.AddCoin(-300);
    EXPECT_EQ(d.currentCoin, 0);
    EXPECT_EQ(d.totalCoinSpend, 300);
    EXPECT_TRUE(d.NeedsSave());
    d.AddCoin(std::numeric_limits<int>::max());
    d.AddCoin(10);
    EXPECT_EQ(d.currentCoin, std::numeric_limits<int>::max());
    // The smallest int has no positive counterpart in int, so a plain negation would overflow.
    // Together with the earlier 300 this spend is beyond the range, and the total stays at the
    // largest int.
    d.AddCoin(std::numeric_limits<int>::min());
    EXPECT_EQ(d.currentCoin, 0);
    EXPECT_EQ(d.totalCoinSpend, std::numeric_limits<int>::max());
    EXPECT_TRUE(d.CanBuyItem(0));
    EXPECT_FALSE(d.CanBuyItem(1));
}

TEST(DataPlayer, ChangesAskForASaveExceptRunRecords) {
    DataPlayer d = Fresh();
    d.AddRecord(250, 1);
    // Time and kills keep their best values separately: (100, 50) followed by (90, 70) leaves 100
    // and 70, a pair that neither run reached.
    d.SetEndlessRecord(100, 50);
    d.SetEndlessRecord(90, 70);
    EXPECT_FALSE(d.NeedsSave());
    EXPECT_EQ(d.GetRecord(1), 250);
    EXPECT_EQ(d.endlessRecordTime, 100);
    EXPECT_EQ(d.endlessRecordKill, 70);

    const std::function<void(DataPlayer&)> changes[] = {
        [](DataPlayer& p) { p.AddEnemyKill(3); },
        [](DataPlayer& p) { p.AddKey(1); },
        [](DataPlayer& p) { p.UseKey(); },
        [](DataPlayer& p) { p.SelectMap(1); },
        [](DataPlayer& p) { p.ToggleMusicSetting(); },
        [](DataPlayer& p) { p.ToggleSoundSetting(); },
        [](DataPlayer& p) { p.ToggleVibrateSetting(); },
        [](DataPlayer& p) { p.SetTutDone(); },
        [](DataPlayer& p) { p.SetRated(); },
        [](DataPlayer& p) { p.AddHpUpgrade(); },
        [](DataPlayer& p) { p.UnlockLevel(); },
        [](DataPlayer& p) { p.SetReceivedDailyLoginGift(); },
        [](DataPlayer& p) { p.SetNextFreeWheel(Utc(2024, 3, 10, 12)); },
        [](DataPlayer& p) { p.SelectVehicle(EVehicleType::Machine_Gun_Vehicle); },
    };
    for (const auto& change : changes) {
        // A new profile for each entry keeps the flag raised by one change from hiding another
        // change that fails to raise it.
        DataPlayer p = Fresh();
        change(p);
        EXPECT_TRUE(p.NeedsSave());
    }
}

TEST(DataPlayer, WinningTheHighestZoneUnlocksTheNext) {
    DataPlayer d = Fresh();
    d.Winlevel();
    EXPECT_EQ(d.maxMapUnlock, 2);
    EXPECT_EQ(d.currentMap, 2);
    EXPECT_EQ(d.GetRecord(2), 0);
    EXPECT_TRUE(d.dataZoneRecord->Contains(2));

    // Map 1 is now below the highest open map, so winning it again neither opens map 3 nor moves
    // the selection.
    d.SelectMap(1);
    d.Winlevel();
    EXPECT_EQ(d.maxMapUnlock, 2);
    EXPECT_EQ(d.currentMap, 1);

    DataPlayer noRecords = Fresh();
    // The record table is optional. With it taken away, unlocking has to create it before the
    // entry for map 2 can be added.
    noRecords.dataZoneRecord.reset();
    noRecords.UnlockLevel();
    ASSERT_TRUE(noRecords.dataZoneRecord.has_value());
    EXPECT_EQ(noRecords.GetRecord(2), 0);
}

TEST(DataPlayer, CurrentMapIsZeroDuringTutorialAndEndlessRuns) {
    DataPlayer d = Fresh();
    d.UnlockLevel();
    d.UnlockLevel();
    d.SelectMap(2);
    EXPECT_EQ(d.CurrentMap(GameType::Endless, GameState::Gameplay), 0);
    EXPECT_EQ(d.CurrentMap(GameType::Endless, GameState::Pause), 0);
    EXPECT_EQ(d.CurrentMap(GameType::Tutorial, GameState::Gameplay), 0);
    EXPECT_EQ(d.CurrentMap(GameType::Endless, GameState::MainUi), 2);
    EXPECT_EQ(d.CurrentMap(GameType::Campaign, GameState::Gameplay), 2);
    EXPECT_TRUE(d.CanPreviousLevel(GameType::Campaign, GameState::MainUi));
    EXPECT_TRUE(d.CanNextLevel(GameType::Campaign, GameState::MainUi));
    d.NextLevel();
    EXPECT_FALSE(d.CanNextLevel(GameType::Campaign, GameState::MainUi));
    d.PreviousLevel();
    d.PreviousLevel();
    EXPECT_FALSE(d.CanPreviousLevel(GameType::Campaign, GameState::MainUi));
}

TEST(DataPlayer, VehicleOperationsOutsideTheirContractChangeNothing) {
    DataPlayer d = Fresh();
    // Raises the owned vehicle to level 2 first. If the refused unlock below wrote a new entry,
    // the level would fall back to 1 and show it.
    d.UpgradeVehicle(EVehicleType::Machine_Gun_Vehicle);
    d.ClearNeedsSave();
    EXPECT_FALSE(d.UnlockVehicle(EVehicleType::Machine_Gun_Vehicle));
    EXPECT_EQ(d.VehicleLevel(EVehicleType::Machine_Gun_Vehicle), 2);
    EXPECT_FALSE(d.UpgradeVehicle(EVehicleType::Flame_Gun_Vehicle));
    EXPECT_FALSE(d.IsVehicleUnlocked(EVehicleType::Flame_Gun_Vehicle));
    EXPECT_FALSE(d.NeedsSave());

    DataPlayer none;
    EXPECT_FALSE(none.UpgradeVehicle(EVehicleType::Machine_Gun_Vehicle));
    EXPECT_TRUE(none.UnlockVehicle(EVehicleType::Flame_Gun_Vehicle));
    EXPECT_EQ(none.VehicleLevel(EVehicleType::Flame_Gun_Vehicle), 1);
}

TEST(DataPlayer, ReadingAnAdvertisementCountCreatesItsEntryOnce) {
    DataPlayer d = Fresh();
    EXPECT_FALSE(d.vehicleAds.has_value());
    EXPECT_EQ(d.GetVehicleAds(EVehicleType::Rocket_Gun_Vehicle), 0);
    // The read itself stored an entry of 0, which changes the profile and so asks for a save. The
    // second read finds that entry and leaves the flag alone.
    EXPECT_TRUE(d.NeedsSave());
    ASSERT_TRUE(d.vehicleAds.has_value());
    EXPECT_TRUE(d.vehicleAds->Contains(EVehicleType::Rocket_Gun_Vehicle));
    d.ClearNeedsSave();
    EXPECT_EQ(d.GetVehicleAds(EVehicleType::Rocket_Gun_Vehicle), 0);
    EXPECT_FALSE(d.NeedsSave());
    d.UpdateAds(EVehicleType::Rocket_Gun_Vehicle);
    d.UpdateAds(EVehicleType::Short_Gun_Vehicle);
    EXPECT_EQ(d.GetVehicleAds(EVehicleType::Rocket_Gun_Vehicle), 1);
    EXPECT_EQ(d.GetVehicleAds(EVehicleType::Short_Gun_Vehicle), 1);
}

TEST(DataPlayer, LoginCalendarWaitsOnTheFirstGiftNotTaken) {
    DataPlayer d = Fresh();
    EXPECT_EQ(d.dailyLoginToDay, 1);
    // Taking the gift of day n and then crossing midnight moves the calendar to n + 1: after the
    // gift of 10 March, the check at 08:00 on 11 March gives day 2.
    for (int day = 1; day <= 3; ++day) {
        d.SetReceivedDailyLoginGift();
        d.CheckNewDay(Utc(2024, 3, 10 + day, 8));
        EXPECT_EQ(d.dailyLoginToDay, day + 1);
    }
    // Day 4 is not taken: the next days stay on it.
    for (int day = 14; day <= 16; ++day) {
        // The date does roll over, hence true, but the calendar moves on only past a gift that was
        // taken.
        EXPECT_TRUE(d.CheckNewDay(Utc(2024, 3, day, 8)));
        EXPECT_EQ(d.dailyLoginToDay, 4);
        EXPECT_TRUE(d.DailyLoginIsToDay(4));
        EXPECT_FALSE(d.IsReceivedToDayGift());
    }
    d.SetReceivedDailyLoginGift();
    EXPECT_TRUE(d.IsReceivedToDayGift());
    d.CheckNewDay(Utc(2024, 3, 17, 8));
    EXPECT_EQ(d.dailyLoginToDay, 5);
    EXPECT_TRUE(d.IsReceivedDailyLogin(4));
    EXPECT_FALSE(d.IsReceivedDailyLogin(5));

    // After all seven the calendar stays on its last day.
    for (int day = 5; day <= 7; ++day) {
        d.dailyLoginToDay = day;
        d.SetReceivedDailyLoginGift();
    }
    d.CheckNewDay(Utc(2024, 3, 18, 8));
    EXPECT_EQ(d.dailyLoginToDay, 7);
    EXPECT_TRUE(d.IsReceivedToDayGift());
}

TEST(DataPlayer, CalendarDayOutsideOneToSevenIsHarmless) {
    DataPlayer d = Fresh();
    for (int day : {-1, 0, 8, 1000}) {
        d.dailyLoginToDay = day;
        d.SetReceivedDailyLoginGift();
        EXPECT_FALSE(d.IsReceivedToDayGift());
        EXPECT_FALSE(d.IsReceivedDailyLogin(day));
    }
    d.dailyLoginToDay = 0;
    d.ClearNeedsSave();
    // One hour after creation no date has passed, but a calendar day of 0 still makes the check
    // report a new day and restart at 1. With a valid day, a check on the same date returns false.
    EXPECT_TRUE(d.CheckNewDay(Utc(2024, 3, 10, 13)));
    EXPECT_EQ(d.dailyLoginToDay, 1);
    EXPECT_TRUE(d.NeedsSave());
}

TEST(DataPlayer, NewDayRestartsTheShopCountAndNothingElseRepeatsWithinTheDay) {
    DataPlayer d = Fresh();
    EXPECT_FALSE(d.AddCoinPackAd());
    EXPECT_FALSE(d.AddCoinPackAd());
    EXPECT_TRUE(d.AddCoinPackAd());
    d.ClearNeedsSave();
    EXPECT_FALSE(d.CheckNewDay(Utc(2024, 3, 10, 23, 59, 59)));
    // The rollover needs a moment later than nextDay, so midnight exactly still counts as the old
    // day. The check a fraction of a second later rolls over.
    EXPECT_FALSE(d.CheckNewDay(Utc(2024, 3, 11)));
    EXPECT_FALSE(d.NeedsSave());
    EXPECT_EQ(d.coinPackAdsToday, 3);
    EXPECT_TRUE(d.CheckNewDay(Utc(2024, 3, 11, 0, 0, 0, 1)));
    EXPECT_EQ(d.coinPackAdsToday, 0);
    EXPECT_EQ(d.nextDay, Utc(2024, 3, 12));
    // A little less than 30 seconds remain until midnight, and the fraction is dropped rather than
    // rounded up.
    EXPECT_EQ(d.CooldownNewDay(Utc(2024, 3, 11, 23, 59, 30, 5'000'000)), 29);
}

// Whatever the device's zone, a game day is a UTC calendar day: exactly one rollover per UTC date.
TEST(DataPlayer, DayRollsOverOncePerUtcDayInEveryTimeZone) {
    // In the POSIX strings the sign is reversed: LINT-14 is 14 hours ahead of UTC and XXX12 is 12
    // hours behind. The PST8PDT rule changes its clocks on the second Sunday of March, the 10th in
    // 2024, which lies inside the simulated days.
    const char* zones[] = {"UTC0",
                           "LINT-14",
                           "XXX12",
                           "IST-5:30",
                           "NPT-5:45",
                           "PST8PDT,M3.2.0,M11.1.0",
                           "CET-1CEST,M3.5.0,M10.5.0/3",
                           "America/St_Johns",
                           "Pacific/Chatham"};
    for (const char* zone : zones) {
        ScopedTimeZone tz(zone);
        DateTime now = Utc(2024, 3, 9, 5, 17, 0);
        DataPlayer d = DataPlayer::NewProfile(now);
        std::map<int, int> rolloversByDate;
        // 5760 minutes / 7 gives 822 steps, from 05:17 on 9 March to 05:11 on 13 March. That
        // crosses four midnights and lands on none of them exactly.
        for (int step = 0; step < 4 * 24 * 60 / 7; ++step) {
            now = now.AddSeconds(7 * 60);
            if (d.CheckNewDay(now)) {
                rolloversByDate[now.Year() * 10000 + now.Month() * 100 + now.Day()] += 1;
                EXPECT_EQ(d.nextDay, now.Date().AddDays(1)) << zone;
                EXPECT_EQ(d.nextDay.ToIsoString().substr(10), "T00:00:00Z") << zone;
            }
            // The profile is saved and read back now and then; that changes nothing.
            if (step % 50 == 0) d = *DataPlayer::FromJson(d.ToJson());
        }
        const std::map<int, int> expected{{20240310, 1}, {20240311, 1}, {20240312, 1}, {20240313, 1}};
        EXPECT_EQ(rolloversByDate, expected) << zone;
    }
}

TEST(DataPlayer, DayEndWrittenWithAnOffsetIsComparedAsAnInstant) {
    ScopedTimeZone tz("PST8PDT,M3.2.0,M11.1.0");
    // 00:00 UTC on 11 March, as a device at +05:30 would have written it.
    DataPlayer d = *DataPlayer::FromJson(R"({"nextDay":"2024-03-11T05:30:00+05:30","dailyLoginToDay":2})");
    EXPECT_FALSE(d.CheckNewDay(Utc(2024, 3, 10, 23, 59, 59)));
    EXPECT_EQ(d.CooldownNewDay(Utc(2024, 3, 10, 23, 59, 0)), 60);
    EXPECT_TRUE(d.CheckNewDay(Utc(2024, 3, 11, 0, 0, 1)));
    EXPECT_EQ(d.nextDay, Utc(2024, 3, 12));
    // A local "now" is the same instant as its UTC form.
    EXPECT_FALSE(d.CheckNewDay(Utc(2024, 3, 11, 23, 0, 0).ToLocalTime()));
    // In local time this is 17:00:01 on 11 March, as the zone is 7 hours behind UTC by then.
    // Comparing clock readings instead of instants would miss the rollover.
    EXPECT_TRUE(d.CheckNewDay(Utc(2024, 3, 12, 0, 0, 1).ToLocalTime()));
}

TEST(DataPlayer, LuckyWheelIsFreeAtOnceAndThenHourly) {
    DataPlayer d = Fresh();
    const DateTime spin = Utc(2024, 3, 10, 12, 30);
    EXPECT_TRUE(d.IsFreeLuckyWheel(spin));
    d.SetNextFreeWheel(spin);
    EXPECT_EQ(d.nextFreeLuckyWheel, Utc(2024, 3, 10, 13, 30));
    EXPECT_FALSE(d.IsFreeLuckyWheel(spin.AddSeconds(59 * 60)));
    // The hour must be over: at exactly 13:30 the spin is not free yet, one second later it is.
    EXPECT_FALSE(d.IsFreeLuckyWheel(spin.AddHours(1)));
    EXPECT_TRUE(d.IsFreeLuckyWheel(spin.AddHours(1).AddSeconds(1)));
}

}  // namespace

namespace {

// A reward that was not due changes nothing, so nothing is saved and no coins appear.
TEST(DataPlayer, ARewardThatIsNotDueGrantsNothingAndAsksForNoSave) {
    const DateTime noon = Utc(2024, 3, 10, 12);
    // Each case first makes the reward not due, then tries to take it. The wheel case tries after
    // 0.99 hours, which is 59 minutes and 24 seconds, just inside the wait.
    const struct {
        const char* name;
        std::function<void(DataPlayer&)> before;
        std::function<bool(DataPlayer&)> grant;
    } cases[] = {
        {"today's gift taken", [](DataPlayer& d) { d.SetReceivedDailyLoginGift(); },
         [](DataPlayer& d) { return d.TakeDailyLoginGift(100); }},
        {"a day outside the calendar", [](DataPlayer& d) { d.dailyLoginToDay = 9; },
         [](DataPlayer& d) { return d.TakeDailyLoginGift(100); }},
        {"the free spin used", [&](DataPlayer& d) { d.SetNextFreeWheel(noon); },
         [&](DataPlayer& d) { return d.GrantWheelPrize(100, true, noon.AddHours(0.99)); }},
        {"the day's three views done", [](DataPlayer& d) { d.coinPackAdsToday = 3; },
         [](DataPlayer& d) { return d.CountCoinPackAd(500); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataPlayer d = Fresh();
        c.before(d);
        d.ClearNeedsSave();
        EXPECT_FALSE(c.grant(d));
        EXPECT_EQ(d.currentCoin, 0);
        EXPECT_FALSE(d.NeedsSave());
    }
    // Due, each grants its coins and its mark together.
    DataPlayer d = Fresh();
    EXPECT_TRUE(d.TakeDailyLoginGift(100));
    EXPECT_TRUE(d.IsReceivedToDayGift());
    // The 4 seconds are added to the moment before the hour is counted, so the next free spin
    // comes after 13:00:04.
    EXPECT_TRUE(d.GrantWheelPrize(40, true, noon, 4.0));
    EXPECT_EQ(d.nextFreeLuckyWheel, noon.AddSeconds(4.0).AddHours(1));
    // A spin that is not free pays its 60 coins but leaves the timer as it was. The balance is
    // then 100 + 40 + 60 = 200.
    EXPECT_TRUE(d.GrantWheelPrize(60, false, noon.AddSeconds(5)));
    EXPECT_EQ(d.nextFreeLuckyWheel, noon.AddSeconds(4.0).AddHours(1));
    EXPECT_EQ(d.currentCoin, 200);
}

}  // namespace
