#include "game/player/ProfileStore.h"

#include "engine/core/Log.h"
#include "game/common/Constant.h"

namespace Unit {

ProfileStore::ProfileStore(std::unique_ptr<Engine::PreferenceStore> storeValue, Clock clockValue)
    : store(std::move(storeValue)), clock(std::move(clockValue)) {
    if (!store) store = Engine::PreferenceStore::InMemory();
    if (!clock) clock = [] { return Utils::DateTime(); };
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
    profile.ClearNeedsSave();
    return store->Save();
}

std::optional<std::string> ProfileStore::Export() const {
    return store->GetString(Utils::Constant::PLAYER_DATA);
}

bool ProfileStore::Import(std::string_view json, std::string* error) {
    if (json.size() > MaxDocumentBytes) {
        if (error) *error = "$: expected a profile document of at most 1 MiB";
        return false;
    }
    std::string why;
    std::optional<DataPlayer> profile = DataPlayer::FromJson(json, &why);
    if (!profile) {
        if (error) *error = why;
        return false;
    }
    if (!Save(*profile)) {
        if (error) *error = "the profile store could not be written";
        return false;
    }
    return true;
}

bool ProfileStore::Reset(std::optional<std::filesystem::path>* backup, std::string* error) {
    std::optional<std::filesystem::path> copy;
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
        if (error) *error = "the profile store could not be written";
        return false;
    }
    return true;
}

}  // namespace Unit
