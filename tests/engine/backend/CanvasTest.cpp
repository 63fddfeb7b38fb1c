/*
 * Draws shapes, sprites and text with the canvas in the fixture's real window and checks them by
 * reading pixels back from a screenshot. Draw opens the window, hangs the test's drawing code on
 * the canvas as an overlay, and leaves the frames and the capture to Render, which finds the loop
 * already made. The tests then probe single points given in canvas units or count inked window
 * pixels in a rectangle. The last two tests build a canvas with no window, to check what it
 * answers without one and how it orders its overlays.
 */
#include "BackendFixture.h"
#include "engine/backend/sdl/Canvas.h"

using namespace BackendTest;
using Engine::Canvas;
using Engine::CanvasRect;

namespace {

// Canvas pixels are twice window pixels in the default window; canvas y runs up from the bottom.
std::pair<int, int> CanvasToWindow(float x, float y) {
    // Canvas (300, 1600) becomes window (150, 160): x is halved, and y is measured from the top
    // before it is halved.
    return {static_cast<int>(x * 0.5f), static_cast<int>((1920.0f - y) * 0.5f)};
}

class CanvasDrawing : public BackendFixture {
protected:
    // Draws with `draw` in an overlay, over the world.
    Engine::Screenshot Draw(std::function<void(Canvas&)> draw, int frames = 1) {
        // The overlay is added once, after Open and before the first frame, so the first
        // screenshot already shows it. A later call in the same test would keep that overlay and
        // ignore its own `draw`.
        if (!loop) {
            loop = std::make_unique<Engine::WindowLoop>(world, options);
            EXPECT_TRUE(loop->Open());
            world.GetService<Canvas>()->AddOverlay(0, std::move(draw));
        }
        return Render(frames);
    }
    Rgba At(const Engine::Screenshot& shot, float x, float y) {
        auto [px, py] = CanvasToWindow(x, y);
        return shot.Pixel(px, py);
    }
    // Pixels in a window rect that differ from the background.
    static int Ink(const Engine::Screenshot& shot, int x0, int y0, int x1, int y1) {
        // A pixel counts once red, green or blue is more than 40 away from the background, so the
        // faintest antialiased edges are left out. The right and bottom bounds are exclusive.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(shot.Pixel(x, y), BackgroundRgb, 40)) ++n;
        return n;
    }
};

TEST_F(CanvasDrawing, RoundedRectanglesFillAndOutlineWithRoundCorners) {
    Engine::Screenshot shot = Draw([](Canvas& c) {
        c.FillRoundedRect({100, 1500, 400, 200}, 60, {1, 0, 0, 1});
        c.StrokeRoundedRect({100, 1100, 400, 200}, 60, 12, {0, 1, 0, 1});
    });
    EXPECT_TRUE(Near(At(shot, 300, 1600), Red));            // middle
    EXPECT_TRUE(Near(At(shot, 104, 1600), Red));            // left edge, straight part
    // The corner's circle is centred at (160, 1640) with radius 60. This point is 56 away on both
    // axes, about 79 in all, so it lies inside the rectangle but outside the curve.
    EXPECT_TRUE(Near(At(shot, 104, 1696), BackgroundRgb));  // top-left corner cut off
    EXPECT_TRUE(Near(At(shot, 300, 1200), BackgroundRgb));  // an outline is empty inside
    // The outline is 12 wide and lies inside the rectangle, so its bottom band covers y 1100 to
    // 1112.
    EXPECT_TRUE(Near(At(shot, 300, 1104), Green)) << Str(At(shot, 300, 1104));
    EXPECT_TRUE(Near(At(shot, 104, 1200), Green));
    EXPECT_TRUE(Near(At(shot, 104, 1296), BackgroundRgb));
}

TEST_F(CanvasDrawing, SpriteFillsCutTheImage) {
    sprites.Solid("bar", 100, 100, White);
    Engine::Screenshot shot = Draw([](Canvas& c) {
        Engine::ImageStyle h;
        h.fill = Engine::FillMethod::Horizontal;
        h.fillAmount = 0.5f;
        c.DrawSprite("bar", {100, 1500, 400, 100}, h);
        Engine::ImageStyle v;
        v.fill = Engine::FillMethod::Vertical;
        v.fillAmount = 0.25f;
        c.DrawSprite("bar", {100, 1000, 400, 400}, v);
        Engine::ImageStyle r;
        r.fill = Engine::FillMethod::Radial360;
        r.fillAmount = 0.25f;  // from the top, clockwise: the top-right quarter
        c.DrawSprite("bar", {600, 1000, 400, 400}, r);
        Engine::ImageStyle full;
        full.preserveAspect = true;
        full.color = {0, 0, 1, 1};
        c.DrawSprite("bar", {100, 300, 400, 200}, full);  // a square in a wide rect: centred, 200 wide
    });
    EXPECT_TRUE(Near(At(shot, 150, 1550), White));
    EXPECT_TRUE(Near(At(shot, 450, 1550), BackgroundRgb));
    // A quarter of the 400 height ends at y = 1100, between this probe and the next.
    EXPECT_TRUE(Near(At(shot, 300, 1050), White));
    EXPECT_TRUE(Near(At(shot, 300, 1200), BackgroundRgb));
    // The next four probes sit one in each quarter around the centre (800, 1200), well away from
    // the cut edges.
    EXPECT_TRUE(Near(At(shot, 900, 1300), White));
    EXPECT_TRUE(Near(At(shot, 700, 1300), BackgroundRgb));
    EXPECT_TRUE(Near(At(shot, 900, 1100), BackgroundRgb));
    EXPECT_TRUE(Near(At(shot, 700, 1100), BackgroundRgb));
    EXPECT_TRUE(Near(At(shot, 300, 400), Blue));
    // The centred square spans x 200 to 400, so 150 is inside the rectangle that was asked for but
    // outside the image.
    EXPECT_TRUE(Near(At(shot, 150, 400), BackgroundRgb));
}

TEST_F(CanvasDrawing, ClipLimitsDrawingToItsRect) {
    Engine::Screenshot shot = Draw([](Canvas& c) {
        // The clip covers the left half. Both fills span the full width, so only the one made
        // before PopClip may stop at x = 540.
        c.PushClip({0, 0, 540, 1920});
        c.FillRect({0, 800, 1080, 200}, {1, 0, 0, 1});
        c.PopClip();
        c.FillRect({0, 400, 1080, 200}, {0, 1, 0, 1});
    });
    EXPECT_TRUE(Near(At(shot, 300, 900), Red));
    EXPECT_TRUE(Near(At(shot, 800, 900), BackgroundRgb));
    EXPECT_TRUE(Near(At(shot, 800, 500), Green));
}

TEST_F(CanvasDrawing, ChineseAndEnglishTextRender) {
    Engine::TextStyle style;
    style.size = 80;
    style.color = Engine::Color::White();
    Engine::Screenshot shot = Draw([style](Canvas& c) {
        c.DrawText("等级 Level", {0, 1500, 1080, 200}, style);
        c.DrawText("等", {0, 1000, 540, 200}, style);
        c.DrawText("级", {540, 1000, 540, 200}, style);
    });
    // The label's band has ink, centred; above it there is none.
    EXPECT_GT(Ink(shot, 0, 960 - 850, 540, 960 - 750), 400);
    // The label's rectangle is canvas y 1500 to 1700, which is window rows 110 to 210. This check
    // stops ten rows above it.
    EXPECT_EQ(Ink(shot, 0, 0, 540, 960 - 860), 0);
    EXPECT_EQ(Ink(shot, 0, 960 - 850, 60, 960 - 750), 0);
    // Two different characters look different (a missing glyph draws the same box for both).
    int diff = 0;
    // Both characters are centred in boxes 270 window pixels wide, so a pixel and the one 270 to
    // its right are the same place in each box.
    for (int y = 960 - 600; y < 960 - 500; ++y)
        for (int x = 0; x < 270; ++x)
            if (Near(shot.Pixel(x, y), BackgroundRgb, 40) != Near(shot.Pixel(x + 270, y), BackgroundRgb, 40))
                ++diff;
    EXPECT_GT(diff, 100);
}

TEST_F(CanvasDrawing, TextIsRenderedOnceAndThenReused) {
    Engine::TextStyle style;
    style.outlineColor = {0, 0, 0, 1};
    style.outlineWidth = 3;
    Draw([style](Canvas& c) {
        c.DrawText("Score 100", {0, 0, 1080, 200}, style);
        c.DrawText("Wave 3", {0, 300, 1080, 200}, style);
    });
    Canvas& canvas = *world.GetService<Canvas>();
    size_t first = canvas.TextStats().renders;
    EXPECT_EQ(first, 4u);  // two strings, each with its outline
    // The overlay asks for both strings again in each of these five frames, so an unchanged count
    // means the stored text was used.
    Render(5);
    EXPECT_EQ(canvas.TextStats().renders, first);
}

TEST_F(CanvasDrawing, MeasuredTextGrowsWithLengthAndWrapping) {
    // Opens the window first, so that the measurements come from the fonts and not from the
    // estimates of a canvas without a window.
    Render();
    Canvas& canvas = *world.GetService<Canvas>();
    Engine::TextStyle style;
    style.size = 40;
    Engine::Vector2 shortText = canvas.MeasureText("Level", style);
    Engine::Vector2 longText = canvas.MeasureText("Level Level Level", style);
    EXPECT_GT(shortText.x, 40.0f);
    EXPECT_GT(longText.x, shortText.x * 2.5f);
    EXPECT_NEAR(longText.y, shortText.y, 0.5f);
    style.wrap = true;
    // One and a half words of width hold one "Level" but not two, so the text takes three lines.
    Engine::Vector2 wrapped = canvas.MeasureText("Level Level Level", style, shortText.x * 1.5f);
    EXPECT_LE(wrapped.x, shortText.x * 1.5f);
    EXPECT_GT(wrapped.y, shortText.y * 2.5f);
    Engine::Vector2 chinese = canvas.MeasureText("等级等级", style);
    EXPECT_NEAR(chinese.x, 160.0f, 8.0f);  // Chinese characters are one em wide
}

TEST(CanvasWithoutWindow, DrawsNothingAndEstimatesText) {
    Canvas canvas;
    EXPECT_FALSE(canvas.IsLive());
    // Has no result to check: the call just has to return without a renderer to draw on.
    canvas.FillRect({0, 0, 10, 10}, Engine::Color::White());
    EXPECT_FALSE(canvas.DrawSprite("any", {0, 0, 10, 10}));
    Engine::TextStyle style;
    style.size = 40;
    EXPECT_GT(canvas.MeasureText("等级 Level", style).x, 100.0f);
    EXPECT_EQ(canvas.MeasureText("", style).x, 0.0f);
}

TEST(CanvasOverlays, RunInOrderAndCanBeRemoved) {
    Canvas canvas;
    std::string seen;
    canvas.AddOverlay(5, [&](Canvas&) { seen += "b"; });
    Canvas::OverlayId c = canvas.AddOverlay(9, [&](Canvas&) { seen += "c"; });
    canvas.AddOverlay(-1, [&](Canvas&) { seen += "a"; });
    // Shares order 5 with "b" and runs after it, because equal orders keep the order in which they
    // were added.
    canvas.AddOverlay(5, [&](Canvas& self) {
        seen += "B";
        self.RemoveOverlay(c);  // while running: takes effect at once
    });
    canvas.RunOverlays();
    EXPECT_EQ(seen, "abB");
}

}  // namespace
