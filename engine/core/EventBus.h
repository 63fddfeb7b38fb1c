#pragma once
// String-named events, the way the engine's frame and the game's managers announce to whoever listens.
// Handlers run inside the emitting call. A handler that wants the emission's payload says its kind and
// receives the value; an emission of another kind is logged (once per event) and that handler is skipped,
// never handed a made-up zero. Stopping a handler that is not registered does nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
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
    // A handler of the payload: T is float, int or Vector3.
    template <class T, class F>
    ListenerId Listen(std::string_view name, F handler, const void* owner = nullptr) {
        return Add(name, owner, [handler = std::move(handler)](Channel& c, const EventPayload& p) {
            if (const T* value = std::get_if<T>(&p)) {
                handler(*value);
            } else {
                WrongPayload(c, KindName<T>());
            }
        });
    }
    void StopListening(std::string_view name, ListenerId id);
    void StopListening(std::string_view name, const void* owner);
    void StopListeningAll(const void* owner);

    void Emit(std::string_view name);
    void Emit(std::string_view name, EventPayload payload);

    size_t ListenerCount(std::string_view name) const;
    void Clear() { channels_.clear(); }

private:
    struct Channel;
    using Call = std::function<void(Channel&, const EventPayload&)>;
    struct Entry {
        ListenerId id;
        const void* owner;
        Call call;
        bool alive;
    };
    struct Channel {
        std::string name;
        std::deque<Entry> entries;  // a deque keeps running handlers in place when one is added
        int depth = 0;
        bool dirty = false;
        bool wrongPayloadReported = false;
    };
    template <class T>
    static const char* KindName() {
        if constexpr (std::is_same_v<T, float>) return "a number (float)";
        if constexpr (std::is_same_v<T, int>) return "a whole number (int)";
        if constexpr (std::is_same_v<T, Vector3>) return "a position (Vector3)";
    }
    ListenerId Add(std::string_view name, const void* owner, Call call);
    static void WrongPayload(Channel& c, const char* expected);
    Channel* Find(std::string_view name);
    const Channel* Find(std::string_view name) const;
    static void Compact(Channel& c);

    std::map<std::string, Channel, std::less<>> channels_;
    ListenerId nextId_ = 1;
};

}  // namespace Engine
