/*
 * Converts between a single count of 100 ns ticks and calendar parts, shifted times, time zones
 * and ISO text. Dates pass through a day number relative to 1970, which two inverse integer
 * formulas map to and from year, month and day; the clock parts are plain remainders of the tick
 * count. Arithmetic saturates at the ends of the range, whereas building from parts or parsing
 * text returns nothing for bad input. Zone conversions ask the C library for the offset, so their
 * results depend on the process's time zone.
 */
#include "game/common/DateTime.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace Utils {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years start in March here, so January and February belong to the year before and a leap day
    // falls at the very end.
    y -= m <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first: year -1 gives era -1,
    // not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Month lengths from March follow a pattern this integer formula reproduces: 1 March gives 0
    // and 1 January gives 306.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468,
    // so the result is 0.
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

constexpr CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On the era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too far.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula above: day 306 gives month index 10, which is January, and day 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// Days from 1970-01-01 back to 0001-01-01.
constexpr std::int64_t kDaysToYearOne = -DaysFromCivil(1, 1, 1);
// Ties the date formula to the separately written epoch constant at compile time: both must agree
// on 719162 days.
static_assert(kDaysToYearOne * DateTime::TicksPerDay == DateTime::UnixEpochTicks);

constexpr bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked.
constexpr int DaysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Plain division is enough because the constructor keeps ticks from going negative.
CivilDate DateOf(std::int64_t ticks) {
    return CivilFromDays(ticks / DateTime::TicksPerDay - kDaysToYearOne);
}

// Rounds down rather than towards zero, so half a second before 1970 falls in second -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Takes non-negative values only. Digits are collected lowest first and written out in reverse; a
// value wider than the width is written whole.
void AppendPadded(std::string& out, std::int64_t value, int width) {
    char buffer[24];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i) out.push_back('0');
    while (n > 0) out.push_back(buffer[--n]);
}

// Reads exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Stored only once all digits have passed, so a failed read leaves both the value and the
    // position untouched.
    value = v;
    pos += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks, DateTimeKind kind) {
    // The month is checked before the day because DaysInMonth indexes by it.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= TicksPerSecond) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysToYearOne;
    const std::int64_t ticks = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
                               second * TicksPerSecond + fractionTicks;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    // The bounds are compared in milliseconds, before the multiplication by 10'000, which could
    // overflow for extreme input.
    constexpr std::int64_t limit = (MaxTicks - UnixEpochTicks) / 10'000;
    if (milliseconds > limit) return DateTime(MaxTicks, DateTimeKind::Utc);
    if (milliseconds < -UnixEpochTicks / 10'000) return DateTime(0, DateTimeKind::Utc);
    return DateTime(UnixEpochTicks + milliseconds * 10'000, DateTimeKind::Utc);
}

int DateTime::Year() const {
    return DateOf(ticks).year;
}
int DateTime::Month() const {
    return DateOf(ticks).month;
}
int DateTime::Day() const {
    return DateOf(ticks).day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks % TicksPerDay / TicksPerHour);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks % TicksPerHour / TicksPerMinute);
}
int DateTime::Second() const {
    return static_cast<int>(ticks % TicksPerMinute / TicksPerSecond);
}

DateTime DateTime::AddTicks(std::int64_t delta) const {
    // Compares with the room left instead of adding first, so the sum cannot overflow.
    if (delta > 0 && delta > MaxTicks - ticks) return DateTime(MaxTicks, kind);
    if (delta < 0 && delta < -ticks) return DateTime(0, kind);
    return DateTime(ticks + delta, kind);
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double delta = std::round(seconds * static_cast<double>(TicksPerSecond));
    // NaN would slip past both comparisons below and reach the integer cast, which is undefined
    // for it. Infinities are caught by the comparisons and saturate.
    if (std::isnan(delta)) return *this;
    if (delta >= static_cast<double>(MaxTicks)) return DateTime(MaxTicks, kind);
    if (delta <= -static_cast<double>(MaxTicks)) return DateTime(0, kind);
    return AddTicks(static_cast<std::int64_t>(delta));
}

