/*
 * Loads sprite definitions from JSON, has the library turn them into bitmaps, and checks the
 * pixels, the generated ids and the reported errors. The first test stands apart and feeds the
 * expression evaluator directly. Tests with small valid JSON go through LoadOk, while those on
 * broken input read ContentErrors themselves. The last two load the shipped sprite file from
 * HOLDOUT_CONTENT_DIR, so a change to the art alone can make them fail. Each test builds its own
 * library, so their order does not matter.
 */
#include "engine/render/SpriteLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/render/SpriteExpression.h"

using namespace Engine;

namespace {

// A function that returns a value cannot use ASSERT, so after a failed load the error report is
// printed and the caller goes on with whatever the library holds.
SpriteLibrary LoadOk(const std::string& json) {
    SpriteLibrary library;
    ContentErrors errors;
    EXPECT_TRUE(library.LoadText(json, "sprites.json", errors)) << errors.Report();
    return library;
}

// Compares coverage and ignores colour, so a recoloured variant counts as the same drawing.
bool SameAlpha(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y).a != b.At(x, y).a) return false;
    return true;
}

// The size check has to come first: std::equal takes its length from a alone and would otherwise
// run over a b of another size.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + static_cast<size_t>(a.Pitch()) * a.Height(), b.Data());
}

const double Pi = 3.14159265358979;

}  // namespace

