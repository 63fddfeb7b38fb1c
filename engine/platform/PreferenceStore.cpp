/*
 * Reads, seals and writes back a small encrypted key-value file, and manages the key that seals
 * it. Open runs in a fixed order: start libsodium, check the folder, take the lock, sweep old
 * temporaries, obtain the key, then Load, which fills the entries map. Load and Open route trouble
 * through two exits, Refuse (file untouched, no writing) and KeepAside (file renamed away, empty
 * store that may write), so loadResult and canWrite together tell what state a store is in. The
 * setters touch only the map; Save serializes and seals it, then replaces the file through a
 * temporary one. The free helpers above the class code report failure by return value, and several
 * callers depend on errno still being intact right after them.
 */
#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/UserDataDir.h"

namespace Engine {

namespace {

constexpr unsigned char Magic[4] = {'H', 'D', 'P', 'F'};
constexpr unsigned char FormatVersion = 1;
// Magic and version fill bytes 0 to 4; the other three stay zero because Save starts from a
// zero-filled buffer.
constexpr std::size_t HeaderBytes = 8;
constexpr std::size_t NonceOffset = HeaderBytes;
// 8 header bytes plus a 24-byte nonce put the sealed part at offset 32.
constexpr std::size_t SealedOffset = NonceOffset + crypto_secretbox_NONCEBYTES;
// 32 plus the 16-byte tag gives 48, the size of a file with an empty body. Even a store without
// entries has a 4-byte count, so Save writes at least 52 bytes.
constexpr std::size_t MinFileBytes = SealedOffset + crypto_secretbox_MACBYTES;
// Far above any profile; a larger file is not ours and is kept aside rather than read into memory.
constexpr std::size_t MaxFileBytes = 64u * 1024u * 1024u;

// The header declares the key size without including libsodium, so this is what ties the two
// together.
static_assert(crypto_secretbox_KEYBYTES == PreferenceStore::KeyBytes);

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// The stamp has fixed width and runs from year to second, so names that differ only in it sort by
// time. It has no colons or slashes and fits easily in the 32-byte buffer.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name next to `base` that nothing holds yet: base, base-2, base-3, ...
std::filesystem::path FreeName(const std::filesystem::path& base) {
    std::filesystem::path candidate = base;
    for (int n = 2;; ++n) {
        // lstat looks at the name itself, so even a symbolic link that points nowhere counts as
        // taken.
        struct stat st {};
        // Any failure to look ends the search; renaming onto the name then reports the real problem.
        if (::lstat(candidate.c_str(), &st) != 0) return candidate;
        // Each try starts again from base, so the third candidate is base-3 and not base-2-3.
        std::string name = base.string();
        name.push_back('-');
        name.append(std::to_string(n));
        candidate = name;
    }
}

// A rename or a new link is only sure to survive a power loss once the folder that holds the name
// has been flushed as well as the file.
bool FsyncFolder(const std::filesystem::path& dir) {
    // parent_path() of a bare file name is empty, which here means the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Cannot open folder '{}' to flush it: {}", dir.string(), ErrnoText(errno));
        return false;
    }
    bool ok = true;
    // EINVAL and ENOTSUP mean the file system cannot flush a folder at all; that counts as
    // success, or no save there could ever succeed.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        Log::Error("Cannot flush folder '{}': {}", dir.string(), ErrnoText(errno));
        ok = false;
    }
    ::close(fd);
    return ok;
}

// write() may accept fewer bytes than asked, so the loop advances until nothing is left. On false,
// errno is still the one write() set, and callers read it at once.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name for a temporary file beside target that no other writer picks: the process id and random digits.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    // Six random bytes become 12 hex digits; the buffer has a 13th place for the terminator.
    unsigned char noise[6];
    randombytes_buf(noise, sizeof noise);
    char hex[2 * sizeof noise + 1];
    sodium_bin2hex(hex, sizeof hex, noise, sizeof noise);
    std::filesystem::path tmp = target;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + hex;
    return tmp;
}

