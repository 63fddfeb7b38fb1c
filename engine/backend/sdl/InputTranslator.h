#pragma once
// Turns SDL's mouse, touch and keyboard events into the world's input: pointer events in canvas pixels
// (origin bottom left, y up; the mouse is pointer 0, fingers 1, 2, ... in the order they land), held keys
// (WASD, arrows, Space, Enter) and the back key (Escape, or the phone's back button).
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/Letterbox.h"
#include "engine/core/Input.h"

namespace Engine {

class InputTranslator {
public:
    // `pixelsPerPoint`: drawable pixels per window coordinate (above 1 on high-density displays).
    void SetView(const Letterbox& view, float pixelsPerPointX, float pixelsPerPointY, int drawableWidth,
                 int drawableHeight);
    // True when the event was input.
    bool Handle(const SDL_Event& e, Input& input);
    // Releases every held pointer and key (when the window loses focus, nothing stays pressed).
    void ReleaseAll(Input& input);

    static std::optional<Key> MapKey(SDL_Keycode key, SDL_Scancode scancode);

private:
    Vector2 FromWindowPoint(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;
    int FingerPointer(SDL_FingerID finger, bool create);

    Letterbox view_;
    float ppx_ = 1.0f;
    float ppy_ = 1.0f;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    bool mouseDown_ = false;
    Vector2 mouseLast_;
    struct Finger {
        SDL_FingerID id;
        int pointer;
        Vector2 last;
    };
    std::vector<Finger> fingers_;
    std::vector<Key> heldKeys_;
};

}  // namespace Engine
