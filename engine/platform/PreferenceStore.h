#pragma once
// The encrypted key-value store that keeps the player's profile between launches.
//
// Values are strings (any bytes). Changes stay in memory until Save(), which writes the whole store as one
// file: to a temporary file in the same folder, flushed to disk, then renamed over the old one, so a crash
// leaves either the previous file or the new one, never half of one. The profile saves at every change,
// so the usual path is SetString followed by Save.
//
// The file is sealed with libsodium's secretbox (XSalsa20-Poly1305) under a 32-byte key taken from the
// HOLDOUT_PREFS_KEY setting (64 hex digits or base64), or else from a key file made in the data folder on
// first run (owner-only). A file that cannot be read back (cut short, altered, sealed with another key) is
// renamed aside with a UTC time in its name and the store starts empty, so a new profile starts and the
// old bytes are kept for whoever wants to look at them.
//
// File layout (prefs.bin):
//   0  4   magic "HDPF"
//   4  1   format version (1)
//   5  3   zero
//   8  24  nonce, fresh random for every write
//   32 ..  secretbox of the entries: 16-byte tag, then the sealed body
// Body: u32 entry count, then per entry u32 key length, key bytes, u32 value length, value bytes
// (little-endian), in key order.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class LoadResult {
    Fresh,                 // nothing was stored yet: a new profile starts
    Loaded,                // the stored file was read and authenticated
    RecoveredFromCorrupt,  // the stored file could not be read back; it was kept aside and the store is empty
    Unavailable,           // the key or the file could not be used; the store works in memory and never
                           // writes, so the file on disk is left exactly as it was
};

const char* ToString(LoadResult result);

class PreferenceStore {
public:
    static constexpr const char* KeySettingName = "HOLDOUT_PREFS_KEY";
    static constexpr std::size_t KeyBytes = 32;

    struct Options {
        std::string fileName = "prefs.bin";
        std::string keyFileName = "prefs.key";
        // The key as text (64 hex digits, or base64 of 32 bytes). When unset, HOLDOUT_PREFS_KEY is read
        // from the environment; when that is unset too, the install's key file is used (made on first run).
        std::optional<std::string> keySetting;
        bool readKeySettingFromEnvironment = true;
    };

    // Opens (making it if missing) the store in dataDir and reads what it holds. Never fails: the result
    // of reading is in GetLoadResult(), and every problem is logged.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir,
                                                 const Options& options);
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir) {
        return Open(dataDir, Options{});
    }
    // A store with no file behind it, for tests and headless runs: Save() succeeds and writes nothing.
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void Clear();

    // Writes every entry to the file at once. False (logged) when the write failed or the store is
    // Unavailable; the previous file is then still in place.
    bool Save();

    // Copies the stored file to "<file>.<label>-<UTC time>" next to it (written the same safe way) and
    // returns the copy's path; used to keep the old profile before a reset. The label is letters, digits,
    // '-' and '_'. nullopt (logged) when nothing is stored yet, the store has no file, or the copy failed.
    std::optional<std::filesystem::path> Backup(std::string_view label) const;

    LoadResult GetLoadResult() const { return loadResult; }
    // Where an unreadable file was moved to, when GetLoadResult() is RecoveredFromCorrupt.
    const std::optional<std::filesystem::path>& KeptAsidePath() const { return keptAsidePath; }
    const std::filesystem::path& FilePath() const { return filePath; }
    bool IsInMemory() const { return filePath.empty(); }

private:
    PreferenceStore() = default;

    void Load();
    void KeepAside(const std::string& reason);

    std::filesystem::path filePath;
    std::map<std::string, std::string, std::less<>> entries;
    std::array<unsigned char, KeyBytes> key{};
    bool canWrite = false;
    bool reportedWriteRefusal = false;
    LoadResult loadResult = LoadResult::Fresh;
    std::optional<std::filesystem::path> keptAsidePath;
};

}  // namespace Engine
