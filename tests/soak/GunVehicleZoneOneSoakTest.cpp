// The flame-gun and laser-gun vehicles (and the machine-gun vehicle beside them, for scale) played whole by
// the autopilot on zone 1, seeds 1 to 10, with the shipped content and a fresh profile. Prints each run and
// how many each vehicle won. Every run must end by victory or the vehicle's destruction, having killed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "game/autopilot/AutoplayRun.h"
#include "tests/support/TestGame.h"
#include "tests/support/VehicleProfile.h"

TEST(GunVehicleSoak, TheFlameAndLaserVehiclesPlayZoneOneOnTenSeeds) {
    Engine::Log::SetLevel(spdlog::level::err);
    for (const EVehicleType vehicle : {EVehicleType::Flame_Gun_Vehicle, EVehicleType::Lazer_Gun_Vehicle,
                                       EVehicleType::Machine_Gun_Vehicle}) {
        const std::string name(Utils::EnumName(vehicle));
        SCOPED_TRACE(name);
        int wins = 0;
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            Game::AutoplayRun::Settings s;
            s.seed = seed;
            s.zone = 1;
            s.maxGameSeconds = 900.0;
            const Game::RunReport r = Game::AutoplayRun::Play(TestSupport::ShippedContent(), s,
                                                              TestSupport::StoreWithVehicle(vehicle));
            std::printf("%s %s\n", name.c_str(), r.ToText().c_str());
            EXPECT_NE(r.endReason, "time_limit") << "seed " << seed;
            EXPECT_GT(r.kills, 0) << "seed " << seed;
            wins += r.win ? 1 : 0;
        }
        std::printf("%s: %d of seeds 1..10 won on zone 1\n", name.c_str(), wins);
    }
}
