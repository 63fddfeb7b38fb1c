#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "game/autopilot/AutoplayRun.h"
#include "game/common/Enums.h"
#include "tests/support/TestGame.h"
#include "tests/support/VehicleProfile.h"

namespace {

struct GunVehicle {
    EVehicleType vehicle;
    // What its starting weapon becomes at its top level with the partner skill held.
    const char* evolution;
};

void PrintTo(const GunVehicle& gun, std::ostream* os) {
    *os << Utils::EnumName(gun.vehicle);
}

// Plays zone 1 with `vehicle` from a new profile, the autopilot driving: it keeps away from the crowd,
// takes a card at every level-up, opens the boss chests and ends the run on its end screen.
//
// A driver that ignores the enemies cannot tell a weapon that carries the zone from one that does not:
// each walker touching the vehicle hurts it by about 8 a second, a vehicle left standing has a crowd on it
// soon after the first wave arrives and is destroyed within 15 s, and one driving a blind square meets the
// crowd head-on at every turn; every vehicle is then lost within 49 s whatever its weapon does.
Game::RunReport PlayZoneOne(EVehicleType vehicle, uint64_t seed) {
    Game::AutoplayRun::Settings settings;
    settings.zone = 1;
    settings.seed = seed;
    return Game::AutoplayRun::Play(TestSupport::ShippedContent(), settings,
                                   TestSupport::StoreWithVehicle(vehicle));
}

class CampaignRun : public testing::TestWithParam<GunVehicle> {};

}  // namespace

// A run is a sample: one unlucky run of offers can lose the zone with any weapon, so each vehicle plays three
// seeds and must win two of them, its weapon evolved.
TEST_P(CampaignRun, EveryGunVehicleEvolvesItsWeaponAndWinsZoneOne) {
    const GunVehicle gun = GetParam();
    int wins = 0;
    std::string reports;
    for (uint64_t seed : {7u, 8u, 9u}) {
        if (wins == 2) break;
        const Game::RunReport r = PlayZoneOne(gun.vehicle, seed);
        reports += r.ToJson() + "\n";
        bool evolved = false;
        for (const auto& [code, level] : r.skills) evolved = evolved || code == gun.evolution;
        // A win is the zone's clock run out and its last wave beaten.
        if (r.win && r.endReason == "victory" && r.clock == TestSupport::ShippedContent().zones.zoneTimePlay &&
            evolved)
            ++wins;
    }
    EXPECT_GE(wins, 2) << reports;
}

INSTANTIATE_TEST_SUITE_P(GunVehicles, CampaignRun,
                         testing::Values(GunVehicle{EVehicleType::Machine_Gun_Vehicle, "Machine_Gun_Evole"},
                                         GunVehicle{EVehicleType::Rocket_Gun_Vehicle, "Rocket_Gun_Evole"},
                                         GunVehicle{EVehicleType::Canon_Gun_Vehicle, "Cannon_Gun_Evole"},
                                         GunVehicle{EVehicleType::Short_Gun_Vehicle, "Short_Gun_Evole"},
                                         GunVehicle{EVehicleType::Blade_Saw_Gun_Vehicle,
                                                    "Blade_Saw_Gun_Evole"},
                                         GunVehicle{EVehicleType::Flame_Gun_Vehicle, "Flame_Gun_Evole"},
                                         GunVehicle{EVehicleType::Lazer_Gun_Vehicle, "Lazer_Gun_Evole"}),
                         [](const testing::TestParamInfo<GunVehicle>& param) {
                             return std::string(Utils::EnumName(param.param.vehicle));
                         });
