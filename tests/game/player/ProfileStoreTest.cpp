/*
 * Follows the player's profile between memory and disk: launch, save, export, import, reset, and
 * what happens when the file is damaged or the disk is full. ProfileStore sits on a
 * PreferenceStore that keeps the profile as one JSON text in a sealed file, and the game loads it
 * through that pair at launch. The rule running through the tests is that a profile is never lost:
 * whatever gets replaced or rejected is kept aside first, and a failed write leaves the previous
 * content on disk. An open store holds its folder, so stores are closed by leaving their scope
 * before another one opens the same folder for writing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <vector>

#include "game/player/ProfileStore.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITextPopup.h"
#include "tests/support/PlayerGame.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

using Engine::PreferenceStore;
using PlayerTest::PlayerGame;
using PlayerTest::Utc;
using Unit::ProfileStore;
using Utils::Constant;

namespace {

// A key of 64 hex digits, so the tests need no key file.
PreferenceStore::Options TestKey() {
    PreferenceStore::Options o;
    o.keySetting = std::string(64, 'a');
    // Keeps a key set in the environment of the machine from replacing the one above, which would
    // make the files unreadable to the other helpers.
    o.readKeySettingFromEnvironment = false;
    return o;
}

std::unique_ptr<PreferenceStore> OpenIn(const std::filesystem::path& dir) {
    return PreferenceStore::Open(dir, TestKey());
}
std::unique_ptr<PreferenceStore> OpenIn(const TempDir& dir) {
    return OpenIn(dir.Path());
}

// What is on disk, read without taking the folder from whoever holds it.
std::optional<std::string> StoredOnDisk(const std::filesystem::path& dir,
                                        const std::string& fileName = "prefs.bin") {
    // Opens the file anew on each call, so it sees what was really written and not what a store
    // still holds in memory. The file name can be given because backups are sealed with the same
    // key and open in the same way.
    PreferenceStore::Options o = TestKey();
    o.readOnly = true;
    o.fileName = fileName;
    return PreferenceStore::Open(dir, o)->GetString(Constant::PLAYER_DATA);
}

constexpr int Zones = 5;

// A clock that stands still, for tests where time must not influence the result.
ProfileStore::Clock At(Utils::DateTime t) {
    return [t] { return t; };
}

// A profile with something in every kind of field.
Unit::DataPlayer PlayedProfile() {
    // One unlock makes maxMapUnlock 2, the limit quoted in the import errors below. The free wheel
    // time carries a fraction of a second down to the last digit, so a loss of precision in
    // writing or reading would show.
    Unit::DataPlayer d = Unit::DataPlayer::NewProfile(Utc(2026, 3, 1, 12));
    d.AddCoin(1234);
    d.UnlockLevel();
    d.UnlockVehicle(EVehicleType::Lazer_Gun_Vehicle);
    d.UpdateAds(EVehicleType::Rocket_Gun_Vehicle);
    d.SetNextFreeWheel(Utc(2026, 3, 1, 12, 30, 15, 1234567));
    d.dailyLoginReceived[0] = true;
    return d;
}

// The home screen opens at launch and reads, for its garage mark, how many advertisements the shipped
// advertisement vehicle has had, which puts an entry of 0 in the record.
void ShortGunAdsRead(Unit::DataPlayer& d) {
    // Reading has a side effect here: asking for a vehicle without an entry adds one with 0.
    // Expected profiles need the same call, or their JSON would lack the key that the running game
    // has stored.
    d.GetVehicleAds(EVehicleType::Short_Gun_Vehicle);
}

}  // namespace

TEST(ProfileStore, FirstLaunchWritesTheNewProfile) {
    PlayerGame g;
    const std::string stored = g.StoredDocument();
    // The home screen's garage mark has read the advertisement vehicle's count (an entry of 0).
    Unit::DataPlayer expected = Unit::DataPlayer::NewProfile(g.now);
    ShortGunAdsRead(expected);
    // Compares the whole text first; the checks after it spell out the values a new player starts
    // with, so a changed default in NewProfile is noticed as well.
    EXPECT_EQ(stored, expected.ToJson());
    const auto doc = nlohmann::json::parse(stored);
    EXPECT_EQ(doc["maxMapUnlock"], 1);
    EXPECT_EQ(doc["currentMap"], 1);
    // Vehicles are stored by name as keys of the upgrades, while currentVehicle is stored as a
    // number, 0 being the machine gun vehicle.
    EXPECT_EQ(doc["vehicleUpgrades"], nlohmann::json({{"Machine_Gun_Vehicle", 1}}));
    EXPECT_EQ(doc["currentVehicle"], 0);
    EXPECT_EQ(doc["dataZoneRecord"], nlohmann::json({{"1", 0}}));
    EXPECT_TRUE(doc["vibrateSetting"] && doc["soundSetting"] && doc["musicSetting"]);
    EXPECT_EQ(doc["dailyLoginToDay"], 1);
    EXPECT_EQ(doc["nextDay"], "2026-03-02T00:00:00Z");
    EXPECT_EQ(g.Player().CurrentTank(), EVehicleType::Machine_Gun_Vehicle);
    EXPECT_FLOAT_EQ(g.Player().MaxHp(), 200.0f);
}

TEST(ProfileStore, AStoredProfileIsReadBackAsItWasWritten) {
    TempDir dir;
    Unit::DataPlayer played = PlayedProfile();
    {
        // The inner scope closes this store and gives up the folder before the game opens it.
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        ASSERT_TRUE(store.Save(played));
    }
    PlayerGame g({}, OpenIn(dir));
    g.now = Utc(2026, 3, 1, 13);
    ShortGunAdsRead(played);
    EXPECT_EQ(g.Player().PLayerData().ToJson(), played.ToJson());
    EXPECT_EQ(g.Player().currentCoin(), 1234);
}

TEST(ProfileStore, ExportThenImportGivesTheSameBytes) {
    TempDir dir;
    Unit::DataPlayer played = PlayedProfile();
    ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
    ASSERT_TRUE(store.Save(played));
    const std::optional<std::string> exported = store.Export();
    ASSERT_TRUE(exported);

    TempDir other;
    ProfileStore target(OpenIn(other), At(Utc(2026, 3, 1, 13)));
    // The added line break stands for what an editor or a shell may append. It is accepted on
    // input, and the stored text comes out without it.
    const ProfileStore::ImportResult imported = target.Import(*exported + "\n", Zones);
    ASSERT_TRUE(imported.Ok()) << imported.error;
    EXPECT_FALSE(imported.backup);  // nothing was stored before
    EXPECT_EQ(target.Export(), exported);
    // And so it is on disk.
    EXPECT_EQ(StoredOnDisk(other.Path()), exported);
}

TEST(ProfileStore, ABadImportIsRefusedAndTheStoredProfileIsUntouched) {
    struct Case {
        std::string document;
        std::string error;
    };
    // A played profile's document with one key replaced (or added).
    const auto with = [](const std::string& key, const nlohmann::json& value) {
        // The ordered type keeps the keys in the order the profile writes them, and every other
        // value stays valid, so each case fails for its one changed key alone.
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(PlayedProfile().ToJson());
        doc[key] = value;
        return doc.dump();
    };
    // The first group fails on size, syntax or type, the second on values that parse but break a
    // rule. The oversized text is all blanks and is still refused for its size, so the size is
    // looked at before parsing. "{}" fails because a missing maxMapUnlock reads as 0. Texts with a
    // NUL are built with an explicit length, since the string would otherwise end at the NUL and
    // the case would test nothing.
    const Case cases[] = {
        {"not json at all", "$: expected a JSON document"},
        {"[1, 2, 3]", "$: expected an object"},
        {R"({"currentCoin": "lots"})", "$.currentCoin: expected a whole number"},
        {R"({"vehicleUpgrades": {"Tank": 1}})", "$.vehicleUpgrades.Tank: expected a vehicle name as the key"},
        {R"({"nextDay": "tomorrow"})", "$.nextDay: expected an ISO 8601 date-time text"},
        {std::string(ProfileStore::MaxDocumentBytes + 1, ' '),
         "$: expected a profile document of at most 1 MiB"},
        // Documents that parse, with values no game could have written.
        {"{}", "$.maxMapUnlock: expected a zone from 1 to 5, got 0"},
        {with("currentCoin", -5), "$.currentCoin: expected a whole number from 0, got -5"},
        {with("totalEnemyKill", -1), "$.totalEnemyKill: expected a whole number from 0, got -1"},
        {with("GlobalHpIncreaseLevel", -2),
         "$.GlobalHpIncreaseLevel: expected a whole number from 0, got -2"},
        {with("maxMapUnlock", 6), "$.maxMapUnlock: expected a zone from 1 to 5, got 6"},
        {with("currentMap", 3), "$.currentMap: expected a zone from 1 to maxMapUnlock (2), got 3"},
        {with("currentMap", 0), "$.currentMap: expected a zone from 1 to maxMapUnlock (2), got 0"},
        {with("dataZoneRecord", {{"1", 10}, {"4", 0}}),
         "$.dataZoneRecord.4: expected a zone from 1 to maxMapUnlock (2) as the key"},
        {with("dataZoneRecord", {{"1", -3}}),
         "$.dataZoneRecord.1: expected a whole number of seconds from 0, got -3"},
        {with("dataZoneRecord", nullptr), "$.dataZoneRecord: expected an object of zone records, got null"},
        {with("currentVehicle", 3),
         "$.currentVehicle: expected a vehicle the profile owns (a key of vehicleUpgrades), got 3 "
         "(Canon_Gun_Vehicle)"},
        {with("vehicleUpgrades", nullptr),
         "$.vehicleUpgrades: expected an object of the owned vehicles, got null"},
        {with("vehicleUpgrades", {{"Machine_Gun_Vehicle", 0}}),
         "$.vehicleUpgrades.Machine_Gun_Vehicle: expected a level from 1, got 0"},
        {with("vehicleAds", {{"Rocket_Gun_Vehicle", -1}}),
         "$.vehicleAds.Rocket_Gun_Vehicle: expected a whole number from 0, got -1"},
        {with("dailyLoginToDay", 8), "$.dailyLoginToDay: expected a day from 1 to 7, got 8"},
        {with("nextDay", std::string("2026-03-02T00:00:00Z\0", 21)),
         "$.nextDay: expected a text without NUL bytes"},
        {with("note", std::string("a\0b", 3)), "$.note: expected a text without NUL bytes"},
        {with("vehicleAds", {{std::string("Rocket_Gun_Vehicle\0", 19), 1}}),
         "$.vehicleAds.Rocket_Gun_Vehicle\\u0000: expected a text without NUL bytes"},
    };
    TempDir dir;
    {
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        Unit::DataPlayer played = PlayedProfile();
        ASSERT_TRUE(store.Save(played));
    }
    // Read once the store is closed. Comparing raw bytes is stricter than comparing profiles, as
    // it also catches a rewrite that stores the same profile again in other bytes.
    const std::string fileBefore = TempDir::ReadBytes(dir.Path() / "prefs.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case opens the folder again, so a refused import can't affect the next one through
        // memory.
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        const std::optional<std::string> before = store.Export();
        const ProfileStore::ImportResult result = store.Import(c.document, Zones);
        EXPECT_EQ(result.status, ProfileStore::ImportResult::Status::Refused);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result.backup);
        EXPECT_EQ(store.Export(), before);
        EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "prefs.bin"), fileBefore);
    }
    // Nothing was copied aside for a refused import.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("before-import"), std::string::npos) << entry.path();
}

TEST(ProfileStore, AnImportKeepsTheProfileItReplacesAsABackup) {
    TempDir dir;
    Unit::DataPlayer rich = PlayedProfile();
    // An amount found nowhere else in the test, so the backup and the new profile can't be
    // confused.
    rich.currentCoin = 4242;
    ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
    ASSERT_TRUE(store.Save(rich));

    Unit::DataPlayer other = Unit::DataPlayer::NewProfile(Utc(2026, 3, 1, 12));
    other.currentCoin = 7;
    // Keys left out keep their initial values.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(other.ToJson());
    // Both keys still have their initial values in this profile, so leaving them out must give the
    // same stored text as the complete document.
    doc.erase("musicSetting");
    doc.erase("vehicleAds");
    const ProfileStore::ImportResult result = store.Import(doc.dump(), Zones);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(StoredOnDisk(dir.Path()), other.ToJson());
    ASSERT_TRUE(result.backup);
    EXPECT_EQ(result.backup->parent_path(), dir.Path());
    EXPECT_TRUE(result.backup->filename().string().starts_with("prefs.bin.before-import-")) << *result.backup;
    // The backup lies beside the store and is a full store file in its own right: it opens under
    // its own name with the same key.
    EXPECT_EQ(StoredOnDisk(dir.Path(), result.backup->filename().string()), rich.ToJson());
}

TEST(ProfileStoreFullDisk, AnImportThatCannotBeWrittenSaysSoAndChangesNothing) {
    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    const std::filesystem::path dir = disk.Path() / "data";
    const std::string document = PlayedProfile().ToJson();
    {
        // Nothing stored yet, so there is nothing to back up: the write itself fails.
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        // The disk is filled only after the store is open, so that opening succeeds and the import
        // is the step that fails.
        disk.Fill();
        const ProfileStore::ImportResult result = store.Import(document, Zones);
        EXPECT_EQ(result.status, ProfileStore::ImportResult::Status::NotSaved);
        EXPECT_NE(result.error.find(std::strerror(ENOSPC)), std::string::npos) << result.error;
        // The failed import must be undone in memory too. Otherwise Export would show a profile
        // that isn't on disk, and a later save could write it.
        EXPECT_EQ(store.Export(), std::nullopt);
        disk.Free();
    }
    Unit::DataPlayer stored = Unit::DataPlayer::NewProfile(Utc(2026, 3, 1, 12));
    stored.currentCoin = 4242;
    {
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        ASSERT_TRUE(store.Save(stored));
        disk.Fill();
        // A profile is stored: its backup is the first write, and it fails.
        const ProfileStore::ImportResult result = store.Import(document, Zones);
        // The backup comes before the new profile is written, so when it fails the import is given
        // up with the old profile still in place, in memory as on disk.
        EXPECT_EQ(result.status, ProfileStore::ImportResult::Status::NotBackedUp);
        EXPECT_NE(result.error.find("could not be backed up"), std::string::npos) << result.error;
        EXPECT_EQ(store.Export(), stored.ToJson());
        disk.Free();
    }
    EXPECT_EQ(StoredOnDisk(dir), stored.ToJson());
}

TEST(ProfileStore, ARejectedStoredProfileIsKeptAsideAndANewOneStarts) {
    const std::string tampered = R"({"maxMapUnlock": 9, "currentCoin": true})";
    TempDir dir;
    {
        auto raw = OpenIn(dir);
        // Written straight to the PreferenceStore, because ProfileStore would not produce such a
        // document. The file itself is sealed correctly, so only the reading of the profile fails,
        // on the boolean where a number belongs.
        raw->SetString(Constant::PLAYER_DATA, tampered);
        ASSERT_TRUE(raw->Save());
    }
    PlayerGame g({}, OpenIn(dir));
    // Nothing is taken over from a rejected document, not even the values that could be read: the
    // 9 must not show up here.
    EXPECT_EQ(g.Player().PLayerData().maxMapUnlock, 1);
    Unit::DataPlayer fresh = Unit::DataPlayer::NewProfile(g.now);
    ShortGunAdsRead(fresh);
    EXPECT_EQ(g.StoredDocument(), fresh.ToJson());

    // The rejected document is in a sealed copy beside the store.
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with("prefs.bin.rejected-profile-"))
            copies.push_back(entry.path());
    // Exactly one copy: the launch must not set the same document aside twice.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(StoredOnDisk(dir.Path(), copies[0].filename().string()), tampered);
}

TEST(ProfileStore, ARejectedProfileInAStoreWithoutAFileKeepsItsText) {
    auto store = PreferenceStore::InMemory();
    store->SetString(Constant::PLAYER_DATA, "{\"currentVehicle\": 42}");
    ProfileStore profile(std::move(store), At(Utc(2026, 3, 1, 12)));
    const ProfileStore::Loaded loaded = profile.Load();
    EXPECT_EQ(loaded.source, ProfileStore::Source::Rejected);
    EXPECT_EQ(loaded.error, "$.currentVehicle: expected a vehicle number from 0 to 6");
    // An in-memory store has no file to copy, so the rejected text is kept under a key of its own.
    // Load has also put the new profile in the regular place, which the export confirms.
    EXPECT_EQ(profile.Store().GetString(ProfileStore::RejectedKey()), "{\"currentVehicle\": 42}");
    EXPECT_EQ(profile.Export(), loaded.profile.ToJson());
}

TEST(ProfileStore, AnUnreadableFileNeverStopsTheGame) {
    // Three kinds of damage: a few stray bytes, a longer block that still isn't a sealed store,
    // and an empty file.
    for (const std::string& bytes : {std::string("garbage"), std::string(200, '\x7f'), std::string()}) {
        TempDir dir;
        { OpenIn(dir)->Save(); }
        // Overwrites a file that had just been saved properly, so the folder is otherwise in the
        // state a normal launch would leave.
        TempDir::WriteBytes(dir.Path() / "prefs.bin", bytes);
        PlayerGame g({}, OpenIn(dir));
        EXPECT_TRUE(g.Player().IsInitialize);
        Unit::DataPlayer fresh = Unit::DataPlayer::NewProfile(g.now);
    ShortGunAdsRead(fresh);
    EXPECT_EQ(g.StoredDocument(), fresh.ToJson());
        // The new profile reached the disk.
        EXPECT_EQ(StoredOnDisk(dir.Path()), g.StoredDocument());
    }
}

TEST(ProfileStore, ResetKeepsTheOldProfileAndStartsANewOne) {
    TempDir dir;
    ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
    Unit::DataPlayer played = PlayedProfile();
    ASSERT_TRUE(store.Save(played));
    std::optional<std::filesystem::path> backup;
    ASSERT_TRUE(store.Reset(&backup));
    // The new profile is dated by the store's clock at 13:00, not by the 12:00 of the old one.
    EXPECT_EQ(store.Export(), Unit::DataPlayer::NewProfile(Utc(2026, 3, 1, 13)).ToJson());
    ASSERT_TRUE(backup);
    EXPECT_EQ(StoredOnDisk(dir.Path(), backup->filename().string()), played.ToJson());
}

TEST(ProfileStore, AResetOfAStoreThatDoesNotOpenKeepsTheOldFile) {
    TempDir dir;
    {
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        Unit::DataPlayer played = PlayedProfile();
        ASSERT_TRUE(store.Save(played));
    }
    const std::string sealed = TempDir::ReadBytes(dir.Path() / "prefs.bin");
    PreferenceStore::Options otherKey = TestKey();
    // With another key the existing file can't be opened. keepAsideUnreadable makes Open move it
    // out of the way and carry on, and Reset then reports that file as its backup.
    otherKey.keySetting = std::string(64, 'b');
    otherKey.keepAsideUnreadable = true;
    ProfileStore store(PreferenceStore::Open(dir.Path(), otherKey), At(Utc(2026, 3, 1, 13)));
    std::optional<std::filesystem::path> backup;
    std::string error;
    ASSERT_TRUE(store.Reset(&backup, &error)) << error;
    ASSERT_TRUE(backup);
    // The bytes are compared as they are, since this store has no key to read them with. The owner
    // of the old key could still open the file.
    EXPECT_EQ(TempDir::ReadBytes(*backup), sealed);
}

// A run's result that cannot be written stays in memory, the player is told, and the next save writes it.
TEST(ProfileStoreFullDisk, AFailedSaveIsShownKeptAndWrittenByTheNextSave) {
    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    const std::filesystem::path dir = disk.Path() / "data";
    PlayerGame g({}, OpenIn(dir));
    std::vector<std::string> failures;
    // The game's own handler is kept and called from the new one, so the test can record the
    // reason while the message on screen still appears.
    auto toast = g.Profile().onSaveFailed;
    g.Profile().onSaveFailed = [&](const std::string& why) {
        failures.push_back(why);
        toast(why);
    };
    disk.Fill();
    g.Player().AddCoin(500);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(std::strerror(ENOSPC)), std::string::npos) << failures[0];
    EXPECT_TRUE(g.Profile().SavePending());
    EXPECT_TRUE(g.scene.ui->textSaveFailed->IsShowing());

    // The run ends (and the profile is read again): the coins are still there.
    g.Player().LevelEnd(true);
    EXPECT_EQ(g.Player().currentCoin(), 500);
    EXPECT_EQ(g.Player().PLayerData().maxMapUnlock, 2);
    EXPECT_EQ(nlohmann::json::parse(*StoredOnDisk(dir))["currentCoin"], 0);

    disk.Free();
    // Any later save writes the whole profile, so this single coin carries the pending changes
    // with it: 500 + 1 = 501 coins and the zone unlocked in the meantime.
    g.Player().AddCoin(1);
    EXPECT_FALSE(g.Profile().SavePending());
    const auto onDisk = nlohmann::json::parse(*StoredOnDisk(dir));
    EXPECT_EQ(onDisk["currentCoin"], 501);
    EXPECT_EQ(onDisk["maxMapUnlock"], 2);
}

// A zone played for the session (the command line's --zone) never reaches the stored profile.
TEST(SessionZone, ItIsPlayedButNeverUnlockedSelectedOrRecordedInTheProfile) {
    TempDir dir;
    PlayerGame g({}, OpenIn(dir));
    Unit::Player& player = g.Player();
    // Zone 4 lies beyond what this profile has unlocked. The record and the win are dropped for
    // that reason, but the 30 coins earned there are kept.
    player.sessionZone = 4;
    EXPECT_EQ(player.CurrentMap(), 4);
    player.AddRecord(120);
    player.AddCoin(30);
    player.LevelEnd(true);
    const auto stored = nlohmann::json::parse(*StoredOnDisk(dir.Path()));
    EXPECT_EQ(stored["maxMapUnlock"], 1);
    EXPECT_EQ(stored["currentMap"], 1);
    EXPECT_EQ(stored["dataZoneRecord"], nlohmann::json({{"1", 0}}));
    EXPECT_EQ(stored["currentCoin"], 30);

    // A win on the profile's highest unlocked zone is progress, as it is without a session zone.
    player.sessionZone = 1;
    player.AddRecord(200);
    player.LevelEnd(true);
    const auto after = nlohmann::json::parse(*StoredOnDisk(dir.Path()));
    EXPECT_EQ(after["maxMapUnlock"], 2);
    EXPECT_EQ(after["dataZoneRecord"], nlohmann::json({{"1", 200}, {"2", 0}}));
}

// The content's zones are all there is: a win on the last one unlocks nothing, so a profile never holds a
// zone that --zone or an import would refuse.
TEST(SessionZone, AWinOnTheLastZoneUnlocksNothingBeyondTheContent) {
    PlayerGame g;
    const int last = g.content.zones.MapSpawnerCount;
    // Three unlocks bring the profile from zone 1 to 4, one below the last. The first win then
    // reaches 5, and the second must leave it there.
    g.Player().ChangeProfile([](Unit::DataPlayer& d) {
        while (d.maxMapUnlock < 4) d.UnlockLevel();
    });
    ASSERT_EQ(last, 5);
    g.Player().LevelEnd(true);
    EXPECT_EQ(g.Player().PLayerData().maxMapUnlock, 5);
    g.Player().LevelEnd(true);
    EXPECT_EQ(g.Player().PLayerData().maxMapUnlock, 5);
    EXPECT_EQ(g.Player().PLayerData().currentMap, 5);
}

TEST(ProfileStore, TheDayRulesNeverReadATimeBeforeTheLatestOneSavedEvenAfterARelaunch) {
    TempDir dir;
    Utils::DateTime clock = Utc(2026, 3, 2, 9);
    {
        // The clock is captured by reference, so assigning to the variable moves the store's time
        // while it is open.
        ProfileStore store(OpenIn(dir), [&clock] { return clock; });
        Unit::DataPlayer profile = store.Load().profile;
        EXPECT_EQ(store.Now(), Utc(2026, 3, 2, 9));
        // The machine's clock goes back: the latest time seen stands.
        clock = Utc(2026, 3, 1, 9);
        EXPECT_EQ(store.Now(), Utc(2026, 3, 2, 9));
        // Saving also stores the latest time seen; this is what the second store relies on after
        // the relaunch.
        ASSERT_TRUE(store.Save(profile));
    }
    // A relaunch with the clock still set back reads the latest time seen, and the profile's day stays.
    ProfileStore store(OpenIn(dir), [&clock] { return clock; });
    const Unit::DataPlayer profile = store.Load().profile;
    EXPECT_EQ(store.Now(), Utc(2026, 3, 2, 9));
    // The day still ends on 3 March. Had the store believed the clock, which says 1 March, a
    // player could replay days by setting it back.
    EXPECT_EQ(profile.nextDay, Utc(2026, 3, 3));
    // Once the clock passes the latest time seen, it is followed again.
    clock = Utc(2026, 3, 3, 0, 0, 1);
    EXPECT_EQ(store.Now(), Utc(2026, 3, 3, 0, 0, 1));
}
