// A game killed while it grants the daily gift or a wheel prize must, on the next launch, neither have
// the reward twice nor have lost one it saved: the coins and the mark that they were given are one save.
#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "game/player/DataPlayer.h"
#include "game/player/ProfileStore.h"
#include "tests/support/PlayerTestSupport.h"
#include "tests/support/KillMidway.h"
#include "tests/support/TempDir.h"

namespace {

using PlayerTest::Utc;
using Unit::DataPlayer;
using Unit::ProfileStore;
using Utils::DateTime;

const DateTime Start = Utc(2026, 5, 1, 0, 0, 30);
// Each turn of the child comes a day and a second after the last: a new game day (with a gift, for the
// calendar's first seven) and a free spin every turn.
constexpr double Step = 86401.0;
constexpr int WheelPrize = 1000;

// Day d's gift is the bit d-1, so the coins below 1000 say which gifts were paid.
int Gift(int day) {
    return 1 << (day - 1);
}

// Runs in the forked child: from a first launch, grants rewards as the popups do, turn after turn, until
// killed.
[[noreturn]] void GrantForever(const std::filesystem::path& dir, int readyFd) {
    spdlog::set_level(spdlog::level::off);
    try {
        DateTime now = Start;
        ProfileStore profiles(Engine::PreferenceStore::Open(dir), [&now] { return now; });
        DataPlayer profile = profiles.Load().profile;
        for (bool first = true;; first = false) {
            now = now.AddSeconds(Step);
            if (profile.CheckNewDay(profiles.Now()) && !profiles.Save(profile)) ::_exit(2);
            if (profile.TakeDailyLoginGift(Gift(profile.dailyLoginToDay)) && !profiles.Save(profile)) ::_exit(2);
            if (!profile.GrantWheelPrize(WheelPrize, true, profiles.Now())) ::_exit(5);
            if (!profiles.Save(profile)) ::_exit(2);
            if (first) {
                char ready = 1;
                if (::write(readyFd, &ready, 1) != 1) ::_exit(3);
            }
        }
    } catch (...) {
        ::_exit(4);
    }
}

}  // namespace

TEST(RewardCrash, AKilledGameNeverGrantsARewardTwiceNorLosesOneItSaved) {
    TempDir tmp;
    std::mt19937 rng(20261225);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A new player each round, so that every round has the seven gifts to give.
        const std::filesystem::path dir = tmp.Path() / ("data" + std::to_string(round));
        const TestSupport::KilledChild killed =
            TestSupport::KillMidway([&dir](int readyFd) { GrantForever(dir, readyFd); }, rng);
        const int status = killed.status;
        ASSERT_TRUE(killed.started) << "the child stopped before its first grant, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        ProfileStore profiles(Engine::PreferenceStore::Open(dir), [] { return Start; });
        const ProfileStore::Loaded loaded = profiles.Load();
        ASSERT_EQ(loaded.source, ProfileStore::Source::Stored);
        const DataPlayer& profile = loaded.profile;
        // The gifts paid are exactly the days marked taken.
        int gifts = 0;
        for (int day = 1; day <= 7; ++day)
            if (profile.IsReceivedDailyLogin(day)) gifts += Gift(day);
        EXPECT_EQ(profile.currentCoin % WheelPrize, gifts);
        // The spins paid are exactly the free spins used: the k-th spin set the next free one an hour after
        // turn k.
        const long spins = static_cast<long>((profile.nextFreeLuckyWheel.UtcTicks() - Start.UtcTicks()) /
                                             DateTime::TicksPerSecond / static_cast<long>(Step));
        EXPECT_EQ(profile.currentCoin / WheelPrize, spins);
        EXPECT_GE(spins, 1);  // the first turn, finished before the kill, is never lost
    }
}