// Writes bytes to a temporary file of its own beside target, flushes it, renames it over target and flushes
// the folder. On failure `error` says which step failed and why, and target is as it was.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes, std::string& error) {
    const std::filesystem::path tmp = TemporaryName(target);
    // O_EXCL makes the open fail if the name exists, so nobody else's file is ever truncated, and
    // mode 0600 keeps the content to the owner from the first moment.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot create '" + tmp.string() + "': " + ErrnoText(errno);
        Log::Error("Cannot save '{}': {}", target.string(), error);
        return false;
    }
    // A null step means that all has gone well so far. The first failure records its name and
    // errno, since the later close and unlink may change errno.
    const char* step = nullptr;
    int err = 0;
    if (!WriteAll(fd, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        step = "write";
        err = errno;
    } else if (::fsync(fd) != 0) {
        step = "flush";
        err = errno;
    }
    // The descriptor is closed on every path, but a close error is recorded only when no earlier
    // step failed, so the message names the first cause.
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    // The rename comes after flush and close; done earlier, a crash could leave the target's name
    // on a file whose bytes never reached the disk.
    if (!step && ::rename(tmp.c_str(), target.c_str()) != 0) {
        step = "rename into place";
        err = errno;
    }
    if (step) {
        error = std::string(step) + " failed: " + ErrnoText(err);
        Log::Error("Cannot save '{}' ({})", target.string(), error);
        ::unlink(tmp.c_str());
        return false;
    }
    if (!FsyncFolder(target.parent_path())) {
        error = "the folder '" + target.parent_path().string() + "' could not be flushed";
        return false;
    }
    return true;
}

// Temporary files left by a save that was cut off (the process killed mid-write). Only the holder of the
// folder's lock calls this, so no save of anyone else is under way.
void RemoveLeftoverTemporaries(const std::filesystem::path& target) {
    // The store's own ("prefs.bin.tmp-...") and its backups' ("prefs.bin.reset-....tmp-...").
    const std::string prefix = target.filename().string() + ".";
    // The error_code overloads keep the file system calls in this sweep from throwing. A folder
    // that cannot be listed ends it quietly, while a file that cannot be removed does not, because
    // a successful increment clears ec.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The dot that ends the prefix rules out prefs.bin itself, and asking for ".tmp-" spares
        // finished copies such as prefs.bin.corrupt-... that must be kept.
        if (name.starts_with(prefix) && name.find(".tmp-") != std::string::npos && it->is_regular_file(ec)) {
            std::filesystem::remove(it->path(), ec);
            if (!ec) Log::Info("Removed '{}', left by a save that was cut off", it->path().string());
        }
    }
}

// Missing is separate from Error because Load answers them in opposite ways: a missing file starts
// a writable store, an unreadable one forbids writing.
enum class ReadStatus { Ok, Missing, TooLarge, Error };

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        Log::Error("Cannot open '{}': {}", path.string(), ErrnoText(errno));
        return ReadStatus::Error;
    }
    struct stat st {};
    // A folder, pipe or device is refused here, before the read loop could block on it or read
    // without end.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Error("'{}' is not a readable regular file", path.string());
        ::close(fd);
        return ReadStatus::Error;
    }
    // Checked before reserve(), so an oversized file never causes a large allocation.
    if (static_cast<std::uintmax_t>(st.st_size) > MaxFileBytes) {
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cannot read '{}': {}", path.string(), ErrnoText(errno));
            ::close(fd);
            return ReadStatus::Error;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        // The file can grow after fstat, so the limit is applied again to the bytes actually read.
        if (out.size() > MaxFileBytes) {
            ::close(fd);
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// Writes the lowest byte first whatever the machine's own byte order: 258 becomes the bytes 2, 1,
// 0, 0.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

bool GetU32(const std::string& in, std::size_t& pos, std::uint32_t& v) {
    // The subtraction cannot wrap, because pos starts at 0 and moves only over bytes already known
    // to be there.
    if (in.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
        // Going through unsigned char matters: a plain char of 0x80 or more may be negative, and
        // its sign bits would spill into the higher bytes.
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[pos + static_cast<std::size_t>(i)]))
             << (8 * i);
    }
    pos += 4;
    return true;
}

bool GetText(const std::string& in, std::size_t& pos, std::string& text) {
    std::uint32_t length = 0;
    // The length is compared with what is left before it is used, so a huge length in a malformed
    // body fails here and allocates nothing. On failure pos may already be past the length field;
    // ParseEntries then gives up altogether.
    if (!GetU32(in, pos, length) || in.size() - pos < length) return false;
    text.assign(in, pos, length);
    pos += length;
    return true;
}

