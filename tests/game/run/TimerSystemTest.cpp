/*
 * Checks how game time becomes one-second ticks and how a run is stopped and resumed. Ticks and
 * updates go out on the world's event bus, while a stop changes both the time scale and the state
 * kept by GameplayManager. Callbacks are checked for their order against the pause and the draw.
 */
#include <gtest/gtest.h>

#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/run/TimerSystem.h"
#include "tests/support/TestGame.h"

using Manager::GameplayManager;
using Manager::TimerSystem;
using TestSupport::TestGame;
using Utils::Constant;

TEST(TimerSystem, LongFrameGivesOneTickAndKeepsTheRest) {
    TestGame g;
    int ticks = 0;
    g.world.Bus().StartListening(Constant::TIMER_TICK_EVENT, [&] { ticks++; });
    g.world.Step(2.5f);
    EXPECT_EQ(ticks, 1);
    // The tick takes one second off the 2.5; the extra frame step was on the counter beforehand.
    EXPECT_NEAR(TimerSystem::Instance->TCount(), 1.5f + TestGame::FrameStep, 1e-4f);
    // A step of no length adds no time, so this tick is paid from the 1.5 seconds kept over.
    g.world.Step(0.0f);
    EXPECT_EQ(ticks, 2);
    g.world.Step(0.0f);
    EXPECT_EQ(ticks, 2);  // half a second and a frame left
}

TEST(TimerSystem, NothingTicksWhileStoppedAndUpdatesCarryZero) {
    TestGame g;
    int ticks = 0;
    std::vector<float> steps;
    g.world.Bus().StartListening(Constant::TIMER_TICK_EVENT, [&] { ticks++; });
    g.world.Bus().Listen<float>(Constant::TIMER_UPDATE_EVENT, [&](float step) { steps.push_back(step); });
    TimerSystem::Instance->StopTimeScale();
    g.Frames(180);
    EXPECT_EQ(ticks, 0);
    ASSERT_EQ(steps.size(), 180u);
    for (float s : steps) EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(GameplayManager::Instance->State(), GameState::Pause);
}

TEST(TimerSystem, StopAfterOneRealSecondRunsTheCallbackFirst) {
    TestGame g;
    GameplayManager::Instance->StartGame(GameType::Campaign);
    bool called = false;
    // Starts on a value the check below does not expect, so a callback that never ran cannot pass.
    GameState stateInCallback = GameState::MainUi;
    TimerSystem::Instance->StopTimeScale(1.0f, [&] {
        called = true;
        stateInCallback = GameplayManager::Instance->State();
    });
    g.Frames(30);
    g.world.GetTime().timeScale = 0.0f;  // stopped meanwhile: the wait is in real time
    g.Frames(29);
    EXPECT_FALSE(called);
    g.Frames(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(stateInCallback, GameState::Gameplay);
    EXPECT_EQ(GameplayManager::Instance->State(), GameState::Pause);
    EXPECT_EQ(g.world.GetTime().timeScale, 0.0f);
}

TEST(TimerSystem, ReturnTimeScaleResumesOnlyAPausedRun) {
    TestGame g;
    TimerSystem& ts = *TimerSystem::Instance;
    ts.StopTimeScale();
    GameplayManager::Instance->SetState(GameState::MainUi);
    ts.ReturnTimeScale();
    EXPECT_EQ(GameplayManager::Instance->State(), GameState::MainUi);
    // The time scale comes back even outside a paused run, but IsNormalGame stays false because
    // the state is still MainUi.
    EXPECT_EQ(g.world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(ts.IsNormalGame());
    GameplayManager::Instance->StartGame(GameType::Campaign);
    ts.StopTimeScale();
    ts.ReturnTimeScale();
    EXPECT_TRUE(ts.IsNormalGame());
}

TEST(TimerSystem, OneFrameWaitRunsAfterTheFrameIsDrawn) {
    TestGame g;
    std::vector<std::string> order;
    g.world.SetDrawStep([&] { order.push_back("draw"); });
    // The zero-delay timer starts the wait inside the frame, before its draw, so the callback has
    // to let that draw go first.
    g.world.GetTimers().After(
        0.0f, [&] { TimerSystem::Instance->IEOneFrame([&] { order.push_back("callback"); }); });
    g.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"draw", "callback"}));
}
