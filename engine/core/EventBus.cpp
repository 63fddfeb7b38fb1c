#include "engine/core/EventBus.h"

#include <algorithm>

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
    auto it = channels_.find(name);
    if (it == channels_.end()) it = channels_.emplace(std::string(name), Channel{}).first;
    ListenerId id = nextId_++;
    it->second.entries.push_back({id, owner, std::move(handler), true});
    return id;
}

void EventBus::Compact(Channel& c) {
    if (c.depth > 0 || !c.dirty) return;
    c.entries.erase(
        std::remove_if(c.entries.begin(), c.entries.end(), [](const Entry& e) { return !e.alive; }),
        c.entries.end());
    c.dirty = false;
}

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
    EventPayload saved = c->payload;
    c->payload = payload;
    c->depth++;
    // Handlers added during this emission wait for the next one.
    const size_t count = c->entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (!c->entries[i].alive) continue;
        // Entries are only erased once no emission of this event runs, so the handler stays valid.
        c->entries[i].handler();
    }
    c->depth--;
    c->payload = saved;
    Compact(*c);
}

EventPayload EventBus::Payload(std::string_view name) const {
    const Channel* c = Find(name);
    return c ? c->payload : EventPayload{};
}

float EventBus::PayloadFloat(std::string_view name) const {
    EventPayload p = Payload(name);
    if (auto* f = std::get_if<float>(&p)) return *f;
    if (auto* i = std::get_if<int>(&p)) return static_cast<float>(*i);
    return 0.0f;
}

int EventBus::PayloadInt(std::string_view name) const {
    EventPayload p = Payload(name);
    if (auto* i = std::get_if<int>(&p)) return *i;
    if (auto* f = std::get_if<float>(&p)) return static_cast<int>(*f);
    return 0;
}

Vector3 EventBus::PayloadVector3(std::string_view name) const {
    EventPayload p = Payload(name);
    if (auto* v = std::get_if<Vector3>(&p)) return *v;
    return {};
}

size_t EventBus::ListenerCount(std::string_view name) const {
    const Channel* c = Find(name);
    if (!c) return 0;
    return static_cast<size_t>(
        std::count_if(c->entries.begin(), c->entries.end(), [](const Entry& e) { return e.alive; }));
}

}  // namespace Engine