// The single entry "a" = "bc" takes 4 (count) + 4 + 1 + 4 + 2 = 15 bytes. On false, out may hold a
// partial body and must not be used.
bool SerializeEntries(const std::map<std::string, std::string, std::less<>>& entries, std::string& out) {
    constexpr std::size_t Limit = std::numeric_limits<std::uint32_t>::max();
    if (entries.size() > Limit) return false;
    out.clear();
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [k, v] : entries) {
        if (k.size() > Limit || v.size() > Limit) return false;
        PutU32(out, static_cast<std::uint32_t>(k.size()));
        out += k;
        PutU32(out, static_cast<std::uint32_t>(v.size()));
        out += v;
    }
    return true;
}

bool ParseEntries(const std::string& body, std::map<std::string, std::string, std::less<>>& entries) {
    std::size_t pos = 0;
    std::uint32_t count = 0;
    if (!GetU32(body, pos, count)) return false;
    // Entries gather in a local map and are handed over only when the whole body has parsed, so a
    // failure leaves the caller's map unchanged.
    std::map<std::string, std::string, std::less<>> parsed;
    // The count is only a loop bound and reserves nothing; if it is too large, the first GetText
    // past the end stops the loop.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string k;
        std::string v;
        if (!GetText(body, pos, k) || !GetText(body, pos, v)) return false;
        // If a key occurs twice, the later value wins.
        parsed[std::move(k)] = std::move(v);
    }
    // Bytes left after the last entry mean that count and content disagree, so the body is
    // rejected.
    if (pos != body.size()) return false;
    entries = std::move(parsed);
    return true;
}

// 64 hex digits, or base64 (standard or URL-safe, padded or not) of exactly 32 bytes.
bool ParseKeySetting(const std::string& text, std::array<unsigned char, PreferenceStore::KeyBytes>& key) {
    std::size_t length = 0;
    const char* end = nullptr;
    // 64 characters cannot be mistaken for a base64 key: as base64 they would give about 48 bytes,
    // while 32 bytes take 44 characters with padding or 43 without. The end check rejects text
    // where decoding stopped early.
    if (text.size() == 2 * PreferenceStore::KeyBytes &&
        sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end) == 0 &&
        length == key.size() && end == text.data() + text.size()) {
        return true;
    }
    const int variants[] = {sodium_base64_VARIANT_ORIGINAL, sodium_base64_VARIANT_ORIGINAL_NO_PADDING,
                            sodium_base64_VARIANT_URLSAFE, sodium_base64_VARIANT_URLSAFE_NO_PADDING};
    for (int variant : variants) {
        // Decode into a roomier buffer so a longer key is seen as the wrong length, not cut.
        unsigned char decoded[PreferenceStore::KeyBytes + 8];
        if (sodium_base642bin(decoded, sizeof decoded, text.data(), text.size(), nullptr, &length, &end,
                              variant) == 0 &&
            length == key.size() && end == text.data() + text.size()) {
            std::memcpy(key.data(), decoded, key.size());
            sodium_memzero(decoded, sizeof decoded);
            return true;
        }
        sodium_memzero(decoded, sizeof decoded);
    }
    // The hex attempt decodes straight into key and may have filled part of it before failing.
    sodium_memzero(key.data(), key.size());
    return false;
}

