/*
 * Turns the vehicle table's JSON into two maps keyed by vehicle type. Load opens the file and
 * hands its root to Read, which takes the entries one by one through ReadVehicle and then looks
 * for types left out. A fault is added to the error list and reading goes on, so one pass can
 * report several. The table returned may therefore be partial or hold faulty values, and the error
 * list tells whether it is complete.
 */
#include "game/player/DataVehicle.h"

#include "engine/content/ContentReader.h"
#include "game/common/EnumsContent.h"

namespace Data {
namespace {

constexpr float kMaxStat = 1e6f;

// A node may carry no error list, which counts as 0.
std::size_t ErrorCount(const Engine::JsonNode& node) {
    return node.Errors() ? node.Errors()->Count() : 0;
}

VehicleConfig ReadVehicle(const Engine::JsonNode& node, bool& typeOk) {
    VehicleConfig c;
    // Only the VehicleType read lies between the two counts, so a count going from 2 to 3 marks
    // this entry's type as unreadable. Faults in the later fields leave typeOk alone, and the
    // entry is still stored.
    const std::size_t before = ErrorCount(node);
    c.VehicleType = Utils::ReadEnum(node, "VehicleType", c.VehicleType, "EVehicleType");
    typeOk = ErrorCount(node) == before;
    c.LinkedSkill = Utils::ReadEnum(node, "LinkedSkill", c.LinkedSkill, "EActiveSkill", false);
    c.UnlockType = Utils::ReadEnum(node, "UnlockType", c.UnlockType, "EUnlockType");
    c.ValueUnlock = node.Int("ValueUnlock", 0, true, 0, 1'000'000'000);
    c.BaseHp = node.Float("BaseHp", 0.0f, true, 1.0f, kMaxStat);
    c.BaseAttack = node.Float("BaseAttack", 0.0f, true, 0.0f, kMaxStat);
    c.BaseMoveSpeed = node.Float("BaseMoveSpeed", 0.0f, true, 0.1f, 100.0f);
    c.iconVisual = node.String("iconVisual", {}, true);
    c.nameCar = node.String("nameCar", {}, true);
    return c;
}

}  // namespace

DataVehicle DataVehicle::Read(const Engine::JsonNode& root) {
    DataVehicle table;
    if (!root.IsObject()) {
        root.Error("expected an object");
        return table;
    }
    const Engine::JsonNode list = root.Array("vehicles");
    list.ForEach([&](const Engine::JsonNode& node) {
        if (!node.IsObject()) {
            node.Error("expected an object");
            return;
        }
        bool typeOk = false;
        const VehicleConfig config = ReadVehicle(node, typeOk);
        // Read before the type check, so that an entry with a bad type still gets its visual
        // checked.
        const std::string visual = node.String("visual", {}, true);
        // Without a readable type the config holds the default one, and storing it would file the
        // entry under the wrong vehicle.
        if (!typeOk) return;
        // The first entry of a type stays; a repeat is reported and dropped from both maps.
        if (table.VehicleDict.contains(config.VehicleType)) {
            node.ErrorAt("VehicleType", "expected each vehicle type once, found " +
                                            std::string(Utils::EnumName(config.VehicleType)) + " again");
            return;
        }
        table.VehicleDict[config.VehicleType] = config;
        table.CarVisualizeDict[config.VehicleType] = visual;
    });
    // Every vehicle can become the one in use, so each needs its entry.
    if (list.IsArray()) {
        // Skipped when the list is no array, where every type would be reported as absent.
        for (EVehicleType type : Utils::EnumValues<EVehicleType>()) {
            if (!table.VehicleDict.contains(type)) {
                list.Error("expected an entry for " + std::string(Utils::EnumName(type)));
            }
        }
    }
    return table;
}

DataVehicle DataVehicle::Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors) {
    const Engine::ContentFile file =
        Engine::ContentFile::Load(contentDir / "vehicles.json", "content/vehicles.json", errors);
    if (!file.Ok()) return {};
    return Read(file.Root());
}

}  // namespace Data
