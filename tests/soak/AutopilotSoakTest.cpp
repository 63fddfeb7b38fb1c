// Long seeded play: one world plays run after run with the autopilot, as a player would through a long
// session. Most zones are cut short so that the soak takes about twenty minutes in the sanitizer build; every
// tenth run plays the whole zone (bosses, the boss chest, the victory). Nothing may crash, and what a finished run leaves behind (objects, timers, tweens, routines, listeners) and what a run
// needs in its pools must not grow from one run to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/autopilot/AutoplayRun.h"
#include "game/common/Constant.h"
#include "game/run/DataManager.h"
#include "game/support/ObjectPooler.h"
#include "tests/support/TestGame.h"

namespace {

constexpr int Runs = 200;
constexpr uint64_t FirstSeed = 1000;
constexpr int ShortZoneSeconds = 40;
constexpr int FullRunEvery = 10;

// What is left in the world while it waits on the home screen between runs.
struct AtHome {
    // Objects outside the pools, and those in them (the looping map's tiles, laid around the camera).
    size_t objects = 0;
    size_t pooled = 0;
    size_t timers = 0;
    size_t tweens = 0;
    size_t routines = 0;
    size_t tickListeners = 0;
    size_t updateListeners = 0;
};

size_t PooledObjects() {
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Instance;
    return pooler ? pooler->TotalObjects() : 0;
}

}  // namespace

TEST(AutopilotSoak, TwoHundredSeededRunsLeaveNothingBehindAndKeepTheirPoolsBounded) {
    Engine::Log::SetLevel(spdlog::level::err);
    Game::GameContent content = TestSupport::ShippedContent();
    Game::AutoplayRun::Settings settings;
    settings.seed = FirstSeed;
    Game::AutoplayRun session(content, settings);
    Engine::World& world = session.World();
    Game::Autopilot& pilot = session.Pilot();

    std::vector<AtHome> home;
    std::vector<size_t> peakPools;
    size_t peak = 0;
    int wins = 0;
    bool seeded = false;
    // Ten minutes of game time per run at most; a run that hangs fails the soak.
    const long long frameCap = static_cast<long long>(Runs) * 60 * 600;
    AtHome last;
    for (long long frame = 0; frame < frameCap && static_cast<int>(home.size()) < Runs; ++frame) {
        // Each run plays on its own seed, set while the game waits at home.
        if (!pilot.InRun() && !seeded) {
            world.GetRandom().Seed(FirstSeed + home.size());
            const bool full = home.size() % FullRunEvery == FullRunEvery - 1;
            Manager::DataManager::Instance->dataZoneMultiplier.zoneTimePlay =
                full ? content.zones.zoneTimePlay : ShortZoneSeconds;
            seeded = true;
        }
        const int ended = pilot.RunsEnded();
        const int started = pilot.RunsStarted();
        session.Frame();
        if (pilot.RunsStarted() > started && started > 0) {
            // The home screen as the frame before this run's start left it.
            home.push_back(last);
            peakPools.push_back(peak);
            peak = 0;
        }
        if (pilot.InRun()) {
            seeded = false;
            peak = std::max(peak, PooledObjects());
        } else {
            last.pooled = PooledObjects();
            last.objects = world.ObjectCount() - last.pooled;
            last.timers = world.GetTimers().ActiveCount();
            last.tweens = world.Tweens().ActiveCount();
            last.routines = world.GetRoutines().RunningCount();
            last.tickListeners = world.Bus().ListenerCount(Utils::Constant::GAME_TICK_EVENT);
            last.updateListeners = world.Bus().ListenerCount(Utils::Constant::TIMER_UPDATE_EVENT);
        }
        if (pilot.RunsEnded() > ended && pilot.LastReport().win) ++wins;
    }
    ASSERT_EQ(static_cast<int>(home.size()), Runs) << "runs finished before the frame cap";
    std::printf(
        "soak: %d runs, %d won; at home after run 2: %zu objects, after run %d: %zu objects; "
        "pooled objects at a run's peak: run 2 %zu, most %zu\n",
        Runs, wins, home[1].objects, Runs, home.back().objects, peakPools[1],
        *std::max_element(peakPools.begin(), peakPools.end()));

    // From the second run on (the first one grows what a run needs), the home screen looks the same.
    for (size_t k = 2; k < home.size(); ++k) {
        SCOPED_TRACE("after run " + std::to_string(k + 1));
        EXPECT_EQ(home[k].objects, home[1].objects);
        // The map's tiles depend on where the camera came to rest; they are returned at every run's end.
        EXPECT_LE(home[k].pooled, 2 * home[1].pooled + 20);
        EXPECT_EQ(home[k].timers, home[1].timers);
        EXPECT_EQ(home[k].tweens, home[1].tweens);
        EXPECT_EQ(home[k].routines, home[1].routines);
        EXPECT_EQ(home[k].tickListeners, home[1].tickListeners);
        EXPECT_EQ(home[k].updateListeners, home[1].updateListeners);
    }
    // Pools grow with a run's busiest moment, which differs from seed to seed, but not run after run: the
    // last runs need no more than the early ones, within a margin for the busier seeds.
    const size_t early = *std::max_element(peakPools.begin() + 1, peakPools.begin() + 20);
    const size_t late = *std::max_element(peakPools.end() - 20, peakPools.end());
    EXPECT_LE(late, early + early / 2) << "early peak " << early << ", late peak " << late;
}
