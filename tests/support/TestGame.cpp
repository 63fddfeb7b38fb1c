/*
 * Loads the shipped content once, then gives each game its own copy to tweak before the scene is
 * built from it and stepped once.
 */
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace TestSupport {

const Game::GameContent& ShippedContent() {
    static const Game::GameContent content = [] {
        Engine::ContentErrors errors;
        Game::GameContent c = Game::GameContent::Load(Engine::DefaultContentDir(), errors);
        EXPECT_TRUE(errors.Empty()) << errors.Report();
        return c;
    }();
    return content;
}

TestGame::TestGame(uint64_t seed, const std::function<void(Game::GameContent&)>& tweak)
    : world(seed), loop(world, FrameStep), content(ShippedContent()) {
    if (tweak) tweak(content);
    scene = Game::BuildScene(world, content);
    world.Step(FrameStep);  // the scene starts
}

void TestGame::GameSeconds(float seconds) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    double end = world.GetTime().time + seconds - 1e-4;
    while (world.GetTime().time < end) world.Step(FrameStep);
}

}  // namespace TestSupport
