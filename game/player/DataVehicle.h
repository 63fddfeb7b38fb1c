#pragma once

#include <map>
#include <string>

#include "game/player/VehicleConfig.h"
#include "game/run/Enums.h"

namespace Data {

// The vehicle table. Entries enumerate in vehicle order, which is also the garage carousel's order.
struct DataVehicle {
    std::map<EVehicleType, VehicleConfig> VehicleDict;
    // Id of each vehicle's in-run visual template.
    std::map<EVehicleType, std::string> CarVisualizeDict;

    const VehicleConfig* Find(EVehicleType type) const {
        auto it = VehicleDict.find(type);
        return it == VehicleDict.end() ? nullptr : &it->second;
    }
};

}  // namespace Data
