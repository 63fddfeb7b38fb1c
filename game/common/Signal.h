#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace Utils {

// A list of callbacks that listeners add and remove by id. Invoking runs every listener present when the
// call began; listeners added meanwhile wait for the next call, removed ones are skipped. The first two
// entries live in the signal itself and the rest in a deque, so a listener added during a call never moves
// the one that is running, and no handler is copied to call it. Hits on enemies raise signals many times a
// frame, each with a listener or two: those calls read nothing outside the signal.
template <class... Args>
class Signal {
public:
    using Id = std::uint64_t;
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal& other)
        : local(other.local),
          localCount(other.localCount),
          entries(other.entries),
          nextId(other.nextId),
          dirty(other.dirty) {
        Reindex();
    }
    Signal(Signal&& other) noexcept
        : local(std::move(other.local)),
          localCount(other.localCount),
          entries(std::move(other.entries)),
          nextId(other.nextId),
          dirty(other.dirty) {
        Reindex();
        other.localCount = 0;
        other.Reindex();
    }
    Signal& operator=(const Signal& other) {
        if (this != &other) {
            local = other.local;
            localCount = other.localCount;
            entries = other.entries;
            nextId = other.nextId;
            dirty = other.dirty;
            Reindex();
        }
        return *this;
    }
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            local = std::move(other.local);
            localCount = other.localCount;
            entries = std::move(other.entries);
            nextId = other.nextId;
            dirty = other.dirty;
            Reindex();
            other.localCount = 0;
            other.Reindex();
        }
        return *this;
    }

    Id Add(Handler handler) {
        const Id id = nextId++;
        // In calling order: a free slot of the signal's own is taken only while nothing comes after it.
        if (localCount < Local && entries.empty()) {
            local[localCount++] = {id, std::move(handler), true};
        } else {
            entries.push_back({id, std::move(handler), true});
            order.push_back(&entries.back());
        }
        return id;
    }
    void Remove(Id id) {
        ForEach(*this, [&](Entry& e) {
            if (e.id == id && e.alive) {
                e.alive = false;
                dirty = true;
            }
        });
        if (depth == 0) Compact();
    }
    void Clear() {
        ForEach(*this, [](Entry& e) { e.alive = false; });
        dirty = true;
        if (depth == 0) Compact();
    }
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        std::size_t n = 0;
        ForEach(*this, [&](const Entry& e) { n += e.alive ? 1 : 0; });
        return n;
    }

    void Invoke(Args... args) {
        ++depth;
        const std::size_t inSignal = localCount;
        const std::size_t count = order.size();
        for (std::size_t i = 0; i < inSignal; ++i) {
            Entry& e = local[i];
            if (e.alive) e.handler(args...);
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Read again every turn: a listener added meanwhile may have moved the list (not the entries).
            Entry& e = *order[i];
            if (!e.alive) continue;
            // Removing marks the entry dead, and it stays in place until the outermost call ends.
            e.handler(args...);
        }
        --depth;
        if (depth == 0) Compact();
    }

private:
    static constexpr std::size_t Local = 2;
    struct Entry {
        Id id = 0;
        Handler handler;
        bool alive = false;
    };
    template <class Self, class Visit>
    static void ForEach(Self& self, Visit&& visit) {
        for (std::size_t i = 0; i < self.localCount; ++i) visit(self.local[i]);
        for (auto& e : self.entries) visit(e);
    }
    // Only after a removal: most calls remove nothing. The live entries close up, in order.
    void Compact() {
        if (!dirty) return;
        dirty = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < localCount; ++i)
            if (local[i].alive) {
                if (kept != i) local[kept] = std::move(local[i]);
                ++kept;
            }
        while (kept < Local && !entries.empty()) {
            if (entries.front().alive) local[kept++] = std::move(entries.front());
            entries.pop_front();
        }
        for (std::size_t i = kept; i < localCount; ++i) local[i] = Entry{};
        localCount = kept;
        std::erase_if(entries, [](const Entry& e) { return !e.alive; });
        Reindex();
    }
    void Reindex() {
        order.clear();
        for (Entry& e : entries) order.push_back(&e);
    }

    std::array<Entry, Local> local{};
    std::size_t localCount = 0;  // slots of `local` in use, live or dead
    std::deque<Entry> entries;
    // The deque's entries in calling order, straight to them: a call walks this rather than the deque.
    std::vector<Entry*> order;
    Id nextId = 1;
    int depth = 0;
    bool dirty = false;
};

}  // namespace Utils
