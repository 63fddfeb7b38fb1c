/*
 * Reads the drop table from JSON and answers what an item kind is worth. FromJson fills the item
 * rows, checks that the kinds whose effects need a quantity are there, and then reads both weight
 * lists through one template that is given the name parser. Problems are recorded on the JSON node
 * and reading goes on, so one pass can report several of them and the table returned after an
 * error may be incomplete.
 */
#include "game/run/DataZoneChestDrop.h"

#include <limits>

#include "game/common/EnumsContent.h"

namespace Data {

namespace {

// A draw adds the weights up: a million each keeps the sum finite.
constexpr float MaxWeight = 1e6f;

// [{"<nameKey>": "...", "weight": w}, ...] in authored order.
template <class K, class Parse>
void ReadWeights(const Engine::JsonNode& list, const char* nameKey, Utils::OrderedMap<K, float>& out,
                 Parse parse) {
    if (!list.IsArray()) {
        list.Error(std::string("expected a list of {\"") + nameKey + "\": ..., \"weight\": ...} entries");
        return;
    }
    list.ForEach([&](const Engine::JsonNode& entry) {
        std::optional<K> key = parse(entry);
        // The weight is read before the key is tested, so an entry with both a bad name and a bad
        // weight has both looked at.
        const float weight = entry.Float("weight", 0.0f, true, 0.0f, MaxWeight);
        if (!key) return;
        // The first entry for a name keeps its weight; a repeat is reported and left out.
        if (out.Contains(*key)) {
            entry.ErrorAt(nameKey, "expected each name once in the list");
            return;
        }
        out.Set(*key, weight);
    });
}

// The enumerator named by entry[key]; a missing or unknown name is recorded.
template <Utils::NamedEnum E>
std::optional<E> ReadName(const Engine::JsonNode& entry, const char* key, const char* typeName) {
    const Engine::JsonNode name = entry[key];
    // A value that is not a string ends up like an unknown name: no enumerator, and a message
    // listing the choices.
    std::optional<E> e = name.IsString() ? Utils::ParseEnum<E>(name.AsString()) : std::nullopt;
    if (!e) name.Error("expected " + Utils::EnumChoices<E>(typeName));
    return e;
}

}  // namespace

std::optional<int> DataZoneChestDrop::Quantity(std::string_view itemName) const {
    const ChestDropItemConfig* row = ZoneChestDropData.Find(std::string(itemName));
    if (row == nullptr) return std::nullopt;
    return row->Quantity;
}

DataZoneChestDrop DataZoneChestDrop::FromJson(const Engine::JsonNode& node) {
    DataZoneChestDrop d;
    const std::string itemNames = Utils::EnumChoices<EItemInGame>("EItemInGame");

    const Engine::JsonNode rows = node.Object("ZoneChestDropData");
    rows.ForEachMember([&](const std::string& name, const Engine::JsonNode& row) {
        // Rows are stored under the name's text, so the key is checked against the enumerators
        // here; a row under an unknown name is reported and not read.
        if (!Utils::ParseEnum<EItemInGame>(name)) {
            row.Error("expected " + itemNames + " as the key, found \"" + name + "\"");
            return;
        }
        ChestDropItemConfig config;
        config.dropType = row.String("dropType", config.dropType);
        config.Quantity = row.Int("Quantity", config.Quantity, true, 0, MaxQuantity);
        config.Priority = row.Float("Priority", config.Priority);
        d.ZoneChestDropData.Set(name, config);
    });
    // When the rows are not an object at all, the four missing kinds are not reported on top of
    // that.
    if (rows.IsObject()) {
        for (EItemInGame needed :
             {EItemInGame::Small_Coin, EItemInGame::Normal_Coin, EItemInGame::Big_Coin, EItemInGame::Heal}) {
            const std::string name(Utils::EnumName(needed));
            if (!d.ZoneChestDropData.Contains(name))
                rows.ErrorAt(name,
                             "expected a row for " + name + " (its pickup's effect reads the quantity)");
        }
    }

    ReadWeights<std::string>(node.Array("ZoneChestDropRate"), "item", d.ZoneChestDropRate,
                             [&](const Engine::JsonNode& entry) -> std::optional<std::string> {
                                 std::optional<EItemInGame> item =
                                     ReadName<EItemInGame>(entry, "item", "EItemInGame");
                                 if (!item) return std::nullopt;
                                 // The enumerator goes back to its name because this table is
                                 // keyed by text, while the boss grades are keyed by enumerator.
                                 return std::string(Utils::EnumName(*item));
                             });
    ReadWeights<TypeChest>(
        node.Array("RateChestBoss"), "grade", d.RateChestBoss,
        [&](const Engine::JsonNode& entry) { return ReadName<TypeChest>(entry, "grade", "TypeChest"); });
    return d;
}

}  // namespace Data
