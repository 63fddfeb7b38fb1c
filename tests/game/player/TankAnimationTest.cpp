/*
 * Drives a tank's body and gun animators through rest, movement, shots and a pause. Each test
 * wires two hand-made animators into the component, sets the weapon before the first frame, then
 * gives commands, advances the game by frames and reads the state that each animator is in.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/player/StateAnimator.h"
#include "game/player/TankAnimation.h"
#include "tests/support/PlayerGame.h"

using PlayerTest::PlayerGame;

namespace {

// Both spellings of the resting state are needed: the body rests in "Idle" and the gun in "idle".
// The object's name starts each sprite name, so "body_Attack_1" is the body's second attack frame.
Car::StateAnimator& Animator(Engine::World& world, const char* name) {
    Engine::GameObject& go = world.CreateObject(name);
    go.AddComponent<Engine::SpriteRenderer>();
    auto& a = go.AddComponent<Car::StateAnimator>();
    // Two frames at 10 per second: a shot lasts 0.2 s.
    for (const char* state : {"Idle", "idle", "Move", "Attack"})
        a.states[state] = {{std::string(name) + "_" + state + "_0", std::string(name) + "_" + state + "_1"},
                           10.0f};
    return a;
}

}  // namespace

TEST(TankAnimation, AShotPlaysOnceAndReturnsToTheStateTheBodyIsIn) {
    PlayerGame g;
    Engine::GameObject& go = g.world.CreateObject("Tank");
    auto& tank = go.AddComponent<Tank::TankAnimation>();
    tank.spineBody = &Animator(g.world, "body");
    tank.spineGun = &Animator(g.world, "gun");
    tank.SetWeapon(tank.spineGun->states, "Machine Gun");
    g.Frames(1);
    EXPECT_EQ(tank.spineBody->CurrentState(), "Idle");
    EXPECT_EQ(tank.spineGun->CurrentState(), "idle");

    tank.Moving();
    EXPECT_EQ(tank.spineBody->CurrentState(), "Move");
    tank.Shot();
    EXPECT_EQ(tank.spineBody->CurrentState(), "Attack");
    EXPECT_EQ(tank.spineGun->CurrentState(), "Attack");
    // Six frames must land in the second half of the shot, from 0.1 s to 0.2 s, where the second
    // sprite shows.
    g.Frames(6);
    EXPECT_EQ(tank.spineBody->GetGameObject().GetComponent<Engine::SpriteRenderer>()->Sprite(),
              "body_Attack_1");
    g.Frames(12);
    EXPECT_EQ(tank.spineBody->CurrentState(), "Move");
    EXPECT_EQ(tank.spineGun->CurrentState(), "idle");

    tank.Idle();
    tank.Shot();
    tank.Pause();
    // Longer than the eighteen frames that ended the shot above, so only the pause can hold the
    // body in Attack.
    g.Frames(30);
    EXPECT_EQ(tank.spineBody->CurrentState(), "Attack");  // paused mid-shot
    tank.Resume();
    g.Frames(15);
    EXPECT_EQ(tank.spineBody->CurrentState(), "Idle");
}

TEST(TankAnimation, ARocketLauncherHasNoGunAnimation) {
    PlayerGame g;
    Engine::GameObject& go = g.world.CreateObject("Tank");
    auto& tank = go.AddComponent<Tank::TankAnimation>();
    tank.spineBody = &Animator(g.world, "body");
    tank.spineGun = &Animator(g.world, "gun");
    tank.SetWeapon(tank.spineGun->states, "Rocket Launcher");
    EXPECT_EQ(tank.baseGunAnimation, nullptr);
    g.Frames(1);
    tank.Shot();
    EXPECT_EQ(tank.spineBody->CurrentState(), "Attack");
}
