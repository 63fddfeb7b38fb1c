/*
 * Simulated fingers and keys are fed into a running game world, and the tests read what the
 * joystick makes of them and how far the player then travels. A drag is turned by JoyStick into a
 * direction, a heading and a length, which TankMovement hears through On_JoyTouching and turns
 * into motion and rotation. Input is followed by at least one frame before anything is read, and a
 * run must be started first, because touches and keys outside a run are ignored. Vertical movement
 * is 1.23 times as fast as horizontal, which shows up in directions, headings and distances alike.
 */
#include <gtest/gtest.h>

#include "game/player/JoyStick.h"
#include "game/player/TankMovement.h"
#include "tests/support/PlayerGame.h"

using Engine::Key;
using Engine::Vector2;
using PlayerTest::PlayerGame;

namespace {

// A joystick whose drag radius is 80 and knob radius 60.
void SmallJoystick(Game::GameContent& c) {
    // 80 is half of the base width of 160; 60 is that 80 less half of the knob width, 20. The
    // expected positions and offsets below depend on both.
    c.joystick.baseWidth = 160.0f;
    c.joystick.knobWidth = 40.0f;
}

// Bundles a started run with shortcuts to its joystick and input. The two references point into
// the game, so it has to stay the first member: members are initialized in declaration order, and
// StartRun comes last, in the constructor body. Each pointer helper steps one frame, so the
// joystick has handled the event when the helper returns.
struct DragRun {
    PlayerGame game{SmallJoystick};
    JoyStick& joy = *game.scene.joystick;
    Engine::Input& input = game.world.GetInput();
    DragRun() { game.StartRun(); }
    void Down(int id, Vector2 p) {
        input.PointerDown(id, p);
        game.Frames(1);
    }
    void Move(int id, Vector2 p) {
        input.PointerMove(id, p);
        game.Frames(1);
    }
    void Up(int id, Vector2 p) {
        input.PointerUp(id, p);
        game.Frames(1);
    }
    Engine::Vector3 Position() { return game.Player().GetTransform().Position(); }
};

constexpr Vector2 Touch{500.0f, 600.0f};

}  // namespace

