/*
 * Turns a press into a click and shows it by tweening the button's scale. Pointer down sets
 * pressed_ and shrinks, moves shrink or restore, and release clears pressed_, grows back and calls
 * Invoke if the pointer is still over an interactable button. Disabling the button or making it
 * non-interactable goes through CancelPress, which drops the press without a click and restores
 * the scale at once.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace Engine {

Button::ListenerId Button::AddListener(std::function<void()> onClick, const void* owner) {
    // Ids are not reused, so removing by an id whose listener is already gone does nothing.
    ListenerId id = nextId_++;
    listeners_.push_back({id, owner, std::move(onClick)});
    return id;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

// Passing nullptr removes the listeners that were added without an owner.
void Button::RemoveListeners(const void* owner) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.owner == owner; });
}

void Button::Invoke() {
    // A listener may add or remove listeners (a screen closing itself): run the ones present at the click,
    // skipping any removed meanwhile.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const Listener& l : listeners_) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        // Copied because the listener may remove itself or add another, which would destroy or
        // relocate the stored function while it runs.
        std::function<void()> fn = it->fn;
        if (fn) fn();
    }
}

void Button::SetInteractable(bool i) {
    if (interactable_ == i) return;
    interactable_ = i;
    if (!i) CancelPress();
}

void Button::ScaleTo(float factor) {
    Transform& t = GetTransform();
    World& world = GetWorld();
    world.Tweens().Kill(this);
    // The rest scale is read only when no feedback is in progress. Mid-tween the transform holds
    // an in-between value, and saving that would leave the button smaller after quick repeated
    // presses.
    if (!shrunk_) restScale_ = t.LocalScale();
    shrunk_ = true;
    Tween& tween = world.Tweens()
                       .Scale(t, restScale_ * factor, pressDuration_)
                       .SetUpdate(true)
                       .SetEase(Ease::OutQuad)
                       .SetTarget(this);
    // Only a finished return to full size ends the feedback; after a shrink shrunk_ stays set,
    // which protects the saved rest scale.
    if (factor == 1.0f) tween.OnComplete([this] { shrunk_ = false; });
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    ScaleTo(pressedScale_);
}

void Button::OnPointerMove(const PointerEvent&, bool over) {
    if (!pressed_) return;
    // The button looks pressed only while the pointer is over it.
    ScaleTo(over ? pressedScale_ : 1.0f);
}

void Button::OnPointerUp(const PointerEvent&, bool over) {
    if (!pressed_) return;
    pressed_ = false;
    ScaleTo(1.0f);
    if (over && Interactable()) Invoke();
}

void Button::CancelPress() {
    if (pressed_) {
        pressed_ = false;
        if (auto* ui = GetWorld().GetService<UISystem>()) ui->Forget(this);
    }
    // Checked apart from pressed_, since a released button may still be growing back.
    if (shrunk_) {
        GetWorld().Tweens().Kill(this);
        GetTransform().SetLocalScale(restScale_);
        shrunk_ = false;
    }
}

void Button::OnDisable() {
    CancelPress();
}

}  // namespace Engine
