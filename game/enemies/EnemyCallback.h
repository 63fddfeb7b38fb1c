#pragma once
// A list of listeners of one of an enemy's callbacks, added and removed by id. Invoking runs every listener
// present when the call began; listeners added meanwhile wait for the next call, removed ones are skipped.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Unit {

template <class... Args>
class EnemyCallback {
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
            if (e.id == id) e.alive = false;
        if (depth == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : entries) n += e.alive ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries[i].alive) continue;
            Handler h = entries[i].handler;  // a copy: the listener may remove itself
            h(args...);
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
    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return !e.alive; });
    }

    std::vector<Entry> entries;
    Id nextId = 1;
    int depth = 0;
};

}  // namespace Unit
