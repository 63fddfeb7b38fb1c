/*
 * Draws the interface over the world in the fixture's real window and checks screenshots, text
 * render counts and text measurements. Drawing tests put a scripted graphic under the interface's
 * root, so that chosen painter calls run during an ordinary frame, while label tests use real text
 * components. Elements have to exist before Render, which opens the window on first use, draws the
 * frames and returns the picture. The metrics tests ask the UI system for its painter, which is
 * the window's canvas while the window is open and an estimating one after it closes.
 */
#include <functional>

#include "BackendFixture.h"
#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"

using namespace BackendTest;
using Engine::UIBox;
using Engine::UIFill;
using Engine::UIPainter;

namespace {

// A graphic that makes exactly the painter calls a test gives it.
class Scripted : public Engine::Graphic {
public:
    explicit Scripted(std::function<void(UIPainter&)> fn) : Graphic(false), fn_(std::move(fn)) {}
    // The element's box and state are ignored, so a script's coordinates are absolute screen
    // pixels. The function runs whenever the graphic is drawn, so what it captures by reference
    // must outlive the Render calls.
    void Draw(UIPainter& painter, const UIBox&, const Engine::UIDrawState&) const override { fn_(painter); }

private:
    std::function<void(UIPainter&)> fn_;
};

// Screen pixels (the 1080 × 1920 canvas, y up) are twice window pixels in the default window.
std::pair<int, int> ScreenToWindow(float x, float y) {
    // Screen (800, 1280) becomes window (400, 320). Fractions are cut off, not rounded.
    return {static_cast<int>(x * 0.5f), static_cast<int>((1920.0f - y) * 0.5f)};
}

// A box by its bottom-left corner and size, as the tests think of it.
UIBox Box(float x, float y, float w, float h, float rotation = 0.0f) {
    // The painter takes a centre, so Box(100, 1500, 400, 200) gives centre (300, 1600). A rotation
    // turns the box about that centre, not about the corner passed here.
    return {{x + w * 0.5f, y + h * 0.5f}, {w, h}, rotation};
}

class InterfaceDrawing : public BackendFixture {
protected:
    // Anchoring to (0, 0) makes `center` count from the screen's bottom-left corner, so elements
    // are placed in the same coordinates as scripted boxes.
    Engine::UIElement& Element(const std::string& name, Engine::Vector2 center, Engine::Vector2 size) {
        Engine::UIElement& e = Engine::UIElement::Create(world, name, &ui.Root());
        e.SetAnchor({0, 0}).SetSizeDelta(size).SetAnchoredPosition(center);
        return e;
    }
    // The 1 × 1 element only carries the graphic; its place and size do not affect what the script
    // draws.
    void Script(std::function<void(UIPainter&)> fn) {
        Element("script", {0, 0}, {1, 1}).GetGameObject().AddComponent<Scripted>(std::move(fn));
    }
    Rgba At(const Engine::Screenshot& shot, float x, float y) {
        auto [px, py] = ScreenToWindow(x, y);
        return shot.Pixel(px, py);
    }
    // Window pixels in a rect that differ from the background.
    static int Ink(const Engine::Screenshot& shot, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(shot.Pixel(x, y), BackgroundRgb, 40)) ++n;
        return n;
    }

    // The base class's members are built first, so `world` already exists here. The interface is
    // therefore made before SetUp adds the camera.
    Engine::Canvas& ui = Engine::Canvas::Create(world);
};

TEST_F(InterfaceDrawing, DrawsOverTheWorld) {
    sprites.Solid("red", 100, 100, Red);
    AddSprite("red", {0, 0, 0}, 5, 100);  // the highest world sprite still goes under the interface
    Script([](UIPainter& p) { p.DrawRect({{540, 960}, {40, 40}, 0}, {0, 1, 0, 1}, 0, 0); });
    Engine::Screenshot shot = Render();
    EXPECT_TRUE(Near(shot.Pixel(270, 480), Green)) << Str(shot.Pixel(270, 480));
    // The sprite is one world unit wide, window x 245 to 295, and the green square covers 260 to
    // 280. At 290 the sprite shows beside the square, which proves that it was drawn at all.
    EXPECT_TRUE(Near(shot.Pixel(270 + 20, 480), Red));
}