TEST(SpriteExpression, EvaluatesArithmeticParametersAndFunctions) {
    // Names arrive here without their leading "$". Returning nullopt marks a name as unknown,
    // which makes the whole evaluation fail.
    SpriteExpression::Lookup lookup = [](std::string_view name, std::string&) -> std::optional<float> {
        if (name == "t") return 0.25f;
        if (name == "step") return 4.0f;
        return std::nullopt;
    };
    struct Case {
        const char* text;
        float value;
    };
    // Angles are in degrees: $t * 360 is 90, whose sine is 1. The minus sign applies to the
    // parameter, so -$step / 2 is -4 / 2 = -2, and lerp(10, 20, 0.25) is 10 + 0.25 * 10 = 12.5.
    for (const Case& c : std::vector<Case>{{"1 + 2 * 3", 7},
                                           {"(1 + 2) * 3", 9},
                                           {"-$step / 2", -2},
                                           {"10 % 4", 2},
                                           {"sin($t * 360)", 1},
                                           {"cos(180)", -1},
                                           {"max(abs(-3), min(2, 5))", 3},
                                           {"lerp(10, 20, $t)", 12.5f},
                                           {"floor(2.7) + sqrt(16)", 6}}) {
        std::string error;
        std::optional<float> v = SpriteExpression::Evaluate(c.text, lookup, error);
        // Must be an ASSERT, because the next check dereferences the optional.
        ASSERT_TRUE(v) << c.text << ": " << error;
        EXPECT_NEAR(*v, c.value, 1e-5) << c.text;
    }
    // Both strings are valid arithmetic, yet they have to be refused with an error, so the
    // evaluator must keep a nesting limit below these depths.
    const std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
    const std::string negations = std::string(5000, '-') + "1";
    // Division by zero is an error rather than infinity, and input left over after a complete
    // expression, as in "1 2", is refused. A bare "step" fails although the lookup knows that
    // name, because a parameter needs its "$".
    for (const std::string& bad : std::vector<std::string>{"3 +", "$nope", "2 / 0", "foo(1)", "sin(1, 2)",
                                                           "(1", "1 2", "step", deep, negations}) {
        std::string error;
        EXPECT_FALSE(SpriteExpression::Evaluate(bad, lookup, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(SpriteLibrary, FramesBasesAndVariantsShareOneDrawing) {
    // $frame runs from 0 to 2, so the offset is -20, 0 and 20. On a 64 pixel canvas with its
    // origin in the middle, this puts the dot at columns 12, 32 and 52.
    SpriteLibrary lib = LoadOk(R"({
      "parts": { "dot": { "params": { "r": 5 }, "shapes": [ { "type": "circle", "radius": "$r", "fill": "@c" } ] } },
      "sprites": [
        { "id": "walk", "size": [64, 64], "pivot": [0.5, 0.1], "ppu": 32, "frames": 3, "colors": { "c": "#ff0000" },
          "shapes": [ { "type": "use", "part": "dot", "offset": ["-20 + 20 * $frame", 0], "params": { "r": 8 } } ] },
        { "id": "walk_blue", "base": "walk", "colors": { "c": "#0000ff" } },
        { "id": "walk_still", "base": "walk_1" },
        { "id": "walk_flash", "base": "walk_0", "silhouette": "#ffffff80" },
        { "id": "hidden", "abstract": true, "size": [8, 8], "shapes": [] }
      ] })");
    // Ids follow the order of the file, with the frame number appended to animated sprites. A base
    // that names the whole animation passes on all three frames, while one that names a single
    // frame, such as "walk_1", gives one sprite without a number. Abstract entries get no id.
    EXPECT_EQ(lib.Ids(), (std::vector<std::string>{"walk_0", "walk_1", "walk_2", "walk_blue_0", "walk_blue_1",
                                                   "walk_blue_2", "walk_still", "walk_flash"}));
    // Each frame moves the dot; the variant keeps the shape and changes the colour.
    EXPECT_EQ(lib.Get("walk_0").At(12, 32).a, 255);
    EXPECT_EQ(lib.Get("walk_2").At(12, 32).a, 0);
    EXPECT_EQ(lib.Get("walk_2").At(52, 32).a, 255);
    // The radius of 8 passed by the sprite replaces the part's default of 5, which would cover
    // only about 79 pixels instead of 201.
    EXPECT_NEAR(lib.Get("walk_1").CoveredArea(), Pi * 64, 2.0);
    EXPECT_TRUE(SameAlpha(lib.Get("walk_0"), lib.Get("walk_blue_0")));
    EXPECT_EQ(lib.Get("walk_blue_0").At(12, 32), (Bitmap::Pixel{0, 0, 255, 255}));
    EXPECT_TRUE(SamePixels(lib.Get("walk_1"), lib.Get("walk_still")));
    // The hit flash is the silhouette of a frame.
    EXPECT_EQ(lib.Get("walk_flash").At(12, 32), (Bitmap::Pixel{255, 255, 255, 128}));
    // Frame 0 has its dot at column 12, so the silhouette leaves column 52 empty.
    EXPECT_EQ(lib.Get("walk_flash").At(52, 32).a, 0);
    // Placement data comes along with the base.
    const SpriteInfo* still = lib.Find("walk_still");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->pixelsPerUnit, 32.0f);
    EXPECT_EQ(still->pivot, (Vector2{0.5f, 0.1f}));
    // 64 pixels at 32 pixels per unit make 2 world units.
    EXPECT_EQ(still->WorldSize(), (Vector2{2.0f, 2.0f}));
}

TEST(SpriteLibrary, SpaceIsYUpFromTheCentreAndShapesComposeWithTheirTransforms) {
    // A point (x, y) lands at column width / 2 + x and row height / 2 - y. The box of "up" covers
    // y from 10 to 20, which on a 40 pixel picture gives rows 0 to 10.
    SpriteLibrary lib = LoadOk(R"({ "sprites": [
        { "id": "up", "size": [40, 40], "shapes": [ { "type": "box", "center": [0, 15], "size": [10, 10], "fill": "#ffffff" } ] },
        { "id": "mirrored", "size": [40, 40], "shapes": [
          { "type": "circle", "center": [12, 0], "radius": 4, "fill": "#ffffff", "mirror": "x" } ] },
        { "id": "repeated", "size": [80, 20], "shapes": [
          { "type": "circle", "center": [-30, 0], "radius": 4, "fill": "#ffffff", "repeat": 4, "offsetStep": [20, 0] } ] },
        { "id": "turned", "size": [40, 40], "shapes": [
          { "type": "box", "center": [0, 10], "size": [4, 20], "fill": "#ffffff", "rotation": 90 } ] },
        { "id": "pair", "size": [40, 40], "shapes": [
          { "type": "sprite", "sprite": "up" }, { "type": "sprite", "sprite": "up", "rotation": 180 } ] },
        { "id": "shaded", "size": [20, 20], "shapes": [
          { "type": "box", "size": [10, 10], "fill": "#808080" },
          { "type": "box", "size": [20, 4], "fill": "#ff0000", "blend": "atop" } ] },
        { "id": "darker", "size": [8, 8], "colors": { "c": "#c08040" }, "shapes": [
          { "type": "box", "size": [8, 8], "fill": "@c-0.5*0.5" } ] }
      ] })");
    EXPECT_EQ(lib.Get("up").At(20, 4).a, 255);  // +y is the top of the picture
    EXPECT_EQ(lib.Get("up").At(20, 35).a, 0);
    // Mirroring keeps the original at x = 12 and adds a copy at x = -12, so two circles of radius
    // 4 are covered. The copy is centred on column 8.
    EXPECT_NEAR(lib.Get("mirrored").CoveredArea(), 2 * Pi * 16, 1.5);
    EXPECT_EQ(lib.Get("mirrored").At(7, 20).a, 255);
    // Four copies spaced 20 apart have their centres at x = -30, -10, 10 and 30, which are columns
    // 10, 30, 50 and 70.
    EXPECT_NEAR(lib.Get("repeated").CoveredArea(), 4 * Pi * 16, 2.5);
    EXPECT_EQ(lib.Get("repeated").At(70, 10).a, 255);
    // A rotation turns a shape about its own centre.
    EXPECT_EQ(lib.Get("turned").At(12, 10).a, 255);
    // The upright 4 by 20 box now lies flat over columns 10 to 30 and rows 8 to 12, so the middle
    // of the picture stays empty.
    EXPECT_EQ(lib.Get("turned").At(20, 20).a, 0);
    // The second copy is turned by half a circle about the middle of the picture, which takes the
    // box from the top rows to the bottom ones. Both ends are filled.
    EXPECT_EQ(lib.Get("pair").At(20, 35).a, 255);
    EXPECT_EQ(lib.Get("pair").At(20, 4).a, 255);
    // Atop paints inside what is drawn and nowhere else.
    EXPECT_EQ(lib.Get("shaded").At(10, 10), (Bitmap::Pixel{255, 0, 0, 255}));
    // The grey box covers only columns 5 to 15, while the red bar spans all 20. Column 1 therefore
    // has nothing underneath for the bar to paint on.
    EXPECT_EQ(lib.Get("shaded").At(1, 10).a, 0);
    // The "-0.5" halves the colour channels, (192, 128, 64) to (96, 64, 32), and the "*0.5" halves
    // the alpha to 128.
    EXPECT_EQ(lib.Get("darker").At(4, 4), (Bitmap::Pixel{96, 64, 32, 128}));
}

