#pragma once
// The game's handle on the window, a world service while the window runs: ask to quit, learn when the
// window loses focus (the game pauses), and see how the canvas sits in the window.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/backend/sdl/Letterbox.h"

namespace Engine {

class Window {
public:
    using Handler = std::function<void()>;
    using HandlerId = uint64_t;

    // The loop ends after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void CancelQuit() { quitRequested_ = false; }

    bool HasFocus() const { return focused_; }
    // Called when the window loses focus (another window, the app sent to the background).
    HandlerId OnFocusLost(Handler h);
    HandlerId OnFocusGained(Handler h);
    void RemoveHandler(HandlerId id);

    // The canvas inside the window's pixels, updated when the window is resized.
    const Letterbox& View() const { return view_; }

    // Called by the window loop.
    void SetFocused(bool focused);
    void SetView(const Letterbox& view) { view_ = view; }

private:
    struct Entry {
        HandlerId id;
        bool onLost;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    HandlerId nextId_ = 1;
    bool quitRequested_ = false;
    bool focused_ = true;
    Letterbox view_;
};

}  // namespace Engine
