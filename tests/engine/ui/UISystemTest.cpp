/*
 * Checks how pointer input finds its way through the interface: which graphic a ray hits, when a
 * press becomes a button click, and what is left for handlers of lower priority. Pointer calls
 * queue events and the next frame dispatches them, so the input tests step frames before they look
 * at results. A press stays with the button it started on until the release, and the Joystick
 * below stands for the game world, receiving what the interface doesn't take. The raycast tests
 * ask the UI system directly and need no frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestKit.h"
#include "engine/ui/SortingOverride.h"

using namespace Engine;
using UITest::ElementOf;
using UITest::Kit;

namespace {

// The world's joystick: a low-priority handler that takes every press that reaches it.
struct Joystick {
    // Filled during dispatch, in order of arrival, with moves and releases as well as presses.
    std::vector<PointerEvent> events;
    Joystick(Input& input) {
        // The handler captures this, so the Joystick has to stay at its address for as long as
        // frames are run. Returning true claims the event.
        input.AddPointerHandler(0, [this](const PointerEvent& e) {
            events.push_back(e);
            return true;
        });
    }
    int Presses() const {
        int n = 0;
        // Down events alone count, so a press with its move and release still makes one.
        for (const PointerEvent& e : events) n += e.phase == PointerPhase::Down ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(UISystemRaycast, FrontMostTargetWinsAndBlockersHideWhatIsBelow) {
    Kit kit;
    Image& back = kit.Panel("Back", nullptr, {500, 500}, {400, 400});
    Image& front = kit.Panel("Front", nullptr, {600, 500}, {400, 400});  // later sibling: on top
    Image& child = kit.Panel("Child", &ElementOf(back), {200, 200}, {100, 100});
    // Back covers x 300 to 700 and Front 400 to 800, so x 650 lies in both and x 350 in Back
    // alone. The child's centre counts from Back's lower left corner: 300 + 200 = 500, which is
    // also under Front.
    const Vector2 overlap{650, 500}, backOnly{350, 500}, onChild{500, 500};

    EXPECT_EQ(kit.ui.Raycast(overlap), &front);
    EXPECT_EQ(kit.ui.Raycast(backOnly), &back);
    EXPECT_EQ(kit.ui.Raycast({50, 50}), nullptr);
    // The child sits on its parent but under the parent's later sibling.
    EXPECT_EQ(kit.ui.Raycast(onChild), &front);
    // With Front out of the way, the child wins at its own spot and Back at the overlap, as the
    // child ends at x 550.
    front.SetRaycastTarget(false);
    EXPECT_EQ(kit.ui.Raycast(onChild), &child);
    EXPECT_EQ(kit.ui.Raycast(overlap), &back);

    // Inactive objects, disabled graphics and groups that let rays through are skipped.
    front.SetRaycastTarget(true);
    front.GetGameObject().SetActive(false);
    EXPECT_EQ(kit.ui.Raycast(overlap), &back);
    front.GetGameObject().SetActive(true);
    front.SetEnabled(false);
    EXPECT_EQ(kit.ui.Raycast(overlap), &back);
    front.SetEnabled(true);
    CanvasGroup& group = front.GetGameObject().AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(kit.ui.Raycast(overlap), &back);
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);  // still blocks
    EXPECT_EQ(kit.ui.Raycast(overlap), &front);

    // A later canvas is above an earlier one unless its sorting order puts it below.
    Canvas& popup = Canvas::Create(kit.world, "Popups");
    // The modal covers the whole screen in the second canvas. With sorting order -1 that canvas
    // drops below the first, and Front is hit again.
    Image& modal = kit.Panel("Modal", &popup.Root(), {540, 960}, {1080, 1920});
    EXPECT_EQ(kit.ui.Raycast(overlap), &modal);
    popup.SetSortingOrder(-1);
    EXPECT_EQ(kit.ui.Raycast(overlap), &front);
}

TEST(UISystemRaycast, RotatedAndSquashedElementsAreHitWhereTheyAreDrawn) {
    Kit kit;
    Image& bar = kit.Panel("Bar", nullptr, {540, 960}, {400, 40});
    // Upright, the bar covers x 520 to 560 and y 760 to 1160. The point (540, 1100) is inside now,
    // while (700, 960) was inside before the turn.
    bar.GetTransform().SetLocalRotation(90.0f);  // now stands upright
    EXPECT_EQ(kit.ui.Raycast({540, 1100}), &bar);
    EXPECT_EQ(kit.ui.Raycast({700, 960}), nullptr);
    // A card flipping edge-on has no area.
    bar.GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    EXPECT_EQ(kit.ui.Raycast({540, 960}), nullptr);
}

TEST(UISystemInput, ButtonClickedByNameRunsItsListenersOnce) {
    Kit kit;
    UIElement& screen = kit.Element("UISelectSkill", nullptr, {540, 960}, {1080, 1920});
    UIElement& card = kit.Element("Card1", &screen, {300, 900}, {300, 420});
    Button& button = kit.ButtonAt("Button", &card, {150, 60}, {240, 80});
    UIElement& label = UIElement::Create(kit.world, "Label", &ElementOf(button));
    label.Stretch();
    label.GetGameObject().AddComponent<Text>("Pick");
    int clicks = 0;
    button.AddListener([&] { clicks++; });

    // The text was added to the Label child, so the lookup has to search below the button.
    EXPECT_EQ(kit.ui.TextOf("UISelectSkill/Card1/Button"), "Pick");
    ASSERT_TRUE(kit.ui.Click("UISelectSkill/Card1/Button"));
    EXPECT_EQ(clicks, 0);  // the events are dispatched by the next frame
    kit.Frames(1);
    EXPECT_EQ(clicks, 1);
    // Further frames must not replay the click.
    kit.Frames(3);
    EXPECT_EQ(clicks, 1);
    // A path may start anywhere in the tree.
    ASSERT_TRUE(kit.ui.Click("Card1/Button"));
    kit.Frames(1);
    EXPECT_EQ(clicks, 2);

    // Click reports false both for a path that doesn't exist and for a button under an inactive
    // parent.
    EXPECT_FALSE(kit.ui.Click("UISelectSkill/Card2/Button"));
    card.GetGameObject().SetActive(false);
    EXPECT_FALSE(kit.ui.Click("UISelectSkill/Card1/Button"));
}

TEST(UISystemInput, PressDraggedOffAndReleasedDoesNotClick) {
    Kit kit;
    Button& button = kit.ButtonAt("Play", nullptr, {540, 300}, {300, 100});
    int clicks = 0;
    button.AddListener([&] { clicks++; });
    Input& input = kit.world.GetInput();

    // The button covers x 390 to 690 and y 250 to 350, so (540, 700) is off it and (600, 310),
    // used further down, is on it.
    input.PointerDown(1, {540, 300});
    kit.Frames(1);
    EXPECT_TRUE(button.IsPressed());
    input.PointerMove(1, {540, 700});
    input.PointerUp(1, {540, 700});
    kit.Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());

    // Dragged off and back on before the release: a click.
    input.PointerDown(1, {540, 300});
    input.PointerMove(1, {540, 700});
    input.PointerMove(1, {600, 310});
    input.PointerUp(1, {600, 310});
    kit.Frames(1);
    EXPECT_EQ(clicks, 1);

    // Released over another button: neither clicks.
    Button& other = kit.ButtonAt("Other", nullptr, {540, 600}, {300, 100});
    int otherClicks = 0;
    other.AddListener([&] { otherClicks++; });
    // A click needs press and release on the same button: the first gets no release on itself, the
    // second never saw the press.
    input.PointerDown(1, {540, 300});
    input.PointerUp(1, {540, 600});
    kit.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

TEST(UISystemInput, PressFeedbackRunsWhileTheGameIsStopped) {
    Kit kit;
    Button& button = kit.ButtonAt("Revive", nullptr, {540, 300}, {300, 100});
    kit.world.GetTime().timeScale = 0.0f;
    kit.world.GetInput().PointerDown(1, {540, 300});
    // The press scale settles at 0.95 within 0.2 s of real time, although timeScale is 0.
    kit.Seconds(0.2f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 0.95f, 1e-4f);
    kit.world.GetInput().PointerUp(1, {540, 300});
    kit.Seconds(0.2f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST(UISystemInput, PressesOnEmptyScreenReachTheJoystick) {
    Kit kit;
    Joystick joystick(kit.world.GetInput());
    Image& hudBar = kit.Panel("ExpBar", nullptr, {540, 1880}, {1080, 80});
    UIElement& label = kit.Element("Timer", nullptr, {540, 1700}, {400, 100});
    label.GetGameObject().AddComponent<Text>("03:00");  // labels let presses through
    Input& input = kit.world.GetInput();

    input.PointerDown(1, {540, 600});
    input.PointerMove(1, {600, 650});
    input.PointerUp(1, {600, 650});
    input.PointerDown(2, {540, 1700});
    input.PointerUp(2, {540, 1700});
    input.PointerDown(3, {540, 1880});  // on the bar: the interface keeps it
    input.PointerUp(3, {540, 1880});
    kit.Frames(1);
    // Pointer 1 brings press, move and release, pointer 2 press and release: 5 events, 2 of them
    // presses. Pointer 3 lands on the bar, which covers y 1840 to 1920.
    EXPECT_EQ(joystick.Presses(), 2);
    EXPECT_EQ(joystick.events.size(),
              5u);  // both presses with their moves and releases, nothing of the third

    // A decorative image that clears raycastTarget lets presses through as well.
    hudBar.SetRaycastTarget(false);
    input.PointerDown(4, {540, 1880});
    kit.Frames(1);
    EXPECT_EQ(joystick.Presses(), 3);
}

TEST(UISystemInput, BlockersAndDisabledButtonsSwallowPresses) {
    Kit kit;
    Joystick joystick(kit.world.GetInput());
    Button& button = kit.ButtonAt("Pause", nullptr, {100, 1800}, {120, 120});
    int clicks = 0;
    button.AddListener([&] { clicks++; });

    // A full-screen block panel over the button (a screen animating in).
    Image& blockPanel = kit.Panel("BlockPanel", nullptr, {540, 960}, {1080, 1920});
    blockPanel.SetColor(Color::Clear());  // invisible, still blocking
    // The block panel is a later sibling and covers the button, so the click's events end on the
    // panel.
    kit.ui.Click("Pause");
    kit.Frames(1);
    EXPECT_EQ(clicks, 0);

    blockPanel.GetGameObject().SetActive(false);
    button.SetInteractable(false);
    kit.ui.Click("Pause");
    kit.Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-6f);  // no press feedback either

    button.SetInteractable(true);
    // The button itself is interactable again here, and the group alone switches it off.
    CanvasGroup& group = button.GetGameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    kit.ui.Click("Pause");
    kit.Frames(1);
    EXPECT_EQ(clicks, 0);
    // The joystick has received nothing so far: a disabled button or group stops the press without
    // clicking.
    EXPECT_EQ(joystick.Presses(), 0);

    group.SetInteractable(true);
    // The same call now clicks, which shows that the earlier ones failed through the blocking and
    // not through a wrong path.
    kit.ui.Click("Pause");
    kit.Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST(UISystemInput, ButtonHiddenDuringAPressNeitherClicksNorKeepsItsFeedback) {
    Kit kit;
    UIElement& popup = kit.Element("Popup", nullptr, {540, 960}, {800, 800});
    Button& button = kit.ButtonAt("Ok", &popup, {400, 100}, {200, 80});
    int clicks = 0;
    button.AddListener([&] { clicks++; });
    Input& input = kit.world.GetInput();

    input.PointerDown(1, button.GetGameObject().GetComponent<UIElement>()->ScreenCenter());
    // Holding for 0.2 s lets the press scale reach 0.95, so the later check for 1.0 proves that it
    // is reset.
    kit.Seconds(0.2f);
    popup.GetGameObject().SetActive(false);
    // The release comes while the popup is hidden, and must not count as a click when the popup is
    // shown again.
    input.PointerUp(1, {540, 600});
    kit.Frames(1);
    popup.GetGameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-6f);

    // A listener that closes its own screen, and one added during the click, are safe.
    button.AddListener([&] {
        popup.GetGameObject().SetActive(false);
        // This adds to the listeners while they are being run. If the new one ran in the same
        // click, clicks would be 101 instead of 1.
        button.AddListener([&] { clicks += 100; });
    });
    kit.ui.Click("Popup/Ok");
    kit.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
}

TEST(UISystemInput, ListenersCanBeRemovedByOwner) {
    Kit kit;
    Button& close = kit.ButtonAt("Close", nullptr, {540, 300}, {200, 80});
    int screen = 0, sound = 0;
    int owner = 0;
    // The owner serves as a key by its address; its value plays no part.
    close.AddListener([&] { screen++; }, &owner);
    Button::ListenerId soundId = close.AddListener([&] { sound++; });
    close.Invoke();
    // The screen listener has run once by now and goes with its owner. The sound listener, added
    // without one, runs again and reaches 2 before its id removes it.
    close.RemoveListeners(&owner);
    close.Invoke();
    close.RemoveListener(soundId);
    close.Invoke();
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(sound, 2);
    EXPECT_EQ(close.ListenerCount(), 0u);
}

TEST(UISystemRaycast, ALiftedElementIsDrawnAndHitAboveTheOverlayAfterIt) {
    Kit kit;
    Image& panel = kit.Panel("Panel", nullptr, {500, 500}, {600, 600});
    // The button's centre is 200 + 300 = 500 on both axes, which is also the middle of the
    // overlay.
    Image& button = kit.Panel("Button", &ElementOf(panel), {300, 300}, {100, 100});
    Image& overlay = kit.Panel("Overlay", nullptr, {500, 500}, {1000, 1000});
    button.SetColor({1, 0, 0, 1});
    overlay.SetColor({0, 0, 0, 0.9f});
    auto drawnLast = [&] {
        // Each draw gets a new painter. Drawing goes from back to front, so the last call is the
        // topmost graphic, told apart by its colour.
        UITest::RecordingPainter painter;
        kit.ui.Draw(painter);
        return painter.calls.back().color;
    };
    EXPECT_EQ(kit.ui.Raycast({500, 500}), &overlay);
    EXPECT_EQ(drawnLast(), overlay.GetColor());

    // With no values set, the override already lifts the button above its panel's later sibling,
    // for hits and drawing alike.
    SortingOverride& lift = button.GetGameObject().AddComponent<SortingOverride>();
    EXPECT_EQ(kit.ui.Raycast({500, 500}), &button);
    EXPECT_EQ(kit.ui.Raycast({250, 250}), &overlay);  // the rest of the panel stays under the overlay
    EXPECT_EQ(drawnLast(), button.GetColor());

    // Disabling the override is enough to bring back the tree order.
    lift.SetEnabled(false);
    EXPECT_EQ(kit.ui.Raycast({500, 500}), &overlay);
    EXPECT_EQ(drawnLast(), overlay.GetColor());
}
