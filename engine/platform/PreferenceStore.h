#pragma once
// The encrypted key-value store that keeps the player's profile between launches.
//
// Values are strings (any bytes). Changes stay in memory until Save(), which writes the whole store as one
// file: to a temporary file of its own (a unique name) in the same folder, flushed to disk, then renamed over
// the old one, so a crash leaves either the previous file or the new one, never half of one, and a reader
// never sees a file being written. The profile saves at every change, so the usual path is SetString
// followed by Save.
//
// A store that may write holds the data folder's lock (DataFolderLock) from Open until it is destroyed, so
// what it read is still what is on disk when it writes back: a second writer on the same folder, in this
// process or another, waits up to Options::lockWait and is then refused (LoadResult::Busy) without reading
// or writing anything. A read-only store takes no lock: every file it can see is a whole one.
//
// The file is sealed with libsodium's secretbox (XSalsa20-Poly1305) under a 32-byte key taken from the
// HOLDOUT_PREFS_KEY setting (64 hex digits or base64), or else from a key file made in the data folder on
// first run (owner-only). A file that does not authenticate under the key in use (sealed with another key,
// or altered) is left exactly where it is and the store refuses to write (LoadResult::Unreadable), because
// the usual cause is the wrong key and the right one brings it back; so is a profile whose key file has gone
// missing. Only when the opener asks for it (Options::keepAsideUnreadable, a reset) is such a file renamed
// aside with a UTC time in its name. A file that no key can explain (cut below its header, not a preference
// file at all, entries malformed although authenticated) is renamed aside the same way by a store that may
// write, and the store starts empty; a read-only store leaves it and reports it.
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
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DataFolderLock.h"

namespace Engine {

enum class LoadResult {
    Fresh,                 // nothing was stored yet: a new profile starts
    Loaded,                // the stored file was read and authenticated
    RecoveredFromCorrupt,  // the stored file could not be read back; it was kept aside and the store is empty
    Unreadable,            // the stored file does not open with the key in use (or its key file is missing);
                           // it was left in place, the store is empty and never writes
    Busy,                  // another store holds the data folder; nothing was read and nothing is written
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
        // Reads what is stored and nothing more: no lock, no key file made, nothing moved aside or written.
        bool readOnly = false;
        // How long a store that may write waits for the data folder's lock before it gives up (Busy).
        std::chrono::milliseconds lockWait{0};
        // The data folder's lock, when the caller holds it for longer than this store lives (a process
        // that opens one store after another): the store then takes none of its own.
        const DataFolderLock* heldLock = nullptr;
        // A file that does not authenticate, or whose key file is missing, is renamed aside and the store
        // starts empty (with a new key file when the old one is gone). Only on the player's request.
        bool keepAsideUnreadable = false;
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

    // Writes every entry to the file at once. False (logged, and said in LastSaveError()) when the write
    // failed or the store may not write; the previous file is then still in place, and the entries stay in
    // memory for the next Save.
    bool Save();
    // Why the last Save() failed; empty after a Save() that succeeded.
    const std::string& LastSaveError() const { return lastSaveError; }

    // Copies the stored file to "<file>.<label>-<UTC time>" next to it (written the same safe way) and
    // returns the copy's path; used to keep the old profile before a reset. The label is letters, digits,
    // '-' and '_'. nullopt (logged) when nothing is stored yet, the store has no file, or the copy failed.
    std::optional<std::filesystem::path> Backup(std::string_view label) const;

    LoadResult GetLoadResult() const { return loadResult; }
    // Where an unreadable file was moved to, when GetLoadResult() is RecoveredFromCorrupt.
    const std::optional<std::filesystem::path>& KeptAsidePath() const { return keptAsidePath; }
    const std::filesystem::path& FilePath() const { return filePath; }
    bool IsInMemory() const { return filePath.empty(); }
    bool IsReadOnly() const { return readOnly; }
    // Where the key in use came from: "HOLDOUT_PREFS_KEY", "the key setting given", or "key file '<path>'".
    const std::string& KeySource() const { return keySource; }
    // For a store that is Unreadable, Busy or Unavailable: what is wrong, in a sentence that names the
    // file or folder (and the key's source when the key is the question).
    const std::string& Problem() const { return problem; }

private:
    PreferenceStore() = default;

    void Load(bool keepAsideUnreadable);
    void KeepAside(const std::string& reason);
    void Refuse(LoadResult result, std::string why);

    std::filesystem::path filePath;
    std::unique_ptr<DataFolderLock> lock;
    std::map<std::string, std::string, std::less<>> entries;
    std::array<unsigned char, KeyBytes> key{};
    bool canWrite = false;
    bool readOnly = false;
    bool holdsFolder = false;
    bool reportedWriteRefusal = false;
    std::string keySource;
    std::string problem;
    std::string lastSaveError;
    LoadResult loadResult = LoadResult::Fresh;
    std::optional<std::filesystem::path> keptAsidePath;
};

}  // namespace Engine
