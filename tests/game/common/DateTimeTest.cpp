/*
 * Date-times are checked as text, as instants and as calendar fields. Most cases write a value
 * with ToIsoString or read one with ParseIso, under a time zone fixed by a scoped guard so that
 * local results do not depend on the machine. A tick is 100 nanoseconds, so a full second has
 * 10,000,000 of them.
 */
#include "game/common/DateTime.h"

#include <gtest/gtest.h>

#include "tests/support/PlayerTestSupport.h"

namespace {

using PlayerTest::ScopedTimeZone;
using PlayerTest::Utc;
using Utils::DateTime;
using Utils::DateTimeKind;

TEST(DateTime, WritesEachKindWithItsDesignator) {
    // POSIX zone strings count westward, so "IST-5:30" lies 5:30 ahead of UTC and 15:04:05Z
    // becomes 20:34:05+05:30.
    ScopedTimeZone tz("IST-5:30");
    const DateTime utc = Utc(2024, 3, 10, 15, 4, 5);
    struct Case {
        DateTime time;
        const char* text;
    };
    // UTC ends in Z, local time in its offset, and an unspecified kind in nothing. The fraction
    // drops trailing zeros: 1,200,000 ticks are 0.12 s, while a single tick needs all seven
    // digits.
    const Case cases[] = {
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
        {utc, "2024-03-10T15:04:05Z"},
        {DateTime(utc.Ticks(), DateTimeKind::Unspecified), "2024-03-10T15:04:05"},
        {utc.ToLocalTime(), "2024-03-10T20:34:05+05:30"},
        {Utc(2024, 3, 10, 15, 4, 5, 1'234'567), "2024-03-10T15:04:05.1234567Z"},
        {Utc(2024, 3, 10, 15, 4, 5, 5'000'000), "2024-03-10T15:04:05.5Z"},
        {Utc(2024, 3, 10, 15, 4, 5, 1), "2024-03-10T15:04:05.0000001Z"},
        {Utc(2024, 3, 10, 15, 4, 5, 1'200'000), "2024-03-10T15:04:05.12Z"},
        {Utc(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59Z"},
        {DateTime(DateTime::MaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"},
        {DateTime(DateTime::UnixEpochTicks, DateTimeKind::Utc), "1970-01-01T00:00:00Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.time.ToIsoString(), c.text);
        const std::optional<DateTime> back = DateTime::ParseIso(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.time) << c.text;
    }
}

TEST(DateTime, LocalOffsetFollowsTheTimeZoneIncludingNegativeOnes) {
    const DateTime utc = Utc(2024, 1, 15, 12, 0, 0);
    {
        // This rule has daylight saving from the second Sunday in March to the first Sunday in
        // November, so noon UTC is 04:00 in January and 05:00 in July.
        ScopedTimeZone tz("PST8PDT,M3.2.0,M11.1.0");
        EXPECT_EQ(utc.ToLocalTime().ToIsoString(), "2024-01-15T04:00:00-08:00");
        EXPECT_EQ(Utc(2024, 7, 15, 12).ToLocalTime().ToIsoString(), "2024-07-15T05:00:00-07:00");
    }
    {
        ScopedTimeZone tz("UTC0");
        EXPECT_EQ(utc.ToLocalTime().ToIsoString(), "2024-01-15T12:00:00+00:00");
    }
}

TEST(DateTime, OffsetTextIsReadAsTheSameInstantInLocalTime) {
    ScopedTimeZone tz("JST-9");
    const std::optional<DateTime> t = DateTime::ParseIso("2024-03-11T05:30:00+05:30");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->Kind(), DateTimeKind::Local);
    // 05:30 at +05:30 is midnight UTC, which is 09:00 in the zone set here. The offset in the text
    // fixes the instant but is not kept.
    EXPECT_EQ(t->UtcTicks(), Utc(2024, 3, 11).Ticks());
    EXPECT_EQ(t->ToIsoString(), "2024-03-11T09:00:00+09:00");
    EXPECT_EQ(t->ToUniversalTime(), Utc(2024, 3, 11));
}

TEST(DateTime, RejectsTextThatIsNotAnIsoDateTime) {
    // The less obvious rows are the last with an offset: year 1 at +01:00 would fall before the
    // calendar's first instant, and year 9999 at -01:00 after its last. A fraction takes one to
    // seven digits.
    const char* cases[] = {
        "",
        "2024-03-10",
        "2024-03-10 15:04:05",
        "2024-3-10T15:04:05",
        "2024-13-01T00:00:00",
        "2024-00-01T00:00:00",
        "2023-02-29T00:00:00",
        "2024-04-31T00:00:00",
        "0000-01-01T00:00:00",
        "2024-01-01T24:00:00",
        "2024-01-01T23:60:00",
        "2024-01-01T23:59:60",
        "2024-01-01T00:00:00.",
        "2024-01-01T00:00:00.12345678Z",
        "2024-01-01T00:00:00z",
        "2024-01-01T00:00:00Z ",
        "2024-01-01T00:00:00+15:00",
        "2024-01-01T00:00:00+05:3",
        "2024-01-01T00:00:00+0530",
        "0001-01-01T00:00:00+01:00",
        "9999-12-31T23:59:59-01:00",
        "yesterday",
    };
    for (const char* text : cases) EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << '"' << text << '"';
}

TEST(DateTime, CalendarArithmetic) {
    const DateTime t = Utc(2024, 12, 31, 22, 30, 15, 7);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 31);
    EXPECT_EQ(t.Hour(), 22);
    EXPECT_EQ(t.Minute(), 30);
    EXPECT_EQ(t.Second(), 15);
    EXPECT_EQ(t.FractionTicks(), 7);
    EXPECT_EQ(t.Date().AddDays(1), Utc(2025, 1, 1));
    // 22:30:15 plus 90 minutes crosses midnight and the year, and the 7 ticks survive.
    EXPECT_EQ(t.AddHours(1.5), Utc(2025, 1, 1, 0, 0, 15, 7));
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'710'083'045'500), Utc(2024, 3, 10, 15, 4, 5, 5'000'000));
    // Saturates at the ends of the calendar.
    EXPECT_EQ(DateTime::MinValue().AddDays(-1).Ticks(), 0);
    EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).AddHours(1).Ticks(), DateTime::MaxTicks);
}

}  // namespace
