#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "game/player/JoyData.h"
#include "game/common/Signal.h"
#include "game/common/Constant.h"
#include "game/common/Wiring.h"

// The on-screen joystick: placed where the finger touches, it turns one finger's drag into a direction and
// tells its listeners through three events. With no finger down, the arrow keys and WASD steer it the same
// way. Positions are canvas pixels (1080 x 1920, origin bottom left, y up); the screens draw the base, the
// knob and the direction indicator from what it holds.
class JoyStick : public Engine::Component {
public:
    static JoyStick* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static JoyStick* Get() { return Utils::Wiring::Require(Instance, "JoyStick"); }

    // ---- Scene configuration ----
    // Factor on the vertical component of the direction.
    float speedDeltaDrag = 1.23f;
    // Radius of travel, percent of half the base's width.
    float JoyRadius = 100.0f;
    // Scale of the base background and of the knob, percent.
    float JoyScaleBG = 100.0f;
    float JoyScaleTouch = 100.0f;
    // Widths of the base and of the knob, canvas pixels.
    float baseWidth = 300.0f;
    float knobWidth = 120.0f;
    // Where the base is laid out while no finger is down.
    Engine::Vector2 layoutPosition{540.0f, 420.0f};
    bool bShowDirection = true;
    // Below the screens, which take their touches first.
    int pointerPriority = -100;
    // Reads a remote flag; until the remote configuration service exists every flag reads its default.
    std::function<bool(const Utils::RemoteFlag&)> readRemoteFlag = DefaultRemoteFlag;

    // ---- Events, each with the current JoyData ----
    Utils::Signal<JoyData> On_JoyTouchStart;
    Utils::Signal<JoyData> On_JoyTouching;
    Utils::Signal<JoyData> On_JoyTouchEnd;

    // The small knob radius is always used.
    static constexpr bool TouchIn = true;

    static bool DefaultRemoteFlag(const Utils::RemoteFlag& flag) { return flag.Default; }

    // ---- Pointer handling (the engine's input calls these through the joystick's pointer handler) ----
    // True when the press takes the joystick.
    bool OnPointerDown(int pointerId, Engine::Vector2 screen);
    void OnPointerDrag(int pointerId, Engine::Vector2 screen);
    void OnPointerUp(int pointerId, Engine::Vector2 screen);

    // Recomputes the radii and the background scale after JoyRadius or JoyScaleBG changed.
    void OnValueChange();
    void SetAlphaJoystick(float alpha) { alpha_ = alpha; }
    // Moves the knob for a drag to canvas point `pos` and updates the data.
    void DealDrag(Engine::Vector2 pos, bool updateui);
    // Screen pixels to canvas pixels (the canvas is scaled to the screen's height).
    Engine::Vector2 ScreenToCanvas(Engine::Vector2 screen) const;

    // ---- What the screens draw, and what tests read ----
    const JoyData& Data() const { return m_Data; }
    int TouchId() const { return mTouchID; }
    bool TouchDown() const { return touchdown; }
    bool KeyboardSteering() const { return keyboardTouch; }
    Engine::Vector2 Origin() const { return origin; }
    Engine::Vector2 StartPos() const { return startPos; }
    // The base's canvas position, the knob's offset from it, the indicator's rotation (degrees).
    Engine::Vector2 BasePosition() const { return basePosition; }
    Engine::Vector2 KnobOffset() const { return knobOffset; }
    float DirectionRotation() const { return directionRotation; }
    bool BaseShown() const { return baseShown; }
    float Alpha() const { return alpha_; }
    float BackgroundScale() const { return backgroundScale; }
    float KnobScale() const { return knobScale; }
    float MRadius() const { return mRadius; }
    float MRadiusSmall() const { return mRadiusSmall; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool InGameplay() const;
    void StartTouch(Engine::Vector2 p, bool fromPress);
    void EndTouch();
    void SteerByKeyboard();

    float mRadius = 0.0f;
    float mRadiusSmall = 0.0f;
    float backgroundScale = 1.0f;
    float knobScale = 1.0f;
    Engine::Vector2 startPos;
    Engine::Vector2 origin;
    Engine::Vector2 basePosition;
    Engine::Vector2 knobOffset;
    float directionRotation = 0.0f;
    float alpha_ = 1.0f;
    bool baseShown = false;
    JoyData m_Data;
    int mTouchID = -1;
    bool disable = false;
    bool touchdown = false;
    bool keyboardTouch = false;
    Engine::Input::HandlerId pointerHandler = 0;
};
