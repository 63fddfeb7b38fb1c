#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Utils {

// A small map that keeps its entries in insertion order, so a profile map is written back in the order the
// game added to it (and a stored document reads and writes back unchanged).
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    bool Contains(const K& key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    const V* Find(const K& key) const {
        auto it =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries.end() ? nullptr : &it->second;
    }
    V* Find(const K& key) {
        auto it =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries.end() ? nullptr : &it->second;
    }
    // The value of `key`, or `fallback` when there is none.
    V Get(const K& key, V fallback = V{}) const {
        const V* v = Find(key);
        return v ? *v : fallback;
    }
    // Overwrites an existing entry in place or appends a new one.
    void Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
        } else {
            entries.emplace_back(key, std::move(value));
        }
    }
    bool Erase(const K& key) {
        auto it =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }

    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    std::vector<Entry> entries;
};

}  // namespace Utils
