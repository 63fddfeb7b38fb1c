/*
 * Keeps focus handlers in the order they were added and calls those for the direction that
 * changed. Ids count up and are not reused, so removing an old id twice does nothing.
 */
#include "engine/backend/sdl/Window.h"

#include <algorithm>

namespace Engine {

Window::HandlerId Window::OnFocusLost(Handler h) {
    handlers_.push_back({nextId_, true, std::move(h)});
    return nextId_++;
}

Window::HandlerId Window::OnFocusGained(Handler h) {
    handlers_.push_back({nextId_, false, std::move(h)});
    return nextId_++;
}

void Window::RemoveHandler(HandlerId id) {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.id == id; }),
        handlers_.end());
}

void Window::SetFocused(bool focused) {
    if (focused == focused_) return;
    // Set before the handlers run, so HasFocus already gives them the new state.
    focused_ = focused;
    // Copy: a handler may remove itself.
    std::vector<Handler> run;
    for (const Entry& e : handlers_)
        if (e.onLost == !focused) run.push_back(e.fn);
    for (const Handler& fn : run)
        if (fn) fn();
}

}  // namespace Engine
