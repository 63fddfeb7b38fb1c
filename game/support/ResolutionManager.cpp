/*
 * Caches the world position of the screen's edges and changes the camera's size. The edges are
 * read again when the camera's object has moved, which LateUpdate checks, and after each change of
 * size, which OnChangeScreenSize handles during zooms. A zoom is a single tween whose id is kept
 * in zoomTween, so a new zoom can stop the one before it.
 */
#include "game/support/ResolutionManager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"

namespace Manager {

void ResolutionManager::Awake() {
    if (mainCam == nullptr) mainCam = GetGameObject().GetComponent<Engine::Camera>();
    if (virtualCamera == nullptr) virtualCamera = GetGameObject().GetComponent<Engine::CameraFollow>();
    // Needs the cameras found above; with neither, the size stays at its default.
    defaultCameraSize = CurrentSize();
    currentPosition = GetTransform().Position();
    previousePosition = currentPosition;
    // The first manager to wake keeps the place; a later one does not replace it.
    if (Instance == nullptr) Instance = this;
    GetEdge();
}

void ResolutionManager::OnDestroy() {
    // The tween's callbacks hold a pointer to this component, so the tween must not outlive it.
    GetWorld().Tweens().Kill(zoomTween);
    if (Instance == this) Instance = nullptr;
}

// The camera's sizes and zooms 0.01-1000 units, times and sharpness 0-1000000.
void ResolutionManager::Configure(const Engine::JsonNode& camera) {
    const float big = 1e6f;
    float size = camera.Float("orthographicSize", defaultCameraSize, true, 0.01f, 1000.0f);
    highPanelZoom = camera.Float("highPanelZoom", highPanelZoom, true, 0.01f, 1000.0f);
    uiPanelZoom = camera.Float("uiPanelZoom", uiPanelZoom, true, 0.01f, 1000.0f);
    zoomTime = camera.Float("zoomTime", zoomTime, true, 0.0f, big);
    hitShake = camera.Float("hitShake", hitShake, false, 0.0f, 10.0f);
    hitShakeTime = camera.Float("hitShakeTime", hitShakeTime, false, 0.0f, 10.0f);
    explosionShake = camera.Float("explosionShake", explosionShake, false, 0.0f, 10.0f);
    explosionShakeTime = camera.Float("explosionShakeTime", explosionShakeTime, false, 0.0f, 10.0f);
    bigExplosionRadius = camera.Float("bigExplosionRadius", bigExplosionRadius, false, 0.0f, big);
    if (virtualCamera != nullptr)
        virtualCamera->SetFollowSharpness(
            camera.Float("followSharpness", virtualCamera->FollowSharpness(), false, 0.0f, big));
    defaultCameraSize = size;
    // The size goes in before the edges are read, because the viewport's corners depend on it.
    SetSize(size);
    GetEdge();
}

// Picks the camera in the same order as SetSize; otherwise a zoom would read its start from one
// camera and write to the other.
float ResolutionManager::CurrentSize() const {
    if (virtualCamera != nullptr) return virtualCamera->OrthographicSize();
    if (mainCam != nullptr) return mainCam->OrthographicSize();
    return defaultCameraSize;
}

void ResolutionManager::SetSize(float size) {
    if (virtualCamera != nullptr)
        virtualCamera->SetOrthographicSize(size);
    else if (mainCam != nullptr)
        mainCam->SetOrthographicSize(size);
}

bool ResolutionManager::IsZooming() const {
    return zoomTween != 0 && GetWorld().Tweens().IsActive(zoomTween);
}

void ResolutionManager::GetEdge() {
    // Without a camera the edges keep their last values.
    if (mainCam == nullptr) return;
    screenBottomLeft = mainCam->ViewportToWorldPoint({0.0f, 0.0f});
    screenTopRight = mainCam->ViewportToWorldPoint({1.0f, 1.0f});
    screenLeftEdge = screenBottomLeft.x;
    screenBottomEdge = screenBottomLeft.y;
    screenRightEdge = screenTopRight.x;
    screenTopEdge = screenTopRight.y;
}

void ResolutionManager::LateUpdate() {
    // Every fifth frame is enough: the edges lag the camera by at most four frames.
    if (GetWorld().GetTime().frameCount % 5 != 0) return;
    currentPosition = GetTransform().Position();
    // The comparison is with the last position checked, not the last frame's, so a move made
    // between two checks is still noticed.
    if (currentPosition == previousePosition) return;
    previousePosition = currentPosition;
    GetEdge();
}

void ResolutionManager::ZoomAtOnce(float value) {
    // A tween left running would overwrite the new size at its next step.
    if (zoomTween != 0) GetWorld().Tweens().Kill(zoomTween);
    zoomTween = 0;
    SetSize(value);
    OnChangeScreenSize();
}

void ResolutionManager::ZoomVirtualCam(float value) {
    Engine::TweenManager& tweens = GetWorld().Tweens();
    if (zoomTween != 0) tweens.Kill(zoomTween);
    Engine::Tween& tween =
        tweens.To([this] { return CurrentSize(); }, [this](float v) { SetSize(v); }, value, zoomTime);
    // The last callback sets the exact target, updates the edges once more and clears the id, so
    // later calls have no finished tween to stop.
    tween.SetTarget(this).OnUpdate([this] { OnChangeScreenSize(); }).OnComplete([this, value] {
        SetSize(value);
        OnChangeScreenSize();
        zoomTween = 0;
    });
    zoomTween = tween.Id();
}

void ResolutionManager::ZoomInUiPanel() {
    ZoomVirtualCam(uiPanelZoom);
}

void ResolutionManager::Shake(float amplitude, float seconds) {
    if (virtualCamera) virtualCamera->Shake(amplitude, seconds);
}

void ResolutionManager::OnChangeScreenSize() {
    // The edges come first, because the map's check reads them.
    GetEdge();
    if (mapLooperCheckEdge) mapLooperCheckEdge();
}

}  // namespace Manager