TEST(JoyStick, DragGivesDirectionHeadingAndLength) {
    struct Case {
        Vector2 drag;
        Engine::Vector3 direction;
        float angle;
        float length;
    };
    const float d = 0.70710677f;
    // Headings run clockwise from straight up, as 90 degrees minus atan2(z, x), wrapped into 0 to
    // 360: a drag to the left gives 90 - 180 = -90, hence 270. The length is that of the raw drag
    // without the vertical factor, so {30, 30} gives 30 x sqrt(2) = 42.426. A zero drag has no
    // direction, and its heading comes out as 90 because atan2(0, 0) is 0.
    const Case cases[] = {
        {{50, 0}, {1, 0, 0}, 90.0f, 50.0f},
        {{0, 50}, {0, 0, 1.23f}, 0.0f, 50.0f},
        {{-30, 0}, {-1, 0, 0}, 270.0f, 30.0f},
        {{0, -70}, {0, 0, -1.23f}, 180.0f, 70.0f},
        // The vertical factor skews the heading of a diagonal: atan2(1.23, 1) is 50.888 degrees.
        {{30, 30}, {d, 0, d * 1.23f}, 39.11f, 42.426407f},
        {{0, 0}, {0, 0, 0}, 90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A fresh run for each case keeps the heading and the finger of the previous drag out of
        // the next.
        DragRun r;
        r.Down(1, Touch);
        r.Move(1, Touch + c.drag);
        const JoyData& data = r.joy.Data();
        EXPECT_NEAR(data.direction.x, c.direction.x, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_EQ(data.direction.y, 0.0f);
        EXPECT_NEAR(data.direction.z, c.direction.z, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(data.angle, c.angle, 1e-3f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(data.length, c.length, 1e-3f);
        EXPECT_EQ(r.joy.Origin(), Touch);  // within the radius the base stays under the first touch
    }
}

TEST(JoyStick, AFarDragPullsTheBaseAlongOrStopsTheKnob) {
    for (bool moving : {true, false}) {
        PlayerGame g(SmallJoystick);
        JoyStick& joy = *g.scene.joystick;
        // Overrides a single flag and answers the others with their own default. It is set before
        // StartRun, so the run already begins with the chosen mode.
        joy.readRemoteFlag = [moving](const Utils::RemoteFlag& f) {
            return std::string_view(f.Key) == "MOVING_JOYSTICK" ? moving : f.Default;
        };
        g.StartRun();
        g.world.GetInput().PointerDown(3, Touch);
        // The finger ends 200 from the first touch, well past the drag radius of 80. A moving base
        // follows until the finger is 80 away, so it shifts by 200 - 80 = 120; a fixed base stays
        // and reports the full 200.
        g.world.GetInput().PointerMove(3, Touch + Vector2{200, 0});
        g.Frames(1);
        if (moving) {
            EXPECT_EQ(joy.Origin(), (Touch + Vector2{120, 0}));  // 80 behind the finger
            EXPECT_FLOAT_EQ(joy.Data().length, 80.0f);
        } else {
            EXPECT_EQ(joy.Origin(), Touch);
            EXPECT_FLOAT_EQ(joy.Data().length, 200.0f);
        }
        // In both modes the knob is drawn at most 60 from the centre, whatever the reported
        // length. The rotation is the heading of 90 with its sign turned.
        EXPECT_FLOAT_EQ(joy.KnobOffset().x, 60.0f);
        EXPECT_FLOAT_EQ(joy.DirectionRotation(), -90.0f);
    }
}

TEST(JoyStick, StaticJoystickDragsFromItsLaidOutPlace) {
    PlayerGame g(SmallJoystick);
    JoyStick& joy = *g.scene.joystick;
    joy.readRemoteFlag = [](const Utils::RemoteFlag& f) {
        return std::string_view(f.Key) == "STATIC_JOYSTICK" || f.Default;
    };
    g.StartRun();
    const Vector2 layout = g.content.joystick.layoutPosition;
    // No move is needed here: the origin is the laid out place and not the touch, so pressing 60
    // above it is already a drag of length 60 with heading 0.
    g.world.GetInput().PointerDown(1, layout + Vector2{0, 60});
    g.Frames(1);
    EXPECT_EQ(joy.Origin(), layout);
    EXPECT_EQ(joy.BasePosition(), layout);
    EXPECT_FLOAT_EQ(joy.Data().length, 60.0f);
    EXPECT_FLOAT_EQ(joy.Data().angle, 0.0f);
}

TEST(JoyStick, OneFingerOwnsTheJoystickUntilItLifts) {
    DragRun r;
    r.Down(1, Touch);
    r.Move(1, Touch + Vector2{40, 0});
    r.Down(2, {100, 100});
    EXPECT_EQ(r.joy.TouchId(), 1);
    // Finger 2 goes straight up, which would turn the heading to 0 if it were listened to. The
    // heading stays at the 90 of finger 1.
    r.Move(2, {100, 300});
    EXPECT_NEAR(r.joy.Data().angle, 90.0f, 1e-4f);
    r.Up(2, {100, 300});
    EXPECT_TRUE(r.joy.TouchDown());
    EXPECT_TRUE(r.game.Player().tankMovement->IsTouching());
    r.Up(1, Touch);
    // -1 stands for no finger. Releasing also ends the movement and puts the base back at its
    // start position.
    EXPECT_EQ(r.joy.TouchId(), -1);
    EXPECT_FALSE(r.game.Player().tankMovement->IsTouching());
    EXPECT_EQ(r.joy.BasePosition(), r.joy.StartPos());
    // Now the second finger may take it.
    r.Down(2, {100, 100});
    EXPECT_EQ(r.joy.TouchId(), 2);
}

TEST(JoyStick, TouchesOutsideARunAreIgnored) {
    PlayerGame g(SmallJoystick);
    g.world.GetInput().PointerDown(1, Touch);
    g.Frames(1);
    EXPECT_EQ(g.scene.joystick->TouchId(), -1);
    // A held key is ignored in the same way as a finger: steering by keyboard needs a run too.
    g.world.GetInput().SetKey(Key::D, true);
    g.Frames(3);
    EXPECT_FALSE(g.scene.joystick->KeyboardSteering());
}

TEST(TankMovement, DragMovesTheVehicleAtMoveSpeedAndTurnsIt) {
    struct Case {
        Vector2 drag;
        Engine::Vector3 velocity;  // per MoveSpeed
        float rotation;
    };
    // The last case drags only 10 and still expects full speed: the length of a drag doesn't scale
    // the movement, only its direction counts. The rotation is the negated heading, so left is
    // -270 and not 90.
    for (Case c : {Case{{50, 0}, {1, 0, 0}, -90.0f}, Case{{0, 50}, {0, 1.23f, 0}, 0.0f},
                   Case{{-10, 0}, {-1, 0, 0}, -270.0f}}) {
        DragRun r;
        const float speed = r.game.Player().MoveSpeed();
        ASSERT_FLOAT_EQ(speed, 3.5f);
        r.Down(1, Touch);
        r.Move(1, Touch + c.drag);
        // The start is read after the drag has taken effect, so the 60 frames measured are all
        // spent moving.
        const Engine::Vector3 start = r.Position();
        r.game.Frames(60);  // one second of fixed steps
        const Engine::Vector3 moved = r.Position() - start;
        EXPECT_NEAR(moved.x, c.velocity.x * speed, 1e-3f);
        EXPECT_NEAR(moved.y, c.velocity.y * speed, 1e-3f);
        EXPECT_FLOAT_EQ(r.game.Player().tankMovement->Icon->Rotation(), c.rotation);
        r.Up(1, Touch);
        // Compared for exact equality after ten more frames: once the finger is up there is no
        // drift or slowing down.
        const Engine::Vector3 stopped = r.Position();
        r.game.Frames(10);
        EXPECT_EQ(r.Position(), stopped);
    }
}

TEST(TankMovement, KeysSteerWhenNoFingerIsDown) {
    DragRun r;
    r.input.SetKey(Key::D, true);
    r.game.Frames(1);
    EXPECT_TRUE(r.joy.KeyboardSteering());
    Engine::Vector3 start = r.Position();
    r.game.Frames(60);
    EXPECT_NEAR(r.Position().x - start.x, 3.5f, 1e-3f);
    EXPECT_NEAR(r.Position().y - start.y, 0.0f, 1e-5f);

    r.input.SetKey(Key::D, false);
    // D is released and Up pressed before the same frame, so steering passes from one key to the
    // other. A second upwards covers 3.5 x 1.23 = 4.305.
    r.input.SetKey(Key::Up, true);
    r.game.Frames(1);
    start = r.Position();
    r.game.Frames(60);
    EXPECT_NEAR(r.Position().y - start.y, 3.5f * 1.23f, 1e-3f);

    // A finger takes over from the keys, and letting go of the keys releases the joystick.
    r.Down(1, Touch);
    EXPECT_EQ(r.joy.TouchId(), 1);
    EXPECT_FALSE(r.joy.KeyboardSteering());
    // Up is still held when the finger lifts, so the key has to be released as well before the
    // vehicle counts as untouched.
    r.Up(1, Touch);
    r.input.SetKey(Key::Up, false);
    r.game.Frames(2);
    EXPECT_FALSE(r.game.Player().tankMovement->IsTouching());
}

TEST(TankMovement, EachStartGivesAFreshAdapterAndTheOldOneHearsNothing) {
    DragRun r;
    MoveControl* first = r.game.Player().tankMovement->Adapter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(r.joy.On_JoyTouching.Count(), 1u);
    // A second Init without a Stop must replace the adapter's subscription. The count would be 2
    // if the old adapter were still listening, and each drag would then be handled twice.
    r.game.Player().tankMovement->Init();
    EXPECT_NE(r.game.Player().tankMovement->Adapter(), nullptr);
    EXPECT_EQ(r.joy.On_JoyTouching.Count(), 1u);
    r.game.Player().tankMovement->Stop();
    EXPECT_EQ(r.joy.On_JoyTouching.Count(), 0u);
}
