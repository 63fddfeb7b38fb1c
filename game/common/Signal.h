#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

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

    Signal() = default;
    Signal(const Signal& other) : entries(other.entries), nextId(other.nextId), dirty(other.dirty) {
        Reindex();
    }
    Signal(Signal&& other) noexcept
        : entries(std::move(other.entries)), nextId(other.nextId), dirty(other.dirty) {
        Reindex();
        other.Reindex();
    }
    Signal& operator=(const Signal& other) {
        if (this != &other) {
            entries = other.entries;
            nextId = other.nextId;
            dirty = other.dirty;
            Reindex();
        }
        return *this;
    }
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            entries = std::move(other.entries);
            nextId = other.nextId;
            dirty = other.dirty;
            Reindex();
            other.Reindex();
        }
        return *this;
    }

    Id Add(Handler handler) {
        const Id id = nextId++;
        entries.push_back({id, std::move(handler), true});
        order.push_back(&entries.back());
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
        const std::size_t count = order.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Read again every turn: a listener added meanwhile may have moved the list (not the entries).
            Entry& e = *order[i];
            if (!e.alive) continue;
            // Removing marks the entry dead and the deque keeps it in place until the outermost call ends.
            e.handler(args...);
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
        Reindex();
    }
    void Reindex() {
        order.clear();
        for (Entry& e : entries) order.push_back(&e);
    }

    std::deque<Entry> entries;
    // The entries in calling order, straight to them: a call walks this rather than the deque.
    std::vector<Entry*> order;
    Id nextId = 1;
    int depth = 0;
    bool dirty = false;
};

}  // namespace Utils
