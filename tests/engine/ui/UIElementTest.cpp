/*
 * Checks the layout arithmetic of UI elements: anchors, pivots and margins inside a parent, the
 * canvas scale, and the link between a transform and its anchored position. The tests set layout
 * values, in some cases run a layout pass or a few frames, and compare sizes and positions with
 * numbers worked out by hand. A transform may also be moved directly, by a tween or by
 * reparenting, and the anchored position has to agree with it afterwards.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/core/Tween.h"

using namespace Engine;
using UITest::Kit;

namespace {

// The label is printed on failure and tells which table row or step was wrong; the tolerance
// absorbs float rounding.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace

TEST(UIElement, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // The expected size is the parent's size times the anchor span, plus sizeDelta. For the
    // half-width band that is 1000 x 0.5 + 0 = 500 wide. Its left anchor lies at -500 + 250 = -250
    // and the pivot 5 further, at -245; as the pivot is on the left edge, the minimum x is -245
    // too.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector2 expectMin, expectSize;
    };
    // The parent is 1000 x 500 with its pivot in the middle, so its rectangle runs from (-500, -250).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25}, {100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {-490, -230}, {100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {390, 180}, {100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {-490, -230},
         {980, 460}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {-500, 170}, {1000, 80}},
        {"half-width band, left pivot",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0, 0.5f},
         {0, 100},
         {5, 0},
         {-245, -50},
         {500, 100}},
        {"pivot at its bottom-right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {200, 100},
         {0, 0},
         {-200, 0},
         {200, 100}},
    };
    for (const Case& c : cases) {
        Kit kit;
        UIElement& parent = UIElement::Create(kit.world, "Parent", &kit.canvas.Root());
        parent.SetSizeDelta({1000, 500});
        UIElement& child = UIElement::Create(kit.world, "Child", &parent);
        child.SetAnchors(c.anchorMin, c.anchorMax)
            .SetPivot(c.pivot)
            .SetSizeDelta(c.sizeDelta)
            .SetAnchoredPosition(c.anchoredPosition);
        UIRect local = child.LocalRect();
        Vector2 pivotInParent = child.GetTransform().LocalPosition().XY();
        // LocalRect is measured from the child's own pivot, so adding the pivot's place in the
        // parent gives a corner in parent coordinates.
        ExpectNear(pivotInParent + local.min, c.expectMin, c.name);
        ExpectNear(child.Size(), c.expectSize, c.name);
        ExpectNear(child.AnchoredPosition(), c.anchoredPosition, c.name);
    }
}

TEST(UIElement, StretchedChildrenFollowTheirParentsSize) {
    Kit kit;
    UIElement& panel = kit.Element("Panel", nullptr, {540, 960}, {600, 400});
    UIElement& header = UIElement::Create(kit.world, "Header", &panel);
    // Margins are 10 at the sides, 300 below and 20 above: 600 - 20 = 580 wide, 400 - 320 = 80
    // high. The centre's y is the panel's top edge, 960 + 200, less the top margin and half the
    // height.
    header.SetPivot({0.5f, 1.0f}).Stretch(10, 300, 10, 20);
    ExpectNear(header.Size(), {580, 80}, "before");
    ExpectNear(header.ScreenBox().center, {540, 960 + 200 - 20 - 40}, "before");

    panel.SetSizeDelta({800, 600});
    ExpectNear(header.Size(), {780, 280}, "after");
    ExpectNear(header.ScreenBox().center, {540, 960 + 300 - 20 - 140}, "after");
}

TEST(UIElement, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vector2 size;
    };
    // Match 0 scales by width, 1 by height. For 1080 x 2400 at match 1 the scale is 2400 / 1920 =
    // 1.25 and the canvas is 1080 / 1.25 = 864 wide. In the last row both ratios are 4/3, so match
    // 0.5 gives 4/3 as well.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f, {1080, 1920}},        {540, 960, 0.0f, 0.5f, {1080, 1920}},
        {1080, 2400, 0.0f, 1.0f, {1080, 2400}},        {1080, 2400, 1.0f, 1.25f, {864, 1920}},
        {1440, 2560, 0.5f, 4.0f / 3.0f, {1080, 1920}},
    };
    for (const Case& c : cases) {
        Kit kit;
        kit.world.SetScreenSize(c.w, c.h);
        kit.canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(kit.canvas.ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        ExpectNear(kit.canvas.Size(), c.size, "canvas size");
    }
    // Elements report screen pixels through their transforms once laid out.
    Kit kit;
    kit.world.SetScreenSize(540, 960);
    UIElement& corner = UIElement::Create(kit.world, "Corner", &kit.canvas.Root());
    // At scale 0.5 the element covers 100 x 50 pixels in the top right corner, so its centre lies
    // 50 and 25 pixels inside.
    corner.SetAnchor({1, 1}).SetPivot({1, 1}).SetSizeDelta({200, 100});
    kit.ui.UpdateLayout();
    ExpectNear(corner.ScreenCenter(), {540 - 50, 960 - 25}, "corner");
    ExpectNear(corner.ScreenBox().size, {100, 50}, "corner size");
    ExpectNear(kit.canvas.ScreenToCanvas({270, 480}), {540, 960}, "screen to canvas");
}

TEST(UIElement, MovingTheTransformBecomesTheAnchoredPosition) {
    Kit kit;
    UIElement& bar = kit.Element("Bar", nullptr, {540, 100}, {300, 40});
    // A tween or a script moves the transform directly.
    bar.GetTransform().SetLocalPosition({600, 150, 0});
    ExpectNear(bar.AnchoredPosition(), {600, 150}, "read back");
    // A layout pass must not put the old (540, 100) back over the direct move.
    kit.ui.UpdateLayout();
    ExpectNear(bar.GetTransform().LocalPosition().XY(), {600, 150}, "kept by layout");

    // A move tween runs in real time even while the game is stopped.
    kit.world.GetTime().timeScale = 0.0f;
    // SetUpdate(true) lets the tween run with timeScale 0, and the 0.2 s that follow are longer
    // than its 0.1 s.
    kit.world.Tweens().MoveLocal(bar.GetTransform(), {100, 150, 0}, 0.1f).SetUpdate(true);
    kit.Seconds(0.2f);
    ExpectNear(bar.AnchoredPosition(), {100, 150}, "after move tween");
    bar.MoveAnchored({300, 300}, 0.1f).SetUpdate(true);
    kit.Seconds(0.2f);
    ExpectNear(bar.GetTransform().LocalPosition().XY(), {300, 300}, "after anchored tween");
}

TEST(UIElement, ReparentingKeepsTheScreenPosition) {
    Kit kit;
    UIElement& from = kit.Element("From", nullptr, {200, 300}, {100, 100});
    from.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    UIElement& to = kit.Element("To", nullptr, {900, 1700}, {80, 80});
    UIElement& coin = UIElement::Create(kit.world, "Coin", &from);
    // The parent's scale halves the offset (20, -10) to (10, -5), which puts the coin at (210,
    // 295), and its 40 units to 20 pixels.
    coin.SetSizeDelta({40, 40}).SetAnchoredPosition({20, -10});
    kit.ui.UpdateLayout();
    const UIBox before = coin.ScreenBox();
    ExpectNear(before.center, {210, 295}, "under the scaled parent");

    // With true the coin keeps its place and size on screen, so the unscaled new parent must not
    // enlarge it to 40 pixels.
    coin.GetTransform().SetParent(&to.GetTransform(), true);
    kit.ui.UpdateLayout();
    ExpectNear(coin.ScreenBox().center, before.center, "same place on screen");
    ExpectNear(coin.ScreenBox().size, before.size, "same size on screen");
    ExpectNear(coin.AnchoredPosition(), {210 - 900, 295 - 1700}, "offset from the new anchor");
}
