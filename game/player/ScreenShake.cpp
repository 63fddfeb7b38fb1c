/*
 * Turns a hit on the vehicle or a big enough explosion into a camera shake whose strength and
 * duration are read from the camera. Both go through one lookup, which yields no camera when there
 * is no player or vibration is off.
 */
#include "game/player/ScreenShake.h"

#include "game/player/Player.h"
#include "game/support/ResolutionManager.h"

namespace Unit {

namespace {
// The camera, when the player wants to feel the game.
Manager::ResolutionManager* ShakingCamera() {
    const Player* player = Player::Get();
    if (player == nullptr || !player->GetVibrateSetting()) return nullptr;
    return Manager::ResolutionManager::Get();
}
}  // namespace

void ScreenShake::OnVehicleHit() {
    if (auto* camera = ShakingCamera()) camera->Shake(camera->hitShake, camera->hitShakeTime);
}

void ScreenShake::OnExplosion(float radius) {
    auto* camera = ShakingCamera();
    if (camera && radius >= camera->bigExplosionRadius) camera->Shake(camera->explosionShake, camera->explosionShakeTime);
}

}  // namespace Unit