TEST_F(InterfaceDrawing, RoundedRectanglesFillOrOutlineInsideTheBox) {
    Script([](UIPainter& p) {
        p.DrawRect(Box(100, 1500, 400, 200), {1, 0, 0, 1}, 60, 0);
        p.DrawRect(Box(100, 1100, 400, 200), {0, 1, 0, 1}, 60, 12);
        p.DrawRect(Box(600, 1100, 400, 40, 90), {0, 0, 1, 1}, 0, 0);  // turned upright about its centre
        p.DrawRect(Box(600, 1500, 300, 100), {1, 1, 1, 1}, 500, 0);   // radius clamped: a pill
    });
    Engine::Screenshot shot = Render();
    EXPECT_TRUE(Near(At(shot, 300, 1600), Red));
    EXPECT_TRUE(Near(At(shot, 104, 1600), Red));            // straight edge
    EXPECT_TRUE(Near(At(shot, 104, 1696), BackgroundRgb));  // the corner is cut off
    EXPECT_TRUE(Near(At(shot, 300, 1200), BackgroundRgb));  // an outline is empty inside
    EXPECT_TRUE(Near(At(shot, 300, 1104), Green)) << Str(At(shot, 300, 1104));
    EXPECT_TRUE(Near(At(shot, 104, 1200), Green));
    EXPECT_TRUE(Near(At(shot, 104, 1296), BackgroundRgb));
    // The turned box covers x 780 to 820 and y 920 to 1320. This point is inside only if the turn
    // happened, and the next one is inside only if it did not.
    EXPECT_TRUE(Near(At(shot, 800, 1280), Blue)) << Str(At(shot, 800, 1280));
    EXPECT_TRUE(Near(At(shot, 700, 1120), BackgroundRgb));
    EXPECT_TRUE(Near(At(shot, 750, 1550), White));
    // The radius of 500 is cut to half the height, 50. The end's circle is centred at (650, 1550),
    // and this point is about 62 from it, so it stays background.
    EXPECT_TRUE(Near(At(shot, 606, 1506), BackgroundRgb));
    EXPECT_TRUE(Near(At(shot, 610, 1550), White));  // the pill's end is round but reaches the middle
}

TEST_F(InterfaceDrawing, FillsCutTheSpriteFromTheirOrigin) {
    sprites.Solid("bar", 100, 100, White);
    using Engine::FillMethod;
    using Engine::FillOrigin;
    struct Case {
        const char* name;
        UIFill fill;
        const char* sprite;
        // Points in `shown` must be white and points in `hidden` must be background. They keep
        // clear of the cut lines, where antialiasing could blur the answer.
        std::vector<std::pair<float, float>> shown, hidden;  // fractions of the box from its bottom left
    };
    // A radial fill sweeps from its origin in the given direction. Three quarters clockwise from
    // the bottom passes the bottom left, top left and top right, and leaves the bottom right
    // empty.
    const Case cases[] = {
        {"left half",
         {FillMethod::Horizontal, FillOrigin::Left, 0.5f},
         "bar",
         {{0.25f, 0.5f}},
         {{0.75f, 0.5f}}},
        {"right half",
         {FillMethod::Horizontal, FillOrigin::Right, 0.5f},
         "bar",
         {{0.75f, 0.5f}},
         {{0.25f, 0.5f}}},
        {"bottom quarter",
         {FillMethod::Vertical, FillOrigin::Bottom, 0.25f},
         "bar",
         {{0.5f, 0.1f}},
         {{0.5f, 0.5f}}},
        {"top quarter",
         {FillMethod::Vertical, FillOrigin::Top, 0.25f},
         "bar",
         {{0.5f, 0.9f}},
         {{0.5f, 0.5f}}},
        {"radial clockwise",
         {FillMethod::Radial360, FillOrigin::Top, 0.25f, true},
         "bar",
         {{0.75f, 0.75f}},
         {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}}},
        {"radial counter-clockwise",
         {FillMethod::Radial360, FillOrigin::Top, 0.25f, false},
         "bar",
         {{0.25f, 0.75f}},
         {{0.75f, 0.75f}, {0.75f, 0.25f}}},
        {"radial from the bottom, three quarters",
         {FillMethod::Radial360, FillOrigin::Bottom, 0.75f, true},
         "bar",
         {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
         {{0.75f, 0.25f}}},
        {"plain colour radial",
         {FillMethod::Radial360, FillOrigin::Top, 0.5f, true},
         "",
         {{0.75f, 0.5f}},
         {{0.25f, 0.5f}}},
    };
    const float size = 300.0f;
    // Lays the cases out three to a row, 340 apart across and 400 apart down, so that no two boxes
    // touch. The integer division picks the row: case 4 is in column 1 of row 1, with its corner
    // at (400, 1100).
    auto boxOf = [&](size_t i) {
        return Box(60.0f + 340.0f * float(i % 3), 1500.0f - 400.0f * float(i / 3), size, size);
    };
    // Capturing by reference works because `cases` and `boxOf` are still in scope when Render
    // draws below.
    Script([&](UIPainter& p) {
        for (size_t i = 0; i < std::size(cases); ++i)
            p.DrawSprite(boxOf(i), cases[i].sprite, {1, 1, 1, 1}, cases[i].fill);
    });
    Engine::Screenshot shot = Render();
    for (size_t i = 0; i < std::size(cases); ++i) {
        UIBox b = boxOf(i);
        // Goes back from the centre to the bottom-left corner, from which the fractions count. In
        // the first case (0.25, 0.5) becomes (60 + 75, 1500 + 150), or (135, 1650).
        float x0 = b.center.x - size / 2, y0 = b.center.y - size / 2;
        for (auto [fx, fy] : cases[i].shown)
            EXPECT_TRUE(Near(At(shot, x0 + fx * size, y0 + fy * size), White))
                << cases[i].name << " at " << fx << "," << fy;
        for (auto [fx, fy] : cases[i].hidden)
            EXPECT_TRUE(Near(At(shot, x0 + fx * size, y0 + fy * size), BackgroundRgb))
                << cases[i].name << " at " << fx << "," << fy;
    }
}

