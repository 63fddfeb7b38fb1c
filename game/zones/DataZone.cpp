/*
 * Holds the zone settings and maps zone numbers to backgrounds and enemy spawners. FromJson reads
 * the settings first; LoadMapSpawners then uses the path and count from them to load the spawner
 * files, and GetMapSpawner finds nothing before that. Zone numbers may run past the assets on
 * hand, as AssetIndex wraps them round. Bad content is reported to the error list while defaults
 * keep the objects usable.
 */
#include "game/zones/DataZone.h"

#include "game/enemies/EnemyData.h"

namespace Data {

namespace {
// Content paths stay inside the content folder.
bool IsContentRelative(const std::string& path) {
    // Tested part by part: "a/../b" is refused although it ends up inside, while a name such as
    // "..a" passes. The root name test catches drive paths like "C:a", which are not absolute.
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

// Gives a number from 1 to count, repeating in order: with 5 assets zone 5 gives 5, zone 6 gives 1
// and zone 12 gives 2. Zones below 1 count as 1, and so does an empty set.
int DataZone::AssetIndex(int idZone, int count) {
    if (count <= 0) return 1;
    if (idZone < 1) idZone = 1;
    return idZone <= count ? idZone : ((idZone - 1) % count) + 1;
}

ZoneConfig DataZone::GetZoneConfig(int idZone) const {
    return {idZone, zoneMultiple * static_cast<float>(idZone), GetMapIcon(idZone)};
}

std::string DataZone::GetMapIcon(int idZone) const {
    const int n = AssetIndex(idZone, BGCount);
    // The listed sprite id wins; without one for this number the name is built from bgPath and the
    // number.
    if (static_cast<size_t>(n) <= backgrounds.size()) return backgrounds[static_cast<size_t>(n) - 1];
    return bgPath + std::to_string(n);
}

std::string DataZone::GetMapSpawnerPath(int idZone) const {
    return MapSpawnerPath + std::to_string(AssetIndex(idZone, MapSpawnerCount));
}

// The pointer refers into mapSpawners, so it must not be kept across another LoadMapSpawners,
// which clears the list.
const MapSpawnerConfig* DataZone::GetMapSpawner(int idZone) const {
    const size_t index = static_cast<size_t>(AssetIndex(idZone, MapSpawnerCount)) - 1;
    return index < mapSpawners.size() ? &mapSpawners[index] : nullptr;
}

// Counts and sizes of zones.json: BGCount 1-64 and MapSpawnerCount 1-64 (each names a file or sprites),
// zoneTimePlay 0-86400 s, bgTileCount 1-64, bgPixelWidth and bgPixelHeight 50-1024 (a sprite's largest
// side), zoneMultiple 0-1000.
DataZone DataZone::FromJson(const Engine::JsonNode& node) {
    DataZone z;
    // The error count before and after reading BGCount shows whether it was valid. If not, the
    // list length is not checked against it, which avoids a second, misleading error.
    const size_t errorsBefore = node.Errors() ? node.Errors()->Count() : 0;
    z.BGCount = node.Int("BGCount", z.BGCount, true, 1, MaxAssetCount);
    const bool countRead = !node.Errors() || node.Errors()->Count() == errorsBefore;
    z.bgPath = node.String("bgPath", z.bgPath, true);
    z.backgrounds = node.StringList("backgrounds", false);
    if (countRead && node.Has("backgrounds") && z.backgrounds.size() != static_cast<size_t>(z.BGCount))
        node.ErrorAt("backgrounds",
                     "expected one sprite id per background (BGCount " + std::to_string(z.BGCount) + ")");
    z.MapSpawnerCount = node.Int("MapSpawnerCount", z.MapSpawnerCount, true, 1, MaxAssetCount);
    z.MapSpawnerPath = node.String("MapSpawnerPath", z.MapSpawnerPath, true);
    if (node["MapSpawnerPath"].IsString() && !IsContentRelative(z.MapSpawnerPath))
        node.ErrorAt("MapSpawnerPath",
                     "expected a path inside the content folder, found \"" + z.MapSpawnerPath + "\"");
    z.zoneMultiple = node.Float("zoneMultiple", z.zoneMultiple, true, 0.0f, 1000.0f);
    z.zoneTimePlay = node.Int("zoneTimePlay", z.zoneTimePlay, true, 0, 86400);
    z.bgTileCount = node.Int("bgTileCount", z.bgTileCount, false, 1, 64);
    // A tile is its picture's pixel size / 50 world units, in whole numbers: at least 50 pixels.
    z.bgPixelWidth = node.Int("bgPixelWidth", z.bgPixelWidth, false, 50, 1024);
    z.bgPixelHeight = node.Int("bgPixelHeight", z.bgPixelHeight, false, 50, 1024);
    z.endlessBG = node.StringList("endlessBG", false);
    return z;
}

void DataZone::LoadMapSpawners(const std::filesystem::path& contentDir, const Manager::EnemyData& enemies,
                               Engine::ContentErrors& errors) {
    mapSpawners.clear();
    {
        const std::string name = std::string(EndlessSpawnerPath) + ".json";
        Engine::ContentFile file = Engine::ContentFile::Load(contentDir / name, "content/" + name, errors);
        endlessSpawner = file.Ok() ? EndlessMapSpawnerConfig::FromJson(file.Root(), enemies)
                                   : EndlessMapSpawnerConfig{};
    }
    // FromJson has already reported such a path, so the loop is just skipped; the endless spawner
    // above does not depend on it and is still loaded.
    if (!IsContentRelative(MapSpawnerPath)) return;
    for (int n = 1; n <= MapSpawnerCount; ++n) {
        const std::string name = MapSpawnerPath + std::to_string(n) + ".json";
        Engine::ContentFile file = Engine::ContentFile::Load(contentDir / name, "content/" + name, errors);
        MapSpawnerConfig config;
        if (file.Ok()) config = MapSpawnerConfig::FromJson(file.Root(), enemies);
        // A file that failed to load still adds an empty config, so entry n - 1 always belongs to
        // file n. If file 2 were left out, file 3 would answer for its zones.
        config.templateId = n;
        mapSpawners.push_back(std::move(config));
    }
}

}  // namespace Data
