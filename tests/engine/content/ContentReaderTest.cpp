#include <gtest/gtest.h>

#include "engine/content/ContentReader.h"

using Engine::ContentErrors;
using Engine::ContentFile;

TEST(ContentReader, ErrorsNameFilePathAndExpectation) {
    ContentErrors errors;
    ContentFile f = ContentFile::Parse(R"({"zones":[{"time":300},{"time":-5},{"time":"long"}],"name":3})",
                                       "content/zones.json", errors);
    ASSERT_TRUE(f.Ok());
    auto root = f.Root();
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
    ContentFile missing = ContentFile::Load("/nonexistent/holdout.json", "content/y.json", errors);
    EXPECT_FALSE(missing.Ok());
    ASSERT_EQ(errors.Count(), 2u);
    EXPECT_NE(errors.All()[0].expected.find("valid JSON"), std::string::npos);
    EXPECT_EQ(errors.All()[1].file, "content/y.json");
}

TEST(ContentReader, WholeNumbersRejectFractions) {
    ContentErrors errors;
    ContentFile f = ContentFile::Parse(R"({"a": 2.0, "b": 2.5})", "t.json", errors);
    EXPECT_EQ(f.Root().Int("a", 0), 2);
    EXPECT_EQ(f.Root().Int("b", 7), 7);
    EXPECT_EQ(errors.Count(), 1u);
}
