#include <gtest/gtest.h>

#include <string>

#include "game/autopilot/AutoplayRun.h"
#include "tests/support/TestGame.h"
#include "tests/support/VehicleProfile.h"

using Game::AutoplayRun;
using Game::RunReport;

// The flame-gun and laser-gun vehicles, played by the autopilot on zone 1 with the shipped content, start
// with their own weapon and kill from the first waves on.
TEST(AutoplayRun, TheFlameAndLaserVehiclesFightFromTheStartOfAZoneOneRun) {
    struct Case {
        EVehicleType vehicle;
        const char* weapon;
    };
    for (const Case c : {Case{EVehicleType::Flame_Gun_Vehicle, "Flame_Gun"},
                         Case{EVehicleType::Lazer_Gun_Vehicle, "Lazer_Gun"}}) {
        SCOPED_TRACE(c.weapon);
        AutoplayRun::Settings s;
        s.seed = 1;
        s.zone = 1;
        s.maxGameSeconds = 45.0;
        const RunReport r =
            AutoplayRun::Play(TestSupport::ShippedContent(), s, TestSupport::StoreWithVehicle(c.vehicle));
        EXPECT_EQ(r.endReason, "time_limit") << "still driving after 45 s";
        ASSERT_FALSE(r.skills.empty());
        EXPECT_EQ(r.skills.front().first, c.weapon);
        EXPECT_GE(r.kills, 20);
        EXPECT_GE(r.level, 3) << "the kills' experience raised the run level";
    }
}
