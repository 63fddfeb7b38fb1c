/*
 * What happens when code asks for a manager that the scene lacks depends on the build. With
 * assertions enabled, the accessor ends the process with a message naming the manager, unless a
 * LeaveOut guard lists that name. With NDEBUG defined, the accessor returns null and the caller
 * carries on. A table of all the accessors tested drives the checks that need no world.
 */
#include "game/common/Wiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ads/SDKVellManager.h"
#include "game/player/CarController.h"
#include "game/player/JoyStick.h"
#include "game/player/Player.h"
#include "game/run/DataManager.h"
#include "game/run/GameplayManager.h"
#include "game/run/RunExperience.h"
#include "game/run/SoundManager.h"
#include "game/run/TimerSystem.h"
#include "game/skills/SkillController.h"
#include "game/support/ObjectPooler.h"
#include "game/support/ResolutionManager.h"
#include "game/ui/UIManager.h"
#include "game/zones/EnemySpawner.h"
#include "game/zones/MapController.h"

namespace {

// Each manager's accessor, and the name its report must give.
struct Accessor {
    std::string name;
    // Returning const void* lets accessors of unrelated manager types share one table, since only
    // null or not null matters.
    std::function<const void*()> get;
};

std::vector<Accessor> Accessors() {
    return {
        {"GameplayManager", [] { return Manager::GameplayManager::Get(); }},
        {"UIManager", [] { return Manager::UIManager::Get(); }},
        {"SoundManager", [] { return Manager::SoundManager::Get(); }},
        {"ObjectPooler", [] { return Pooling::ObjectPooler::Get(); }},
        {"EnemySpawner", [] { return Manager::EnemySpawner::Get(); }},
        {"MapController", [] { return Manager::MapController::Get(); }},
        {"SkillController", [] { return Manager::SkillController::Get(); }},
        {"CarController", [] { return Manager::CarController::Get(); }},
        {"Player", [] { return Unit::Player::Get(); }},
        {"JoyStick", [] { return JoyStick::Get(); }},
        {"DataManager", [] { return Manager::DataManager::Get(); }},
        {"RunExperience", [] { return Game::RunExperience::Get(); }},
        {"TimerSystem", [] { return Manager::TimerSystem::Get(); }},
        {"ResolutionManager", [] { return Manager::ResolutionManager::Get(); }},
        {"SDKVellManager", [] { return Orrin::SDK::SDKVellManager::Get(); }},
    };
}

#ifndef NDEBUG

// EXPECT_DEATH searches the child's error output for this text as a pattern, so the wording must
// match the message of the accessors.
std::string Report(const std::string& name) {
    return name + " is not wired into the scene";
}

TEST(WiringDeathTest, EachMissingManagerStopsTheGameNamingItself) {
    // In this style the child process runs the test binary again from the start of this test,
    // instead of continuing from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Accessor& a : Accessors()) {
        SCOPED_TRACE(a.name);
        // The call dies in a child process, so the loop goes on and checks every accessor.
        EXPECT_DEATH(a.get(), Report(a.name));
    }
}

TEST(WiringDeathTest, ACallIntoAManagerTheSceneLacksStopsTheGame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine::World world;
    auto& gm = world.CreateObject("Managers").AddComponent<Manager::GameplayManager>();
    // A coin picked up plays its sound: a world without the sound manager is a wiring fault.
    EXPECT_DEATH(gm.AddInGameCoin(5), Report("SoundManager"));
}

TEST(WiringDeathTest, WhatATestLeavesOutIsQuietOnlyWhileItsGuardLives) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine::World world;
    auto& gm = world.CreateObject("Managers").AddComponent<Manager::GameplayManager>();
    {
        // The outer guard lists both names and the inner one repeats SoundManager. If the end of
        // the inner guard simply cleared its name, the lookup after it would stop the test.
        Utils::Wiring::LeaveOut outer{{"SoundManager", "Player"}};
        {
            // Guards may overlap: the inner one ending leaves the outer one's names quiet.
            Utils::Wiring::LeaveOut inner{{"SoundManager"}};
        }
        EXPECT_EQ(Manager::SoundManager::Get(), nullptr);
        EXPECT_EQ(Unit::Player::Get(), nullptr);
        gm.AddInGameCoin(5);
        // This is the only call so far made in the test's own process, so the count is exactly 5.
        EXPECT_EQ(gm.CurrentCoinCount(), 5) << "the run goes on without the sound";
        // A name the guard does not list is still reported.
        EXPECT_DEATH(Manager::DataManager::Get(), Report("DataManager"));
    }
    // With the outer guard gone, the same call that just passed has to be reported again.
    EXPECT_DEATH(gm.AddInGameCoin(5), Report("SoundManager"));
}

#else

// No world exists while the accessors are read, so each one must return null. Adding coins
// afterwards shows that a caller still finishes its own work: the count reaches 5 without a sound
// manager.
TEST(Wiring, AReleaseBuildSkipsTheCallToAMissingManager) {
    for (const Accessor& a : Accessors()) EXPECT_EQ(a.get(), nullptr) << a.name;
    Engine::World world;
    auto& gm = world.CreateObject("Managers").AddComponent<Manager::GameplayManager>();
    gm.AddInGameCoin(5);
    EXPECT_EQ(gm.CurrentCoinCount(), 5);
}

#endif

}  // namespace