bool ReadKeyFile(const std::filesystem::path& path,
                 std::array<unsigned char, PreferenceStore::KeyBytes>& key) {
    // O_NOFOLLOW refuses a symbolic link as the key file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        Log::Error("Cannot open key file '{}': {}", path.string(), ErrnoText(errno));
        return false;
    }
    struct stat st {};
    // The file holds the 32 raw bytes, not their text form, so even a trailing newline added by an
    // editor makes it invalid.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::size_t>(st.st_size) == PreferenceStore::KeyBytes;
    if (ok) {
        std::size_t got = 0;
        while (got < key.size()) {
            ssize_t n = ::read(fd, key.data() + got, key.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the file ended early, perhaps cut after fstat; the count check below then
            // fails it.
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ok = got == key.size();
    }
    ::close(fd);
    if (!ok) {
        sodium_memzero(key.data(), key.size());
        Log::Error("Key file '{}' is not a {}-byte key; leaving it untouched", path.string(),
                   PreferenceStore::KeyBytes);
        return false;
    }
    // The mask picks the group and other bits: 0644 & 077 is 044 and warns, 0600 & 077 is 0 and
    // does not. It is only a warning, and the key is still used.
    if ((st.st_mode & 077) != 0) {
        Log::Warn("Key file '{}' can be read by other users (mode {:o}); it should be 0600", path.string(),
                  st.st_mode & 0777);
    }
    return true;
}

// The install's own key: read when present, otherwise made once. The new key is written to a file of its
// own (owner-only from the start) and linked into place, so the key file is never seen half-written and a
// second process starting at the same moment ends up with the same key.
bool LoadOrCreateKeyFile(const std::filesystem::path& path,
                         std::array<unsigned char, PreferenceStore::KeyBytes>& key) {
    struct stat st {};
    // With lstat a dangling link counts as present and goes to ReadKeyFile, which refuses it; a
    // new key is made only when the name is truly absent.
    if (::lstat(path.c_str(), &st) == 0) return ReadKeyFile(path, key);
    if (errno != ENOENT) {
        Log::Error("Cannot inspect key file '{}': {}", path.string(), ErrnoText(errno));
        return false;
    }
    std::filesystem::path tmp = path;
    tmp += ".new-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());  // a leftover of a crashed first run
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Log::Error("Cannot create key file '{}': {}", tmp.string(), ErrnoText(errno));
        return false;
    }
    randombytes_buf(key.data(), key.size());
    // fchmod sets the mode exactly, whatever the process umask took away at creation. The flush
    // comes before the link, so the final name never leads to a key that is not on disk.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    // Saved before close can change it; it has meaning only when ok is false.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // link() fails when the name exists, where rename() would replace a key that another process
    // may already have sealed a file with.
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
        // Another process made the key first, so this one is thrown away and the winner's is read.
        if (err == EEXIST) {
            ::unlink(tmp.c_str());
            sodium_memzero(key.data(), key.size());
            return ReadKeyFile(path, key);
        }
    }
    ::unlink(tmp.c_str());
    if (!ok) {
        sodium_memzero(key.data(), key.size());
        Log::Error("Cannot create key file '{}': {}", path.string(), ErrnoText(err));
        return false;
    }
    Log::Info("Created the preference key file '{}'", path.string());
    // An unflushed folder counts as failure, because a crash could lose the key while a profile
    // sealed with it survived. The file stays, so a later Open reads it as an existing key.
    return FsyncFolder(path.parent_path());
}

