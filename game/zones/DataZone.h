#pragma once
// The campaign's zone table: how many backgrounds and spawner templates there are, the difficulty step per
// zone and how long every zone lasts before its last wave.
#include <string>

#include "engine/content/ContentReader.h"

namespace Data {

// One zone as the game uses it, built on demand.
struct ZoneConfig {
    int zoneId = 1;
    float zoneMultiplier = 1.0f;
    std::string mapIcon;  // sprite id of the zone's background
};

struct DataZone {
    int BGCount = 1;
    std::string bgPath = "bg_";
    int MapSpawnerCount = 1;
    std::string MapSpawnerPath = "spawners/spawner_";
    float zoneMultiple = 1.0f;
    int zoneTimePlay = 300;

    // Zones past the last template reuse the templates from the first on.
    static int AssetIndex(int idZone, int count);

    ZoneConfig GetZoneConfig(int idZone) const;
    std::string GetMapIcon(int idZone) const;
    // Content path (relative to the content folder, without ".json") of the zone's spawner template.
    std::string GetMapSpawnerPath(int idZone) const;

    static DataZone FromJson(const Engine::JsonNode& node);
};

}  // namespace Data