TEST(SpriteLibrary, BorderWrapsTheFinishedSilhouette) {
    SpriteLibrary lib = LoadOk(R"({ "sprites": [
        { "id": "plain", "size": [40, 40], "shapes": [ { "type": "circle", "radius": 10, "fill": "#ff0000" } ] },
        { "id": "bordered", "base": "plain", "border": { "color": "#000000", "width": 3 } } ] })");
    const Bitmap& b = lib.Get("bordered");
    // The border adds its full width outside the circle, so the radius grows from 10 to 13 and the
    // area to about 531.
    EXPECT_NEAR(b.CoveredArea(), Pi * 13 * 13, 6.0);
    EXPECT_EQ(b.At(20, 20), (Bitmap::Pixel{255, 0, 0, 255}));  // the sprite stays on top
    // The centre of this pixel is about 11.5 from the middle, between the old radius of 10 and the
    // new one of 13.
    EXPECT_EQ(b.At(20, 8), (Bitmap::Pixel{0, 0, 0, 255}));     // the band lies outside it
}

TEST(SpriteLibrary, WrappedScatterMakesSeamlessRepeatableTiles) {
    const char* json = R"({ "sprites": [ { "id": "tile", "size": [64, 64], "shapes": [
        { "type": "box", "size": [64, 64], "fill": "#204020" },
        { "type": "scatter", "seed": 3, "count": 40, "area": [64, 64], "wrap": true, "scaleRange": [0.5, 1.5],
          "colors": { "g": ["#80ff80", "#ffffff"] }, "shapes": [ { "type": "circle", "radius": 5, "fill": "@g" } ] } ] } ] })";
    // Two separate libraries load the same text, so equal pixels show that the scatter depends on
    // the JSON and its seed and on nothing carried over between loads.
    SpriteLibrary a = LoadOk(json), b = LoadOk(json);
    EXPECT_TRUE(SamePixels(a.Get("tile"), b.Get("tile")));
    // Across a seam the picture changes no more than between neighbouring columns inside it.
    const Bitmap& t = a.Get("tile");
    // Mean absolute difference of the red channel between two columns. The 8-bit values are
    // promoted to int before the subtraction, so a negative difference does not wrap.
    auto columnStep = [&](int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < t.Height(); ++y) sum += std::abs(t.At(x0, y).r - t.At(x1, y).r);
        return sum / t.Height();
    };
    auto rowStep = [&](int y0, int y1) {
        double sum = 0;
        for (int x = 0; x < t.Width(); ++x) sum += std::abs(t.At(x, y0).r - t.At(x, y1).r);
        return sum / t.Width();
    };
    // Average step over the 62 neighbouring pairs from 1|2 to 62|63. It is the yardstick for both
    // seams, the horizontal one included.
    double inside = 0;
    for (int x = 1; x < 63; ++x) inside += columnStep(x, x + 1) / 62;
    // Column 63 touches column 0 when the tile is repeated. The factor of 3 and the extra 2 leave
    // room for a circle edge that happens to fall on the seam; a picture cut off at the border
    // would be expected to jump further.
    EXPECT_LT(columnStep(63, 0), 3 * inside + 2);
    EXPECT_LT(rowStep(63, 0), 3 * inside + 2);
}