// The label becomes part of a file name, so slashes and dots are kept out: it cannot lead to
// another folder.
bool IsSafeLabel(std::string_view label) {
    if (label.empty() || label.size() > 64) return false;
    for (char c : label) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The switch has no default, so a compiler can warn when a new enumerator is not handled; "?" is
// reached only by a value outside the enum.
const char* ToString(LoadResult result) {
    switch (result) {
        case LoadResult::Fresh:
            return "Fresh";
        case LoadResult::Loaded:
            return "Loaded";
        case LoadResult::RecoveredFromCorrupt:
            return "RecoveredFromCorrupt";
        case LoadResult::Unreadable:
            return "Unreadable";
        case LoadResult::Busy:
            return "Busy";
        case LoadResult::Unavailable:
            return "Unavailable";
    }
    return "?";
}

// Always returns a store, so callers must look at GetLoadResult(). Every early return leaves
// canWrite false, except the one after a file was set aside and a new key obtained.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dataDir,
                                                       const Options& options) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->filePath = dataDir / options.fileName;
    store->readOnly = options.readOnly;
    store->loadResult = LoadResult::Unavailable;
    // sodium_init() returns 1 when it was already started, so only a negative result is a failure.
    // It has to come before any other libsodium call, including the random names and keys.
    if (sodium_init() < 0) {
        store->Refuse(LoadResult::Unavailable, "the cipher library failed to start");
        return store;
    }
    if (options.readOnly) {
        struct stat st {};
        // Only a folder that does not exist means an empty store; after any other error the code
        // goes on, and the key or file step reports it.
        if (::stat(dataDir.c_str(), &st) != 0 && errno == ENOENT) {
            store->loadResult = LoadResult::Fresh;  // nothing stored, and nothing to make
            return store;
        }
    } else if (!UserDataDir::Ensure(dataDir)) {
        store->Refuse(LoadResult::Unavailable, "no usable data folder '" + dataDir.string() + "'");
        return store;
    }
    if (!options.readOnly && options.heldLock) {
        // lock stays null here while holdsFolder is true. The caller must keep its own lock for as
        // long as this store lives.
        store->holdsFolder = true;
        RemoveLeftoverTemporaries(store->filePath);
    } else if (!options.readOnly) {
        DataFolderLock::Result locked = DataFolderLock::Acquire(dataDir, options.lockWait);
        if (locked.status != DataFolderLock::Status::Acquired) {
            store->Refuse(
                locked.status == DataFolderLock::Status::Busy ? LoadResult::Busy : LoadResult::Unavailable,
                locked.problem);
            return store;
        }
        store->lock = std::move(locked.lock);
        store->holdsFolder = true;
        // The sweep must follow the lock, or it could delete the temporary file of a save still
        // running in another process.
        RemoveLeftoverTemporaries(store->filePath);
    }
    std::optional<std::string> setting = options.keySetting;
    bool fromEnvironment = false;
    // A setting passed in the options wins; the environment is consulted only when there is none.
    if (!setting && options.readKeySettingFromEnvironment) {
        if (const char* env = std::getenv(KeySettingName)) {
            setting = std::string(env);
            fromEnvironment = true;
        }
    }
    if (setting) {
        store->keySource =
            fromEnvironment ? std::string(KeySettingName) : std::string("the key setting given");
        // A setting that does not parse ends in refusal and not in the key file, since falling
        // back would silently use a different key from the one asked for.
        bool parsed = ParseKeySetting(*setting, store->key);
        sodium_memzero(setting->data(), setting->size());
        if (!parsed) {
            store->Refuse(
                LoadResult::Unavailable,
                store->keySource + " is set but is not a key (64 hex digits or base64 of 32 bytes); '" +
                    store->filePath.string() + "' will not be read or saved until it is corrected or unset");
            return store;
        }
    } else {
        const std::filesystem::path keyFile = dataDir / options.keyFileName;
        store->keySource = "key file '" + keyFile.string() + "'";
        struct stat st {};
        // Only ENOENT counts as missing. Any other lstat error falls through to reading the key,
        // which logs it and leads to a refusal.
        const bool keyMissing = ::lstat(keyFile.c_str(), &st) != 0 && errno == ENOENT;
        const bool fileStored = ::stat(store->filePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (keyMissing && fileStored) {
            // A new key would orphan the stored profile for good: it can only be opened with the lost one.
            if (!options.keepAsideUnreadable || options.readOnly) {
                store->Refuse(LoadResult::Unreadable,
                              "the key file '" + keyFile.string() + "' is missing, but '" +
                                  store->filePath.string() +
                                  "' holds a profile sealed with it; it was left as it is (put the key file "
                                  "back, or give its key in " +
                                  KeySettingName + ")");
                return store;
            }
            store->KeepAside("its key file '" + keyFile.string() + "' is missing");
            // KeepAside reports through loadResult: RecoveredFromCorrupt means that the rename
            // worked, anything else that it has already refused. Stopping here also avoids making
            // a new key beside a file sealed with the old one.
            if (store->loadResult != LoadResult::RecoveredFromCorrupt) return store;
        } else if (keyMissing && options.readOnly) {
            store->loadResult = LoadResult::Fresh;  // no key and no file: nothing is stored yet
            return store;
        }
        // The read-only path must not call LoadOrCreateKeyFile, which would write into the folder.
        const bool keyRead =
            options.readOnly ? ReadKeyFile(keyFile, store->key) : LoadOrCreateKeyFile(keyFile, store->key);
        if (!keyRead) {
            store->Refuse(LoadResult::Unavailable, "the key file '" + keyFile.string() +
                                                       "' cannot be used, so '" + store->filePath.string() +
                                                       "' will not be read or saved");
            return store;
        }
        if (store->loadResult == LoadResult::RecoveredFromCorrupt) {
            store->canWrite = true;  // the old file is aside and the new key is made: a new store starts
            return store;
        }
    }
    store->Load(options.keepAsideUnreadable);
    return store;
}

