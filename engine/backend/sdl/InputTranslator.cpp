/*
 * Follows the left mouse button, the fingers and the mapped keys from press to release and passes
 * each change on to Input. Handle takes positions to drawable pixels first, then view_ takes them
 * to the canvas, so SetView has to run before the first event and again whenever the window or its
 * density changes. mouseDown_, fingers_ and heldKeys_ record what is down: pointer moves and
 * releases without a recorded press are dropped, and ReleaseAll works from the same records.
 */
#include "engine/backend/sdl/InputTranslator.h"

#include <algorithm>

namespace Engine {

// Falls back to a ratio of 1 when a density is zero or negative and keeps the drawable size at 1
// or more, so that a window without a usable size still gives defined positions.
void InputTranslator::SetView(const Letterbox& view, float pixelsPerPointX, float pixelsPerPointY,
                              int drawableWidth, int drawableHeight) {
    view_ = view;
    ppx_ = pixelsPerPointX > 0.0f ? pixelsPerPointX : 1.0f;
    ppy_ = pixelsPerPointY > 0.0f ? pixelsPerPointY : 1.0f;
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
}

// With ppx_ and ppy_ at 2, window point (100, 50) is drawable pixel (200, 100), which view_ then
// maps. The result is not limited to the canvas.
Vector2 InputTranslator::FromWindowPoint(float x, float y) const {
    return view_.WindowToCanvas({x * ppx_, y * ppy_});
}

// SDL reports fingers as fractions of the window: x = 0.5 on a drawable 1920 wide is pixel 960.
// The density ratios play no part here.
Vector2 InputTranslator::FromNormalized(float x, float y) const {
    return view_.WindowToCanvas(
        {x * static_cast<float>(drawableWidth_), y * static_cast<float>(drawableHeight_)});
}

std::optional<Key> InputTranslator::MapKey(SDL_Keycode key, SDL_Scancode scancode) {
    // Letters by position, so WASD stays under the left hand on any keyboard layout.
    switch (scancode) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        default:
            break;
    }
    // The remaining keys go by meaning, so they follow the keyboard layout.
    switch (key) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        default:
            return std::nullopt;
    }
}

// Returns the pointer id of a finger that is down. An unknown finger gives -1, or a new entry at
// the back of fingers_ when `create` is set.
int InputTranslator::FingerPointer(SDL_FingerID finger, bool create) {
    for (const Finger& f : fingers_)
        if (f.id == finger) return f.pointer;
    if (!create) return -1;
    // The lowest free id from 1 up; 0 is the mouse.
    int id = 1;
    // Ids are reused: with fingers 1 and 2 down, lifting 1 frees it for the next finger while 2
    // keeps its own.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointer == id; }))
        ++id;
    fingers_.push_back({finger, id, {}});
    return id;
}

bool InputTranslator::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // SDL also reports touches as mouse events under this id; taking both would press
            // twice for one finger.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            Vector2 window{static_cast<float>(e.button.x) * ppx_, static_cast<float>(e.button.y) * ppy_};
            if (!view_.OnCanvas(window) || mouseDown_) return true;  // a press on a bar is no press
            mouseDown_ = true;
            mouseLast_ = view_.WindowToCanvas(window);
            input.PointerDown(0, mouseLast_);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
            // There is no OnCanvas test once the button is down, so a drag may run over a bar and
            // report positions outside the canvas.
            mouseLast_ = FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.PointerMove(0, mouseLast_);
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                return true;
            mouseDown_ = false;
            mouseLast_ = FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input.PointerUp(0, mouseLast_);
            return true;
        }
        case SDL_FINGERDOWN: {
            Vector2 window{e.tfinger.x * static_cast<float>(drawableWidth_),
                           e.tfinger.y * static_cast<float>(drawableHeight_)};
            // Refusing a finger that is already listed keeps one entry per id, and guarantees that
            // the call below appends one.
            if (!view_.OnCanvas(window) || FingerPointer(e.tfinger.fingerId, false) >= 0) return true;
            int id = FingerPointer(e.tfinger.fingerId, true);
            Vector2 at = view_.WindowToCanvas(window);
            // The new finger is the last entry, so back() is the one just added.
            fingers_.back().last = at;
            input.PointerDown(id, at);
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.id == e.tfinger.fingerId; });
            if (it == fingers_.end()) return true;
            Vector2 at = FromNormalized(e.tfinger.x, e.tfinger.y);
            it->last = at;
            if (e.type == SDL_FINGERMOTION) {
                input.PointerMove(it->pointer, at);
            } else {
                input.PointerUp(it->pointer, at);
                // Erased only after PointerUp, which still reads the pointer id through `it`.
                fingers_.erase(it);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::optional<Key> k = MapKey(e.key.keysym.sym, e.key.keysym.scancode);
            if (!k) return true;
            bool down = e.type == SDL_KEYDOWN;
            // The system's key repeat is no new press, so SetKey hears of a held key once.
            if (down && e.key.repeat) return true;
            input.SetKey(*k, down);
            auto held = std::find(heldKeys_.begin(), heldKeys_.end(), *k);
            if (down && held == heldKeys_.end()) heldKeys_.push_back(*k);
            if (!down && held != heldKeys_.end()) heldKeys_.erase(held);
            return true;
        }
        default:
            return false;
    }
}

// No event supplies a position here, so each pointer is lifted where it was last seen. With the
// records emptied, a mouse or finger release that arrives afterwards finds no press and is
// ignored.
void InputTranslator::ReleaseAll(Input& input) {
    if (mouseDown_) input.PointerUp(0, mouseLast_);
    mouseDown_ = false;
    for (const Finger& f : fingers_) input.PointerUp(f.pointer, f.last);
    fingers_.clear();
    for (Key k : heldKeys_) input.SetKey(k, false);
    heldKeys_.clear();
}

}  // namespace Engine
