// Letterbox mapping, atlas packing and line breaking: the backend's arithmetic, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/ShelfPacker.h"
#include "engine/backend/sdl/TextLayout.h"

namespace {

using Engine::Letterbox;
using Engine::Vector2;

TEST(Letterbox, FitsTheCanvasAndMapsBothWays) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    // The scale is the smaller of the two side ratios. For 720 × 960 these are 0.667 and 0.5, so
    // the canvas is 540 wide and the other 180 pixels are split into two bars of 90.
    const Case cases[] = {
        {540, 960, 0.5f, 0, 0},     // exactly 9:16
        {720, 960, 0.5f, 90, 0},    // wide: bars left and right
        {540, 1200, 0.5f, 0, 120},  // tall: bars above and below
        {2160, 3840, 2.0f, 0, 0},   // larger than the canvas
    };
    for (const Case& c : cases) {
        Letterbox l = Letterbox::Fit(c.w, c.h, 1080, 1920);
        EXPECT_FLOAT_EQ(l.Scale(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.OffsetX(), c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.OffsetY(), c.offsetY) << c.w << "x" << c.h;
        // The canvas's bottom-left corner is the view's bottom-left window pixel; y flips.
        Vector2 bl = l.CanvasToWindow({0, 0});
        EXPECT_FLOAT_EQ(bl.x, c.offsetX);
        // Window y runs down, so canvas y = 0 lands at the bottom of the view: 120 + 960 = 1080 in
        // the 540 × 1200 window.
        EXPECT_FLOAT_EQ(bl.y, c.offsetY + 1920 * c.scale);
        Vector2 p = l.WindowToCanvas(l.CanvasToWindow({123, 456}));
        EXPECT_NEAR(p.x, 123, 1e-3);
        EXPECT_NEAR(p.y, 456, 1e-3);
    }
    // The canvas covers window x 90 to 630 here, and the probes lie one pixel to either side of
    // its edges.
    Letterbox wide = Letterbox::Fit(720, 960, 1080, 1920);
    EXPECT_FALSE(wide.OnCanvas({89, 10}));
    EXPECT_TRUE(wide.OnCanvas({91, 10}));
    EXPECT_FALSE(wide.OnCanvas({631, 10}));
}

TEST(ShelfPacker, PlacesEveryFittingRectWithoutOverlapAcrossPages) {
    std::vector<std::pair<int, int>> sizes;
    // The formula gives mixed but repeatable sizes, 20 to 109 wide and 10 to 79 high, so each fits
    // a 256-pixel page.
    for (int i = 0; i < 60; ++i) sizes.emplace_back(20 + (i * 37) % 90, 10 + (i * 53) % 70);
    sizes.emplace_back(300, 10);  // wider than a page
    Engine::ShelfPacker packer(256, 1);
    auto placed = packer.Pack(sizes);
    ASSERT_EQ(placed.size(), sizes.size());
    EXPECT_EQ(placed.back().page, -1);
    EXPECT_GT(packer.PageCount(), 1);
    // Stops before the last entry, the oversized one, which has no page and no position to check.
    for (size_t i = 0; i + 1 < sizes.size(); ++i) {
        const auto& a = placed[i];
        ASSERT_GE(a.page, 0) << i;
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        // One pixel of padding has to remain between the rectangle and the page's edge.
        EXPECT_LE(a.x + sizes[i].first + 1, 256);
        EXPECT_LE(a.y + sizes[i].second + 1, packer.PageHeights()[static_cast<size_t>(a.page)]);
        for (size_t j = i + 1; j + 1 < sizes.size(); ++j) {
            const auto& b = placed[j];
            // Positions are relative to a page, so rectangles on different pages cannot collide.
            if (a.page != b.page) continue;
            bool apart = a.x + sizes[i].first + 1 <= b.x || b.x + sizes[j].first + 1 <= a.x ||
                         a.y + sizes[i].second + 1 <= b.y || b.y + sizes[j].second + 1 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

// Every code point 10 pixels wide.
float TenEach(std::string_view s) {
    return 10.0f * static_cast<float>(Engine::TextLayout::CodePoints(s).size());
}

TEST(TextLayout, BreaksAtSpacesBetweenChineseCharactersAndInsideOverlongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A width of 0 sets no limit, so only a newline breaks the text. At 75, "one two" takes 70 and
    // fits. Spaces at a break are dropped, even two in a row.
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 75, {"one two", "three"}},
        {"one  two", 30, {"one", "two"}},
        {"first\nsecond", 0, {"first", "second"}},
        {"等级提升了", 30, {"等级提", "升了"}},
        {"等级，提升", 20, {"等", "级，", "提升"}},  // a comma never starts a line
        {"Level 等级", 60, {"Level", "等级"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"", 50, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::TextLayout::BreakLines(c.text, c.width, TenEach), c.lines)
            << c.text << " @" << c.width;
}

TEST(TextLayout, MalformedUtf8CountsByteByByte) {
    std::string bad = "a\xE7\xAD";  // a three-byte sequence cut short
    auto cps = Engine::TextLayout::CodePoints(bad);
    ASSERT_EQ(cps.size(), 3u);
    // The whole three-byte character counts once, so these four bytes give two code points.
    EXPECT_EQ(Engine::TextLayout::CodePoints("等a").size(), 2u);
}

}  // namespace
