/*
 * Checks what the canvas hands to a painter: the order of the calls, the colours after group alpha
 * and tints, boxes in screen pixels, and the cropping of partly filled images. Each canvas test
 * builds a small scene with a Kit, draws it into a painter that records or counts its calls, and
 * compares the result with values worked out by hand. Recorded calls pile up from one draw to the
 * next, so a test that draws twice into the same recorder clears it in between. The last test
 * needs no scene and checks how NullPainter measures text.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/ui/NullPainter.h"

using namespace Engine;
using UITest::ElementOf;
using UITest::Kit;
using UITest::RecordingPainter;

TEST(CanvasDraw, DrawsBackToFrontWithGroupAlphaMultipliedDown) {
    Kit kit;
    Image& panel = kit.Panel("Panel", nullptr, {540, 960}, {800, 800});
    panel.SetColor({0.2f, 0.2f, 0.2f, 0.8f});
    panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    UIElement& inner = kit.Element("Inner", &ElementOf(panel), {400, 400}, {200, 200});
    // The panel's alpha becomes 0.8 x 0.5 = 0.4. The title sits under both groups, so its alpha is
    // 1 x 0.5 x 0.5 = 0.25.
    inner.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.GetGameObject().AddComponent<Text>("Title");
    Image& sibling = kit.Panel("Sibling", nullptr, {100, 100}, {50, 50});
    // The inactive panel must leave no call, which is why three calls are expected from four
    // drawable objects.
    kit.Panel("Hidden", nullptr, {100, 100}, {50, 50}).GetGameObject().SetActive(false);

    RecordingPainter painter;
    DrawCanvas(kit.world, painter);
    ASSERT_EQ(painter.calls.size(), 3u);
    EXPECT_EQ(painter.calls[0].kind, "rect");
    EXPECT_NEAR(painter.calls[0].color.a, 0.4f, 1e-6f);
    EXPECT_EQ(painter.calls[1].text, "Title");
    EXPECT_NEAR(painter.calls[1].color.a, 0.25f, 1e-6f);
    EXPECT_EQ(painter.calls[2].kind, "rect");
    EXPECT_FLOAT_EQ(painter.calls[2].box.center.x, 100.0f);

    // A group faded out hides everything under it.
    panel.GetGameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    // The sibling lies outside the faded group and would still be drawn, so it is switched off to
    // leave an empty record.
    sibling.SetEnabled(false);
    painter.calls.clear();
    DrawCanvas(kit.world, painter);
    EXPECT_TRUE(painter.calls.empty());
}

TEST(CanvasDraw, BoxesAndSizesAreInScreenPixels) {
    Kit kit;
    kit.world.SetScreenSize(540, 960);  // half the reference resolution
    // With a scale of 540 / 1080 = 0.5, the centre (540, 960) becomes (270, 480) and 200 x 100
    // becomes 100 x 50. Radius 20, outline 4 and font size 40 halve too, while the rotation stays
    // at 30.
    Image& card = kit.Panel("Card", nullptr, {540, 960}, {200, 100});
    card.SetRadius(20);
    card.SetOutline(4, Color::White());
    card.GetTransform().SetLocalRotation(30.0f);
    UIElement& label = UIElement::Create(kit.world, "Label", &ElementOf(card));
    label.Stretch();
    label.GetGameObject().AddComponent<Text>("Lv.{0}", 40.0f);

    RecordingPainter painter;
    DrawCanvas(kit.world, painter);
    // Fill and outline arrive as separate calls, and the fill's own outline width is 0. The
    // references below stay valid because nothing is drawn after they are taken.
    ASSERT_EQ(painter.calls.size(), 3u);
    const auto& fill = painter.calls[0];
    const auto& outline = painter.calls[1];
    const auto& text = painter.calls[2];
    EXPECT_FLOAT_EQ(fill.box.center.x, 270.0f);
    EXPECT_FLOAT_EQ(fill.box.center.y, 480.0f);
    EXPECT_FLOAT_EQ(fill.box.size.x, 100.0f);
    EXPECT_FLOAT_EQ(fill.box.size.y, 50.0f);
    EXPECT_FLOAT_EQ(fill.box.rotation, 30.0f);
    EXPECT_FLOAT_EQ(fill.size, 10.0f);  // radius
    EXPECT_FLOAT_EQ(fill.outline, 0.0f);
    EXPECT_FLOAT_EQ(outline.outline, 2.0f);
    EXPECT_EQ(text.text, "Lv.{0}");  // literal: braces stay
    EXPECT_FLOAT_EQ(text.size, 20.0f);
    EXPECT_FLOAT_EQ(text.box.rotation, 30.0f);
    EXPECT_NEAR(text.box.center.x, 270.0f, 1e-3f);
}

TEST(CanvasDraw, FillAmountCropsPlainImagesAndPassesSpritesOn) {
    // Centre and size are the box expected after cropping. With Horizontal from the Left at 0.25,
    // the image spans x 400 to 600, the part from 400 to 450 remains, and the centre moves to 425.
    // Vertical from the Bottom at 0.5 keeps y 450 to 500, centre 475. Method None ignores its 0.3,
    // and Radial360 keeps the full box and arrives as a sprite call though no sprite is set.
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        const char* kind;
        Vector2 center, size;
    };
    // The image is 200 x 100 centred at (500, 500).
    const Case cases[] = {
        {FillMethod::None, FillOrigin::Left, 0.3f, "rect", {500, 500}, {200, 100}},
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, "rect", {425, 500}, {50, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, "rect", {575, 500}, {50, 100}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, "rect", {500, 475}, {200, 50}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, "rect", {500, 525}, {200, 50}},
        {FillMethod::Radial360, FillOrigin::Top, 0.5f, "sprite", {500, 500}, {200, 100}},
    };
    for (const Case& c : cases) {
        // A new Kit for each case keeps exactly one image in the scene, so one call is expected.
        Kit kit;
        Image& bar = kit.Panel("Bar", nullptr, {500, 500}, {200, 100});
        bar.SetFillMethod(c.method, c.origin);
        bar.SetFillAmount(c.amount);
        RecordingPainter painter;
        DrawCanvas(kit.world, painter);
        ASSERT_EQ(painter.calls.size(), 1u);
        EXPECT_EQ(painter.calls[0].kind, c.kind);
        EXPECT_NEAR(painter.calls[0].box.center.x, c.center.x, 1e-3f) << c.kind << " " << c.amount;
        EXPECT_NEAR(painter.calls[0].box.center.y, c.center.y, 1e-3f) << c.kind << " " << c.amount;
        EXPECT_NEAR(painter.calls[0].box.size.x, c.size.x, 1e-3f) << c.kind << " " << c.amount;
        EXPECT_NEAR(painter.calls[0].box.size.y, c.size.y, 1e-3f) << c.kind << " " << c.amount;
    }
    // A sprite keeps its whole box; the painter cuts it.
    Kit kit;
    Image& icon = kit.Panel("Icon", nullptr, {500, 500}, {100, 100});
    icon.SetSprite("icon_coin");
    icon.SetFillMethod(FillMethod::Vertical, FillOrigin::Bottom);
    icon.SetFillAmount(0.4f);
    RecordingPainter painter;
    DrawCanvas(kit.world, painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].kind, "sprite");
    EXPECT_EQ(painter.calls[0].text, "icon_coin");
    // The fill amount travels with the call, and the height stays 100 where a cropped plain image
    // would have 40.
    EXPECT_FLOAT_EQ(painter.calls[0].fill.amount, 0.4f);
    EXPECT_FLOAT_EQ(painter.calls[0].box.size.y, 100.0f);
    // An empty fill draws nothing.
    icon.SetFillAmount(0.0f);
    painter.calls.clear();
    DrawCanvas(kit.world, painter);
    EXPECT_TRUE(painter.calls.empty());
}

TEST(CanvasDraw, DisabledButtonsAreGreyedAndNativeSizeComesFromTheMetrics) {
    Kit kit;
    Button& buy = kit.ButtonAt("Buy", nullptr, {540, 300}, {200, 80});
    buy.SetInteractable(false);
    RecordingPainter painter;
    DrawCanvas(kit.world, painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_FLOAT_EQ(painter.calls[0].color.r, buy.DisabledTint().r);

    // The painter also serves as the source of sprite sizes, here 64 x 48 for icon_coin.
    kit.ui.SetMetrics(&painter);
    Image& icon = kit.Panel("Icon", nullptr, {540, 900}, {10, 10});
    icon.SetSprite("icon_coin");
    icon.SetNativeSize();
    EXPECT_FLOAT_EQ(ElementOf(icon).Size().x, 64.0f);
    EXPECT_FLOAT_EQ(ElementOf(icon).Size().y, 48.0f);
    // A sprite the metrics don't know leaves the size as it was, so the width stays 64 from the
    // previous call.
    icon.SetSprite("unknown");
    icon.SetNativeSize();
    EXPECT_FLOAT_EQ(ElementOf(icon).Size().x, 64.0f);
    // The painter is declared after the Kit and destroyed before it, so the pointer is cleared
    // while both still exist.
    kit.ui.SetMetrics(nullptr);
}

TEST(CanvasDraw, TheWorldsDrawStepDrawsTheCanvasEveryFrame) {
    Kit kit;
    kit.Panel("Flash", nullptr, {540, 960}, {1080, 1920});
    NullPainter painter;
    // The lambda holds the painter by reference, so no frame may run once the painter is gone. One
    // panel over three frames makes three draw calls in total.
    kit.world.SetDrawStep([&] { DrawCanvas(kit.world, painter); });
    kit.Frames(3);
    EXPECT_EQ(painter.DrawCalls(), 3u);
}

TEST(NullPainter, MeasuresLatinNarrowAndChineseWide) {
    NullPainter painter;
    // Latin characters count 0.55 of the font size, 2 x 11 = 22, and Chinese ones the full size, 2
    // x 20 = 40.
    EXPECT_NEAR(painter.MeasureText("ab", 20, false).x, 22.0f, 1e-4f);
    EXPECT_NEAR(painter.MeasureText("机枪", 20, false).x, 40.0f, 1e-4f);
    // The widest line sets the width: abcd gives 4 x 5.5 = 22, the two Chinese characters 20. Each
    // line adds 1.2 times the font size, so two lines are 24 high.
    Vector2 two = painter.MeasureText("abcd\n等级", 10, false);
    EXPECT_NEAR(two.x, 22.0f, 1e-4f);
    EXPECT_NEAR(two.y, 24.0f, 1e-4f);
    EXPECT_EQ(painter.MeasureText("", 10, false).y, 0.0f);
    // A stray byte counts as one narrow character rather than swallowing what follows.
    const std::string stray = std::string(1, static_cast<char>(0xE6)) + "a";
    // 0xE6 opens a three-byte UTF-8 sequence, but just one byte follows. Stray byte and letter
    // count 5.5 each, 11 in all.
    EXPECT_NEAR(painter.MeasureText(stray, 10, false).x, 11.0f, 1e-4f);
}