TEST(SpriteLibrary, LookupsReportWhatIsMissing) {
    SpriteLibrary lib = LoadOk(R"({ "sprites": [ { "id": "a", "size": [4, 4], "shapes": [] } ] })");
    EXPECT_TRUE(lib.Has("a"));
    EXPECT_FALSE(lib.Has("b"));
    // Find answers an unknown id with null, whereas Get hands back a picture that can be drawn, so
    // use Has or Find to tell whether a sprite exists.
    EXPECT_EQ(lib.Find("b"), nullptr);
    EXPECT_FALSE(lib.Get("b").Empty());  // a placeholder, not a crash
    // The result keeps the order of the question and drops the ids that are present.
    EXPECT_EQ(lib.MissingIds({"b", "a", "c"}), (std::vector<std::string>{"b", "c"}));
}

TEST(SpriteLibrary, MalformedFilesNameTheFilePathAndExpectation) {
    struct Case {
        std::string sprites;  // the "sprites" array, or the whole file when it starts with '{'
        const char* path;
        const char* expected;
    };
    const std::string circle = R"({ "type": "circle", "radius": 4, "fill": "#ffffff" })";
    // Each case gives the path where the error must be reported and a piece of its message.
    // Generated ids count as taken: two frames of "a" make "a_0" and "a_1", which clashes with a
    // later "a_1". An error inside a part is reported at the part's own path, with the sprite
    // being built named in the message. In the shape limit case the group asks for 200 * 150 =
    // 30000 circles on top of the first 1000, which passes 20000, and the inner circle is blamed.
    const std::vector<Case> cases = {
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "blob" }] }])", "sprites[0].shapes[0].type",
         "unknown shape type \"blob\""},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "circle", "radius": 2, "fill": "#12345" }] }])",
         "sprites[0].shapes[0].fill", "expected a colour"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "circle", "radius": 2, "fill": "#ff00gg" }] }])",
         "sprites[0].shapes[0].fill", "expected a colour"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "circle", "radius": -4 }] }])",
         "sprites[0].shapes[0].radius", "expected a number >= 0, found -4"},
        {R"([{ "id": "a", "size": [-8, 8], "shapes": [] }])", "sprites[0].size[0]",
         "expected a whole number from 1 to 1024"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "box", "size": [4, -1] }] }])",
         "sprites[0].shapes[0].size[1]", "expected a number >= 0"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [] }, { "id": "a", "size": [8, 8], "shapes": [] }])",
         "sprites[1].id", "duplicate sprite id \"a\""},
        {R"([{ "id": "a", "size": [8, 8], "frames": 2, "shapes": [] }, { "id": "a_1", "size": [8, 8], "shapes": [] }])",
         "sprites[1].id", "duplicate sprite id \"a_1\""},
        {R"([{ "id": "Enemy-1", "size": [8, 8], "shapes": [] }])", "sprites[0].id", "lower case"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "circle", "radus": 4 }] }])",
         "sprites[0].shapes[0].radus", "unexpected key \"radus\""},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "use", "part": "wheel" }] }])",
         "sprites[0].shapes[0].part", "unknown part \"wheel\""},
        {R"([{ "id": "a", "base": "nothing" }])", "sprites[0].base", "unknown base sprite \"nothing\""},
        {R"([{ "id": "a", "base": "b" }, { "id": "b", "base": "a" }])", "sprites[0].base", "is its own base"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "circle", "radius": "$rr * 2" }] }])",
         "sprites[0].shapes[0].radius", "unknown parameter '$rr'"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "circle", "radius": "3 +" }] }])",
         "sprites[0].shapes[0].radius", "expected a number or an expression"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "polygon", "d": "M 0 0 K 3 3" }] }])",
         "sprites[0].shapes[0].d", "expected path data"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "box", "size": [2, 2],
              "fill": { "type": "linear", "from": [0, 0], "to": [1, 0], "stops": ["#ffffff"] } }] }])",
         "sprites[0].shapes[0].fill.stops", "expected at least two stops"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "circle", "radius": 2, "fill": "@body" }] }])",
         "sprites[0].shapes[0].fill", "unknown colour '@body'"},
        {R"([{ "id": "a", "size": [8, 8] }])", "sprites[0].shapes", "expected an array of shapes"},
        {R"({ "parts": { "p": { "shapes": [{ "type": "circle", "radius": "$r" }] } },
              "sprites": [{ "id": "a", "size": [8, 8], "shapes": [{ "type": "use", "part": "p", "params": { "r": -1 } }] }] })",
         "parts.p.shapes[0].radius", "found -1 (while building sprite 'a')"},
        {R"([{ "id": "a", "size": [8, 8], "shapes": [{ "type": "circle", "radius": 1, "fill": "#ffffff",
              "repeat": 1000, "offsetStep": [0.001, 0], "scale": 1 },
            { "type": "group", "repeat": 200, "shapes": [{ "type": "circle", "radius": 1, "repeat": 150 }] }] }])",
         "sprites[0].shapes[1].shapes[0]", "expected at most 20000 shapes"},
        {R"({ "sprites": [], "palette": {} })", "palette", "unexpected key \"palette\""},
        {R"({ "sprites": [ )", "", "expected valid JSON"},
    };
    for (const Case& c : cases) {
        // A bare array is wrapped into a whole file here, which is why the expected paths begin
        // with "sprites[0]". Text that starts with '{' is loaded unchanged, so a case can bring
        // its own parts, extra keys or broken JSON.
        std::string json = c.sprites[0] == '{' ? c.sprites : R"({ "sprites": )" + c.sprites + " }";
        SpriteLibrary lib;
        ContentErrors errors;
        EXPECT_FALSE(lib.LoadText(json, "content/sprites.json", errors)) << json;
        // An ASSERT, because calling front() on an empty list is undefined.
        ASSERT_FALSE(errors.Empty()) << json;
        // Only the first error is compared. Others may follow it, so the order in which errors are
        // recorded matters to these cases.
        const ContentError& e = errors.All().front();
        EXPECT_EQ(e.file, "content/sprites.json");
        EXPECT_EQ(e.path, c.path) << errors.Report();
        // A substring is enough, which lets the rest of the message be reworded without touching
        // the table.
        EXPECT_NE(e.expected.find(c.expected), std::string::npos) << errors.Report();
    }
}

