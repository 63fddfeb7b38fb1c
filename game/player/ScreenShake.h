#pragma once
// The screen shakes a player feels along with the vibration: a hit on the vehicle and a big explosion.
// Both follow the vibration setting: with it off the screen stays still.
namespace Unit {

class ScreenShake {
public:
    ScreenShake() = delete;

    static void OnVehicleHit();
    // An explosion of `radius` world units; only big ones shake.
    static void OnExplosion(float radius);
};

}  // namespace Unit
