#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "game/player/JoyStick.h"
#include "game/ui/JoystickView.h"
#include "tests/support/PlayerGame.h"

using Engine::Vector2;
using PlayerTest::PlayerGame;

namespace {

UI::JoystickView& View(Engine::World& world) {
    UI::JoystickView* found = nullptr;
    world.ForEachObject([&](const Engine::GameObject& go) {
        if (auto* v = go.GetComponent<UI::JoystickView>()) found = v;
    });
    EXPECT_NE(found, nullptr);
    return *found;
}

bool Active(const Engine::UIElement* e) {
    return e && e->GetGameObject().ActiveInHierarchy();
}

}  // namespace

// The base appears under the first touch, the knob and the indicator follow the drag, and after the
// release the base waits, dimmed, where it is laid out.
TEST(JoystickView, ShowsTheBaseKnobAndHeadingOfTheDrag) {
    PlayerGame g;
    g.StartRun();
    // The home screen has closed (it takes presses while it animates out).
    g.RealSeconds(0.3f);
    JoyStick& joy = *g.scene.joystick;
    UI::JoystickView& view = View(g.world);
    g.Frames(1);
    EXPECT_FALSE(Active(view.baseElement));

    Engine::Input& input = g.world.GetInput();
    const Vector2 touch{400.0f, 500.0f};
    input.PointerDown(1, touch);
    g.Frames(1);
    input.PointerMove(1, touch + Vector2{60.0f, 0.0f});
    g.Frames(1);
    ASSERT_TRUE(Active(view.baseElement));
    EXPECT_EQ(view.baseElement->AnchoredPosition(), joy.BasePosition());
    EXPECT_GT(view.knobElement->AnchoredPosition().x, 0.0f);
    EXPECT_NEAR(view.knobElement->AnchoredPosition().y, 0.0f, 1e-4f);
    ASSERT_TRUE(Active(view.directionElement));
    // Heading right: the indicator, at the top of the rim when unturned, is turned a quarter clockwise.
    EXPECT_NEAR(view.directionElement->GetTransform().LocalRotation(), -90.0f, 1e-3f);
    const float held = view.baseElement->GetGameObject().GetComponent<Engine::Image>()->GetColor().a;

    input.PointerUp(1, touch + Vector2{60.0f, 0.0f});
    g.Frames(1);
    EXPECT_TRUE(Active(view.baseElement));
    EXPECT_EQ(view.baseElement->AnchoredPosition(), joy.StartPos());
    EXPECT_EQ(view.knobElement->AnchoredPosition(), (Vector2{0.0f, 0.0f}));
    EXPECT_FALSE(Active(view.directionElement));
    EXPECT_LT(view.baseElement->GetGameObject().GetComponent<Engine::Image>()->GetColor().a, held);
}
