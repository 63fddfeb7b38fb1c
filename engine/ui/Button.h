#pragma once
// A pressable element. A press shrinks it to 0.95 of its scale (a real-time tween, so it also works while
// the game is stopped) and a release grows it back; the click comes on release while the pointer is still
// over the button, once per press. A non-interactable button (or one under a non-interactable canvas group)
// ignores presses and greys its own graphics with disabledTint. Its graphic (an Image on the same object
// or a child) is what presses hit.
//
//   button.AddListener([this] { Hide(); }, this);   // later: button.RemoveListeners(this);
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerReceiver.h"

namespace Engine {

class Button : public Component, public PointerReceiver {
public:
    using ListenerId = uint64_t;

    // Click listeners run in the order they were added. `owner` lets a screen remove all of its own.
    ListenerId AddListener(std::function<void()> onClick, const void* owner = nullptr);
    void RemoveListener(ListenerId id);
    void RemoveListeners(const void* owner);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    // Runs the listeners as a click does (for code that clicks on the player's behalf).
    void Invoke();

    bool Interactable() const override { return interactable_ && IsActiveAndEnabled(); }
    void SetInteractable(bool i);

    float PressedScale() const { return pressedScale_; }
    void SetPressedScale(float s) { pressedScale_ = s; }
    float PressDuration() const { return pressDuration_; }
    void SetPressDuration(float s) { pressDuration_ = s; }
    Color DisabledTint() const { return disabledTint_; }
    void SetDisabledTint(Color c) { disabledTint_ = c; }

    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e, bool over) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;

protected:
    void OnDisable() override;

private:
    struct Listener {
        ListenerId id;
        const void* owner;
        std::function<void()> fn;
    };
    void ScaleTo(float factor);
    void CancelPress();

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    bool interactable_ = true;
    bool pressed_ = false;
    bool shrunk_ = false;         // the press feedback is showing or returning
    Vector3 restScale_{1, 1, 1};  // the scale to come back to
    float pressedScale_ = 0.95f;
    float pressDuration_ = 0.08f;
    Color disabledTint_{0.6f, 0.6f, 0.6f, 1.0f};
};

}  // namespace Engine
