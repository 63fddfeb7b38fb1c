/*
 * Drives a store of sealed key-value entries through real folders and checks what ends up on disk.
 * The usual path is to open a folder, set values, save, let the store go, then open the folder
 * again and compare load result, entries, file bytes and folder listing. Damaged files, wrong or
 * missing keys, a full disk and leftover temporaries are set up by editing the folder between two
 * opens. The tests share the fixture's temporary folder and a guard that keeps the key variable of
 * the environment out of the way. No test opens a second writing store while another is alive on
 * the same folder; stores that overlap a writer are read-only.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <vector>

#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

using Engine::LoadResult;
using Engine::PreferenceStore;

namespace {

constexpr const char* ProfileKey = "HQONCP_EJMV_CYNK_8";
// One key written three ways.
constexpr const char* KeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
// Must stay the same key as KeyHex: the key-setting test seals a file with one form and opens it
// with the other.
constexpr const char* KeyBase64 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
// Differs from KeyHex in the first byte only (ff instead of 00), so it is well formed and fails
// only because it is the wrong key.
constexpr const char* OtherKeyHex = "ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// The mask 07777 drops the file type and keeps the permission bits, so results compare directly
// with values such as 0600. A failed stat is reported and yields 0, because st starts zeroed.
unsigned ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Lists one level, folders included. The names are sorted because directory_iterator gives no
// fixed order and the tests compare whole lists.
std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Hands the key over in the options, not through the environment. A store written this way gets no
// key file, which the folder listings below depend on.
PreferenceStore::Options WithKey(const char* key) {
    PreferenceStore::Options o;
    o.keySetting = key;
    return o;
}

// Takes the options by value, so it can be used alone or wrapped around others without changing
// the caller's copy.
PreferenceStore::Options ReadOnly(PreferenceStore::Options o = {}) {
    o.readOnly = true;
    return o;
}

// Clears HOLDOUT_PREFS_KEY for the test and puts back what was there.
class KeySettingGuard {
public:
    // The value is copied into a string before unsetenv, since the pointer from getenv need not
    // stay valid once the environment changes.
    KeySettingGuard() {
        if (const char* v = std::getenv(PreferenceStore::KeySettingName)) saved = v;
        ::unsetenv(PreferenceStore::KeySettingName);
    }
    // An optional keeps "was not set" apart from "was set but empty", so each state comes back as
    // it was. The environment belongs to the whole process, and without this a key set here would
    // reach later tests.
    ~KeySettingGuard() {
        if (saved) {
            ::setenv(PreferenceStore::KeySettingName, saved->c_str(), 1);
        } else {
            ::unsetenv(PreferenceStore::KeySettingName);
        }
    }
    // May be called repeatedly, as the malformed-key loop does; the destructor still restores the
    // value found at construction.
    void Set(const std::string& value) { ::setenv(PreferenceStore::KeySettingName, value.c_str(), 1); }

private:
    // Empty when the variable was not set at construction.
    std::optional<std::string> saved;
};

// GoogleTest builds a new fixture for each test, so each starts with its own temporary folder and
// no key in the environment.
class PreferenceStoreTest : public ::testing::Test {
protected:
    TempDir tmp;
    KeySettingGuard keySetting;
    // A subfolder that the fixture does not create. That lets tests check the mode Open gives it
    // and that a read-only open does not make it.
    std::filesystem::path Dir() const { return tmp.Path() / "data"; }
    std::filesystem::path File() const { return Dir() / "prefs.bin"; }
    std::filesystem::path KeyFile() const { return Dir() / "prefs.key"; }

    // A saved store holding one profile, sealed with the key file or the given key.
    void WriteProfile(const std::string& doc, const PreferenceStore::Options& o = {}) {
        // The store is destroyed on return, so callers can open the folder again at once. A
        // failing ASSERT leaves only this helper, not the test that called it.
        auto store = PreferenceStore::Open(Dir(), o);
        store->SetString(ProfileKey, doc);
        ASSERT_TRUE(store->Save());
    }
};

}  // namespace

TEST_F(PreferenceStoreTest, ValuesSurviveIntoASecondStore) {
    // The awkward contents are deliberate: an empty value, 1 MiB of data (1 << 20 bytes),
    // non-ASCII text, and bytes with a zero inside. That last one needs the explicit length 5, or
    // the string would end after "a".
    const std::vector<std::pair<std::string, std::string>> values = {
        {ProfileKey, R"({"maxMapUnlock":1,"currentMap":1})"},
        {"empty", ""},
        {"bytes", std::string("a\0b\xff\x01", 5)},
        {"text", "章节 区 等级."},
        {"large", std::string(1 << 20, 'x')},
        {"gone", "deleted before saving"},
    };
    {
        // The inner scope destroys the writer before the second store opens, so the values checked
        // below can only have come from disk.
        auto first = PreferenceStore::Open(Dir());
        EXPECT_EQ(first->GetLoadResult(), LoadResult::Fresh);
        EXPECT_FALSE(first->HasKey(ProfileKey));
        for (const auto& [k, v] : values) first->SetString(k, v);
        first->SetString("empty", "overwritten below");
        // The last write wins, and an empty value still counts as stored: further down, HasKey
        // must be true and GetString must return "" and not nullopt.
        first->SetString("empty", "");
        first->DeleteKey("gone");
        // Deleting a key that does not exist must be harmless and must not make the save below
        // fail.
        first->DeleteKey("never there");
        ASSERT_TRUE(first->Save());
    }
    auto second = PreferenceStore::Open(Dir());
    EXPECT_EQ(second->GetLoadResult(), LoadResult::Loaded);
    EXPECT_FALSE(second->KeptAsidePath().has_value());
    for (const auto& [k, v] : values) {
        if (k == "gone") {
            EXPECT_FALSE(second->HasKey(k));
            EXPECT_EQ(second->GetString(k), std::nullopt);
        } else {
            EXPECT_TRUE(second->HasKey(k)) << k;
            EXPECT_EQ(second->GetString(k), v) << k;
        }
    }
    EXPECT_EQ(ModeOf(File()), 0600u);
    // Only the store, its key and the folder's lock: no temporary left behind.
    EXPECT_EQ(NamesIn(Dir()), (std::vector<std::string>{"holdout.lock", "prefs.bin", "prefs.key"}));
}

TEST_F(PreferenceStoreTest, FirstRunMakesAnOwnerOnlyKeyFileAndReusesIt) {
    // The mask is process-wide, so it is put back straight after the write. With a mask of 0 the
    // modes checked below are exactly what the store asked for, with nothing narrowed by the
    // environment.
    const mode_t old = ::umask(0);  // a careless umask must not widen the key file
    WriteProfile("{}");
    ::umask(old);
    EXPECT_EQ(ModeOf(Dir()), 0700u);
    EXPECT_EQ(ModeOf(KeyFile()), 0600u);
    const std::string key = TempDir::ReadBytes(KeyFile());
    // The key file holds the raw key bytes, with no text encoding or trailing newline that would
    // change its size.
    EXPECT_EQ(key.size(), PreferenceStore::KeyBytes);
    EXPECT_EQ(key.find(KeyHex), std::string::npos);

    auto again = PreferenceStore::Open(Dir());
    EXPECT_EQ(again->GetLoadResult(), LoadResult::Loaded);
    EXPECT_EQ(again->GetString(ProfileKey), "{}");
    // Opening again must leave the key file byte for byte the same; a replaced key could no longer
    // open the profile already sealed.
    EXPECT_EQ(TempDir::ReadBytes(KeyFile()), key);

    // Each install has its own key.
    TempDir otherInstall;
    // No Save is needed here: opening a folder for writing is enough to make the key file.
    PreferenceStore::Open(otherInstall.Path());
    EXPECT_NE(TempDir::ReadBytes(otherInstall.Path() / "prefs.key"), key);
}

TEST_F(PreferenceStoreTest, FileIsSealedNotPlain) {
    WriteProfile(R"({"currentCoin":123456})");
    const std::string bytes = TempDir::ReadBytes(File());
    EXPECT_EQ(bytes.substr(0, 4), "HDPF");
    // Neither the value nor, in the next check, the entry's name may be readable in the file, so
    // names are sealed along with contents.
    EXPECT_EQ(bytes.find("currentCoin"), std::string::npos);
    EXPECT_EQ(bytes.find(ProfileKey), std::string::npos);
    // A fresh nonce every write: the same contents never give the same file twice.
    WriteProfile(R"({"currentCoin":123456})");
    // The second write uses the same folder and so the same key file, which leaves the nonce as
    // the reason the bytes differ.
    EXPECT_NE(TempDir::ReadBytes(File()), bytes);
}

TEST_F(PreferenceStoreTest, KeySettingIsUsedInsteadOfAKeyFile) {
    // Has to come before WriteProfile, whose Open would otherwise make a key file and seal with
    // that.
    keySetting.Set(KeyHex);
    WriteProfile("sealed with the setting");
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));

    // The same key in base64 opens it; the environment is not needed when the key is passed in.
    PreferenceStore::Options base64 = WithKey(KeyBase64);
    // The variable still holds KeyHex at this point. With the environment switched off, a
    // successful load proves that the base64 key was the one used.
    base64.readKeySettingFromEnvironment = false;
    auto reader = PreferenceStore::Open(Dir(), base64);
    EXPECT_EQ(reader->GetLoadResult(), LoadResult::Loaded);
    EXPECT_EQ(reader->GetString(ProfileKey), "sealed with the setting");
}

// A key setting that cannot be parsed gives Unavailable. The store must not fall back to making a
// key file, and it must not save over a profile it has not been able to read.
TEST_F(PreferenceStoreTest, MalformedKeySettingIsRefusedAndTheFileIsLeftAlone) {
    WriteProfile("precious", WithKey(KeyHex));
    const std::string before = TempDir::ReadBytes(File());
    const std::string malformed[] = {
        "",
        "not a key",
        std::string(KeyHex).substr(0, 62),               // 31 bytes
        std::string(KeyHex) + "00",                      // 33 bytes
        "g" + std::string(KeyHex).substr(1),             // not hex
        std::string(KeyHex) + "\n",                      // stray newline
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHg==",  // base64 of 31 bytes
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8g",  // base64 of 33 bytes
    };
    for (const std::string& bad : malformed) {
        keySetting.Set(bad);
        auto store = PreferenceStore::Open(Dir());
        EXPECT_EQ(store->GetLoadResult(), LoadResult::Unavailable) << "'" << bad << "'";
        EXPECT_FALSE(store->HasKey(ProfileKey));
        store->SetString(ProfileKey, "would replace the profile");
        EXPECT_FALSE(store->Save()) << "'" << bad << "'";
        // The refusal has to last: a first failed save must not clear the state that blocks the
        // next one.
        EXPECT_FALSE(store->Save());
    }
    // Compared after all the malformed values have been tried, so a write in any round would show
    // here.
    EXPECT_EQ(TempDir::ReadBytes(File()), before);
    // No key file, nothing kept aside.
    EXPECT_EQ(NamesIn(Dir()), (std::vector<std::string>{"holdout.lock", "prefs.bin"}));
    // With the proper key back, the profile opens, which shows that the refused attempts did it no
    // harm.
    keySetting.Set(KeyHex);
    EXPECT_EQ(PreferenceStore::Open(Dir())->GetString(ProfileKey), "precious");
}

TEST_F(PreferenceStoreTest, DamagedKeyFileIsRefusedNotReplaced) {
    WriteProfile("precious");
    const std::string goodKey = TempDir::ReadBytes(KeyFile());
    // One byte short of the 32 that a key has. A fresh key in its place would lock the player out
    // of the stored profile.
    TempDir::WriteBytes(KeyFile(), goodKey.substr(0, 31));
    const std::string before = TempDir::ReadBytes(File());

    auto store = PreferenceStore::Open(Dir());
    EXPECT_EQ(store->GetLoadResult(), LoadResult::Unavailable);
    // Nothing was set on this store, yet Save must still report failure and not pass as having
    // nothing to do.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(TempDir::ReadBytes(KeyFile()), goodKey.substr(0, 31));
    EXPECT_EQ(TempDir::ReadBytes(File()), before);

    TempDir::WriteBytes(KeyFile(), goodKey);
    // Opened read-only because the refused store above is still alive on the same folder.
    EXPECT_EQ(PreferenceStore::Open(Dir(), ReadOnly())->GetString(ProfileKey), "precious");
}

using Damage = std::string (*)(std::string);

// Damage no key explains: the file is not a preference file any more, whatever key reads it.
const std::pair<const char*, Damage> NotAPreferenceFile[] = {
    {"empty", [](std::string) { return std::string(); }},
    {"header only", [](std::string b) { return b.substr(0, 32); }},
    {"cut inside its tag", [](std::string b) { return b.substr(0, 40); }},
    {"bad magic",
     [](std::string b) {
         // The first four bytes are the magic "HDPF", so changing one is enough for the file not
         // to be recognised.
         b[0] = 'X';
         return b;
     }},
    {"unknown version",
     [](std::string b) {
         // The byte right after the four-byte magic is the format version.
         b[4] = 9;
         return b;
     }},
    {"plain json", [](std::string) { return std::string(R"({"currentCoin":999999999})"); }},
};

// Damage that looks exactly like a file sealed with another key: it fails to authenticate.
const std::pair<const char*, Damage> FailsToAuthenticate[] = {
    {"last byte cut", [](std::string b) { return b.substr(0, b.size() - 1); }},
    {"byte flipped in the body",
     [](std::string b) {
         // Flips one bit near the end and keeps the length, so only authentication can notice the
         // change.
         b[b.size() - 3] ^= 0x20;
         return b;
     }},
    {"byte flipped in the tag",
     [](std::string b) {
         // The cut cases give the layout: a 32-byte header, then the tag at offsets 32 to 47, then
         // the body from 48. Offset 35 is therefore the tag's fourth byte, and a cut at 40 leaves
         // only 8 of its 16 bytes. These offsets must follow any change of the file format.
         b[35] ^= 0x01;
         return b;
     }},
    {"byte flipped in the nonce",
     [](std::string b) {
         // Offset 10 lies inside the 32-byte header, past the magic and the version, so the file
         // is still recognised and then fails to authenticate.
         b[10] ^= 0x01;
         return b;
     }},
    {"byte appended", [](std::string b) { return b + "!"; }},
    {"cut to its tag", [](std::string b) { return b.substr(0, 48); }},
};

TEST_F(PreferenceStoreTest, AFileThatIsNotAPreferenceFileIsKeptAsideAndANewProfileStarts) {
    // Matches names such as prefs.bin.corrupt-20261225T000000Z. regex_match has to cover the whole
    // name, so an added suffix would fail.
    const std::regex asideName(R"(prefs\.bin\.corrupt-\d{8}T\d{6}Z)");
    for (const auto& [name, damage] : NotAPreferenceFile) {
        SCOPED_TRACE(name);
        // Each case starts with an empty folder, so a file kept aside by an earlier case cannot
        // satisfy the checks or influence the new name.
        std::filesystem::remove_all(Dir());
        WriteProfile(R"({"currentCoin":5})", WithKey(KeyHex));
        const std::string damaged = damage(TempDir::ReadBytes(File()));
        TempDir::WriteBytes(File(), damaged);

        // Uses the key the file was sealed with, so the damage is the only possible reason for the
        // result.
        auto store = PreferenceStore::Open(Dir(), WithKey(KeyHex));
        EXPECT_EQ(store->GetLoadResult(), LoadResult::RecoveredFromCorrupt);
        EXPECT_FALSE(store->HasKey(ProfileKey));
        ASSERT_TRUE(store->KeptAsidePath().has_value());
        const std::filesystem::path aside = *store->KeptAsidePath();
        EXPECT_EQ(aside.parent_path(), Dir());
        EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
        EXPECT_EQ(TempDir::ReadBytes(aside), damaged);
        // The file was moved, not copied, and Open has not written a new store yet; that waits for
        // Save.
        EXPECT_FALSE(std::filesystem::exists(File()));

        // The new profile saves and reads back normally.
        store->SetString(ProfileKey, "new profile");
        ASSERT_TRUE(store->Save());
        store.reset();
        auto again = PreferenceStore::Open(Dir(), WithKey(KeyHex));
        EXPECT_EQ(again->GetLoadResult(), LoadResult::Loaded);
        EXPECT_EQ(again->GetString(ProfileKey), "new profile");
        // Checked again after the new save, which must not touch the file kept aside.
        EXPECT_EQ(TempDir::ReadBytes(aside), damaged);
    }
}

// A file that fails to authenticate may be intact and merely met with the wrong key. The store
// therefore reports Unreadable, refuses to save and moves nothing unless the options ask for it.
TEST_F(PreferenceStoreTest, AFileThatDoesNotAuthenticateIsLeftInPlaceAndNeverOverwritten) {
    std::vector<std::pair<std::string, Damage>> cases(std::begin(FailsToAuthenticate),
                                                      std::end(FailsToAuthenticate));
    // The bytes stay unchanged here. The name picks OtherKeyHex further down, so this file is
    // whole but sealed with a key the reader does not have.
    cases.emplace_back("sealed with another key", [](std::string b) { return b; });
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(Dir());
        WriteProfile(R"({"currentCoin":5})",
                     WithKey(name == "sealed with another key" ? OtherKeyHex : KeyHex));
        const std::string damaged = damage(TempDir::ReadBytes(File()));
        TempDir::WriteBytes(File(), damaged);
        const std::vector<std::string> namesBefore = NamesIn(Dir());

        // The writing store goes first, so the read-only pass also confirms that the file was
        // still in place afterwards.
        for (const bool readOnly : {false, true}) {
            PreferenceStore::Options o = WithKey(KeyHex);
            o.readOnly = readOnly;
            auto store = PreferenceStore::Open(Dir(), o);
            EXPECT_EQ(store->GetLoadResult(), LoadResult::Unreadable) << "read-only " << readOnly;
            EXPECT_FALSE(store->KeptAsidePath().has_value());
            // The report names the file and where the key came from.
            EXPECT_NE(store->Problem().find(File().string()), std::string::npos) << store->Problem();
            EXPECT_NE(store->Problem().find("the key setting given"), std::string::npos) << store->Problem();
            store->SetString(ProfileKey, "would replace the profile");
            EXPECT_FALSE(store->Save());
            EXPECT_EQ(TempDir::ReadBytes(File()), damaged);
            EXPECT_EQ(NamesIn(Dir()), namesBefore);
        }

        // When the player asks to start over, the file is kept aside and a new store starts.
        PreferenceStore::Options reset = WithKey(KeyHex);
        // The file is moved out of the way only on this explicit request, and its bytes are kept,
        // so it can still be opened if the right key turns up.
        reset.keepAsideUnreadable = true;
        auto store = PreferenceStore::Open(Dir(), reset);
        EXPECT_EQ(store->GetLoadResult(), LoadResult::RecoveredFromCorrupt);
        ASSERT_TRUE(store->KeptAsidePath().has_value());
        EXPECT_EQ(TempDir::ReadBytes(*store->KeptAsidePath()), damaged);
        store->SetString(ProfileKey, "new profile");
        EXPECT_TRUE(store->Save());
    }
}

TEST_F(PreferenceStoreTest, TheKeyFromTheEnvironmentIsNamedWhenTheFileDoesNotOpenWithIt) {
    WriteProfile("precious", WithKey(KeyHex));
    // Both keys are well formed, so the result is Unreadable and not the Unavailable that a
    // malformed setting gives.
    keySetting.Set(OtherKeyHex);
    auto store = PreferenceStore::Open(Dir());
    EXPECT_EQ(store->GetLoadResult(), LoadResult::Unreadable);
    EXPECT_NE(store->Problem().find("HOLDOUT_PREFS_KEY"), std::string::npos) << store->Problem();
    store.reset();
    keySetting.Set(KeyHex);
    EXPECT_EQ(PreferenceStore::Open(Dir())->GetString(ProfileKey), "precious");
}

// A new key could never open the profile already stored, so the store reports the missing file by
// its path and makes no replacement.
TEST_F(PreferenceStoreTest, AMissingKeyFileBesideAStoredProfileIsAnErrorNotANewKey) {
    WriteProfile("precious");
    const std::string key = TempDir::ReadBytes(KeyFile());
    const std::string sealed = TempDir::ReadBytes(File());
    std::filesystem::remove(KeyFile());

    for (const bool readOnly : {false, true}) {
        PreferenceStore::Options o;
        o.readOnly = readOnly;
        auto store = PreferenceStore::Open(Dir(), o);
        EXPECT_EQ(store->GetLoadResult(), LoadResult::Unreadable) << "read-only " << readOnly;
        EXPECT_NE(store->Problem().find(KeyFile().string()), std::string::npos) << store->Problem();
        EXPECT_FALSE(store->Save());
        // If the writing pass had made a key, the old profile would stay locked and a later save
        // could bury the mistake.
        EXPECT_FALSE(std::filesystem::exists(KeyFile()));
        EXPECT_EQ(TempDir::ReadBytes(File()), sealed);
    }

    // The key file put back opens the profile again.
    TempDir::WriteBytes(KeyFile(), key);
    // Gives the file back the 0600 mode that the store made it with.
    std::filesystem::permissions(KeyFile(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(PreferenceStore::Open(Dir(), ReadOnly())->GetString(ProfileKey), "precious");

    // Or the player starts over: the old file is kept and a new key is made for the new store.
    std::filesystem::remove(KeyFile());
    PreferenceStore::Options reset;
    reset.keepAsideUnreadable = true;
    auto store = PreferenceStore::Open(Dir(), reset);
    // The old file was intact; this result says that a file was put aside and a new store begun,
    // not that bytes were damaged.
    EXPECT_EQ(store->GetLoadResult(), LoadResult::RecoveredFromCorrupt);
    ASSERT_TRUE(store->KeptAsidePath().has_value());
    EXPECT_EQ(TempDir::ReadBytes(*store->KeptAsidePath()), sealed);
    EXPECT_TRUE(std::filesystem::exists(KeyFile()));
    // The new key differs, so the file kept aside still needs the old key to open.
    EXPECT_NE(TempDir::ReadBytes(KeyFile()), key);
}

TEST_F(PreferenceStoreTest, AReadOnlyStoreNeverMakesMovesOrWritesAnything) {
    // Nothing there at all: no folder, no key file made.
    {
        auto store = PreferenceStore::Open(Dir(), ReadOnly());
        EXPECT_EQ(store->GetLoadResult(), LoadResult::Fresh);
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(std::filesystem::exists(Dir()));
    }
    std::vector<std::pair<std::string, Damage>> cases(std::begin(NotAPreferenceFile),
                                                      std::end(NotAPreferenceFile));
    // Both kinds of damage belong here: a writing store moves the first kind aside, but a
    // read-only one may not, so both must give Unreadable.
    cases.insert(cases.end(), std::begin(FailsToAuthenticate), std::end(FailsToAuthenticate));
    cases.emplace_back("intact", [](std::string b) { return b; });
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(Dir());
        WriteProfile("precious");
        const std::string bytes = damage(TempDir::ReadBytes(File()));
        TempDir::WriteBytes(File(), bytes);
        const std::vector<std::string> namesBefore = NamesIn(Dir());

        auto store = PreferenceStore::Open(Dir(), ReadOnly());
        EXPECT_EQ(store->GetLoadResult(), name == "intact" ? LoadResult::Loaded : LoadResult::Unreadable);
        if (name != "intact") {
            EXPECT_NE(store->Problem().find(File().string()), std::string::npos);
        }
        store->SetString(ProfileKey, "changed");
        EXPECT_FALSE(store->Save());
        // Backup writes a file too, so it has to refuse even when the stored profile is intact.
        EXPECT_EQ(store->Backup("copy"), std::nullopt);
        EXPECT_EQ(TempDir::ReadBytes(File()), bytes);
        EXPECT_EQ(NamesIn(Dir()), namesBefore);
    }
}

TEST_F(PreferenceStoreTest, FilesKeptAsideNeverReplaceEachOther) {
    std::vector<std::filesystem::path> kept;
    // Makes the key beforehand, so the garbage written below is the only thing wrong with the
    // folder.
    PreferenceStore::Open(Dir());  // the key file
    // The names carry a time in whole seconds, and these rounds can easily fall within the same
    // second, so the store must still find a free name each time.
    for (int i = 0; i < 3; ++i) {
        TempDir::WriteBytes(File(), "garbage " + std::to_string(i));
        auto store = PreferenceStore::Open(Dir());
        ASSERT_EQ(store->GetLoadResult(), LoadResult::RecoveredFromCorrupt);
        kept.push_back(*store->KeptAsidePath());
    }
    // Read only after the last round, so a file overwritten by a later one would be caught.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TempDir::ReadBytes(kept[i]), "garbage " + std::to_string(i));
}

TEST(PreferenceStoreFullDisk, FailedSaveReportsWhyAndKeepsThePreviousFileAndTheEntries) {
    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    // These tests on a small disk do not use the fixture, so the environment has to be guarded
    // here.
    KeySettingGuard keySetting;
    const std::filesystem::path dir = disk.Path() / "data";
    auto store = PreferenceStore::Open(dir);
    store->SetString(ProfileKey, "previous");
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(store->LastSaveError().empty());

    disk.Fill();
    store->SetString(ProfileKey, "next " + std::string(8192, 'x'));
    EXPECT_FALSE(store->Save());
    // The message must carry the system's own text for "no space left", so that the player or log
    // learns the actual cause.
    EXPECT_NE(store->LastSaveError().find(std::strerror(ENOSPC)), std::string::npos)
        << store->LastSaveError();
    EXPECT_EQ(store->GetString(ProfileKey), "next " + std::string(8192, 'x'));
    PreferenceStore::Options readOnly;
    // The writer is still alive and holds the unsaved entries, so the disk is inspected through a
    // read-only store.
    readOnly.readOnly = true;
    EXPECT_EQ(PreferenceStore::Open(dir, readOnly)->GetString(ProfileKey), "previous");
    // The cut-off temporary is gone with the failure.
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"holdout.lock", "prefs.bin", "prefs.key"}));

    // Space again: the entries kept in memory reach the disk with the next save.
    disk.Free();
    // Nothing is set in between. A failed save must leave the entries counted as unsaved, or this
    // call could report success without writing them; the read from disk below would then still
    // find "previous".
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->LastSaveError().empty());
    EXPECT_EQ(PreferenceStore::Open(dir, readOnly)->GetString(ProfileKey), "next " + std::string(8192, 'x'));
}

TEST_F(PreferenceStoreTest, TemporariesLeftByACutOffSaveAreRemovedByTheNextWriter) {
    WriteProfile("kept");
    // One name is the temporary of a normal save, the other that of a backup labelled "reset"; the
    // cleanup has to recognise both.
    const std::filesystem::path leftovers[] = {
        Dir() / "prefs.bin.tmp-4242-0123456789ab",
        Dir() / "prefs.bin.reset-20261225T000000Z.tmp-4242-0123456789ab"};
    for (const auto& leftover : leftovers) TempDir::WriteBytes(leftover, "half a sa");
    PreferenceStore::Open(Dir(), ReadOnly());
    for (const auto& leftover : leftovers)
        EXPECT_TRUE(std::filesystem::exists(leftover));  // a reader leaves them
    auto store = PreferenceStore::Open(Dir());
    EXPECT_EQ(store->GetString(ProfileKey), "kept");
    for (const auto& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
    EXPECT_EQ(NamesIn(Dir()), (std::vector<std::string>{"holdout.lock", "prefs.bin", "prefs.key"}));
}

TEST_F(PreferenceStoreTest, StoreThatIsAFolderIsUnavailableNotCrashed) {
    // Puts a folder where the store's file belongs, making the data folder on the way.
    std::filesystem::create_directories(File());
    auto store = PreferenceStore::Open(Dir());
    EXPECT_EQ(store->GetLoadResult(), LoadResult::Unavailable);
    store->SetString(ProfileKey, "x");
    EXPECT_FALSE(store->Save());
    // Unlike a damaged file, the folder is not moved aside.
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(PreferenceStoreTest, BackupKeepsACopyThatOpensOnItsOwn) {
    auto store = PreferenceStore::Open(Dir());
    EXPECT_EQ(store->Backup("reset"), std::nullopt);  // nothing stored yet
    store->SetString(ProfileKey, "old profile");
    ASSERT_TRUE(store->Save());

    // Copies what was last saved, so it works only once a store file exists.
    const auto copy = store->Backup("reset");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->parent_path(), Dir());
    EXPECT_TRUE(std::regex_match(copy->filename().string(), std::regex(R"(prefs\.bin\.reset-\d{8}T\d{6}Z)")))
        << *copy;
    EXPECT_EQ(ModeOf(*copy), 0600u);

    store->Clear();
    ASSERT_TRUE(store->Save());
    // Clear followed by Save empties the main file, so the old profile found below can come only
    // from the copy.
    EXPECT_FALSE(PreferenceStore::Open(Dir(), ReadOnly())->HasKey(ProfileKey));

    PreferenceStore::Options fromCopy = ReadOnly();
    // Points a store at the copy by name. It opens with the key file already in the folder, since
    // a backup stays sealed with the same key.
    fromCopy.fileName = copy->filename();
    auto restored = PreferenceStore::Open(Dir(), fromCopy);
    EXPECT_EQ(restored->GetLoadResult(), LoadResult::Loaded);
    EXPECT_EQ(restored->GetString(ProfileKey), "old profile");
}

TEST_F(PreferenceStoreTest, BackupLabelCannotLeaveTheDataFolder) {
    WriteProfile("x");
    // A profile is already stored, so each nullopt below is due to the label and not to having
    // nothing to copy.
    auto store = PreferenceStore::Open(Dir());
    for (const char* label : {"", "../../escape", "a/b", "with space", ".hidden"}) {
        EXPECT_EQ(store->Backup(label), std::nullopt) << "'" << label << "'";
    }
    EXPECT_EQ(NamesIn(Dir()), (std::vector<std::string>{"holdout.lock", "prefs.bin", "prefs.key"}));
    // The parent folder is listed as well, to catch a label that climbs out of the data folder.
    EXPECT_EQ(NamesIn(tmp.Path()), (std::vector<std::string>{"data"}));
}

TEST(PreferenceStoreInMemory, HoldsValuesWithoutAnyFile) {
    auto store = PreferenceStore::InMemory();
    EXPECT_EQ(store->GetLoadResult(), LoadResult::Fresh);
    EXPECT_TRUE(store->IsInMemory());
    store->SetString(ProfileKey, "{}");
    // With no file behind it, Save still reports success, so callers need no special case; Backup
    // has nothing to copy and returns nullopt.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetString(ProfileKey), "{}");
    EXPECT_EQ(store->Backup("reset"), std::nullopt);
}
