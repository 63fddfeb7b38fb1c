/*
 * Switches the process time zone for the length of a scope, and builds UTC instants and vehicle
 * tables from plain arguments.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "game/player/DataVehicle.h"
#include "game/common/DateTime.h"

namespace PlayerTest {

// Sets the process time zone for one test and restores the previous one afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // Copied into a string because the setenv below may invalidate the pointer; stays empty
        // when TZ was not set.
        if (const char* old = std::getenv("TZ")) previous = old;
        setenv("TZ", tz, 1);
        // Makes the C library reread TZ, so local-time conversions follow the new zone.
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            // TZ was absent before, so it is removed again rather than left set.
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous;
};

inline Utils::DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0,
                           std::int64_t fraction = 0) {
    // The result is dereferenced unchecked, so the parts must form a real date and time.
    return *Utils::DateTime::FromParts(y, mo, d, h, mi, s, fraction, Utils::DateTimeKind::Utc);
}

inline Data::VehicleConfig Vehicle(EVehicleType type, EUnlockType unlock, int valueUnlock, float hp = 100.0f,
                                   float attack = 100.0f, float speed = 3.5f) {
    Data::VehicleConfig c;
    c.VehicleType = type;
    c.UnlockType = unlock;
    c.ValueUnlock = valueUnlock;
    c.BaseHp = hp;
    c.BaseAttack = attack;
    c.BaseMoveSpeed = speed;
    return c;
}

inline Data::DataVehicle Table(std::initializer_list<Data::VehicleConfig> configs) {
    Data::DataVehicle table;
    // Keyed by each config's own type; a later duplicate replaces the earlier one.
    for (const Data::VehicleConfig& c : configs) table.VehicleDict[c.VehicleType] = c;
    return table;
}

}  // namespace PlayerTest