DateTime DateTime::AddHours(double hours) const {
    return AddSeconds(hours * 3600.0);
}

std::int64_t DateTime::LocalOffsetTicks(std::int64_t utcTicks) {
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcTicks - UnixEpochTicks, TicksPerSecond));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

// The offset that applies at a local wall time: guessed from the wall time itself, then corrected once.
std::int64_t DateTime::LocalOffsetAtWallTime(std::int64_t wallTicks) {
    // For wall time 12:00 in a zone at +7, the first lookup treats 12:00 as UTC, and the second
    // asks again at 05:00 UTC, the likely instant.
    return LocalOffsetTicks(wallTicks - LocalOffsetTicks(wallTicks));
}

DateTime DateTime::ToUniversalTime() const {
    if (kind != DateTimeKind::Local) return DateTime(ticks, DateTimeKind::Utc);
    // The kind is set to UTC first because AddTicks keeps the kind it starts from.
    return DateTime(ticks, DateTimeKind::Utc).AddTicks(-LocalOffsetAtWallTime(ticks));
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    return DateTime(ticks, DateTimeKind::Local).AddTicks(LocalOffsetTicks(ticks));
}

std::string DateTime::ToIsoString() const {
    const CivilDate date = DateOf(ticks);
    std::string out;
    out.reserve(36);
    AppendPadded(out, date.year, 4);
    out.push_back('-');
    AppendPadded(out, date.month, 2);
    out.push_back('-');
    AppendPadded(out, date.day, 2);
    out.push_back('T');
    AppendPadded(out, Hour(), 2);
    out.push_back(':');
    AppendPadded(out, Minute(), 2);
    out.push_back(':');
    AppendPadded(out, Second(), 2);
    std::int64_t fraction = FractionTicks();
    // Zero must be skipped, as the loop below would never end on it. For 500'000 ticks five zeros
    // are stripped, leaving 5 with width 2, written as ".05".
    if (fraction != 0) {
        int digits = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out.push_back('.');
        AppendPadded(out, fraction, digits);
    }
    if (kind == DateTimeKind::Utc) {
        out.push_back('Z');
    } else if (kind == DateTimeKind::Local) {
        const std::int64_t offset = LocalOffsetAtWallTime(ticks);
        // The sign is written separately because AppendPadded cannot take a negative value.
        const std::int64_t minutes = (offset < 0 ? -offset : offset) / TicksPerMinute;
        out.push_back(offset < 0 ? '-' : '+');
        AppendPadded(out, minutes / 60, 2);
        out.push_back(':');
        AppendPadded(out, minutes % 60, 2);
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // An eighth digit would be finer than a tick, so the text is rejected rather than
            // rounded.
            if (++digits > 7) return std::nullopt;
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales to ticks: ".5" becomes 5'000'000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offset = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        kind = DateTimeKind::Utc;
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos] == '-';
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!ReadDigits(text, pos, 2, offsetHours) || !Expect(text, pos, ':') ||
            !ReadDigits(text, pos, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59) {
            return std::nullopt;
        }
        kind = DateTimeKind::Local;
        offset = (offsetHours * TicksPerHour + offsetMinutes * TicksPerMinute) * (negative ? -1 : 1);
    }
    // Trailing characters make the whole text invalid.
    if (pos != text.size()) return std::nullopt;
    const std::optional<DateTime> wall = FromParts(year, month, day, hour, minute, second, fraction, kind);
    if (!wall) return std::nullopt;
    if (kind != DateTimeKind::Local) return wall;
    // An offset names an instant; it is kept as the local time of that instant.
    const std::int64_t utc = wall->ticks - offset;
    // Checked here because the constructor would clamp silently: 0001-01-01T00:00:00+01:00 lies an
    // hour before the minimum and gives nothing.
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    // The offset in the text is not kept: 12:00 at +02:00 is 10:00 UTC, which becomes 17:00 when
    // the process runs at +7.
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

}  // namespace Utils