// With filePath left empty, IsInMemory() is true and Save returns success before it looks at
// canWrite, which stays false.
std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->loadResult = LoadResult::Fresh;
    return store;
}

// Wiped with sodium_memzero because the compiler may drop an ordinary memset on an object about to
// be destroyed.
PreferenceStore::~PreferenceStore() {
    sodium_memzero(key.data(), key.size());
}

// After this the store still answers and accepts changes in memory, but Save returns false and
// gives this text as the reason.
void PreferenceStore::Refuse(LoadResult result, std::string why) {
    entries.clear();
    canWrite = false;
    loadResult = result;
    problem = std::move(why);
    Log::Error("Preferences: {}", problem);
}

// Needs filePath and key to be set. The checks go from cheap to costly, and each one makes the
// next possible: the length must be known before the magic, version and nonce are read at fixed
// offsets.
void PreferenceStore::Load(bool keepAsideUnreadable) {
    std::string bytes;
    switch (ReadWholeFile(filePath, bytes)) {
        case ReadStatus::Missing:
            loadResult = LoadResult::Fresh;
            canWrite = !readOnly;
            return;
        case ReadStatus::Error:
            Refuse(LoadResult::Unavailable,
                   "'" + filePath.string() + "' cannot be read; it was left as it is");
            return;
        case ReadStatus::TooLarge:
            KeepAside("far too large to be a preference file");
            return;
        case ReadStatus::Ok:
            break;
    }
    // Also keeps the body size below from wrapping around: a 52-byte file gives 52 - 48 = 4, but a
    // 40-byte one would give an enormous number.
    if (bytes.size() < MinFileBytes) {
        KeepAside("too short");
        return;
    }
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(raw, Magic, sizeof Magic) != 0) {
        KeepAside("not a preference file");
        return;
    }
    if (raw[4] != FormatVersion) {
        KeepAside("unknown format version " + std::to_string(raw[4]));
        return;
    }
    std::string body(bytes.size() - MinFileBytes, '\0');
    // The tag is checked before anything is decrypted, so ParseEntries sees only bytes sealed
    // under this key.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(body.data()), raw + SealedOffset,
                                   bytes.size() - SealedOffset, raw + NonceOffset, key.data()) != 0) {
        // The usual cause is the wrong key, and the right one would read it: it stays where it is.
        const std::string why =
            "does not open with the key from " + keySource + ": it is damaged, or sealed with another key";
        // A failed tag cannot tell damage from a wrong key, so moving the file takes the caller's
        // consent, unlike the KeepAside calls above.
        if (keepAsideUnreadable && !readOnly) {
            KeepAside(why);
        } else {
            Refuse(LoadResult::Unreadable, "'" + filePath.string() + "' " + why + "; it was left as it is");
        }
        return;
    }
    if (!ParseEntries(body, entries)) {
        KeepAside("authenticated but its entries are malformed");
        return;
    }
    loadResult = LoadResult::Loaded;
    canWrite = !readOnly;
}

void PreferenceStore::KeepAside(const std::string& reason) {
    entries.clear();
    if (readOnly) {
        Refuse(LoadResult::Unreadable,
               "'" + filePath.string() + "' is damaged (" + reason + "); it was left as it is");
        return;
    }
    std::filesystem::path aside = filePath;
    aside += ".corrupt-" + UtcStamp();
    // Two files set aside within the same second would share a name; FreeName gives the second one
    // "-2", so the rename does not replace the first.
    aside = FreeName(aside);
    // If the file cannot be moved, the store must not write, since the next Save would rename over
    // the only copy.
    if (::rename(filePath.c_str(), aside.c_str()) != 0) {
        Refuse(LoadResult::Unavailable, "'" + filePath.string() + "' is unreadable (" + reason +
                                            ") and could not be moved aside: " + ErrnoText(errno) +
                                            "; it will not be overwritten");
        return;
    }
    FsyncFolder(filePath.parent_path());
    Log::Warn("Preference file '{}' is unreadable ({}); kept it as '{}' and started a new profile",
              filePath.string(), reason, aside.string());
    keptAsidePath = aside;
    loadResult = LoadResult::RecoveredFromCorrupt;
    canWrite = true;
}

bool PreferenceStore::HasKey(std::string_view k) const {
    // The map's std::less<> comparator allows a lookup by string_view without building a
    // std::string.
    return entries.find(k) != entries.end();
}

