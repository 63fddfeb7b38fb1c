/*
 * Fixes the exact JSON form of the player profile in both directions. Writing is compared
 * character by character, so key order, null against an empty map, and the form of dates are part
 * of the format and changing one of them breaks these tests. Reading goes through FromJson, which
 * returns no profile and fills in an error for a bad document, but accepts missing and unknown
 * keys. NewProfile gives the state at first launch, whereas a default DataPlayer is the blank
 * record that missing keys fall back to.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/PlayerTestSupport.h"
#include "game/player/DataPlayer.h"

namespace {

using PlayerTest::ScopedTimeZone;
using PlayerTest::Utc;
using Unit::DataPlayer;

// The clock is passed in, so the text is the same on each run: a profile made on 10 March at
// 15:04:05 UTC has its nextDay at the following midnight. It differs from the blank record in
// starting with map 1, one vehicle at level 1 and login day 1.
TEST(DataPlayerJson, NewProfileDocumentIsWrittenExactly) {
    const DataPlayer profile = DataPlayer::NewProfile(Utc(2024, 3, 10, 15, 4, 5));
    // A new profile has not been stored yet; one that was read back reports false in the round
    // trip below.
    EXPECT_TRUE(profile.NeedsSave());
    EXPECT_EQ(
        profile.ToJson(),
        R"({"maxMapUnlock":1,"currentMap":1,"GlobalAttackIncreaseLevel":0,"GlobalHpIncreaseLevel":0,)"
        R"("GlobalRewardIncreaseLevel":0,"currentCoin":0,"totalEnemyKill":0,"totalCoinSpend":0,)"
        R"("vehicleUpgrades":{"Machine_Gun_Vehicle":1},"currentVehicle":0,"vibrateSetting":true,)"
        R"("soundSetting":true,"musicSetting":true,"dataZoneRecord":{"1":0},"endlesskey":0,)"
        R"("endlessRecordTime":0,"endlessRecordKill":0,"vehicleAds":null,)"
        R"("nextFreeLuckyWheel":"0001-01-01T00:00:00","IsPlayTut":false,"nextDay":"2024-03-11T00:00:00Z",)"
        R"("coinPackAdsToday":0,"dailyLoginReceived":[false,false,false,false,false,false,false],)"
        R"("dailyLoginToDay":1,"rated":false})");
}

// Here vehicleUpgrades is null but dataZoneRecord is an empty map, a difference that has to
// survive in the text.
TEST(DataPlayerJson, RecordBeforeFirstLaunchHasNoVehiclesAndAnEmptyZoneRecord) {
    EXPECT_EQ(DataPlayer().ToJson(),
              R"({"maxMapUnlock":0,"currentMap":0,"GlobalAttackIncreaseLevel":0,"GlobalHpIncreaseLevel":0,)"
              R"("GlobalRewardIncreaseLevel":0,"currentCoin":0,"totalEnemyKill":0,"totalCoinSpend":0,)"
              R"("vehicleUpgrades":null,"currentVehicle":0,"vibrateSetting":true,"soundSetting":true,)"
              R"("musicSetting":true,"dataZoneRecord":{},"endlesskey":0,"endlessRecordTime":0,)"
              R"("endlessRecordKill":0,"vehicleAds":null,"nextFreeLuckyWheel":"0001-01-01T00:00:00",)"
              R"("IsPlayTut":false,"nextDay":"0001-01-01T00:00:00","coinPackAdsToday":0,)"
              R"("dailyLoginReceived":[false,false,false,false,false,false,false],"dailyLoginToDay":0,)"
              R"("rated":false})");
}

// Reads a document with unusual but valid contents and expects the identical text back, so the
// maps must keep their order of insertion and the dates their fraction and offset.
TEST(DataPlayerJson, DocumentReadsAndWritesBackUnchanged) {
    // In this notation the sign is reversed: the local zone is 5:30 ahead of UTC, matching the
    // offset of nextDay in the document.
    ScopedTimeZone tz("IST-5:30");
    // Vehicles in the order they were unlocked (not enumeration order), zones out of order, every date kind.
    const std::string document =
        R"({"maxMapUnlock":4,"currentMap":3,"GlobalAttackIncreaseLevel":2,"GlobalHpIncreaseLevel":5,)"
        R"("GlobalRewardIncreaseLevel":1,"currentCoin":12345,"totalEnemyKill":6789,"totalCoinSpend":40000,)"
        R"("vehicleUpgrades":{"Machine_Gun_Vehicle":3,"Lazer_Gun_Vehicle":1,"Flame_Gun_Vehicle":2},)"
        R"("currentVehicle":6,"vibrateSetting":false,"soundSetting":true,"musicSetting":false,)"
        R"("dataZoneRecord":{"1":300,"3":120,"2":299,"4":0},"endlesskey":2,"endlessRecordTime":415,)"
        R"("endlessRecordKill":1200,"vehicleAds":{"Blade_Saw_Gun_Vehicle":2,"Rocket_Gun_Vehicle":0},)"
        R"("nextFreeLuckyWheel":"2024-03-10T16:04:05.25Z","IsPlayTut":true,)"
        R"("nextDay":"2024-03-11T05:30:00.0000001+05:30","coinPackAdsToday":2,)"
        R"("dailyLoginReceived":[true,true,true,false,false,false,false],"dailyLoginToDay":4,"rated":true})";
    std::string error;
    const std::optional<DataPlayer> read = DataPlayer::FromJson(document, &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_FALSE(read->NeedsSave());
    EXPECT_EQ(read->ToJson(), document);
    // The vehicle is stored as a number here, 6, while the upgrade map uses names as keys.
    EXPECT_EQ(read->currentVehicle, EVehicleType::Lazer_Gun_Vehicle);
    EXPECT_EQ(read->VehicleLevel(EVehicleType::Flame_Gun_Vehicle), 2);
    EXPECT_EQ(read->GetRecord(2), 299);
    // 05:30 at +05:30 is midnight UTC, and the seventh decimal is one tick of 100 nanoseconds,
    // which must not be rounded away.
    EXPECT_EQ(read->nextDay.UtcTicks(), Utc(2024, 3, 11).Ticks() + 1);

    // A date without Z or offset has to be written back without one, even though a local zone is
    // set for this test.
    const std::string unspecified = R"({"nextDay":"2024-03-11T00:00:00"})";
    EXPECT_NE(DataPlayer::FromJson(unspecified)->ToJson().find(R"("nextDay":"2024-03-11T00:00:00",)"),
              std::string::npos);
}

// Leaves out most keys and adds two the profile does not know, one of them nested, which the
// reader has to skip as a whole.
TEST(DataPlayerJson, MissingKeysKeepInitialValuesAndUnknownKeysAreIgnored) {
    const std::string document =
        R"({"currentCoin":50,"soundSetting":false,"extraFeature":{"deep":[1,2,{"x":null}]},"maxMapUnlock":2,)"
        R"("legacyCounter":7})";
    std::string error;
    const std::optional<DataPlayer> read = DataPlayer::FromJson(document, &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->currentCoin, 50);
    EXPECT_EQ(read->maxMapUnlock, 2);
    EXPECT_FALSE(read->soundSetting);
    EXPECT_TRUE(read->musicSetting);
    EXPECT_TRUE(read->vibrateSetting);
    EXPECT_FALSE(read->vehicleUpgrades.has_value());
    ASSERT_TRUE(read->dataZoneRecord.has_value());
    EXPECT_TRUE(read->dataZoneRecord->Empty());
    EXPECT_EQ(read->nextFreeLuckyWheel, Utils::DateTime::MinValue());
    // Unknown keys are dropped, so they are gone from the profile once it is written again.
    EXPECT_EQ(read->ToJson().find("extraFeature"), std::string::npos);

    const std::optional<DataPlayer> empty = DataPlayer::FromJson("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->ToJson(), DataPlayer().ToJson());
}

// An explicit null is not the same as a missing key: without the key dataZoneRecord stays an empty
// map, with null there is no map, and that null is written back.
TEST(DataPlayerJson, NullMapsReadAsAbsent) {
    const std::optional<DataPlayer> read =
        DataPlayer::FromJson(R"({"vehicleUpgrades":null,"dataZoneRecord":null,"vehicleAds":null})");
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->vehicleUpgrades.has_value());
    EXPECT_FALSE(read->dataZoneRecord.has_value());
    // Asking for a record without a map gives 0, as for a zone that was not played.
    EXPECT_EQ(read->GetRecord(1), 0);
    EXPECT_NE(read->ToJson().find(R"("dataZoneRecord":null)"), std::string::npos);
}

// Each document has one fault, and the error must name its place: $ for the document itself,
// otherwise the key, map entry or array index below it.
TEST(DataPlayerJson, MalformedDocumentsAreRejectedWithThePlaceOfTheFault) {
    struct Case {
        std::string document;
        const char* path;
    };
    // Includes numbers just beyond a limit: 4294967296 is 2 to the power of 32 and would wrap to 0
    // in 32 bits, -2147483649 is one below the smallest int, and 1e400 is too large for a double.
    // Vehicle 7 is refused although 6 is valid. An empty map key gives a path that ends in a dot.
    // The last case nests 50000 arrays and has to end in an ordinary error at $.rated.
    const Case cases[] = {
        {"", "$"},
        {"{", "$"},
        {R"({"currentCoin":5,})", "$"},
        {"{} trailing", "$"},
        {"null", "$"},
        {"[1,2]", "$"},
        {R"("profile")", "$"},
        {"42", "$"},
        {std::string(R"({"currentCoin":)") + "\xff" + "}", "$"},
        {R"({"currentCoin":"5"})", "$.currentCoin"},
        {R"({"currentCoin":1.5})", "$.currentCoin"},
        {R"({"currentCoin":null})", "$.currentCoin"},
        {R"({"currentCoin":4294967296})", "$.currentCoin"},
        {R"({"currentCoin":1e400})", "$.currentCoin"},
        {R"({"dataZoneRecord":{"1":-1e400}})", "$.dataZoneRecord.1"},
        {R"({"currentCoin":1e300})", "$.currentCoin"},
        {R"({"totalCoinSpend":-2147483649})", "$.totalCoinSpend"},
        {R"({"musicSetting":1})", "$.musicSetting"},
        {R"({"IsPlayTut":"true"})", "$.IsPlayTut"},
        {R"({"vehicleUpgrades":[]})", "$.vehicleUpgrades"},
        {R"({"vehicleUpgrades":{"Tank":1}})", "$.vehicleUpgrades.Tank"},
        {R"({"vehicleUpgrades":{"machine_gun_vehicle":1}})", "$.vehicleUpgrades.machine_gun_vehicle"},
        {R"({"vehicleAds":{"Machine_Gun_Vehicle":"1"}})", "$.vehicleAds.Machine_Gun_Vehicle"},
        {R"({"dataZoneRecord":{"one":0}})", "$.dataZoneRecord.one"},
        {R"({"dataZoneRecord":{"1x":0}})", "$.dataZoneRecord.1x"},
        {R"({"dataZoneRecord":{"":0}})", "$.dataZoneRecord."},
        {R"({"dataZoneRecord":{"99999999999":0}})", "$.dataZoneRecord.99999999999"},
        {R"({"currentVehicle":7})", "$.currentVehicle"},
        {R"({"currentVehicle":-1})", "$.currentVehicle"},
        {R"({"currentVehicle":"Machine_Gun_Vehicle"})", "$.currentVehicle"},
        {R"({"nextDay":"yesterday"})", "$.nextDay"},
        {R"({"nextDay":0})", "$.nextDay"},
        {R"({"nextFreeLuckyWheel":null})", "$.nextFreeLuckyWheel"},
        {R"({"dailyLoginReceived":[true]})", "$.dailyLoginReceived"},
        {R"({"dailyLoginReceived":[true,true,true,true,true,true,true,true]})", "$.dailyLoginReceived"},
        {R"({"dailyLoginReceived":[1,0,0,0,0,0,0]})", "$.dailyLoginReceived[0]"},
        {R"({"dailyLoginReceived":null})", "$.dailyLoginReceived"},
        {std::string(R"({"rated":)") + std::string(50000, '[') + std::string(50000, ']') + "}", "$.rated"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Cuts the document to 80 characters in the message, since the nested one has over 100000.
        EXPECT_FALSE(DataPlayer::FromJson(c.document, &error).has_value()) << c.document.substr(0, 80);
        // Checks that the error begins with the path followed by ": expected", so a longer path
        // that merely starts the same way does not pass.
        EXPECT_EQ(error.rfind(std::string(c.path) + ": expected", 0), 0u)
            << "document " << c.document.substr(0, 80) << " gave " << error;
    }
}

}  // namespace