TEST_F(InterfaceDrawing, UnknownSpriteDrawsNothing) {
    Script([](UIPainter& p) { p.DrawSprite(Box(0, 0, 1080, 1920), "not_in_library", {1, 1, 1, 1}, {}); });
    Engine::Screenshot shot = Render(2);
    EXPECT_EQ(Ink(shot, 0, 0, 540, 960), 0);
}

TEST_F(InterfaceDrawing, ChineseAndEnglishLabelsRender) {
    auto label = [&](const char* name, const char* text, Engine::Vector2 center, Engine::Vector2 size) {
        Element(name, center, size).GetGameObject().AddComponent<Engine::Text>(text, 80.0f);
    };
    label("title", "等级 Level", {540, 1600}, {1080, 200});
    // These two boxes are the left and right halves of window rows 360 to 460, so their characters
    // can be compared pixel by pixel at a distance of 270.
    label("left", "等", {270, 1100}, {540, 200});
    label("right", "级", {810, 1100}, {540, 200});
    Engine::Screenshot shot = Render();
    // The title's band (window rows 110 to 210) has ink, centred; above and beside it there is none.
    EXPECT_GT(Ink(shot, 0, 110, 540, 210), 400);
    EXPECT_EQ(Ink(shot, 0, 0, 540, 100), 0);
    EXPECT_EQ(Ink(shot, 0, 110, 60, 210), 0);
    // Two different characters look different (a missing glyph draws the same box for both).
    int diff = 0;
    for (int y = 360; y < 460; ++y)
        for (int x = 0; x < 270; ++x)
            if (Near(shot.Pixel(x, y), BackgroundRgb, 40) != Near(shot.Pixel(x + 270, y), BackgroundRgb, 40))
                ++diff;
    EXPECT_GT(diff, 100);
}