TEST(SpriteLibrary, SpriteWithAnErrorIsLeftOutAndTheRestAreMade) {
    SpriteLibrary lib;
    ContentErrors errors;
    // A false result means that something was wrong, not that the library is empty: the valid
    // sprite can still be used.
    EXPECT_FALSE(lib.LoadText(R"({ "sprites": [
        { "id": "bad", "size": [8, 8], "shapes": [{ "type": "circle", "radius": -1 }] },
        { "id": "good", "size": [8, 8], "shapes": [{ "type": "circle", "radius": 2, "fill": "#ffffff" }] } ] })",
                              "sprites.json", errors));
    // Exactly one error: the bad radius must not lead to follow-up errors for the sprite that was
    // left out.
    EXPECT_EQ(errors.Count(), 1u);
    EXPECT_FALSE(lib.Has("bad"));
    EXPECT_TRUE(lib.Has("good"));
}

// The shipped art: it loads cleanly, has every sprite the game names, and the contact sheet of it is
// written next to the test program (build/dev/tests/sprites_sheet.png) to look at while drawing.
TEST(SpriteLibrary, ShippedSpritesLoadWithEverySpriteTheGameDraws) {
    SpriteLibrary lib;
    ContentErrors errors;
    ASSERT_TRUE(
        lib.LoadFile(std::string(HOLDOUT_CONTENT_DIR) + "/sprites.json", "content/sprites.json", errors))
        << errors.Report();
    // Collects the ids and asks for them in one go, so that a failure lists all the missing ones
    // together. An id must match the sprite file letter for letter, unusual spellings included.
    std::vector<std::string> wanted;
    // Seven vehicles with three pictures each give 21 ids, such as "vehicle_machine_gun_body".
    for (const char* v :
         {"machine_gun", "flame_gun", "rocket_gun", "canon_gun", "short_gun", "blade_saw_gun", "lazer_gun"})
        for (const char* part : {"_body", "_gun", "_icon"})
            wanted.push_back(std::string("vehicle_") + v + part);
    // Each enemy and boss needs four frames numbered from 0 and one flash picture, for example
    // "enemy_bat_0" to "enemy_bat_3" and "enemy_bat_flash".
    for (const char* e : {"enemy_walker", "enemy_runner", "enemy_brute", "enemy_bat", "enemy_drone",
                          "enemy_shooter", "enemy_splitter", "enemy_shadow", "enemy_exploder", "enemy_ghost",
                          "enemy_spider", "enemy_beetle", "boss_golem", "boss_king", "boss_demon"}) {
        for (int f = 0; f < 4; ++f) wanted.push_back(std::string(e) + "_" + std::to_string(f));
        wanted.push_back(std::string(e) + "_flash");
    }
    // Several animations are represented by one frame only, such as "fx_explosion_5", so a gap
    // among their other frames would not show up here.
    for (const char* id : {"bullet_machine_gun",
                           "bullet_rocket",
                           "bullet_cannon",
                           "bullet_blade_saw",
                           "bullet_shotgun_pellet",
                           "fx_flame_puff_0",
                           "bullet_laser_beam",
                           "bullet_lightning_0",
                           "bullet_lightning_link_0",
                           "bullet_molotov",
                           "fx_fire_puddle_0",
                           "bullet_tesla_ball_0",
                           "bullet_saw_blade",
                           "bullet_shock_wave",
                           "bullet_shock_zone",
                           "bullet_gravity_tower_outer",
                           "bullet_gravity_tower_inner",
                           "bullet_shield",
                           "drone_a",
                           "drone_b",
                           "bullet_drone_bomb",
                           "bullet_spear",
                           "bullet_spear_ground",
                           "enemy_bullet",
                           "boss_bullet",
                           "item_coin_small",
                           "item_coin_normal",
                           "item_coin_big",
                           "item_magnet",
                           "item_bomb",
                           "item_heal",
                           "exp_1",
                           "exp_5",
                           "exp_20",
                           "exp_100",
                           "item_boss_chest",
                           "item_endless_key",
                           "chest_breakable",
                           "chest_breakable_broken",
                           "chest_wooden_closed",
                           "chest_wooden_open",
                           "chest_silver_closed",
                           "chest_silver_open",
                           "chest_golden_closed",
                           "chest_golden_open",
                           "fx_explosion_5",
                           "fx_hit_spark_2",
                           "fx_death_puff_3",
                           "fx_heal_sparkle_2",
                           "fx_level_up_3",
                           "fx_electric_shock_2",
                           "ui_joystick_base",
                           "ui_joystick_knob",
                           "ui_star_full",
                           "ui_star_empty",
                           "ui_panel",
                           "ui_icon_coin",
                           "ui_icon_skull",
                           "ui_icon_heart",
                           "icon_skill_machine_gun",
                           "icon_skill_drone_support_evole",
                           "icon_skill_crit_incease"})
        wanted.push_back(id);
    for (const char* zone : {"grass", "desert", "snow", "lava", "city", "swamp"})
        for (int v = 0; v < 2; ++v) wanted.push_back(std::string("tile_") + zone + "_" + std::to_string(v));
    // Comparing with an empty list, rather than testing for emptiness, makes the failure message
    // print the missing ids.
    EXPECT_EQ(lib.MissingIds(wanted), std::vector<std::string>{});

    // Goes through everything that was loaded, not just the wanted ids, so a newly added sprite is
    // checked without being listed above.
    for (const std::string& id : lib.Ids()) {
        const SpriteInfo* s = lib.Find(id);
        EXPECT_GT(s->image.CoveredArea(), 1.0) << id << " is empty";
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        if (id.rfind("tile_", 0) == 0) {
            EXPECT_EQ(s->pixelsPerUnit, 50.0f) << id;  // the looping map sizes tiles at 50 pixels per unit
            // A tile without holes covers its full area. One fully transparent pixel uses up the
            // tolerance of 1, and anything beyond it fails.
            EXPECT_NEAR(s->image.CoveredArea(), s->image.Width() * s->image.Height(), 1.0)
                << id << " has holes";
        }
    }

    // On Linux this link leads to the running program, so the sheet lands beside it whatever the
    // working directory is.
    const std::string sheet =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sprites_sheet.png").string();
    std::string error;
    ASSERT_TRUE(lib.WriteContactSheet(sheet, "", 1, &error)) << error;
    // Reads the written file back, so that a damaged or incomplete PNG fails here and not only
    // when somebody opens it.
    std::optional<Bitmap> back = Bitmap::LoadPng(sheet, &error);
    ASSERT_TRUE(back) << error;
    // ContactSheet is called with its defaults, so this holds only while they give the same sheet
    // as the arguments passed to WriteContactSheet.
    EXPECT_TRUE(SamePixels(*back, lib.ContactSheet()));
}