std::optional<std::string> PreferenceStore::GetString(std::string_view k) const {
    auto it = entries.find(k);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

// An existing entry is assigned in place; only a new one needs its key copied.
void PreferenceStore::SetString(std::string_view k, std::string_view value) {
    auto it = entries.find(k);
    if (it == entries.end()) {
        entries.emplace(std::string(k), std::string(value));
    } else {
        it->second.assign(value);
    }
}

void PreferenceStore::DeleteKey(std::string_view k) {
    auto it = entries.find(k);
    // Erases through the iterator because map::erase by a string_view key needs C++23.
    if (it != entries.end()) entries.erase(it);
}

// Affects memory only; the stored file keeps its entries until the next Save, which then writes a
// body with a count of 0.
void PreferenceStore::Clear() {
    entries.clear();
}

bool PreferenceStore::Save() {
    if (IsInMemory()) return true;
    if (!canWrite) {
        // A read-only store gives its own reason; otherwise the text recorded by Refuse is used,
        // so LastSaveError() repeats why Open failed.
        lastSaveError =
            readOnly ? "the store was opened read-only"
                     : (problem.empty() ? std::string("the store could not be opened safely") : problem);
        // Said once: the profile saves at every change and the reason was logged when the store opened.
        if (!reportedWriteRefusal) {
            Log::Error("Not saving preferences to '{}': {}", filePath.string(), lastSaveError);
            reportedWriteRefusal = true;
        }
        return false;
    }
    std::string body;
    if (!SerializeEntries(entries, body)) {
        lastSaveError = "the preferences are too large to save";
        Log::Error("Preferences too large to save to '{}'", filePath.string());
        return false;
    }
    // A 15-byte body gives 32 + 16 + 15 = 63 bytes. The zero fill also supplies header bytes 5 to
    // 7.
    std::string file(SealedOffset + crypto_secretbox_MACBYTES + body.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(file.data());
    std::memcpy(out, Magic, sizeof Magic);
    out[4] = FormatVersion;
    // The nonce must be new for every write: sealing two bodies with the same key and nonce would
    // reveal how they differ. It is stored in the clear because Load needs it to open the file.
    randombytes_buf(out + NonceOffset, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + SealedOffset, reinterpret_cast<const unsigned char*>(body.data()),
                          body.size(), out + NonceOffset, key.data());
    // The plain body is wiped as soon as it is sealed, before any file work that may fail and
    // return.
    sodium_memzero(body.data(), body.size());
    std::string error;
    if (!WriteFileAtomically(filePath, file, error)) {
        lastSaveError = std::move(error);
        return false;
    }
    lastSaveError.clear();
    return true;
}

std::optional<std::filesystem::path> PreferenceStore::Backup(std::string_view label) const {
    if (!IsSafeLabel(label)) {
        Log::Error("Backup label '{}' must be 1-64 letters, digits, '-' or '_'", label);
        return std::nullopt;
    }
    if (IsInMemory()) {
        Log::Info("The preference store has no file; nothing to back up");
        return std::nullopt;
    }
    // Tests holdsFolder and not canWrite, so a store that refused its file as Unreadable can still
    // copy it.
    if (readOnly || !holdsFolder) {
        Log::Error("Not backing up '{}': the store may not write", filePath.string());
        return std::nullopt;
    }
    std::string bytes;
    // The sealed bytes are copied as they are, which needs no key. Changes not yet saved are
    // therefore missing from the copy, and the copy opens only with the key that sealed the
    // original.
    switch (ReadWholeFile(filePath, bytes)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::Missing:
            Log::Info("No preference file at '{}' yet; nothing to back up", filePath.string());
            return std::nullopt;
        case ReadStatus::TooLarge:
        case ReadStatus::Error:
            Log::Error("Cannot back up '{}'", filePath.string());
            return std::nullopt;
    }
    std::filesystem::path target = filePath;
    target += "." + std::string(label) + "-" + UtcStamp();
    // Two backups with the same label in one second get different names, the second ending in
    // "-2".
    target = FreeName(target);
    std::string error;
    if (!WriteFileAtomically(target, bytes, error)) return std::nullopt;
    Log::Info("Backed up '{}' to '{}'", filePath.string(), target.string());
    return target;
}

}  // namespace Engine
