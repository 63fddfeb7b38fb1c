#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"
#include "game/player/DataPlayer.h"
#include "game/common/DateTime.h"
#include "game/common/Constant.h"

namespace Unit {

// Where the profile lives between launches: one JSON document under Constant::PLAYER_DATA in the encrypted
// preference store. Every save writes the whole document and the store at once. It also holds the clock the
// profile's day rules read: the platform's clock in the game, a fixed or stepped one in tests.
class ProfileStore {
public:
    using Clock = std::function<Utils::DateTime()>;

    enum class Source {
        Stored,       // the stored document was read
        FirstLaunch,  // nothing was stored: a new profile was written
        Rejected,     // the stored document was not a profile; it was kept aside and a new profile written
    };

    struct Loaded {
        DataPlayer profile;
        Source source = Source::Stored;
        // Why a stored document was rejected.
        std::string error;
        // Where a rejected document was kept (a copy of the store's file), when the store has a file.
        std::optional<std::filesystem::path> keptAside;
    };

    ProfileStore(std::unique_ptr<Engine::PreferenceStore> store, Clock clock);

    Engine::PreferenceStore& Store() { return *store; }
    const Engine::PreferenceStore& Store() const { return *store; }
    // The time the profile's day rules read: the clock, but never earlier than the latest time this
    // profile has seen (kept in the store with every save), so that setting the machine's clock back gives
    // no second gift or free spin of a day that has already been had.
    Utils::DateTime Now() const;
    // The latest time the profile has seen, as a UTC time.
    Utils::DateTime LatestSeen() const { return latestSeen; }

    // Reads the profile as the game starts with it: the stored document, or on first launch a new profile
    // (saved at once). A stored document that is not a profile is kept aside with a log line and a new
    // profile is saved in its place. The day rollover has been applied (and saved when it changed anything).
    Loaded Load();
    // Writes the whole document and saves the store; clears the profile's NeedsSave. False (logged, and
    // passed to onSaveFailed) when the store could not write: the document then stays in the store's memory,
    // so the next save, or Retry(), writes it with whatever came after.
    bool Save(DataPlayer& profile);
    // Saves again what a failed save left in memory; true when nothing is left unsaved.
    bool Retry();
    // A save failed and no later one has succeeded: the file is behind the profile in memory.
    bool SavePending() const { return savePending; }
    // What the last failed save said ("write failed: No space left on device").
    const std::string& LastSaveError() const { return lastSaveError; }
    // Told of every failed save, with its reason, so the player can be told (the screens' notice).
    std::function<void(const std::string&)> onSaveFailed;

    // The stored document exactly as the game reads it, or nothing when no profile is stored yet.
    std::optional<std::string> Export() const;
    struct ImportResult {
        enum class Status {
            Imported,
            Refused,      // the document is not a profile the game could have written; nothing changed
            NotBackedUp,  // the stored profile could not be copied aside, so it was left as it was
            NotSaved,     // the store could not be written; the stored file is as it was
        };
        Status status = Status::Refused;
        // For Refused, the key and what was expected ("$.currentCoin: expected a whole number from 0,
        // got -5"); otherwise what failed.
        std::string error;
        // The copy of the profile that was stored before, when there was one.
        std::optional<std::filesystem::path> backup;
        bool Ok() const { return status == Status::Imported; }
    };
    // Stores `json` as the profile once it reads as one the game could have written for a content of
    // `zoneCount` zones (written back in the game's own form), after keeping a copy of the stored file
    // aside as a reset does. Otherwise nothing changes.
    ImportResult Import(std::string_view json, int zoneCount);
    // Keeps a copy of the stored file aside (when there is one) and starts a new profile. `backup` receives
    // the copy's path when one was made (or where the store put an unreadable file aside when it opened).
    // Refused (nothing changes, `error` says why) when the stored file cannot be copied.
    bool Reset(std::optional<std::filesystem::path>* backup = nullptr, std::string* error = nullptr);

    // Where the text of a rejected document is kept when no copy of the store's file can be made (a store
    // without a file, or a failed copy).
    static std::string RejectedKey() { return std::string(Utils::Constant::PLAYER_DATA) + ".rejected"; }
    // Where the latest time seen is kept, beside the profile document (whose keys are fixed).
    static std::string LatestSeenKey() { return std::string(Utils::Constant::PLAYER_DATA) + ".seen"; }

    // A document holds at most this much text; a larger file is not a profile.
    static constexpr std::size_t MaxDocumentBytes = 1u << 20;

private:
    std::unique_ptr<Engine::PreferenceStore> store;
    Clock clock;
    mutable Utils::DateTime latestSeen;
    bool savePending = false;
    std::string lastSaveError;
};

}  // namespace Unit