TEST_F(InterfaceDrawing, TextIsPlacedByItsAlignmentAndWrapped) {
    Script([](UIPainter& p) {
        p.DrawText(Box(0, 1600, 1080, 300), "Upper", 60, {1, 1, 1, 1}, Engine::TextAlign::UpperLeft, false,
                   false);
        p.DrawText(Box(0, 1600, 1080, 300), "Lower", 60, {1, 1, 1, 1}, Engine::TextAlign::LowerRight, false,
                   false);
        p.DrawText(Box(0, 600, 400, 600), "one two three four five six seven eight nine", 60, {1, 1, 1, 1},
                   Engine::TextAlign::UpperLeft, true, false);
    });
    Engine::Screenshot shot = Render();
    // Window rows 10..160 hold the first box; "Upper" at its top left, "Lower" at its bottom right.
    EXPECT_GT(Ink(shot, 0, 10, 200, 50), 100);
    // The corners without text must be empty as well; otherwise text spread over the whole box
    // would pass.
    EXPECT_EQ(Ink(shot, 340, 10, 540, 50), 0);
    EXPECT_GT(Ink(shot, 340, 120, 540, 160), 100);
    // The first two boxes are the same, so this also shows that "Upper" stays out of the bottom
    // left.
    EXPECT_EQ(Ink(shot, 0, 120, 200, 160), 0);
    // Wrapped to 200 window pixels (rows 360..660): several lines, nothing to the right of the box.
    EXPECT_EQ(Ink(shot, 205, 360, 540, 660), 0);
    int lines = 0;
    bool inLine = false;
    // Scans one row at a time and counts a line where an inked row follows a blank one. `inLine`
    // has to carry over from row to row, or every inked row would count.
    for (int y = 360; y < 660; ++y) {
        bool ink = Ink(shot, 0, y, 200, y + 1) > 0;
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    EXPECT_GE(lines, 3);
}

TEST_F(InterfaceDrawing, TextIsRenderedOnceAndThenReused) {
    Element("score", {540, 300}, {1080, 200}).GetGameObject().AddComponent<Engine::Text>("Score 100");
    Element("wave", {540, 600}, {1080, 200}).GetGameObject().AddComponent<Engine::Text>("Wave 3");
    Engine::GameObject& go = world.CreateObject("label");
    auto& worldText = go.AddComponent<Engine::TextRenderer>();
    worldText.SetText("12");
    worldText.SetOutlineColor({0, 0, 0, 1});
    Render();
    // While the window is open the interface's metrics are the window's canvas.
    auto* canvas = dynamic_cast<Engine::SdlCanvas*>(&Engine::UISystem::Of(world).Metrics());
    // The cast gives null if the metrics are some other painter, and the assertion ends the test
    // before the pointer is used.
    ASSERT_NE(canvas, nullptr);
    size_t first = canvas->TextStats().renders;
    EXPECT_EQ(first, 4u);  // two labels, and the world label with its outline
    Render(5);
    EXPECT_EQ(canvas->TextStats().renders, first);
    // Only the changed label is rendered again, as text and outline, which takes the count from 4
    // to 6.
    worldText.SetText("13");
    Render();
    EXPECT_EQ(canvas->TextStats().renders, first + 2);
}

TEST_F(InterfaceDrawing, MetricsComeFromTheFontsWhileTheWindowIsOpen) {
    // Opens the window; before that there is no window canvas to measure with.
    Render();
    Engine::UIPainter& metrics = Engine::UISystem::Of(world).Metrics();
    Engine::Vector2 level = metrics.MeasureText("Level", 40, false);
    Engine::Vector2 chinese = metrics.MeasureText("等级等级", 40, false);
    Engine::Vector2 twoLines = metrics.MeasureText("Level\nLevel Level", 40, false);
    EXPECT_GT(level.x, 60.0f);
    EXPECT_LT(level.x, 130.0f);
    EXPECT_NEAR(level.y, 48.0f, 0.01f);  // one line, 1.2 × size
    EXPECT_NEAR(chinese.x, 160.0f, 4.0f);
    EXPECT_NEAR(twoLines.y, 96.0f, 0.01f);
    // The width is that of the widest line, "Level Level", which is two words and a space.
    EXPECT_GT(twoLines.x, level.x * 2.0f);
    EXPECT_EQ(metrics.SpriteSize("nothing"), Engine::Vector2{});

    // After the window closes the interface measures with its estimates, not with a closed font.
    loop.reset();
    // The painter is asked for again because `metrics` refers to the canvas of the window that was
    // just closed.
    Engine::Vector2 after = Engine::UISystem::Of(world).Metrics().MeasureText("Level", 40, false);
    // The estimate is 0.55 of the size for each character: 5 × 0.55 × 40 = 110.
    EXPECT_NEAR(after.x, 5 * 0.55f * 40, 0.01f);
}

}  // namespace
