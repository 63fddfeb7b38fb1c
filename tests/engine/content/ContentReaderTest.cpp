/*
 * Feeds JSON text to the content reader and checks the values read and the errors collected.
 * Faults come at two stages: Parse and Load refuse a whole document and leave Ok false, while
 * typed reads such as Int and String run on an accepted document, add an error for a bad value and
 * hand back the caller's default. Both stages append to the ContentErrors passed in, so one
 * collector can gather several files' errors in the order they were met.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentReader.h"

using Engine::ContentErrors;
using Engine::ContentFile;

TEST(ContentReader, ErrorsNameFilePathAndExpectation) {
    ContentErrors errors;
    ContentFile f = ContentFile::Parse(R"({"zones":[{"time":300},{"time":-5},{"time":"long"}],"name":3})",
                                       "content/zones.json", errors);
    // The text is valid JSON, so parsing succeeds; the four errors come from the reads below.
    ASSERT_TRUE(f.Ok());
    auto root = f.Root();
    // The last argument is the lowest value allowed. 300 passes, -5 breaks the limit and "long"
    // has the wrong type, which gives the first two errors in array order.
    root.Array("zones").ForEach([](const Engine::JsonNode& z) { (void)z.Int("time", 0, true, 0); });
    (void)root.String("name");
    (void)root.Float("missing", 1.0f, true);
    ASSERT_EQ(errors.Count(), 4u);
    EXPECT_EQ(errors.All()[0].ToString(),
              "content/zones.json: zones[1].time: expected a whole number >= 0, found -5");
    EXPECT_EQ(errors.All()[1].path, "zones[2].time");
    EXPECT_EQ(errors.All()[2].ToString(), "content/zones.json: name: expected a string");
    EXPECT_EQ(errors.All()[3].path, "missing");
}

TEST(ContentReader, SyntaxErrorAndMissingFileAreReported) {
    ContentErrors errors;
    ContentFile bad = ContentFile::Parse("{\"a\": [1, 2", "content/x.json", errors);
    EXPECT_FALSE(bad.Ok());
    // Takes the path to open and, separately, the name that errors are to carry; the error shows
    // the second.
    ContentFile missing = ContentFile::Load("/nonexistent/holdout.json", "content/y.json", errors);
    EXPECT_FALSE(missing.Ok());
    ASSERT_EQ(errors.Count(), 2u);
    EXPECT_NE(errors.All()[0].expected.find("valid JSON"), std::string::npos);
    EXPECT_EQ(errors.All()[1].file, "content/y.json");
}

TEST(ContentReader, WholeNumbersRejectFractions) {
    ContentErrors errors;
    ContentFile f = ContentFile::Parse(R"({"a": 2.0, "b": 2.5})", "t.json", errors);
    // A number written with a point is accepted as long as its value is whole: 2.0 reads as 2,
    // while 2.5 gives the default 7 and one error.
    EXPECT_EQ(f.Root().Int("a", 0), 2);
    EXPECT_EQ(f.Root().Int("b", 7), 7);
    EXPECT_EQ(errors.Count(), 1u);
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t DeepNesting = 100'000;  // the sanitizers' larger frames overflow sooner
#else
constexpr size_t DeepNesting = 1'000'000;
#endif

// Nested(2) gives [[1]]; the inner text sits inside exactly depth arrays.
std::string Nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}
}  // namespace

// Every document the game reads goes through ContentFile::Parse or ParseJson: a fault comes back as an
// error with its place, never as an exception or a crash.
TEST(ContentReader, RefusedDocumentsNameThePlaceAndNeverThrow) {
    struct Case {
        std::string text;
        const char* path;
        const char* expected;  // part of the expectation
    };
    // A fault inside well-formed text gets a path; text that isn't JSON gets an empty one. Too
    // deep a nest is named by its outermost member, not by a path of 64 steps. The third deep case
    // is never closed, yet it is refused for its depth. The byte C3 starts a UTF-8 pair that the
    // quote breaks off, and FF can't occur in UTF-8.
    const Case cases[] = {
        {R"({"zoneTimePlay": 1e400})", "zoneTimePlay", "range of a double, found 1e400"},
        {R"({"zones": [{"a": 1}, {"a": -1e400}]})", "zones[1].a", "range of a double"},
        {"[1, 2, 1e999]", "[2]", "range of a double"},
        {Nested(DeepNesting), "[0]", "nested at most 64 deep"},
        {R"({"sound": )" + Nested(DeepNesting) + "}", "sound", "nested at most 64 deep"},
        {R"({"a": {"b": )" + std::string(DeepNesting, '['), "a", "nested at most 64 deep"},
        {Nested(static_cast<size_t>(Engine::MaxJsonDepth) + 1), "[0]", "nested at most 64 deep"},
        {"{\"name\": \"caf\xc3\"}", "", "valid JSON"},
        {"{\"name\": \"\xff\xfe\"}", "", "valid JSON"},
        {"{\"a\": [1, 2", "", "valid JSON"},
        {"", "", "valid JSON"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        ContentFile f = ContentFile::Parse(c.text, "content/scene.json", errors);
        // The message is cut to 60 characters because the deep cases run to hundreds of thousands
        // of brackets or more.
        EXPECT_FALSE(f.Ok()) << c.text.substr(0, 60);
        ASSERT_EQ(errors.Count(), 1u) << c.text.substr(0, 60);
        const Engine::ContentError& e = errors.All()[0];
        EXPECT_EQ(e.file, "content/scene.json");
        EXPECT_EQ(e.path, c.path) << c.text.substr(0, 60);
        EXPECT_NE(e.expected.find(c.expected), std::string::npos) << e.ToString();

        // The profile's reader keeps the key order and gives the same verdict.
        Engine::JsonParseError error;
        EXPECT_FALSE(Engine::ParseJson<nlohmann::ordered_json>(c.text, false, &error).has_value());
        EXPECT_EQ(error.path, c.path);
    }
}

TEST(ContentReader, DocumentsUpToTheDepthLimitAreRead) {
    ContentErrors errors;
    ContentFile f = ContentFile::Parse(Nested(static_cast<size_t>(Engine::MaxJsonDepth)), "t.json", errors);
    EXPECT_TRUE(f.Ok()) << errors.Report();
    // Shares the collector with the first document, which left it empty. Comments are accepted,
    // and 1e308 is still below the largest double, about 1.8e308.
    ContentFile g = ContentFile::Parse("// a comment\n{\"a\": 1e308, \"b\": -1e308}", "t.json", errors);
    EXPECT_TRUE(g.Ok()) << errors.Report();
}

// A whole number out of range is refused without being converted first (a huge double cast to an int is
// undefined behaviour).
TEST(ContentReader, WholeNumbersOutOfRangeAreRefusedWithWhatWasFound) {
    struct Case {
        const char* number;
        const char* found;
    };
    // Most values sit at the edge of an integer type. Whole numbers that fit 64 bits are reported
    // digit for digit; 18446744073709551616 is 2 to the 64th, one too many, so it is held as a
    // double and reported in that form.
    const Case cases[] = {
        {"1e300", "1e+300"},
        {"-1e300", "-1e+300"},
        {"18446744073709551616", "1.8446744073709552e+19"},
        {"18446744073709551615", "18446744073709551615"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"2147483648", "2147483648"},
        {"-2147483649", "-2147483649"},
        {"101", "101"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        ContentFile f = ContentFile::Parse(std::string(R"({"n": )") + c.number + "}", "t.json", errors);
        ASSERT_TRUE(f.Ok()) << c.number;
        // A refused number gives the default 7; it isn't pulled to the nearest limit, which would
        // be 100 or -100.
        EXPECT_EQ(f.Root().Int("n", 7, true, -100, 100), 7) << c.number;
        ASSERT_EQ(errors.Count(), 1u) << c.number;
        EXPECT_EQ(errors.All()[0].expected,
                  std::string("expected a whole number from -100 to 100, found ") + c.found);
    }
    ContentErrors errors;
    // Both limits belong to the range. 4294967295 has no upper limit in the Int call but doesn't
    // fit an int, and must not wrap to -1. Its two reads make the two errors.
    ContentFile f = ContentFile::Parse(R"({"a": 100, "b": -100.0, "c": 4294967295})", "t.json", errors);
    EXPECT_EQ(f.Root().Int("a", 0, true, -100, 100), 100);
    EXPECT_EQ(f.Root().Int("b", 0, true, -100, 100), -100);
    EXPECT_EQ(f.Root().Int("c", 0, true, 0), 0);
    EXPECT_EQ(f.Root().Float("c", 0.0f, true, 0.0f, 1e3f), 0.0f);
    EXPECT_EQ(errors.Count(), 2u) << errors.Report();
}
