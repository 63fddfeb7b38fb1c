#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Utils {

// What a stored time refers to: a UTC instant, a local wall-clock time, or a time of no stated zone.
enum class DateTimeKind : std::int32_t { Unspecified, Utc, Local };

// A calendar time in ticks of 100 ns since 0001-01-01 00:00:00, with its kind. The game never reads a clock
// itself: the current time is handed in by the caller (the platform's clock), so rules stay deterministic.
// Local times are converted with the process's time zone (TZ).
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // The minimum date-time, of unspecified kind.
    constexpr DateTime() = default;
    // Ticks outside 0 ... MaxTicks are clamped into it.
    constexpr DateTime(std::int64_t ticksValue, DateTimeKind kindValue)
        : ticks(ticksValue < 0 ? 0 : (ticksValue > MaxTicks ? MaxTicks : ticksValue)), kind(kindValue) {}

    static constexpr DateTime MinValue() { return DateTime(); }
    // A calendar date and time; nothing when a part is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             std::int64_t fractionTicks, DateTimeKind kind);
    // A UTC time from milliseconds since 1970-01-01 (what platform clocks give).
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);

    std::int64_t Ticks() const { return ticks; }
    DateTimeKind Kind() const { return kind; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Ticks below one second.
    std::int64_t FractionTicks() const { return ticks % TicksPerSecond; }

    // Midnight at the start of this time's day, same kind.
    DateTime Date() const { return DateTime(ticks - ticks % TicksPerDay, kind); }
    // Saturating at the minimum and maximum date-times.
    DateTime AddTicks(std::int64_t delta) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(int days) const { return AddTicks(static_cast<std::int64_t>(days) * TicksPerDay); }

    // The same instant as a UTC time. A time of unspecified kind is taken as UTC already: the profile writes
    // its clocks in UTC, so an unmarked time is read the way it was meant.
    DateTime ToUniversalTime() const;
    // The same instant as a local time (unspecified kind taken as UTC, as above).
    DateTime ToLocalTime() const;
    // The instant in UTC ticks, for comparing times of different kinds.
    std::int64_t UtcTicks() const { return ToUniversalTime().Ticks(); }

    // Offset of the local time zone from UTC at the given UTC instant, in ticks.
    static std::int64_t LocalOffsetTicks(std::int64_t utcTicks);

    // ISO 8601: "yyyy-MM-ddTHH:mm:ss", then "." and up to seven fraction digits without trailing zeros (none
    // when the fraction is zero), then "Z" for UTC, "+hh:mm"/"-hh:mm" for local, nothing for unspecified.
    std::string ToIsoString() const;
    // Reads the form above. "Z" gives a UTC time; an offset gives the instant as a local time; no designator
    // gives an unspecified time. Nothing for any other text or an out-of-range value.
    static std::optional<DateTime> ParseIso(std::string_view text);

    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    static std::int64_t LocalOffsetAtWallTime(std::int64_t wallTicks);

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace Utils
