#pragma once
// A component that reacts to presses on the interface (Button is one). The canvas sends a press to the
// nearest receiver at or above the graphic that was hit, when it and every canvas group above it are
// interactable; that receiver then gets the pointer's moves and its release, with `over` telling whether
// the pointer is still over it. A receiver that is disabled mid-press must call UISystem::Forget.
#include "engine/core/Input.h"

namespace Engine {

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual bool Interactable() const { return true; }
    virtual void OnPointerDown(const PointerEvent& e) = 0;
    virtual void OnPointerMove(const PointerEvent& e, bool over) = 0;
    virtual void OnPointerUp(const PointerEvent& e, bool over) = 0;
};

}  // namespace Engine
