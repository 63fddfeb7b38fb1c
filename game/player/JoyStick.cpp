#include "game/player/JoyStick.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/common/RunContext.h"

JoyStick* JoyStick::Instance = nullptr;

namespace {

// Heading of (x, z), clockwise from straight up, in [0, 360) and cut to hundredths. A hair of slack before
// the cut keeps exact headings (0, 90, ...) from dropping to the hundredth below through rounding.
float Heading(float x, float z) {
    float a = std::fmod(-std::atan2(z, x) * Engine::Mathf::Rad2Deg + 90.0f + 360.0f, 360.0f);
    float hundredths = std::floor(a * 100.0f + 1e-2f);
    if (hundredths >= 36000.0f) hundredths -= 36000.0f;
    return hundredths / 100.0f;
}

}  // namespace

void JoyStick::Awake() {
    Instance = this;
    alpha_ = 1.0f;
    startPos = layoutPosition;
    basePosition = startPos;
    origin = startPos;
    knobScale = JoyScaleTouch / 100.0f;
    OnValueChange();
    m_Data.direction = {};
    mTouchID = -1;
}

void JoyStick::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void JoyStick::OnEnable() {
    disable = false;
    touchdown = false;
    mTouchID = -1;
    pointerHandler =
        GetWorld().GetInput().AddPointerHandler(pointerPriority, [this](const Engine::PointerEvent& e) {
            switch (e.phase) {
                case Engine::PointerPhase::Down:
                    return OnPointerDown(e.pointerId, e.screen);
                case Engine::PointerPhase::Move:
                    OnPointerDrag(e.pointerId, e.screen);
                    return true;
                case Engine::PointerPhase::Up:
                    OnPointerUp(e.pointerId, e.screen);
                    return true;
            }
            return false;
        });
}

void JoyStick::OnDisable() {
    // A finger (or the keys) holding the joystick lets go exactly as a release does.
    if (mTouchID != -1 || keyboardTouch) EndTouch();
    disable = true;
    touchdown = false;
    GetWorld().GetInput().RemovePointerHandler(pointerHandler);
    pointerHandler = 0;
}

void JoyStick::OnValueChange() {
    float r = JoyRadius * (baseWidth / 2.0f) / 100.0f;
    mRadius = r;
    mRadiusSmall = r;
    float rSmall = r;
    if (TouchIn) rSmall = r - (knobWidth / 2.0f) * JoyRadius / 100.0f * knobScale;
    mRadius = r * JoyScaleBG / 100.0f;
    mRadiusSmall = rSmall * JoyScaleBG / 100.0f;
    backgroundScale = JoyScaleBG / 100.0f;
}

bool JoyStick::InGameplay() const {
    const Game::RunContext* run = Game::Run();
    return run && run->InGameplay();
}

Engine::Vector2 JoyStick::ScreenToCanvas(Engine::Vector2 screen) const {
    const int h = GetWorld().ScreenHeight();
    const float scale = h > 0 ? 1920.0f / static_cast<float>(h) : 1.0f;
    return screen * scale;
}

bool JoyStick::OnPointerDown(int pointerId, Engine::Vector2 screen) {
    if (mTouchID != -1 || disable || !InGameplay()) return false;
    // A finger takes over from the keys.
    if (keyboardTouch) EndTouch();
    mTouchID = pointerId;
    StartTouch(ScreenToCanvas(screen), true);
    return true;
}

void JoyStick::OnPointerDrag(int pointerId, Engine::Vector2 screen) {
    if (disable || !InGameplay() || pointerId != mTouchID) return;
    const Engine::Vector2 p = ScreenToCanvas(screen);
    if (!touchdown) StartTouch(p, false);
    DealDrag(p, true);
    On_JoyTouching.Invoke(m_Data);
}

void JoyStick::OnPointerUp(int pointerId, Engine::Vector2 /*screen*/) {
    if (disable || pointerId < 0 || pointerId != mTouchID) return;
    EndTouch();
}

void JoyStick::StartTouch(Engine::Vector2 p, bool fromPress) {
    if (disable || !InGameplay()) return;
    touchdown = true;
    baseShown = true;
    if (readRemoteFlag(Utils::Constant::STATIC_JOYSTICK)) {
        origin = basePosition;
    } else {
        basePosition = p;
        origin = p;
    }
    DealDrag(p, true);
    On_JoyTouchStart.Invoke(m_Data);
    if (fromPress) On_JoyTouching.Invoke(m_Data);
}

void JoyStick::EndTouch() {
    mTouchID = -1;
    touchdown = false;
    keyboardTouch = false;
    knobOffset = {};
    On_JoyTouchEnd.Invoke(m_Data);
    basePosition = startPos;
    directionRotation = 0.0f;
    alpha_ = 1.0f;
}

void JoyStick::DealDrag(Engine::Vector2 pos, bool updateui) {
    Engine::Vector2 d = pos - origin;
    if (readRemoteFlag(Utils::Constant::MOVING_JOYSTICK) && d.Magnitude() > mRadius) {
        // The base is dragged along, staying one radius behind the finger.
        const Engine::Vector2 u = d.Normalized();
        origin = pos - u * mRadius;
        basePosition = origin;
        d = u * mRadius;
    }
    Engine::Vector2 k = d;
    if (k.Magnitude() > mRadiusSmall) k = k.Normalized() * mRadiusSmall;
    const float length = d.Magnitude();
    m_Data.length = length;
    const Engine::Vector2 u = length <= 0.00001f ? Engine::Vector2{} : d / length;
    m_Data.direction = {u.x, m_Data.direction.y, u.y * speedDeltaDrag};
    m_Data.angle = Heading(m_Data.direction.x, m_Data.direction.z);
    if (updateui) {
        knobOffset = k;
        directionRotation = -m_Data.angle;
    }
}

void JoyStick::Update() {
    SteerByKeyboard();
}

// With no finger down, held arrow keys or WASD push the knob fully in their direction from where the base
// is laid out; letting go of every key releases the joystick.
void JoyStick::SteerByKeyboard() {
    if (mTouchID != -1) return;
    const Engine::Vector2 axis = GetWorld().GetInput().KeyboardAxis();
    const bool held = axis.SqrMagnitude() > 0.0f;
    if (keyboardTouch) {
        if (!held || disable) {
            EndTouch();
            return;
        }
        if (!InGameplay()) return;
        DealDrag(origin + axis * mRadius, true);
        On_JoyTouching.Invoke(m_Data);
        return;
    }
    if (!held || disable || !InGameplay()) return;
    // The keys steer from the base where it stands: the drag starts at its centre.
    keyboardTouch = true;
    touchdown = true;
    baseShown = true;
    origin = basePosition;
    DealDrag(origin + axis * mRadius, true);
    On_JoyTouchStart.Invoke(m_Data);
    On_JoyTouching.Invoke(m_Data);
}
