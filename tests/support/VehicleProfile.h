#pragma once
// A profile store for a simulated run with a chosen vehicle: a new profile with `vehicle` unlocked and
// selected (the zone of the run is the run's own, AutoplayRun::Settings::zone).
#include <memory>

#include "engine/platform/PreferenceStore.h"
#include "game/autopilot/AutoplayRun.h"
#include "game/common/Constant.h"
#include "game/common/Enums.h"
#include "game/player/DataPlayer.h"

namespace TestSupport {

inline std::unique_ptr<Engine::PreferenceStore> StoreWithVehicle(EVehicleType vehicle) {
    auto store = Engine::PreferenceStore::InMemory();
    Unit::DataPlayer profile = Unit::DataPlayer::NewProfile(Game::AutoplayRun::SceneClockStart());
    profile.UnlockVehicle(vehicle);
    profile.SelectVehicle(vehicle);
    store->SetString(Utils::Constant::PLAYER_DATA, profile.ToJson());
    store->Save();
    return store;
}

}  // namespace TestSupport
