/*
 * Drives campaign, endless and tutorial runs through their rules for time, experience, kills and
 * ending. A test builds a TestGame, reaches the managers through their static Instance pointers
 * and calls StartGame before feeding in ticks, experience or deaths. Stopping the time scale also
 * pauses the run, which holds the clock and sets new experience aside, so some tests stop and
 * resume TimerSystem by hand.
 */
#include <gtest/gtest.h>

#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/run/RunExperience.h"
#include "game/run/TimerSystem.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestGame.h"

using Manager::GameplayManager;
using Manager::TimerSystem;
using TestSupport::TestGame;
using Utils::Constant;

namespace {
// Calls Tick directly, so minutes of run time pass without being simulated. The single frame
// afterwards is too short to add a tick.
void Ticks(TestGame& g, int n) {
    for (int i = 0; i < n; ++i) TimerSystem::Instance->Tick();
    g.Frames(1);
}
}  // namespace

TEST(GameplayManager, CampaignClockStopsAtZoneTimeAndCallsTheLastWaveOnTheNextTick) {
    TestGame g(1, [](Game::GameContent& c) { c.zones.zoneTimePlay = 300; });
    auto& gm = *GameplayManager::Instance;
    gm.StartGame(GameType::Campaign);
    int gameTicks = 0;
    g.world.Bus().StartListening(Constant::GAME_TICK_EVENT, [&] { gameTicks++; });
    Ticks(g, 300);
    EXPECT_EQ(gm.CurrentTimePlay(), 300);
    EXPECT_FALSE(gm.IsEndGameWave());
    // The last wave is called by the tick that finds the clock already at 300, not by the one that
    // brought it there.
    Ticks(g, 1);
    EXPECT_TRUE(gm.IsEndGameWave());
    Ticks(g, 50);
    EXPECT_EQ(gm.CurrentTimePlay(), 300);
    // 300 + 1 + 50: the tick event goes on after the clock has stopped.
    EXPECT_EQ(gameTicks, 351);
    EXPECT_FLOAT_EQ(gm.CurrentTimeEvaluate(), 1.0f);
}

TEST(GameplayManager, ClockFollowsTheRunKindAndState) {
    struct Case {
        GameType type;
        int zoneTime;
        int ticks;
        int clock;
        bool lastWave;
    };
    // With a zone time of 0 the first campaign tick already finds the clock at its limit. The
    // other two kinds count to 20, past a zone time of 5, because they have no such limit.
    for (Case c : {Case{GameType::Campaign, 0, 1, 0, true}, Case{GameType::Endless, 5, 20, 20, false},
                   Case{GameType::Tutorial, 5, 20, 20, false}}) {
        TestGame g(1, [&](Game::GameContent& content) { content.zones.zoneTimePlay = c.zoneTime; });
        GameplayManager::Instance->StartGame(c.type);
        Ticks(g, c.ticks);
        EXPECT_EQ(GameplayManager::Instance->CurrentTimePlay(), c.clock);
        EXPECT_EQ(GameplayManager::Instance->IsEndGameWave(), c.lastWave);
    }
    // A paused run keeps its clock; real ticks come from game time.
    TestGame g;
    GameplayManager::Instance->StartGame(GameType::Campaign);
    g.GameSeconds(3.0f);
    EXPECT_EQ(GameplayManager::Instance->CurrentTimePlay(), 3);
    TimerSystem::Instance->StopTimeScale();
    // These ticks arrive although time is stopped, so it is the paused state that holds the clock
    // at 3, not a lack of ticks.
    Ticks(g, 5);
    EXPECT_EQ(GameplayManager::Instance->CurrentTimePlay(), 3);
}

