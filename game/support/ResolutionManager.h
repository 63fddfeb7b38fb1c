#pragma once
// Where the visible screen lies in the world, and the camera's zoom. Sits on the rendering camera's object
// (its position is the camera's). Spawning off screen, on-screen tests, the looping map and the boss-chest
// pointer read its edges; the run manager and the home screen ask it to zoom the virtual camera.
#include <functional>

#include "engine/content/ContentReader.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "game/common/Wiring.h"
#include "game/support/ScreenRect.h"

namespace Engine {
class Camera;
class CameraFollow;
}  // namespace Engine

namespace Manager {

class ResolutionManager : public Engine::Component {
public:
    static inline ResolutionManager* Instance = nullptr;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static ResolutionManager* Get() { return Utils::Wiring::Require(Instance, "ResolutionManager"); }

    // Reads the edges from the camera's viewport corners.
    void GetEdge();
    // Tweens the virtual camera's size to `value` over zoomTime seconds of game time, replacing a zoom in
    // progress from the size it reached; the edges follow every step.
    void ZoomVirtualCam(float value);
    // The zoom behind the home screen.
    void ZoomInUiPanel();
    // The size `value` now, with no tween (a run starts at its own zoom, so that the edges its first
    // spawns read are the run's); a zoom in progress stops.
    void ZoomAtOnce(float value);
    // The edges, then the looping map's tiles.
    void OnChangeScreenSize();
    // Shakes the picture (not the edges) by up to `amplitude` world units over `seconds` of real time.
    void Shake(float amplitude, float seconds);

    // Reads the "camera" object of content/scene.json: the in-run size, the zooms, the zoom time and the
    // follow's sharpness. Errors go to the node's list.
    void Configure(const Engine::JsonNode& camera);

    float ScreenLeftEdge() const { return screenLeftEdge; }
    float ScreenRightEdge() const { return screenRightEdge; }
    float ScreenBottomEdge() const { return screenBottomEdge; }
    float ScreenTopEdge() const { return screenTopEdge; }
    float ScreenWidth() const { return screenRightEdge - screenLeftEdge; }
    float ScreenHigh() const { return screenTopEdge - screenBottomEdge; }
    Engine::Vector3 ScreenBottomLeft() const { return screenBottomLeft; }
    Engine::Vector3 ScreenTopRight() const { return screenTopRight; }
    Support::ScreenRect Edges() const {
        return {screenLeftEdge, screenRightEdge, screenBottomEdge, screenTopEdge};
    }
    // The size the zoom works on (the virtual camera's, or the camera's when there is none).
    float CurrentSize() const;
    bool IsZooming() const;

    // Scene wiring: found on the same object when left unset.
    Engine::Camera* mainCam = nullptr;
    Engine::CameraFollow* virtualCamera = nullptr;
    // The looping map's edge check, told after every zoom step; unset until there is a looping map.
    std::function<void()> mapLooperCheckEdge;

    // The camera's size when the component was created (or as configured): the in-run zoom.
    float defaultCameraSize = 9.0f;
    // The zoomed-out size from the boss warning on, the size behind the home screen, seconds per zoom.
    float highPanelZoom = 11.0f;
    float uiPanelZoom = 7.0f;
    float zoomTime = 1.0f;
    // The shakes of a hit on the vehicle and of an explosion at least bigExplosionRadius across (radius):
    // amplitude in world units, seconds.
    float hitShake = 0.0f;
    float hitShakeTime = 0.0f;
    float explosionShake = 0.0f;
    float explosionShakeTime = 0.0f;
    float bigExplosionRadius = 1.0f;

    // After the camera has followed the vehicle, before anything else that runs after the updates.
    int ExecutionOrder() const override { return -10; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetSize(float size);

    float screenLeftEdge = 0.0f;
    float screenRightEdge = 0.0f;
    float screenBottomEdge = 0.0f;
    float screenTopEdge = 0.0f;
    Engine::Vector3 screenBottomLeft;
    Engine::Vector3 screenTopRight;
    Engine::Vector3 previousePosition;
    Engine::Vector3 currentPosition;
    Engine::TweenId zoomTween = 0;
};

}  // namespace Manager
