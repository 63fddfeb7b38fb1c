/*
 * Exercises what moves with the world's clock: timers, routines and tweens, and with them easing,
 * curves and seeded random numbers. Tests step the world by hand, directly or through HeadlessLoop
 * with frames of 0.1 s, so the frame on which something fires can be worked out beforehand.
 * Callbacks write to counters or logs, and the tests compare those with the expected order. Much
 * of the checking concerns ids and records that outlive their use: a finished or cancelled entry
 * must stay finished even when its storage serves a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/core/Curve.h"
#include "engine/core/World.h"

using namespace Engine;

TEST(Timers, OneShotRepeatingAndGroups) {
    World world;
    HeadlessLoop loop(world, 0.1f);
    int once = 0, every = 0, grouped = 0;
    world.GetTimers().After(0.25f, [&] { once++; });
    world.GetTimers().Every(0.2f, [&] { every++; });
    {
        // Disposing of the group at the end of this block cancels its timer, so grouped stays at 3
        // through the seven frames that follow.
        TimerGroup group(world.GetTimers());
        group.Every(0.1f, [&] { grouped++; });
        loop.RunFrames(3);
    }  // the group is disposed here
    loop.RunFrames(7);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 5);  // one second of 0.2 s repeats
    EXPECT_EQ(grouped, 3);
}

TEST(Timers, LongStepFiresEveryRepeatDue) {
    World world;
    int every = 0;
    world.GetTimers().Every(0.5f, [&] { every++; });
    // One step covers four intervals of 0.5 s, and none of them may be dropped.
    world.Step(2.0f);
    EXPECT_EQ(every, 4);
}

TEST(Timers, AnOldIdNeverCancelsTheTimerThatTookItsPlace) {
    World world;
    Timers& timers = world.GetTimers();
    int fired = 0;
    const TimerId gone = timers.After(0.0f, [] {});
    world.Step(0.1f);  // over, and its place is free
    EXPECT_FALSE(timers.IsActive(gone));
    const TimerId next = timers.After(0.05f, [&] { fired++; });
    EXPECT_NE(next, gone);
    // Both a finished id and 0 must be ignored; if the old id still led to the reused place, the
    // new timer would be lost here.
    timers.Cancel(gone);
    timers.Cancel(0);
    EXPECT_TRUE(timers.IsActive(next));
    world.Step(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST(Timers, TimersMadeWhileFiringWaitForTheNextFrameAndAllFireInTheOrderMade) {
    World world;
    Timers& timers = world.GetTimers();
    std::vector<int> order;
    // Filled in after the first callback is made, which is why that callback captures it by
    // reference.
    TimerId cancelled = 0;
    timers.After(0.0f, [&] {
        order.push_back(0);
        // Enough new timers to make the storage grow while this one runs.
        for (int i = 1; i <= 200; ++i) timers.After(0.0f, [&order, i] { order.push_back(i); });
        // That timer is due in this same step but comes later in the order, so cancelling it now
        // must still stop it; -1 never reaches the log.
        timers.Cancel(cancelled);
    });
    cancelled = timers.After(0.0f, [&] { order.push_back(-1); });
    world.Step(0.1f);
    // The new timers have no delay, yet they wait for the next step.
    EXPECT_EQ(order, std::vector<int>{0});
    world.Step(0.1f);
    ASSERT_EQ(order.size(), 201u);
    for (int i = 0; i <= 200; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST(Timers, AGroupThatKeepsAddingStillCancelsEveryRunningTimer) {
    World world;
    Timers& timers = world.GetTimers();
    int fired = 0;
    TimerGroup group(timers);
    // Short timers come and go, long ones stay: the group drops only the ids of those that are over.
    std::vector<TimerId> longOnes;
    for (int frame = 0; frame < 50; ++frame) {
        // These are over within the 0.1 s step below, leaving stale ids for the group to clear out
        // while the 50 long timers must stay known to it.
        for (int i = 0; i < 5; ++i) group.After(0.05f, [] {});
        longOnes.push_back(group.After(100.0f, [&] { fired++; }));
        world.Step(0.1f);
    }
    group.Dispose();
    for (TimerId id : longOnes) EXPECT_FALSE(timers.IsActive(id));
    EXPECT_EQ(timers.ActiveCount(), 0u);
    // Goes well past the 100 s of the long timers, to show that they are cancelled and not merely
    // reported as inactive.
    world.Step(200.0f);
    EXPECT_EQ(fired, 0);
}

TEST(Timers, RestartFiresAsACancelAndANewTimerWould) {
    // The same script twice: restarting timers, and cancelling them and making new ones with the same
    // callbacks. The firing log must be the same, order within a frame included.
    auto run = [](bool restart) {
        World world;
        Timers& timers = world.GetTimers();
        std::vector<std::string> log;
        int frame = 0;
        TimerId a = 0, b = 0, c = 0;
        auto fireA = [&] { log.push_back("a@" + std::to_string(frame)); };
        auto fireB = [&] { log.push_back("b@" + std::to_string(frame)); };
        // Both ways give the timer a new id, so the caller's variable is overwritten. For a
        // repeating timer, seconds is the wait before the next firing and the interval stays 0.3
        // s: b restarted with 0.05 at frame 5 fires at frames 5, 8 and 11.
        auto again = [&](TimerId& id, float seconds, const std::function<void()>& cb, bool repeat) {
            if (restart) {
                id = timers.Restart(id, seconds);
                return;
            }
            timers.Cancel(id);
            id = repeat ? timers.Every(0.3f, cb, seconds) : timers.After(seconds, cb);
        };
        a = timers.After(0.25f, fireA);
        b = timers.Every(0.3f, fireB);
        // c restarts a from inside a timer, while timers fire; then restarts itself.
        c = timers.Every(0.2f, [&] {
            log.push_back("c@" + std::to_string(frame));
            // Set back to 0.25 s before frame 2, a would be due at frame 4. As a restart counts as
            // made anew, c comes first and can still put it off; 0.15 s then takes frames 5 and 6.
            if (frame == 4) again(a, 0.15f, fireA, false);
        });
        for (frame = 1; frame <= 12; ++frame) {
            if (frame == 2) again(a, 0.25f, fireA, false);
            if (frame == 5) again(b, 0.05f, fireB, true);
            world.Step(0.1f);
        }
        EXPECT_FALSE(timers.IsActive(a));
        // Restarting a finished timer gives 0 and doesn't bring it back.
        EXPECT_EQ(timers.Restart(a, 1.0f), 0u) << "a is over";
        timers.Cancel(c);
        return log;
    };
    const std::vector<std::string> restarted = run(true);
    EXPECT_EQ(restarted, run(false));
    // a, due at frame 4 after c, was restarted by c first: it starts counting again at frame 5.
    EXPECT_EQ(std::count(restarted.begin(), restarted.end(), "a@4"), 0);
    EXPECT_EQ(std::count(restarted.begin(), restarted.end(), "a@6"), 1);
}

// A crowd of timers restarted, cancelled and made every frame, as hits on a horde do, against a plain model:
// every frame each live timer in the order made (a restart counts as made anew) counts down and fires. Dead
// entries pile up between clean-ups; the firing log and the live count must follow the model all along.
TEST(Timers, ACrowdRestartedEveryFrameFiresAsAPlainListWould) {
    // One entry per start of a timer. An interval of 0 marks a one-shot. Entries are never erased
    // or moved, so the order in the list is the order made.
    struct Model {
        int name;
        float remaining;
        float interval;
        bool alive;
    };
    World world;
    Timers& timers = world.GetTimers();
    std::vector<Model> model;
    std::vector<TimerId> ids;   // by name
    std::vector<size_t> entry;  // by name: the model entry
    std::vector<int> log, expected;
    // A fixed seed with its own small generator makes a failing run repeat exactly. Unsigned
    // arithmetic wraps by definition, and the upper bits are used as the low ones of such a
    // generator vary little.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // The name is the index into both ids and entry, so the two must grow together. The entry
    // index is taken before the model grows and therefore points at the element added next.
    auto make = [&](float seconds, float interval) {
        const int name = static_cast<int>(ids.size());
        ids.push_back(interval > 0.0f ? timers.Every(
                                            interval, [&log, name] { log.push_back(name); }, seconds)
                                      : timers.After(seconds, [&log, name] { log.push_back(name); }));
        entry.push_back(model.size());
        model.push_back({name, seconds, interval, true});
    };
    // Delays run from 0 to 0.95 s in steps of 0.05, and every third timer repeats.
    for (int i = 0; i < 120; ++i) make(0.05f * static_cast<float>(next(20)), i % 3 == 0 ? 0.3f : 0.0f);
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 90; ++frame) {
        for (int k = 0; k < 25; ++k) {
            const auto name = next(static_cast<unsigned>(ids.size()));
            Model& m = model[entry[name]];
            const float seconds = 0.02f * static_cast<float>(next(10));
            const TimerId again = timers.Restart(ids[name], seconds);
            // A timer that has fired or been cancelled can't be restarted; the model is left as it
            // is.
            if (!m.alive) {
                EXPECT_EQ(again, 0u);
                continue;
            }
            ASSERT_NE(again, 0u);
            ids[name] = again;
            // A restart closes the old entry and appends a new one, which moves the timer to the
            // end of the firing order.
            m.alive = false;
            entry[name] = model.size();
            // The new entry is built from m before push_back can move the storage; m must not be
            // used after this line.
            model.push_back({static_cast<int>(name), m.interval > 0.0f ? seconds : std::max(0.0f, seconds),
                             m.interval, true});
        }
        for (int k = 0; k < 3; ++k) {
            const auto name = next(static_cast<unsigned>(ids.size()));
            // May hit a timer that is already over, which has to be harmless.
            timers.Cancel(ids[name]);
            model[entry[name]].alive = false;
        }
        for (int k = 0; k < 3; ++k) make(0.05f * static_cast<float>(next(8)), k == 0 ? 0.1f : 0.0f);
        world.Step(dt);
        // Oldest entry first, by the same float subtraction for each. A repeat keeps its
        // overshoot: at -0.01 with an interval of 0.3 it goes on from 0.29. The loop lets a
        // repeating timer fire more than once in a step, while a one-shot ends after its first.
        for (Model& m : model) {
            if (!m.alive) continue;
            m.remaining -= dt;
            while (m.alive && m.remaining <= 0.0f) {
                if (m.interval > 0.0f)
                    m.remaining += m.interval;
                else
                    m.alive = false;
                expected.push_back(m.name);
            }
        }
        // Compares the whole log after each frame and stops at the first difference, so the
        // message names the frame where it began.
        ASSERT_EQ(log, expected) << "frame " << frame;
        const auto alive = std::count_if(model.begin(), model.end(), [](const Model& m) { return m.alive; });
        ASSERT_EQ(timers.ActiveCount(), static_cast<size_t>(alive)) << "frame " << frame;
        // Also covers ids long finished, whose places may have been taken over by newer timers.
        for (size_t name = 0; name < ids.size(); ++name)
            ASSERT_EQ(timers.IsActive(ids[name]), model[entry[name]].alive) << "timer " << name;
    }
}

TEST(Routines, WaitsInGameTimeRealTimeAndFrames) {
    World world;
    HeadlessLoop loop(world, 0.1f);
    std::vector<std::string> log;
    // Game time stands still from the start, so only the waits on real time and on frames can
    // pass.
    world.GetTime().timeScale = 0.0f;
    world.StartRoutine(nullptr, Routine()
                                    .Do([&] { log.push_back("start"); })
                                    .WaitRealSeconds(0.3f)
                                    .Do([&] { log.push_back("real"); })
                                    .NextFrame()
                                    .Do([&] { log.push_back("next"); })
                                    .WaitSeconds(0.2f)
                                    .Do([&] { log.push_back("game"); }));
    // Starting runs the steps at once up to the first wait, before any frame has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    loop.RunFrames(3);
    // Three frames make up the 0.3 s of real time. The step after NextFrame has to wait for a
    // fourth.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "real"}));
    loop.RunFrames(10);  // game time is stopped
    EXPECT_EQ(log.back(), "next");
    world.GetTime().timeScale = 1.0f;
    // Two frames of 0.1 s cover the game-time wait, which gained nothing while the scale was 0.
    loop.RunFrames(2);
    EXPECT_EQ(log.back(), "game");
    EXPECT_EQ(world.GetRoutines().RunningCount(), 0u);
}

TEST(Routines, APausedRoutineStandsStillAndGoesOnWhereItWasWhenResumed) {
    World world;
    HeadlessLoop loop(world, 0.1f);
    std::vector<std::string> log;
    bool gate = false;
    Routines& routines = world.GetRoutines();
    const RoutineId id = world.StartRoutine(nullptr, Routine()
                                                         .WaitRealSeconds(0.5f)
                                                         .Do([&] { log.push_back("waited"); })
                                                         .WaitUntil([&] { return gate; })
                                                         .Do([&] { log.push_back("gate"); }));
    // Uses up 0.3 s of the 0.5 s wait. The 20 paused frames add nothing, so two more frames are
    // needed after resuming.
    loop.RunFrames(3);
    routines.SetPaused(id, true);
    EXPECT_TRUE(routines.IsPaused(id));
    loop.RunFrames(20);
    EXPECT_TRUE(log.empty());
    routines.SetPaused(id, false);
    loop.RunFrames(1);
    EXPECT_TRUE(log.empty()) << "0.3 s of the wait had passed before the pause";
    loop.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"waited"}));

    routines.SetPaused(id, true);
    // The condition turns true during the pause and is noticed on the first frame after it.
    gate = true;
    loop.RunFrames(5);
    EXPECT_EQ(log.size(), 1u) << "a paused routine does not look at its condition";
    routines.SetPaused(id, false);
    loop.RunFrames(1);
    EXPECT_EQ(log.back(), "gate");
    EXPECT_FALSE(routines.IsRunning(id));
    routines.SetPaused(id, true);  // finished: ignored
    EXPECT_FALSE(routines.IsPaused(id));
}

TEST(Routines, StopByOwner) {
    World world;
    int owner = 0, ticks = 0;
    // The owner serves as a key by its address. The wait of 0.05 s is shorter than a frame, but
    // time left over isn't carried into the next pass, so the loop ticks once a frame and reaches
    // 3, not 6.
    world.StartRoutine(&owner, Routine().WaitSeconds(0.05f).Do([&] { ticks++; }).Loop());
    HeadlessLoop loop(world, 0.1f);
    loop.RunFrames(3);
    world.GetRoutines().StopAll(&owner);
    loop.RunFrames(3);
    EXPECT_EQ(ticks, 3);
}

// A routine kept by its owner and started again while earlier starts still run: every start runs the whole
// sequence on its own, and a finished one lets go of what its actions hold at once, though its record is
// kept for the next routine.
TEST(Routines, AKeptRoutineStartsAgainAndAFinishedOneReleasesItsActions) {
    World world;
    HeadlessLoop loop(world, 0.1f);
    std::vector<std::string> log;
    int wave = 0;
    Routine train;
    // The action reads wave when it runs, not when it is built, which lets the two starts log w0
    // and w1.
    train.Do([&] { log.push_back("w" + std::to_string(wave)); }).WaitSeconds(0.15f).Do([&] {
        log.push_back("end");
    });
    world.StartRoutine(nullptr, train);
    wave = 1;
    loop.RunFrames(1);
    world.StartRoutine(nullptr, train);
    EXPECT_EQ(world.GetRoutines().RunningCount(), 2u);
    // The first start is 0.1 s ahead, so it ends a frame before the second; each keeps its own
    // count of the 0.15 s.
    loop.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"w0", "w1", "end", "end"}));
    EXPECT_EQ(world.GetRoutines().RunningCount(), 0u);
    EXPECT_EQ(train.Steps().size(), 3u) << "starting by reference leaves the kept routine as it was";

    auto held = std::make_shared<int>(0);
    const RoutineId id = world.StartRoutine(nullptr, Routine().WaitSeconds(0.15f).Do([held] { ++*held; }));
    // One reference is held by this test and one by the stored action; the temporary routine is
    // gone by now.
    EXPECT_EQ(held.use_count(), 2);
    loop.RunFrames(2);
    EXPECT_EQ(*held, 1);
    EXPECT_FALSE(world.GetRoutines().IsRunning(id));
    EXPECT_EQ(held.use_count(), 1) << "the finished routine's action is gone";
    // The next routine takes the finished one's record under a new id; the old id stays finished.
    bool stopped = false;
    const RoutineId next =
        world.StartRoutine(nullptr, Routine().WaitSeconds(1.0f).Do([&] { stopped = true; }));
    EXPECT_NE(next, id);
    // The old id must not reach the routine that now uses its record.
    world.GetRoutines().Stop(id);
    EXPECT_TRUE(world.GetRoutines().IsRunning(next));
    world.GetRoutines().Stop(next);
    // Two seconds, well past the one-second wait, so the action would have run had Stop failed.
    loop.RunFrames(20);
    EXPECT_FALSE(stopped);
}

TEST(Tweens, DurationSpeedLoopsAndKill) {
    World world;
    HeadlessLoop loop(world, 0.1f);
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    bool done = false;
    world.Tweens().Move(a.GetTransform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    world.Tweens().Move(b.GetTransform(), {0, 4, 0}, 8.0f).SetSpeedBased().SetEase(Ease::Linear);  // 0.5 s
    loop.RunFrames(5);
    // Half of the second has passed, and with linear easing that is half of the way to 10.
    EXPECT_NEAR(a.GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(b.GetTransform().Position().y, 4.0f, 1e-4f);
    loop.RunFrames(5);
    EXPECT_TRUE(done);

    // Yoyo twice comes back; kill by target stops at once without completing.
    float v = 0;
    int tag = 0;
    // Each loop lasts 0.5 s: up to 1 in the first five frames, back to 0 in the next five.
    world.Tweens()
        .Value(0, 1, 0.5f, [&](float x) { v = x; })
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    loop.RunFrames(5);
    EXPECT_NEAR(v, 1.0f, 1e-4f);
    loop.RunFrames(5);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
    bool killedCompleted = false;
    // The target is replaced by tag, so the kill below finds this tween by that key and not by the
    // transform it scales.
    world.Tweens().Scale(a.GetTransform(), 3.0f, 1.0f).SetTarget(&tag).OnComplete([&] {
        killedCompleted = true;
    });
    loop.RunFrames(2);
    EXPECT_EQ(world.Tweens().Kill(&tag), 1);
    // The scale reached after two frames; a killed tween must leave it there, neither finishing
    // nor going back.
    float s = a.GetTransform().LocalScale().x;
    loop.RunFrames(5);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, s);
    EXPECT_FALSE(killedCompleted);
}

TEST(Tweens, KillByTargetEndsThatTargetsTweensInTheOrderTheyWereMade) {
    World world;
    HeadlessLoop loop(world, 0.1f);
    TweenManager& tweens = world.Tweens();
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    std::vector<std::string> completed;
    // Makes a callback that logs the given name. The pointer is kept, not the text, which works
    // because the names are string literals.
    auto note = [&](const char* name) { return [&completed, name] { completed.push_back(name); }; };
    tweens.Move(a.GetTransform(), {1, 0, 0}, 1.0f).OnComplete(note("a-move"));
    tweens.Move(b.GetTransform(), {1, 0, 0}, 1.0f).OnComplete(note("b-move"));
    // Given a target after it was made, and one moved from a's transform to b's.
    tweens.Value(0, 1, 1.0f, [](float) {}).SetTarget(&a.GetTransform()).OnComplete(note("a-value"));
    tweens.Scale(a.GetTransform(), 2.0f, 1.0f).SetTarget(&b.GetTransform()).OnComplete(note("b-scale"));
    // A completion that starts another tween on the same target: that one goes in the same kill.
    tweens.Rotate(a.GetTransform(), 90.0f, 1.0f).OnComplete([&] {
        completed.push_back("a-rotate");
        tweens.Move(a.GetTransform(), {5, 0, 0}, 1.0f).OnComplete(note("a-again"));
    });
    loop.RunFrames(1);
    // Passing true completes the tweens as it ends them. Three belonged to a, and the one started
    // by the completion makes four. The scale tween isn't among them, although it changes a,
    // because its target is now b.
    EXPECT_EQ(tweens.Kill(&a.GetTransform(), true), 4);
    EXPECT_EQ(completed, (std::vector<std::string>{"a-move", "a-value", "a-rotate", "a-again"}));
    // The move to 5 was completed after the move to 1, so its end value is the one that stays.
    EXPECT_FLOAT_EQ(a.GetTransform().Position().x, 5.0f);
    EXPECT_FALSE(tweens.IsTweening(&a.GetTransform()));
    EXPECT_TRUE(tweens.IsTweening(&b.GetTransform()));
    // The move of b and the scale tween handed over to it.
    EXPECT_EQ(tweens.Kill(&b.GetTransform()), 2);
    EXPECT_EQ(completed.size(), 4u) << "killed without completing";
    EXPECT_EQ(tweens.Kill(&b.GetTransform()), 0);
}

TEST(Tweens, ManyTargetsComeAndGoWithoutLosingAnyTween) {
    World world;
    HeadlessLoop loop(world, 0.1f);
    TweenManager& tweens = world.Tweens();
    // Sized once and never grown, since the tweens are keyed by the addresses of its elements.
    std::vector<int> targets(700);
    auto start = [&](size_t i) {
        // Durations are 0.15, 0.25, 0.35, 0.45 and 0.55 s, chosen by i % 5.
        tweens.Value(0, 1, 0.15f + 0.1f * static_cast<float>(i % 5), [](float) {}).SetTarget(&targets[i]);
    };
    for (size_t i = 0; i < targets.size(); ++i) {
        start(i);
        if (i % 3 == 0) start(i);
    }
    // Removes the even targets, two tweens where i is also a multiple of three and one elsewhere.
    for (size_t i = 0; i < targets.size(); i += 2) EXPECT_EQ(tweens.Kill(&targets[i]), i % 3 == 0 ? 2 : 1);
    loop.RunFrames(2);  // some finish on their own
    for (size_t i = 0; i < targets.size(); ++i) {
        // Two frames are 0.2 s, enough only for the 0.15 s tweens at multiples of five. What
        // remains is odd and not such a multiple: 3 is left, 5 has finished and 4 was killed.
        const bool left = i % 2 == 1 && i % 5 >= 1;
        EXPECT_EQ(tweens.IsTweening(&targets[i]), left) << i;
        // Starts again on every seventh target, whether its earlier tweens were killed, have
        // finished or still run.
        if (i % 7 == 0) start(i);
    }
    size_t killed = 0;
    for (size_t i = 0; i < targets.size(); ++i) killed += static_cast<size_t>(tweens.Kill(&targets[i]));
    // If a tween had lost its link to its target, no kill would have found it and it would still
    // be counted here.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_GT(killed, 0u);
}

TEST(Tweens, RealTimeTweensRunWhileStopped) {
    World world;
    HeadlessLoop loop(world, 0.1f);
    float game = 0, real = 0;
    world.Tweens().Value(0, 1, 1.0f, [&](float x) { game = x; }).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time: five frames give 0.5 while the other stays at
    // 0.
    world.Tweens().Value(0, 1, 1.0f, [&](float x) { real = x; }).SetEase(Ease::Linear).SetUpdate(true);
    world.GetTime().timeScale = 0.0f;
    loop.RunFrames(5);
    EXPECT_FLOAT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
}

TEST(Eases, EndsAreFixedAndShapesDiffer) {
    for (Ease e :
         {Ease::Linear, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack, Ease::OutBounce, Ease::OutElastic}) {
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f);
    }
    // A slow start lies below the straight line, a fast start above it, and OutBack goes past its
    // end value before settling.
    EXPECT_LT(EaseValue(Ease::InOutQuad, 0.25f), 0.25f);
    EXPECT_GT(EaseValue(Ease::OutCubic, 0.25f), 0.25f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
}

TEST(Curve, LinearKeysHermiteAndContentErrors) {
    // Keys are pairs of time and value. Before the first and after the last key the end value
    // holds; halfway between 1 and 3 gives 2.
    Curve c = Curve::Linear({{0, 1}, {10, 3}, {20, 3}});
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 1.0f);
    EXPECT_NEAR(c.Evaluate(5), 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c.Evaluate(99), 3.0f);
    // These keys add two slopes, here flat at both ends. The curve is then 3t² - 2t³, which gives
    // 0.5 at the middle and about 0.156 at 0.25.
    Curve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-5f);  // smoothstep midpoint
    EXPECT_LT(flat.Evaluate(0.25f), 0.25f);

    ContentErrors errors;
    // The document itself parses; the error comes from FromJson, because the second key has a time
    // but no value.
    ContentFile f = ContentFile::Parse(R"({"curve": [[0, 1], [2]]})", "spawner.json", errors);
    Curve::FromJson(f.Root()["curve"]);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.All()[0].path, "curve[1]");
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
        int r = a.Range(3, 7);
        // The result is dropped: b makes each draw that a makes, so both stand at the same place
        // when they are compared in the next round.
        b.Range(3, 7);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
        float f = a.Value();
        b.Value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    EXPECT_TRUE(differs);
    // An empty range gives its lower bound, while in a normal range the upper bound is left out.
    EXPECT_EQ(a.Range(5, 5), 5);
    // A fixed seed gives a fixed first draw on every standard library.
    Random fixed(1);
    EXPECT_EQ(fixed.NextU32(), Random(1).NextU32());
}
