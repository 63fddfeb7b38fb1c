#pragma once
// The drop table (content/drops.json): what each item kind is worth, the weights of the item a breakable
// chest leaves, and the weights of a boss chest's grade. The weight tables keep their authored order, which
// the weighted draws walk.
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentReader.h"
#include "game/common/OrderedMap.h"
#include "game/run/ChestDropItemConfig.h"
#include "game/common/Enums.h"

namespace Data {

struct DataZoneChestDrop {
    // The most an item may be worth (coins, health, keys): a sum of many stays within an int.
    static constexpr int MaxQuantity = 100000;
    // Item name (an EItemInGame name) -> its row.
    Utils::OrderedMap<std::string, ChestDropItemConfig> ZoneChestDropData;
    // Item name -> weight of a breakable chest leaving it.
    Utils::OrderedMap<std::string, float> ZoneChestDropRate;
    // Boss chest grade -> weight, drawn when the chest is opened.
    Utils::OrderedMap<TypeChest, float> RateChestBoss;

    // The Quantity of an item kind, or nothing when the table has no row for it.
    std::optional<int> Quantity(std::string_view itemName) const;
    std::optional<int> Quantity(EItemInGame item) const { return Quantity(Utils::EnumName(item)); }

    // Reads and checks the table: item and grade names must be enumerator names, quantities and weights
    // not negative, no name twice, and the coin kinds and Heal must have rows (their effects need them).
    static DataZoneChestDrop FromJson(const Engine::JsonNode& node);
};

}  // namespace Data
