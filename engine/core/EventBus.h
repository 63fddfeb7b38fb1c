#pragma once
// String-named events. Handlers run inside the emitting call; while they run, the payload of the emission
// is readable through the bus. Stopping a handler that is not registered does nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

using EventPayload = std::variant<std::monostate, float, int, Vector3>;

class EventBus {
public:
    using Handler = std::function<void()>;
    using ListenerId = uint64_t;

    // `owner` lets a component stop all its handlers of an event at once.
    ListenerId StartListening(std::string_view name, Handler handler, const void* owner = nullptr);
    void StopListening(std::string_view name, ListenerId id);
    void StopListening(std::string_view name, const void* owner);
    void StopListeningAll(const void* owner);

    void Emit(std::string_view name);
    void Emit(std::string_view name, EventPayload payload);

    // Inside a handler: the payload of the emission being handled (0 when it carries another kind).
    float PayloadFloat(std::string_view name) const;
    int PayloadInt(std::string_view name) const;
    Vector3 PayloadVector3(std::string_view name) const;
    EventPayload Payload(std::string_view name) const;

    size_t ListenerCount(std::string_view name) const;
    void Clear() { channels_.clear(); }

private:
    struct Entry {
        ListenerId id;
        const void* owner;
        Handler handler;
        bool alive;
    };
    struct Channel {
        std::deque<Entry> entries;  // a deque keeps running handlers in place when one is added
        EventPayload payload;
        int depth = 0;
        bool dirty = false;
    };
    Channel* Find(std::string_view name);
    const Channel* Find(std::string_view name) const;
    static void Compact(Channel& c);

    std::map<std::string, Channel, std::less<>> channels_;
    ListenerId nextId_ = 1;
};

}  // namespace Engine