// The ground is laid from a tile's variants in any order: every variant must meet every other one (and
// itself) without an edge, so the band along each side is the same in all of them.
TEST(SpriteLibrary, ShippedGroundTileVariantsMeetWithoutSeams) {
    SpriteLibrary lib;
    ContentErrors errors;
    ASSERT_TRUE(
        lib.LoadFile(std::string(HOLDOUT_CONTENT_DIR) + "/sprites.json", "content/sprites.json", errors))
        << errors.Report();
    // Width in pixels of the strip along each side that has to be the same in all variants of a
    // tile. Inside it the variants are free to differ.
    constexpr int Band = 6;
    int tiles = 0;
    for (const std::string& id : lib.Ids()) {
        // Only variant 0 of a tile starts a comparison; the others are reached from it by counting
        // up.
        if (id.rfind("tile_", 0) != 0 || id.size() < 2 || id.substr(id.size() - 2) != "_0") continue;
        ++tiles;
        // Cuts off the final digit: "tile_grass_0" becomes "tile_grass_".
        const std::string stem = id.substr(0, id.size() - 1);
        const Bitmap& first = lib.Get(id);
        // Comparing each variant with variant 0 is enough, since bands equal to the same one are
        // equal to each other. Counting stops at the first number that is absent, so variants must
        // be numbered without gaps to be checked.
        for (int k = 1; lib.Has(stem + std::to_string(k)); ++k) {
            SCOPED_TRACE(stem + std::to_string(k));
            const Bitmap& other = lib.Get(stem + std::to_string(k));
            // The sizes are asserted before the loops, because both pictures are read at
            // coordinates taken from the first.
            ASSERT_EQ(other.Width(), first.Width());
            ASSERT_EQ(other.Height(), first.Height());
            // Counting the pixels gives one failure per variant instead of one for each differing
            // pixel.
            int differing = 0;
            for (int y = 0; y < first.Height(); ++y)
                for (int x = 0; x < first.Width(); ++x) {
                    // On a tile 64 pixels wide these are columns 0 to 5 and 58 to 63, and rows
                    // likewise. Corners belong to the band too, as four tiles meet there.
                    const bool edge = x < Band || y < Band || x >= first.Width() - Band ||
                                      y >= first.Height() - Band;
                    if (edge && !(first.At(x, y) == other.At(x, y))) ++differing;
                }
            EXPECT_EQ(differing, 0) << "pixels of the edge band that differ from " << id;
        }
    }
    // Without this the test would pass with nothing compared if no id matched the naming pattern.
    EXPECT_GE(tiles, 5);
}
