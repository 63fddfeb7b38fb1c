#include "game/zones/DataZone.h"

namespace Data {

int DataZone::AssetIndex(int idZone, int count) {
    if (count <= 0) return 1;
    if (idZone < 1) idZone = 1;
    return idZone <= count ? idZone : ((idZone - 1) % count) + 1;
}

ZoneConfig DataZone::GetZoneConfig(int idZone) const {
    return {idZone, zoneMultiple * static_cast<float>(idZone), GetMapIcon(idZone)};
}

std::string DataZone::GetMapIcon(int idZone) const {
    return bgPath + std::to_string(AssetIndex(idZone, BGCount));
}

std::string DataZone::GetMapSpawnerPath(int idZone) const {
    return MapSpawnerPath + std::to_string(AssetIndex(idZone, MapSpawnerCount));
}

DataZone DataZone::FromJson(const Engine::JsonNode& node) {
    DataZone z;
    z.BGCount = node.Int("BGCount", z.BGCount, true, 1);
    z.bgPath = node.String("bgPath", z.bgPath, true);
    z.MapSpawnerCount = node.Int("MapSpawnerCount", z.MapSpawnerCount, true, 1);
    z.MapSpawnerPath = node.String("MapSpawnerPath", z.MapSpawnerPath, true);
    z.zoneMultiple = node.Float("zoneMultiple", z.zoneMultiple, true, 0.0f);
    z.zoneTimePlay = node.Int("zoneTimePlay", z.zoneTimePlay, true, 0);
    return z;
}

}  // namespace Data
