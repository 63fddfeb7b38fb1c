/*
 * Checks how the vehicle table and the upgrade numbers are read from JSON, both as shipped and as
 * small documents written in the tests. The readers do not stop at a fault: they note its path in
 * a ContentErrors list, keep the initial value of the field and go on, so a test can look at the
 * errors and at the resulting table together. The vehicle tests build their text from VehicleEntry
 * and AllVehiclesBut, which give a valid list in which a single entry is replaced.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/ContentReader.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataVehicle.h"

namespace {

using Engine::ContentErrors;
using Engine::ContentFile;

// Parses from memory; the file name is there to appear at the front of the error messages.
Data::DataVehicle ReadVehicles(const std::string& text, ContentErrors& errors) {
    const ContentFile file = ContentFile::Parse(text, "content/vehicles.json", errors);
    return Data::DataVehicle::Read(file.Root());
}

// Puts extra last, just before the closing brace, so it must begin with a comma and can repeat a
// field that was already written.
std::string VehicleEntry(const std::string& type, const std::string& extra = "") {
    return R"({"VehicleType":")" + type +
           R"(","LinkedSkill":"Machine_Gun","UnlockType":"Coin","ValueUnlock":0,"BaseHp":200,"BaseAttack":100,)"
           R"("BaseMoveSpeed":3.5,"iconVisual":"icon","visual":"car","nameCar":")" +
           type + "_name\"" + extra + "}";
}

// Writes the entries in enumeration order and swaps in the changed text at the place of
// Lazer_Gun_Vehicle. That place is index 6, which is where the vehicles[6] in the expected
// messages comes from.
std::string AllVehiclesBut(const std::string& changed) {
    std::string list;
    for (EVehicleType t : Utils::EnumValues<EVehicleType>()) {
        const std::string name(Utils::EnumName(t));
        if (!list.empty()) list += ",";
        list += name == "Lazer_Gun_Vehicle" ? changed : VehicleEntry(name);
    }
    return R"({"vehicles":[)" + list + "]}";
}

// Guards the shipped balance: the ranges are limits that the data has to stay within, so a
// deliberate change of scale has to be made here too.
TEST(VehicleContent, ShippedTableHasEveryVehicleOnTheGameScale) {
    ContentErrors errors;
    const Data::DataVehicle table = Data::DataVehicle::Load(Engine::DefaultContentDir(), errors);
    ASSERT_TRUE(errors.Empty()) << errors.Report();
    ASSERT_EQ(table.VehicleDict.size(), Utils::EnumCount<EVehicleType>());
    std::set<EActiveSkill> weapons;
    for (const auto& [type, c] : table.VehicleDict) {
        const std::string name(Utils::EnumName(type));
        EXPECT_EQ(c.VehicleType, type);
        EXPECT_EQ(c.nameCar, name + "_name");
        EXPECT_FALSE(c.iconVisual.empty()) << name;
        EXPECT_FALSE(table.CarVisualizeDict.at(type).empty()) << name;
        EXPECT_GE(c.BaseAttack, 90.0f) << name;
        EXPECT_LE(c.BaseAttack, 130.0f) << name;
        EXPECT_GE(c.BaseHp, 150.0f) << name;
        EXPECT_LE(c.BaseHp, 300.0f) << name;
        EXPECT_GE(c.BaseMoveSpeed, 3.0f) << name;
        EXPECT_LE(c.BaseMoveSpeed, 4.0f) << name;
        // insert reports false in second when the weapon is already in the set, so this fails at
        // the second vehicle that uses it.
        EXPECT_TRUE(weapons.insert(c.LinkedSkill).second) << name << " shares its weapon";
        if (type == EVehicleType::Machine_Gun_Vehicle) continue;  // owned from the first launch
        struct Range {
            int low;
            int high;
        };
        // Indexed by the numeric value of UnlockType, so the rows have to follow the order of that
        // enumeration, and a new unlock type needs a row of its own.
        const Range ranges[] = {{3000, 30000}, {1000, 20000}, {5000, 50000}, {3, 10}, {3, 10}};
        const Range r = ranges[static_cast<int>(c.UnlockType)];
        EXPECT_GE(c.ValueUnlock, r.low) << name;
        EXPECT_LE(c.ValueUnlock, r.high) << name;
    }
    EXPECT_EQ(table.VehicleDict.at(EVehicleType::Machine_Gun_Vehicle).LinkedSkill, EActiveSkill::Machine_Gun);
}

TEST(VehicleContent, FaultsNameTheirPlace) {
    struct Case {
        std::string lazer;
        const char* error;
    };
    // Covers an unknown vehicle name, a vehicle listed twice, values of the wrong sign, kind or
    // name, and an entry that is no object. Expected texts may stop early, for instance before the
    // list of valid names.
    const Case cases[] = {
        {VehicleEntry("Laser_Gun_Vehicle"),
         "content/vehicles.json: vehicles[6].VehicleType: expected a name of EVehicleType ("},
        {VehicleEntry("Flame_Gun_Vehicle"),
         "content/vehicles.json: vehicles[6].VehicleType: expected each vehicle type once, found "
         "Flame_Gun_Vehicle"},
        {VehicleEntry("Lazer_Gun_Vehicle", R"(,"BaseMoveSpeed":-1)"),
         "content/vehicles.json: vehicles[6].BaseMoveSpeed"},
        {VehicleEntry("Lazer_Gun_Vehicle", R"(,"LinkedSkill":"Laser")"),
         "content/vehicles.json: vehicles[6].LinkedSkill: expected a name of EActiveSkill ("},
        {VehicleEntry("Lazer_Gun_Vehicle", R"(,"ValueUnlock":2.5)"),
         "content/vehicles.json: vehicles[6].ValueUnlock"},
        {VehicleEntry("Lazer_Gun_Vehicle", R"(,"UnlockType":"Free")"),
         "content/vehicles.json: vehicles[6].UnlockType: expected a name of EUnlockType ("},
        {"7", "content/vehicles.json: vehicles[6]: expected an object"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        // Duplicate keys keep the last value in the JSON reader, so an "extra" field overrides the entry's
        // own.
        (void)ReadVehicles(AllVehiclesBut(c.lazer), errors);
        ASSERT_FALSE(errors.Empty()) << c.lazer;
        // Compares the start of the first error alone, because one bad entry can cause more, such
        // as the vehicle then missing from the list.
        EXPECT_EQ(errors.All()[0].ToString().rfind(c.error, 0), 0u) << errors.Report();
    }
}

// The second entry has nothing but its type, so its required fields are reported one by one, along
// with a vehicle that is not listed at all.
TEST(VehicleContent, MissingVehiclesAndFieldsAreReported) {
    ContentErrors errors;
    const Data::DataVehicle table = ReadVehicles(R"({"vehicles":[)" + VehicleEntry("Machine_Gun_Vehicle") +
                                                     R"(,{"VehicleType":"Flame_Gun_Vehicle"}]})",
                                                 errors);
    const std::string report = errors.Report();
    for (const char* expected : {"vehicles[1].UnlockType", "vehicles[1].BaseHp", "vehicles[1].nameCar",
                                 "vehicles[1].visual", "vehicles: expected an entry for Lazer_Gun_Vehicle"}) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << " not in\n" << report;
    }
    // LinkedSkill is optional and starts with the machine gun.
    EXPECT_EQ(report.find("LinkedSkill"), std::string::npos);
    // The faulty entry is still in the table, with initial values where fields were missing.
    EXPECT_EQ(table.VehicleDict.at(EVehicleType::Flame_Gun_Vehicle).LinkedSkill, EActiveSkill::Machine_Gun);

    // A root that is an array gives one error, not an extra one for each vehicle that could not be
    // found.
    ContentErrors noList;
    (void)ReadVehicles("[]", noList);
    EXPECT_EQ(noList.Count(), 1u);
}

// Reads the shipped file first, then a document with a single key, whose other fields must fall
// back to their initial values without an error.
TEST(UpgradeContent, ShippedNumbersAndDefaults) {
    ContentErrors errors;
    const Data::DataGlobalUpgrade gu = Data::DataGlobalUpgrade::Load(Engine::DefaultContentDir(), errors);
    ASSERT_TRUE(errors.Empty()) << errors.Report();
    EXPECT_EQ(gu.GUCostMultiple, 1000);
    EXPECT_EQ(gu.GetGlobalUpgradeCost(0), 1000);
    EXPECT_FLOAT_EQ(gu.nextLevelExpMultiple, 10.0f);

    const ContentFile partial =
        ContentFile::Parse(R"({"CarCostMultiple":2500})", "content/upgrades.json", errors);
    const Data::DataGlobalUpgrade read = Data::DataGlobalUpgrade::Read(partial.Root());
    EXPECT_TRUE(errors.Empty()) << errors.Report();
    EXPECT_EQ(read.CarCostMultiple, 2500);
    EXPECT_EQ(read.CarValueIncreasePerLevel, 10);
    EXPECT_EQ(read.GUValueIncreasePerLevel, 10);
}

// Zero, a text and a negative number are refused in one pass, and the errors come in the order
// tested here. The three fields end up with the same values as if they had been left out.
TEST(UpgradeContent, FaultsAreReportedAndKeepTheInitialValues) {
    ContentErrors errors;
    const ContentFile file = ContentFile::Parse(
        R"({"nextLevelExpMultiple":0,"GUCostMultiple":"many","CarValueIncreasePerLevel":-100})",
        "content/upgrades.json", errors);
    const Data::DataGlobalUpgrade read = Data::DataGlobalUpgrade::Read(file.Root());
    ASSERT_EQ(errors.Count(), 3u) << errors.Report();
    EXPECT_EQ(errors.All()[0].ToString(),
              "content/upgrades.json: nextLevelExpMultiple: expected a number > 0");
    EXPECT_EQ(errors.All()[1].path, "GUCostMultiple");
    EXPECT_EQ(errors.All()[2].path, "CarValueIncreasePerLevel");
    EXPECT_FLOAT_EQ(read.nextLevelExpMultiple, 10.0f);
    EXPECT_EQ(read.GUCostMultiple, 1000);
    EXPECT_EQ(read.CarValueIncreasePerLevel, 10);
}

}  // namespace