TEST(GameplayManager, TwoLevelsAtOnceOpenOneChoiceAndTheSecondAfterItCloses) {
    TestGame g;
    auto& gm = *GameplayManager::Instance;
    gm.StartGame(GameType::Campaign);
    // The skill choice stops the game when a level is reached, as its screen does.
    int levelUps = 0;
    auto& exp = *Game::RunExperience::Instance;
    EXPECT_FLOAT_EQ(exp.Threshold(), 10.0f);
    int seenLevel = gm.CurrentLevel();
    // Must run straight after a gain that may raise the level, because experience is held back
    // only once time is stopped. A repeated call at the same level does nothing.
    auto watch = [&] {
        if (gm.CurrentLevel() != seenLevel) {
            seenLevel = gm.CurrentLevel();
            levelUps++;
            TimerSystem::Instance->StopTimeScale();
        }
    };
    gm.AddExp(25.0f);  // level 1 needs 10, level 2 needs 20 more
    watch();
    EXPECT_EQ(gm.CurrentLevel(), 2);
    gm.AddExp(10.0f);  // held back while the choice is open
    g.Frames(30);
    watch();
    EXPECT_EQ(levelUps, 1);
    // 25 - 10 leaves 15 towards the next 20; the later 10 is not added yet.
    EXPECT_FLOAT_EQ(exp.Exp(), 15.0f);
    EXPECT_FLOAT_EQ(exp.HeldBack(), 10.0f);

    TimerSystem::Instance->ReturnTimeScale();  // the choice closes
    g.Frames(1);
    watch();
    EXPECT_EQ(gm.CurrentLevel(), 3);
    EXPECT_EQ(levelUps, 2);
    // 15 + 5 reached the threshold of 20; the other 5 stay held back for the next resume.
    EXPECT_FLOAT_EQ(exp.Exp(), 0.0f);
    EXPECT_FLOAT_EQ(exp.HeldBack(), 5.0f);
    EXPECT_FLOAT_EQ(exp.Threshold(), 30.0f);
    // The last 5 are below the threshold of 30, so this resume brings no further level.
    TimerSystem::Instance->ReturnTimeScale();
    g.Frames(1);
    EXPECT_FLOAT_EQ(exp.Exp(), 5.0f);
    EXPECT_FLOAT_EQ(exp.HeldBack(), 0.0f);
}

TEST(GameplayManager, ExperienceCurveStepGrowsEveryTenLevels) {
    TestGame g;
    auto& gm = *GameplayManager::Instance;
    gm.StartGame(GameType::Campaign);
    auto& exp = *Game::RunExperience::Instance;
    std::vector<float> thresholds{exp.Threshold()};
    for (int i = 0; i < 12; ++i) {
        // Gives exactly what is missing, so a pass raises one level with nothing left over.
        gm.AddExp(exp.Threshold() - exp.Exp());
        g.Frames(1);
        thresholds.push_back(exp.Threshold());
        // Each level opens the skill choice, which stops the game; it closes before the next gain.
        if (UI::UIBase* open = Manager::UIManager::Instance->currentGameUI) open->Hide();
        // Experience given while the game is still stopped would be held back, and the next
        // threshold would not move.
        ASSERT_TRUE(g.RunUntil([] { return TimerSystem::Instance->IsNormalGame(); }, 120));
    }
    EXPECT_EQ(thresholds[0], 10.0f);
    EXPECT_EQ(thresholds[8], 90.0f);
    EXPECT_EQ(thresholds[9], 100.0f);   // level 10
    EXPECT_EQ(thresholds[10], 120.0f);  // level 11: the step becomes 20
    EXPECT_EQ(thresholds[11], 140.0f);
    EXPECT_EQ(gm.CurrentLevel(), 13);
}

