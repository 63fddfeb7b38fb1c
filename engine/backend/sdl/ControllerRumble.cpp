/*
 * Keeps at most one SDL game controller open and rumbles it on request. The controller is opened
 * lazily by Rumble, kept for later calls and replaced once it is unplugged.
 */
#include "engine/backend/sdl/ControllerRumble.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Log.h"

namespace Engine {

struct ControllerRumble::Pad {
    SDL_GameController* controller = nullptr;
};

ControllerRumble::ControllerRumble() : pad_(std::make_unique<Pad>()) {
    up_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!up_) Log::Info("vibration: no game controller support ({})", SDL_GetError());
}

ControllerRumble::~ControllerRumble() {
    // The controller must be closed before its subsystem is shut down.
    if (pad_->controller) SDL_GameControllerClose(pad_->controller);
    if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerRumble::Rumble(float seconds, float strength) {
    if (!up_) return;
    if (pad_->controller && !SDL_GameControllerGetAttached(pad_->controller)) {
        SDL_GameControllerClose(pad_->controller);
        pad_->controller = nullptr;
    }
    if (!pad_->controller) {
        // A device that fails to open leaves the pointer null, so the search goes on to the next
        // one.
        for (int i = 0; i < SDL_NumJoysticks() && !pad_->controller; ++i)
            if (SDL_IsGameController(i)) pad_->controller = SDL_GameControllerOpen(i);
        if (!pad_->controller) return;
    }
    // Clamping keeps the product within 16 bits: 0.5 gives 32767, and 2.0 gives 65535 like 1.0.
    // Both motors get the same level.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    const auto ms = static_cast<Uint32>(std::max(seconds, 0.0f) * 1000.0f);
    SDL_GameControllerRumble(pad_->controller, level, level, ms);
}

}  // namespace Engine
