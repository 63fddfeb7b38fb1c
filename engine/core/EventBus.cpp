/*
 * Keeps one channel of handlers per event name and calls them in the order they were added. Both
 * kinds of handler are stored through Add as one call type taking the channel and the payload.
 * Stopping only marks an entry dead; Compact erases dead entries once the channel's depth is back
 * to zero, so handlers can stop themselves or others in the middle of an emission.
 */
#include "engine/core/EventBus.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

EventBus::Channel* EventBus::Find(std::string_view name) {
    auto it = channels_.find(name);
    return it == channels_.end() ? nullptr : &it->second;
}

const EventBus::Channel* EventBus::Find(std::string_view name) const {
    auto it = channels_.find(name);
    return it == channels_.end() ? nullptr : &it->second;
}

EventBus::ListenerId EventBus::StartListening(std::string_view name, Handler handler, const void* owner) {
    return Add(name, owner, [handler = std::move(handler)](Channel&, const EventPayload&) { handler(); });
}

EventBus::ListenerId EventBus::Add(std::string_view name, const void* owner, Call call) {
    auto it = channels_.find(name);
    if (it == channels_.end()) {
        it = channels_.emplace(std::string(name), Channel{}).first;
        // The channel carries its own copy of the name so that WrongPayload can log it.
        it->second.name = it->first;
    }
    ListenerId id = nextId_++;
    it->second.entries.push_back({id, owner, std::move(call), true});
    return id;
}

void EventBus::WrongPayload(Channel& c, const char* expected) {
    if (c.wrongPayloadReported) return;
    c.wrongPayloadReported = true;
    Log::Error("event \"{}\" was emitted without the payload a handler of it takes ({}); that handler is skipped",
               c.name, expected);
}

void EventBus::Compact(Channel& c) {
    if (c.depth > 0 || !c.dirty) return;
    c.entries.erase(
        std::remove_if(c.entries.begin(), c.entries.end(), [](const Entry& e) { return !e.alive; }),
        c.entries.end());
    c.dirty = false;
}

// Ids are unique across the bus, but only the named channel is searched, so the name must be the
// one the handler was added under.
void EventBus::StopListening(std::string_view name, ListenerId id) {
    Channel* c = Find(name);
    if (!c) return;
    for (Entry& e : c->entries)
        if (e.id == id && e.alive) {
            e.alive = false;
            c->dirty = true;
        }
    Compact(*c);
}

void EventBus::StopListening(std::string_view name, const void* owner) {
    Channel* c = Find(name);
    // Null marks handlers added without an owner; matching on it would stop all of those together.
    if (!c || owner == nullptr) return;
    for (Entry& e : c->entries)
        if (e.owner == owner && e.alive) {
            e.alive = false;
            c->dirty = true;
        }
    Compact(*c);
}

void EventBus::StopListeningAll(const void* owner) {
    if (owner == nullptr) return;
    for (auto& [name, c] : channels_) {
        for (Entry& e : c.entries)
            if (e.owner == owner && e.alive) {
                e.alive = false;
                c.dirty = true;
            }
        Compact(c);
    }
}

void EventBus::Emit(std::string_view name) {
    Emit(name, EventPayload{});
}

void EventBus::Emit(std::string_view name, EventPayload payload) {
    Channel* c = Find(name);
    if (!c) return;
    // A count, not a flag, because a handler may emit the same event again: the inner call drops
    // depth from 2 to 1, and Compact leaves the entries alone until the outer loop ends.
    c->depth++;
    // Handlers added during this emission wait for the next one.
    const size_t count = c->entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Checked at each step, so a handler stopped by an earlier one in this emission is no
        // longer called.
        if (!c->entries[i].alive) continue;
        // Entries are only erased once no emission of this event runs, so the handler stays valid.
        c->entries[i].call(*c, payload);
    }
    c->depth--;
    Compact(*c);
}

size_t EventBus::ListenerCount(std::string_view name) const {
    const Channel* c = Find(name);
    if (!c) return 0;
    return static_cast<size_t>(
        std::count_if(c->entries.begin(), c->entries.end(), [](const Entry& e) { return e.alive; }));
}

}  // namespace Engine