TEST(GameplayManager, ExperienceDropsKeepToTheBudgetAndCarryTheRest) {
    TestGame g(1, [](Game::GameContent& c) { c.scene.enemyDropExpPerSec = 5; });
    auto& gm = *GameplayManager::Instance;
    std::vector<int> drops;
    gm.spawnExp = [&](Engine::Vector3, int value) { drops.push_back(value); };
    gm.StartGame(GameType::Campaign);
    for (int i = 0; i < 8; ++i) gm.OnEnemyDie({1, 2, 0}, 3, 100);
    // The budget of 5 counts drops, not points: five kills drop 3 each and the other three are
    // cached as 3 x 3 = 9.
    EXPECT_EQ(drops, (std::vector<int>{3, 3, 3, 3, 3}));
    EXPECT_EQ(gm.CachedExp(), 9);
    EXPECT_EQ(gm.CurrentKillCount(), 8);
    TimerSystem::Instance->Tick();
    // The tick has renewed the budget, so this kill drops its own 2 plus the cached 9.
    gm.OnEnemyDie({0, 0, 0}, 2, 100);
    EXPECT_EQ(drops.back(), 11);
    EXPECT_EQ(gm.CachedExp(), 0);
    // An enemy that does not drop on death only counts.
    gm.OnEnemyDie({0, 0, 0}, 2, 100, false);
    EXPECT_EQ(drops.size(), 6u);
    EXPECT_EQ(gm.CurrentKillCount(), 10);
}

// The chance is compared inclusively with a draw from 0 to 99: at 0 a draw of 0 still drops, about
// 200 times in 20000 kills, and at 99 no draw can miss.
TEST(GameplayManager, DropChanceZeroStillDropsOnAZeroDraw) {
    TestGame g(7);
    auto& gm = *GameplayManager::Instance;
    int dropped = 0;
    gm.spawnExp = [&](Engine::Vector3, int) { dropped++; };
    // Far above the 20000 kills below, which share one tick, so the budget holds no drop back.
    gm.enemyDropExpPerSec = 1000000;
    gm.StartGame(GameType::Campaign);
    for (int i = 0; i < 20000; ++i) gm.OnEnemyDie({}, 1, 0);
    EXPECT_GT(dropped, 120);  // about one in a hundred
    EXPECT_LT(dropped, 290);
    dropped = 0;
    for (int i = 0; i < 1000; ++i) gm.OnEnemyDie({}, 1, 99);
    EXPECT_EQ(dropped, 1000);
}

TEST(GameplayManager, SecondEndGameIsIgnoredAndTheRunReturnsHome) {
    TestGame g;
    auto& gm = *GameplayManager::Instance;
    gm.StartGame(GameType::Campaign);
    gm.AddInGameCoin(7);
    TimerSystem::Instance->StopTimeScale();  // the end screens stop the game
    gm.EndGame(true);
    EXPECT_TRUE(gm.Ending());
    EXPECT_EQ(gm.State(), GameState::MainUi);
    size_t routines = g.world.GetRoutines().RunningCount();
    // Asks for the opposite result while the first ending is under way; an unchanged routine count
    // shows that no second ending was started.
    gm.EndGame(false);
    EXPECT_EQ(g.world.GetRoutines().RunningCount(), routines);
    g.Frames(30);
    EXPECT_EQ(g.world.GetRoutines().RunningCount(), 0u);
    EXPECT_EQ(gm.CurrentCoinCount(), 7);  // kept for the home screen until the next run
    gm.StartGame(GameType::Campaign);
    EXPECT_FALSE(gm.Ending());
}

TEST(GameplayManager, LosingTheTutorialAnnouncesTheQuitFirst) {
    TestGame g;
    int quits = 0;
    g.world.Bus().StartListening(Constant::TUT_ON_QUIT_TUT, [&] { quits++; });
    GameplayManager::Instance->StartGame(GameType::Campaign);
    GameplayManager::Instance->ShowPopupEndGame(false);
    GameplayManager::Instance->StartGame(GameType::Tutorial);
    GameplayManager::Instance->ShowPopupEndGame(true);
    // A lost campaign and a won tutorial both stay silent, so the event needs a tutorial run and a
    // loss together.
    EXPECT_EQ(quits, 0);
    GameplayManager::Instance->ShowPopupEndGame(false);
    EXPECT_EQ(quits, 1);
}
