/*
 * Binds the selected zone's configuration to the looping map and passes events on to it. Init
 * reads the configuration, subscribes to the timer and zone-change events, then has the looper
 * build its tiles, in that order because the looper takes its picture from currentConfig. From
 * then on a timer event may lead to an edge check.
 */
#include "game/zones/MapController.h"

#include "engine/core/World.h"
#include "game/player/JoyStick.h"
#include "game/common/Constant.h"
#include "game/common/RunContext.h"
#include "game/zones/MapLooper.h"

namespace Manager {

MapController* MapController::Instance = nullptr;

void MapController::Awake() {
    Instance = this;
}

void MapController::OnDestroy() {
    // A second controller may have taken over Instance in its own Awake, so the pointer is cleared
    // by its current holder alone.
    if (Instance == this) Instance = nullptr;
}

void MapController::Start() {
    // Scene start: the map of the selected zone is there before the first screen shows.
    Init();
}

int MapController::CurrentMap() const {
    const Game::RunContext* run = Game::Run();
    return run ? run->CurrentMap() : 1;
}

void MapController::Init() {
    OnChangeZone();
    // Init may run again; without this each event would be handled once per earlier call.
    Unsubscribe();
    Engine::EventBus& bus = GetWorld().Bus();
    bus.StartListening(
        Utils::Constant::TIMER_UPDATE_EVENT, [this] { OnUpdate(); }, this);
    bus.StartListening(
        Utils::Constant::ON_CHANGE_ZONE, [this] { OnChangeZone(); }, this);
    LoadMap();
}

void MapController::OnChangeZone() {
    // Refreshes the configuration alone; the tiles keep their picture until LoadMap runs.
    if (zoneData) currentConfig = zoneData->GetZoneConfig(CurrentMap());
}

void MapController::LoadMap() {
    if (mapLooper) mapLooper->InitMap();
}

void MapController::OnUpdate() {
    const Game::RunContext* gm = Game::Run();
    if (!mapLooper) return;
    // In play the camera only moves while the vehicle is steered.
    const JoyStick* joy = JoyStick::Get();
    const bool steering = joy && (joy->TouchDown() || joy->KeyboardSteering());
    if (!gm || gm->State() != GameState::Gameplay || steering) mapLooper->CheckEdge();
}

void MapController::Unsubscribe() {
    Engine::EventBus& bus = GetWorld().Bus();
    bus.StopListening(Utils::Constant::TIMER_UPDATE_EVENT, this);
    bus.StopListening(Utils::Constant::ON_CHANGE_ZONE, this);
}

void MapController::OnDisable() {
    Unsubscribe();
}

}  // namespace Manager
