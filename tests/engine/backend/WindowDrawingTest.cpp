/*
 * Puts sprites and particles into the world, renders them through the window backend and compares
 * single pixels of the captured frame with the colours expected there. Each test registers its
 * images, adds objects that name them, calls Render and finds the pixel of a world point with
 * WindowPixel. The window shows 50 pixels to a world unit with the origin in its middle, so a
 * 100-pixel image is one unit, or 50 window pixels, across. Points expected to show background pin
 * down the size and place of what was drawn.
 */
#include <set>

#include "BackendFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UISystem.h"

using namespace BackendTest;
using Engine::Vector3;

namespace {

class WindowDrawing : public BackendFixture {};

// World y grows upwards and screen y downwards: the red sprite at (-3, 5) is 150 pixels left of
// the middle and 250 above it, which puts its centre at pixel (120, 230).
TEST_F(WindowDrawing, SpritesLandWhereTheCameraSeesThem) {
    sprites.Solid("red", 100, 100, Red);  // one world unit square
    sprites.Solid("green", 50, 200, Green);
    AddSprite("red", {-3, 5, 0});
    AddSprite("green", {2, -4, 0});

    Engine::Screenshot shot = Render();
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    auto [rx, ry] = WindowPixel(-3, 5);
    EXPECT_TRUE(Near(shot.Pixel(rx, ry), Red)) << Str(shot.Pixel(rx, ry));
    EXPECT_TRUE(Near(shot.Pixel(rx + 22, ry - 22), Red));       // just inside the 50-pixel square
    EXPECT_TRUE(Near(shot.Pixel(rx + 28, ry), BackgroundRgb));  // just outside
    // Half a unit wide, two high.
    auto [gx, gy] = WindowPixel(2, -4);
    // The green sprite is 25 by 100 window pixels, so it reaches 50 below its centre and 12.5 to
    // the side: 45 down is still green, 16 across is already background.
    EXPECT_TRUE(Near(shot.Pixel(gx, gy + 45), Green));
    EXPECT_TRUE(Near(shot.Pixel(gx + 16, gy), BackgroundRgb));
    EXPECT_TRUE(Near(shot.Pixel(5, 5), BackgroundRgb));

    // Steps of 7 are smaller than the 25-pixel width of the green sprite, so neither sprite can
    // fall between the samples. Background, red and green make three; blended edges may add more.
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height; y += 7)
        for (int x = 0; x < shot.width; x += 7) {
            Rgba p = shot.Pixel(x, y);
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    EXPECT_GE(colours.size(), 3u);
}

// Each case puts a red and a blue sprite on the same spot, so the pixel there tells which one lies
// on top. In the second case red has order 10 against -5 and still loses, because blue's layer is
// 1 against 0.
TEST_F(WindowDrawing, SortingLayerThenOrderDecidesWhatIsOnTop) {
    struct Case {
        int redLayer, redOrder, blueLayer, blueOrder;
        Rgba top;
    };
    const Case cases[] = {
        {1, 0, 0, 10, Red},  // the higher layer wins over any order
        {0, 10, 1, -5, Blue},
        {2, 3, 2, 4, Blue},  // same layer: the higher order
        {2, 5, 2, 4, Red},
    };
    sprites.Solid("red", 100, 100, Red);
    sprites.Solid("blue", 100, 100, Blue);
    float x = -4.0f;
    for (const Case& c : cases) {
        // Created in both orders, so the registry's order cannot be what decides.
        if (c.top[0] == 255) {
            AddSprite("blue", {x, 0, 0}, c.blueLayer, c.blueOrder);
            AddSprite("red", {x, 0, 0}, c.redLayer, c.redOrder);
        } else {
            AddSprite("red", {x, 0, 0}, c.redLayer, c.redOrder);
            AddSprite("blue", {x, 0, 0}, c.blueLayer, c.blueOrder);
        }
        // The pairs stand at x = -4, -1.5, 1 and 3.5, far enough apart for sprites one unit wide.
        // The reading loop below must use the same start and step.
        x += 2.5f;
    }
    Engine::Screenshot shot = Render();
    x = -4.0f;
    for (const Case& c : cases) {
        auto [px, py] = WindowPixel(x, 0);
        EXPECT_TRUE(Near(shot.Pixel(px, py), c.top)) << "case at x=" << x << ": " << Str(shot.Pixel(px, py));
        x += 2.5f;
    }
}

// The mark is in the top-right quadrant when nothing is applied. A turn of 90 degrees
// counter-clockwise takes (+1, +1) to (-1, +1), and one of -90 takes it to (+1, -1).
TEST_F(WindowDrawing, FlipsAndCounterClockwiseRotationMoveTheMarkedCorner) {
    struct Case {
        const char* name;
        float rotation;
        bool flipX, flipY;
        float scaleX;
        int markX, markY;  // world quadrant that shows the mark
    };
    const Case cases[] = {
        {"plain", 0, false, false, 1, +1, +1},
        {"flipX", 0, true, false, 1, -1, +1},
        {"flipY", 0, false, true, 1, +1, -1},
        {"turn 90", 90, false, false, 1, -1, +1},
        {"turn -90", -90, false, false, 1, +1, -1},
        {"turn 180", 180, false, false, 1, -1, -1},
        {"negative scale", 0, false, false, -1, -1, +1},
    };
    sprites.Quadrant("mark", 100, Magenta);
    float x = -4.0f;
    for (const Case& c : cases) {
        // The case's index in the array gives its row: y runs from 6 down to -6 in steps of 2, the
        // height of a sprite at draw scale 2, so rows touch without overlapping. The reading loop
        // repeats this formula.
        Engine::SpriteRenderer& r = AddSprite("mark", {x, 6.0f - 2.0f * static_cast<float>(&c - cases), 0});
        r.GetTransform().SetRotation(c.rotation);
        r.GetTransform().SetLocalScale({c.scaleX, 1, 1});
        r.SetFlipX(c.flipX);
        r.SetFlipY(c.flipY);
        r.SetDrawScale(2.0f);  // two units across: quadrant centres half a unit from the middle
    }
    Engine::Screenshot shot = Render();
    for (const Case& c : cases) {
        float cy = 6.0f - 2.0f * static_cast<float>(&c - cases);
        for (int qx : {-1, 1})
            for (int qy : {-1, 1}) {
                auto [px, py] =
                    WindowPixel(x + 0.5f * static_cast<float>(qx), cy + 0.5f * static_cast<float>(qy));
                // All four quadrants are read, so the mark must be in the stated one and in no
                // other.
                Rgba want = (qx == c.markX && qy == c.markY) ? Magenta : White;
                EXPECT_TRUE(Near(shot.Pixel(px, py), want))
                    << c.name << " quadrant (" << qx << "," << qy << "): " << Str(shot.Pixel(px, py));
            }
    }
}

// The tint multiplies the image, so white times (1, 0, 0) gives red, and its alpha mixes the
// result with the background.
TEST_F(WindowDrawing, TintAlphaAndPivotApply) {
    sprites.Solid("white", 100, 100, White);
    sprites.Solid("corner", 100, 100, Green, {0.0f, 0.0f});  // the transform holds the bottom-left corner
    AddSprite("white", {-2, 0, 0}).SetColor({1, 0, 0, 1});
    AddSprite("white", {2, 0, 0}).SetColor({1, 1, 1, 0.5f});
    AddSprite("corner", {0, -5, 0});

    Engine::Screenshot shot = Render();
    auto [ax, ay] = WindowPixel(-2, 0);
    EXPECT_TRUE(Near(shot.Pixel(ax, ay), Red)) << Str(shot.Pixel(ax, ay));
    auto [bx, by] = WindowPixel(2, 0);
    // Half white over the dark blue background.
    EXPECT_TRUE(Near(shot.Pixel(bx, by), {128, 128, 153, 255}, 12)) << Str(shot.Pixel(bx, by));
    // With its pivot at the bottom left the sprite covers x 0 to 1 and y -5 to -4, so its middle
    // is (0.5, -4.5). The point (-0.5, -5.5) checked next lies beyond the pivot and stays bare.
    auto [cx, cy] = WindowPixel(0.5f, -4.5f);
    EXPECT_TRUE(Near(shot.Pixel(cx, cy), Green)) << Str(shot.Pixel(cx, cy));
    auto [dx, dy] = WindowPixel(-0.5f, -5.5f);
    EXPECT_TRUE(Near(shot.Pixel(dx, dy), BackgroundRgb)) << Str(shot.Pixel(dx, dy));
}

// Equal minimum and maximum values and no spread leave nothing to chance, so the particle's place
// can be worked out: 30 frames along +x make 1.5 units, or 75 pixels right of the middle.
TEST_F(WindowDrawing, AParticleIsDrawnTintedWhereItHasFlownUntilItsSystemStops) {
    sprites.Solid("white", 100, 100, White);
    auto& burst = world.CreateObject("burst").AddComponent<Engine::ParticleSystem>();
    burst.Configure({.sprite = "white",
                     .burst = 1,
                     .lifetimeMin = 10.0f,
                     .lifetimeMax = 10.0f,
                     .speedMin = 3.0f,
                     .speedMax = 3.0f,
                     .direction = 0.0f,
                     .spread = 0.0f,
                     .sizeStart = 1.0f,
                     .sizeEnd = 1.0f,
                     .colorStart = {1, 0, 0, 1},
                     .colorEnd = {1, 0, 0, 1}});
    burst.Play();
    Engine::Screenshot shot = Render(30);  // half a second at three units a second
    auto [px, py] = WindowPixel(1.5f, 0);
    EXPECT_TRUE(Near(shot.Pixel(px, py), Red)) << Str(shot.Pixel(px, py));
    // The particle is one unit wide and now spans x 1 to 2, clear of the origin.
    auto [ox, oy] = WindowPixel(0, 0);
    EXPECT_TRUE(Near(shot.Pixel(ox, oy), BackgroundRgb)) << "it has left where it started";

    // Only about half a second of its ten has passed, so it is Stop that removes the particle, not
    // its age.
    burst.Stop();
    shot = Render();
    EXPECT_TRUE(Near(shot.Pixel(px, py), BackgroundRgb)) << Str(shot.Pixel(px, py));
}

// The red sprite shows that a missing name does not hold up the rest of the frame. Asking for the
// size of an unknown sprite gives a zero vector, and a known one gives the image's own pixels, not
// window pixels.
TEST_F(WindowDrawing, UnknownSpriteIsSkippedNotDrawnBlank) {
    sprites.Solid("red", 100, 100, Red);
    AddSprite("not_in_library", {0, 0, 0});
    AddSprite("red", {3, 0, 0});
    Engine::Screenshot shot = Render(2);
    auto [px, py] = WindowPixel(0, 0);
    EXPECT_TRUE(Near(shot.Pixel(px, py), BackgroundRgb)) << Str(shot.Pixel(px, py));
    auto [rx, ry] = WindowPixel(3, 0);
    EXPECT_TRUE(Near(shot.Pixel(rx, ry), Red));
    Engine::UIPainter& metrics = Engine::UISystem::Of(world).Metrics();
    EXPECT_EQ(metrics.SpriteSize("not_in_library"), Engine::Vector2{});
    EXPECT_EQ(metrics.SpriteSize("red"), (Engine::Vector2{100, 100}));
}

// Drawing can be switched off for the renderer component alone or for its whole game object, and
// either is enough.
TEST_F(WindowDrawing, DisabledAndInactiveSpritesAreNotDrawn) {
    sprites.Solid("red", 100, 100, Red);
    AddSprite("red", {-2, 0, 0}).SetEnabled(false);
    AddSprite("red", {2, 0, 0}).GetGameObject().SetActive(false);
    Engine::Screenshot shot = Render();
    for (float x : {-2.0f, 2.0f}) {
        auto [px, py] = WindowPixel(x, 0);
        EXPECT_TRUE(Near(shot.Pixel(px, py), BackgroundRgb)) << x;
    }
}

// The canvas keeps its shape and fills the height: 960 / 1920 = 0.5, so it is 1080 * 0.5 = 540
// wide and each bar is (720 - 540) / 2 = 90.
TEST_F(WindowDrawing, WideWindowLetterboxesTheCanvas) {
    options.width = 720;  // wider than 9:16: bars left and right, the canvas 540 wide in the middle
    sprites.Solid("red", 100, 100, Red);
    AddSprite("red", {0, 0, 0});
    AddSprite("red", {-5.3f, 0, 0});  // reaches past the canvas's left edge
    Engine::Screenshot shot = Render();
    ASSERT_EQ(shot.width, 720);
    EXPECT_TRUE(Near(shot.Pixel(360, 480), Red));
    EXPECT_TRUE(Near(shot.Pixel(95, 100), BackgroundRgb));
    // The bars stay black, even where a sprite hangs over the edge.
    EXPECT_TRUE(Near(shot.Pixel(40, 100), {0, 0, 0, 255}));
    // The sprite at x = -5.3 is centred on pixel 360 - 265 = 95 and spans 70 to 120. What lies
    // left of 90 is cut off, so 85 is black while 95 is red.
    EXPECT_TRUE(Near(shot.Pixel(85, 480), {0, 0, 0, 255})) << Str(shot.Pixel(85, 480));
    EXPECT_TRUE(Near(shot.Pixel(95, 480), Red)) << Str(shot.Pixel(95, 480));
}

}  // namespace
