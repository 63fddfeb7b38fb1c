#include "game/player/ProfileStore.h"

#include "engine/core/Log.h"
#include "game/common/Constant.h"

namespace Unit {

ProfileStore::ProfileStore(std::unique_ptr<Engine::PreferenceStore> storeValue, Clock clockValue)
    : store(std::move(storeValue)), clock(std::move(clockValue)) {
    if (!store) store = Engine::PreferenceStore::InMemory();
    if (!clock) clock = [] { return Utils::DateTime(); };
    if (auto seen = store->GetString(LatestSeenKey()))
        if (auto parsed = Utils::DateTime::ParseIso(*seen)) latestSeen = parsed->ToUniversalTime();
}

Utils::DateTime ProfileStore::Now() const {
    const Utils::DateTime now = clock().ToUniversalTime();
    if (now.Ticks() > latestSeen.Ticks()) latestSeen = now;
    return latestSeen;
}

ProfileStore::Loaded ProfileStore::Load() {
    Loaded result;
    const Utils::DateTime now = Now();
    const std::optional<std::string> text = store->GetString(Utils::Constant::PLAYER_DATA);
    if (!text) {
        result.source = Source::FirstLaunch;
        result.profile = DataPlayer::NewProfile(now);
        Save(result.profile);
        return result;
    }
    std::optional<DataPlayer> stored;
    if (text->size() > MaxDocumentBytes) {
        result.error = "$: expected a profile document of at most 1 MiB";
    } else {
        stored = DataPlayer::FromJson(*text, &result.error);
    }
    if (stored) {
        result.source = Source::Stored;
        result.profile = std::move(*stored);
        result.profile.ClearNeedsSave();
        result.profile.CheckNewDay(now);
        if (result.profile.NeedsSave()) Save(result.profile);
        return result;
    }
    // Keep the old bytes for whoever wants to look at them, then start over.
    result.source = Source::Rejected;
    result.keptAside = store->IsInMemory() ? std::nullopt : store->Backup("rejected-profile");
    if (result.keptAside) {
        Engine::Log::Warn(
            "The stored profile is not readable ({}); kept the file as '{}' and started a new profile",
            result.error, result.keptAside->string());
    } else {
        // No copy of the file could be made: the text stays in the store beside the new profile.
        store->SetString(RejectedKey(), *text);
        Engine::Log::Warn(
            "The stored profile is not readable ({}); kept its text under '{}' and started a new "
            "profile",
            result.error, RejectedKey());
    }
    result.profile = DataPlayer::NewProfile(now);
    Save(result.profile);
    return result;
}

bool ProfileStore::Save(DataPlayer& profile) {
    store->SetString(Utils::Constant::PLAYER_DATA, profile.ToJson());
    // In the same write as the document: the time that decided its day is never behind it.
    store->SetString(LatestSeenKey(), latestSeen.ToIsoString());
    profile.ClearNeedsSave();
    return Retry();
}

bool ProfileStore::Retry() {
    if (store->Save()) {
        if (savePending) Engine::Log::Info("The profile is saved again to '{}'", store->FilePath().string());
        savePending = false;
        lastSaveError.clear();
        return true;
    }
    savePending = true;
    lastSaveError = store->LastSaveError();
    Engine::Log::Error(
        "The profile could not be saved to '{}' ({}); it is kept in memory and saved again "
        "with the next change",
        store->FilePath().string(), lastSaveError);
    if (onSaveFailed) onSaveFailed(lastSaveError);
    return false;
}

std::optional<std::string> ProfileStore::Export() const {
    return store->GetString(Utils::Constant::PLAYER_DATA);
}

ProfileStore::ImportResult ProfileStore::Import(std::string_view json, int zoneCount) {
    ImportResult result;
    if (json.size() > MaxDocumentBytes) {
        result.error = "$: expected a profile document of at most 1 MiB";
        return result;
    }
    std::optional<DataPlayer> profile = DataPlayer::FromImport(json, zoneCount, &result.error);
    if (!profile) return result;
    if (store->HasKey(Utils::Constant::PLAYER_DATA) && !store->IsInMemory()) {
        result.backup = store->Backup("before-import");
        // Without its copy the profile replaced would be lost for good.
        if (!result.backup) {
            result.status = ImportResult::Status::NotBackedUp;
            result.error = "the stored profile '" + store->FilePath().string() + "' could not be backed up";
            return result;
        }
    }
    const std::optional<std::string> before = store->GetString(Utils::Constant::PLAYER_DATA);
    store->SetString(Utils::Constant::PLAYER_DATA, profile->ToJson());
    if (!store->Save()) {
        // The profile in memory stays the stored one: a later save must not write the refused import.
        if (before) {
            store->SetString(Utils::Constant::PLAYER_DATA, *before);
        } else {
            store->DeleteKey(Utils::Constant::PLAYER_DATA);
        }
        result.status = ImportResult::Status::NotSaved;
        result.error = "'" + store->FilePath().string() + "' could not be written: " + store->LastSaveError();
        return result;
    }
    result.status = ImportResult::Status::Imported;
    return result;
}

bool ProfileStore::Reset(std::optional<std::filesystem::path>* backup, std::string* error) {
    // A file the store could not read was put aside when it opened; that is the old profile's copy.
    std::optional<std::filesystem::path> copy = store->KeptAsidePath();
    if (store->HasKey(Utils::Constant::PLAYER_DATA) && !store->IsInMemory()) {
        copy = store->Backup("before-reset");
        // Without its copy the old profile would be lost for good.
        if (!copy) {
            if (error) *error = "the stored profile could not be backed up, so it was left as it was";
            return false;
        }
    }
    if (backup) *backup = copy;
    DataPlayer fresh = DataPlayer::NewProfile(Now());
    if (!Save(fresh)) {
        if (error) *error = "'" + store->FilePath().string() + "' could not be written: " + lastSaveError;
        return false;
    }
    return true;
}

}  // namespace Unit
