#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/player/ProfileStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/PlayerGame.h"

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
    o.readKeySettingFromEnvironment = false;
    return o;
}

std::unique_ptr<PreferenceStore> OpenIn(const TempDir& dir) {
    return PreferenceStore::Open(dir.Path(), TestKey());
}

ProfileStore::Clock At(Utils::DateTime t) {
    return [t] { return t; };
}

// A profile with something in every kind of field.
Unit::DataPlayer PlayedProfile() {
    Unit::DataPlayer d = Unit::DataPlayer::NewProfile(Utc(2026, 3, 1, 12));
    d.AddCoin(1234);
    d.UnlockLevel();
    d.UnlockVehicle(EVehicleType::Lazer_Gun_Vehicle);
    d.UpdateAds(EVehicleType::Rocket_Gun_Vehicle);
    d.SetNextFreeWheel(Utc(2026, 3, 1, 12, 30, 15, 1234567));
    d.dailyLoginReceived[0] = true;
    return d;
}

}  // namespace

TEST(ProfileStore, FirstLaunchWritesTheNewProfile) {
    PlayerGame g;
    const std::string stored = g.StoredDocument();
    EXPECT_EQ(stored, Unit::DataPlayer::NewProfile(g.now).ToJson());
    const auto doc = nlohmann::json::parse(stored);
    EXPECT_EQ(doc["maxMapUnlock"], 1);
    EXPECT_EQ(doc["currentMap"], 1);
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
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        ASSERT_TRUE(store.Save(played));
    }
    PlayerGame g({}, OpenIn(dir));
    g.now = Utc(2026, 3, 1, 13);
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
    std::string error;
    ASSERT_TRUE(target.Import(*exported + "\n", &error)) << error;
    EXPECT_EQ(target.Export(), exported);
    // And so it is on disk.
    ProfileStore reopened(OpenIn(other), At(Utc(2026, 3, 1, 13)));
    EXPECT_EQ(reopened.Export(), exported);
}

TEST(ProfileStore, ABadImportIsRefusedAndTheStoredProfileIsUntouched) {
    struct Case {
        std::string document;
        std::string error;
    };
    const Case cases[] = {
        {"not json at all", "$: expected a JSON document"},
        {"[1, 2, 3]", "$: expected an object"},
        {R"({"currentCoin": "lots"})", "$.currentCoin: expected a whole number"},
        {R"({"vehicleUpgrades": {"Tank": 1}})", "$.vehicleUpgrades.Tank: expected a vehicle name as the key"},
        {R"({"nextDay": "tomorrow"})", "$.nextDay: expected an ISO 8601 date-time text"},
        {std::string(ProfileStore::MaxDocumentBytes + 1, ' '),
         "$: expected a profile document of at most 1 MiB"},
    };
    TempDir dir;
    {
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        Unit::DataPlayer played = PlayedProfile();
        ASSERT_TRUE(store.Save(played));
    }
    const std::string fileBefore = TempDir::ReadBytes(dir.Path() / "prefs.bin");
    for (const Case& c : cases) {
        ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
        const std::optional<std::string> before = store.Export();
        std::string error;
        EXPECT_FALSE(store.Import(c.document, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(store.Export(), before);
        EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "prefs.bin"), fileBefore);
    }
}

TEST(ProfileStore, ARejectedStoredProfileIsKeptAsideAndANewOneStarts) {
    const std::string tampered = R"({"maxMapUnlock": 9, "currentCoin": true})";
    TempDir dir;
    {
        auto raw = OpenIn(dir);
        raw->SetString(Constant::PLAYER_DATA, tampered);
        ASSERT_TRUE(raw->Save());
    }
    PlayerGame g({}, OpenIn(dir));
    EXPECT_EQ(g.Player().PLayerData().maxMapUnlock, 1);
    EXPECT_EQ(g.StoredDocument(), Unit::DataPlayer::NewProfile(g.now).ToJson());

    // The rejected document is in a sealed copy beside the store.
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with("prefs.bin.rejected-profile-"))
            copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    PreferenceStore::Options o = TestKey();
    o.fileName = copies[0].filename().string();
    auto copy = PreferenceStore::Open(dir.Path(), o);
    EXPECT_EQ(copy->GetString(Constant::PLAYER_DATA), tampered);
}

TEST(ProfileStore, ARejectedProfileInAStoreWithoutAFileKeepsItsText) {
    auto store = PreferenceStore::InMemory();
    store->SetString(Constant::PLAYER_DATA, "{\"currentVehicle\": 42}");
    ProfileStore profile(std::move(store), At(Utc(2026, 3, 1, 12)));
    const ProfileStore::Loaded loaded = profile.Load();
    EXPECT_EQ(loaded.source, ProfileStore::Source::Rejected);
    EXPECT_EQ(loaded.error, "$.currentVehicle: expected a vehicle number from 0 to 6");
    EXPECT_EQ(profile.Store().GetString(ProfileStore::RejectedKey()), "{\"currentVehicle\": 42}");
    EXPECT_EQ(profile.Export(), loaded.profile.ToJson());
}

TEST(ProfileStore, AnUnreadableFileNeverStopsTheGame) {
    for (const std::string& bytes : {std::string("garbage"), std::string(200, '\x7f'), std::string()}) {
        TempDir dir;
        { OpenIn(dir)->Save(); }
        TempDir::WriteBytes(dir.Path() / "prefs.bin", bytes);
        PlayerGame g({}, OpenIn(dir));
        EXPECT_TRUE(g.Player().IsInitialize);
        EXPECT_EQ(g.StoredDocument(), Unit::DataPlayer::NewProfile(g.now).ToJson());
        // The new profile reached the disk.
        ProfileStore reopened(OpenIn(dir), At(g.now));
        EXPECT_EQ(reopened.Export(), g.StoredDocument());
    }
}

TEST(ProfileStore, ResetKeepsTheOldProfileAndStartsANewOne) {
    TempDir dir;
    ProfileStore store(OpenIn(dir), At(Utc(2026, 3, 1, 13)));
    Unit::DataPlayer played = PlayedProfile();
    ASSERT_TRUE(store.Save(played));
    std::optional<std::filesystem::path> backup;
    ASSERT_TRUE(store.Reset(&backup));
    EXPECT_EQ(store.Export(), Unit::DataPlayer::NewProfile(Utc(2026, 3, 1, 13)).ToJson());
    ASSERT_TRUE(backup);
    PreferenceStore::Options o = TestKey();
    o.fileName = backup->filename().string();
    EXPECT_EQ(PreferenceStore::Open(dir.Path(), o)->GetString(Constant::PLAYER_DATA), played.ToJson());
}
