#pragma once
// The campaign's zone table: how many backgrounds and spawner templates there are, the difficulty step per
// zone and how long every zone lasts before its last wave. Zones past the last background or template reuse
// them from the first on, with their own larger multiplier.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "game/zones/EndlessMapSpawnerConfig.h"
#include "game/zones/MapSpawnerConfig.h"

namespace Manager {
class EnemyData;
}

namespace Data {

// One zone as the game uses it, built on demand.
struct ZoneConfig {
    int zoneId = 1;
    float zoneMultiplier = 1.0f;
    std::string mapIcon;  // the zone's background: the prefix of its tile sprites
};

struct DataZone {
    // The most backgrounds and spawner templates a zones.json may name.
    static constexpr int MaxAssetCount = 64;
    int BGCount = 1;
    std::string bgPath = "tile_";
    int MapSpawnerCount = 1;
    std::string MapSpawnerPath = "spawners/spawner_";
    float zoneMultiple = 1.0f;
    int zoneTimePlay = 300;

    // The backgrounds by name, background n at index n - 1 (BGCount of them); without the list, background
    // n is bgPath followed by n. A background is drawn as tiles background + "_" + v for v in
    // 0 .. bgTileCount-1, each picture bgPixelWidth x bgPixelHeight pixels at 50 pixels per world unit.
    std::vector<std::string> backgrounds;
    int bgTileCount = 1;
    int bgPixelWidth = 500;
    int bgPixelHeight = 500;
    // Backgrounds of endless runs (same form as a zone's background).
    std::vector<std::string> endlessBG;

    // The spawner templates, template n at index n - 1.
    std::vector<MapSpawnerConfig> mapSpawners;
    // The endless runs' spawner template (content path without ".json"), read with the zones' templates.
    static constexpr const char* EndlessSpawnerPath = "spawners/endless";
    EndlessMapSpawnerConfig endlessSpawner;

    static int AssetIndex(int idZone, int count);

    ZoneConfig GetZoneConfig(int idZone) const;
    std::string GetMapIcon(int idZone) const;
    // Content path (relative to the content folder, without ".json") of the zone's spawner template.
    std::string GetMapSpawnerPath(int idZone) const;
    // The zone's spawner template; null before the templates are loaded.
    const MapSpawnerConfig* GetMapSpawner(int idZone) const;

    static DataZone FromJson(const Engine::JsonNode& node);
    // Reads templates 1 .. MapSpawnerCount and the endless template from the content folder; their kinds
    // must be in `enemies`.
    void LoadMapSpawners(const std::filesystem::path& contentDir, const Manager::EnemyData& enemies,
                         Engine::ContentErrors& errors);
};

}  // namespace Data
