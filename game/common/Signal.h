#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace Utils {

// A list of callbacks that listeners add and remove by id. Invoking runs every listener present when the
// call began; listeners added meanwhile wait for the next call, removed ones are skipped. Entries live in a
// deque, so a listener added during a call never moves the one that is running, and no handler is copied
// to call it (hits on enemies raise signals many times a frame).
template <class... Args>
class Signal {
public:
    using Id = std::uint64_t;
    using Handler = std::function<void(Args...)>;

    Id Add(Handler handler) {
        const Id id = nextId++;
        entries.push_back({id, std::move(handler), true});
        return id;
    }
    void Remove(Id id) {
        for (Entry& e : entries)
            if (e.id == id && e.alive) {
                e.alive = false;
                dirty = true;
            }
        if (depth == 0) Compact();
    }
    void Clear() {
        for (Entry& e : entries) e.alive = false;
        dirty = true;
        if (depth == 0) Compact();
    }
    bool Empty() const {
        for (const Entry& e : entries)
            if (e.alive) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& e : entries) n += e.alive ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth;
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries[i].alive) continue;
            // Removing marks the entry dead and the deque keeps it in place until the outermost call ends.
            entries[i].handler(args...);
        }
        --depth;
        if (depth == 0) Compact();
    }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool alive;
    };
    // Only after a removal: most calls remove nothing.
    void Compact() {
        if (!dirty) return;
        std::erase_if(entries, [](const Entry& e) { return !e.alive; });
        dirty = false;
    }

    std::deque<Entry> entries;
    Id nextId = 1;
    int depth = 0;
    bool dirty = false;
};

}  // namespace Utils
