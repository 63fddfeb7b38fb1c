/*
 * Turns queued key and pointer input into per-dispatch state and handler calls. A pointer's Down
 * is offered to handlers by descending priority until one returns true; that handler captures the
 * pointer and alone receives its later events, until Up releases it. Dispatch publishes the key
 * presses gathered by SetKey before any handler runs.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace Engine {

Input::HandlerId Input::AddPointerHandler(int priority, PointerHandler handler) {
    HandlerId id = nextId_++;
    // Keep the list sorted by priority, highest first; equal priorities keep their order of arrival.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [&](const Handler& h) { return h.priority < priority; });
    // With priorities 10, 5, 5, a new 7 goes before the first 5 and a new 5 goes last.
    handlers_.insert(pos, Handler{id, priority, std::move(handler), true});
    return id;
}

void Input::RemovePointerHandler(HandlerId id) {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.id == id; }),
        handlers_.end());
    // Without its capture the pointer counts as not held, and its remaining events are dropped
    // until the next Down.
    captures_.erase(
        std::remove_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.handler == id; }),
        captures_.end());
}

void Input::SetKey(Key k, bool down) {
    auto i = static_cast<size_t>(k);
    // Only a change from up to down counts, so repeats are ignored, and a key released again
    // before Dispatch still registers as pressed.
    if (down && !held_[i]) pressedQueued_[i] = true;
    held_[i] = down;
}

Vector2 Input::KeyboardAxis() const {
    Vector2 v;
    if (KeyHeld(Key::Left) || KeyHeld(Key::A)) v.x -= 1;
    if (KeyHeld(Key::Right) || KeyHeld(Key::D)) v.x += 1;
    if (KeyHeld(Key::Up) || KeyHeld(Key::W)) v.y += 1;
    if (KeyHeld(Key::Down) || KeyHeld(Key::S)) v.y -= 1;
    // Opposite keys cancel out; right and up together give (1, 1), scaled to length 1 so diagonals
    // are no faster.
    return v.Normalized();
}

bool Input::PointerHeld(int id) const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [&](const Capture& c) { return c.pointerId == id; });
}

void Input::Dispatch() {
    pressed_ = pressedQueued_;
    pressedQueued_ = {};
    // The loop walks dispatching_, so whatever lands in queued_ while handlers run stays for the
    // next call.
    dispatching_.swap(queued_);
    queued_.clear();
    for (const PointerEvent& e : dispatching_) {
        auto cap = std::find_if(captures_.begin(), captures_.end(),
                                [&](const Capture& c) { return c.pointerId == e.pointerId; });
        if (e.phase == PointerPhase::Down) {
            if (cap != captures_.end()) captures_.erase(cap);  // a lost release: start over
            // Copy the ids first: a handler may add or remove handlers.
            std::vector<HandlerId> order;
            order.reserve(handlers_.size());
            for (const Handler& h : handlers_) order.push_back(h.id);
            for (HandlerId id : order) {
                auto h = std::find_if(handlers_.begin(), handlers_.end(),
                                      [&](const Handler& x) { return x.id == id; });
                if (h == handlers_.end()) continue;
                // Called through a copy, since a handler that removes itself would destroy the
                // stored function while it runs.
                PointerHandler fn = h->fn;
                if (fn(e)) {
                    captures_.push_back({e.pointerId, id});
                    break;
                }
            }
            continue;
        }
        if (cap == captures_.end()) continue;
        HandlerId owner = cap->handler;
        // Released before the call, so PointerHeld is already false for this pointer inside the Up
        // handler; owner was read first because erasing invalidates cap.
        if (e.phase == PointerPhase::Up) captures_.erase(cap);
        auto h =
            std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& x) { return x.id == owner; });
        if (h != handlers_.end()) {
            PointerHandler fn = h->fn;
            fn(e);
        }
    }
    dispatching_.clear();
}

void Input::EndFrame() {}

}  // namespace Engine
