#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "game/player/VehicleConfig.h"
#include "game/common/Enums.h"

namespace Engine {
class ContentErrors;
class JsonNode;
}  // namespace Engine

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

    // Reads the table ({"vehicles": [...]}, one entry per vehicle type); faults go to the node's error list.
    static DataVehicle Read(const Engine::JsonNode& root);
    // Reads `vehicles.json` of a content folder.
    static DataVehicle Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors);
};

}  // namespace Data
