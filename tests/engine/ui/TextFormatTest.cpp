/*
 * Checks how numbered placeholders in a pattern are replaced, first through FormatText and then
 * through a Text label that keeps its pattern. Text that is no valid placeholder, or whose index
 * has no argument, has to come out unchanged.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/ui/TextFormat.h"

using namespace Engine;

TEST(TextFormat, FillsNumberedPlaceholders) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    // Doubled braces give single literal ones, and {10} is read as index ten rather than as 1
    // followed by 0.
    const Case cases[] = {
        {"{0} / {1}", {"3", "5"}, "3 / 5"},
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
        {"Collect {0} coins", {"250"}, "Collect 250 coins"},
        {"no placeholders", {"x"}, "no placeholders"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
        {"{2} has no argument", {"x"}, "{2} has no argument"},
        {"{x} {} { {0", {"a"}, "{x} {} { {0"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"等级.{0}", {"7"}, "等级.7"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(TextFormat, NumbersReadAsOnScreen) {
    EXPECT_EQ(FormatText("{0}|{1}|{2}|{3}", 5.0f, 0.1f, 12.5f, 1000000.0f), "5|0.1|12.5|1000000");
    // Negative zero has to lose its sign.
    EXPECT_EQ(FormatText("{0}|{1}|{2}", -0.0f, -3, 2.25), "0|-3|2.25");
    EXPECT_EQ(FormatText("{0} {1}", std::string("a"), "b"), "a b");
}

TEST(TextFormat, LabelsKeepTheirPatternForNewArguments) {
    UITest::Kit kit;
    UIElement& e = kit.Element("Cooldown", nullptr, {540, 960}, {400, 100});
    Text& label = e.GetGameObject().AddComponent<Text>();
    label.SetFormat("下一次免费: {0}", "59:00");
    EXPECT_EQ(label.GetText(), "下一次免费: 59:00");
    // The pattern from SetFormat is reused here; SetText below replaces it with literal text, so
    // its {0} stays.
    label.SetArguments("58:59");
    EXPECT_EQ(label.GetText(), "下一次免费: 58:59");
    EXPECT_EQ(kit.ui.TextOf("Cooldown"), "下一次免费: 58:59");
    label.SetText("{0} stays");
    EXPECT_EQ(label.GetText(), "{0} stays");
}
