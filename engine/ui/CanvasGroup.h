#pragma once
// Fades and gates a whole subtree: its alpha multiplies into every graphic below (and into groups below
// it); with interactable cleared the buttons below ignore presses (which are still blocked); with
// blocksRaycasts cleared presses pass through the subtree as if it were not there.
#include "engine/core/Component.h"

namespace Engine {

class Tween;

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool i) { interactable_ = i; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool b) { blocksRaycasts_ = b; }

    // Fades the alpha to `to`; the tween's target is this group.
    Tween& Fade(float to, float duration);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace Engine
