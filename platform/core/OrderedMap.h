#pragma once
// A small map that enumerates in insertion order (what the game's saved documents and tables
// expect of their maps), with lookups by key.

#include <algorithm>
#include <utility>
#include <vector>

namespace ot {

/// Linear-time lookups: meant for the handful of entries of a bag, an inventory or a table.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    iterator find(const K& key) {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }
    /// The value of `key`, or null.
    V* get(const K& key) {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    const V* get(const K& key) const {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    /// Inserts at the end, or replaces the value in place when the key exists.
    V& set(const K& key, V value) {
        if (V* v = get(key)) {
            *v = std::move(value);
            return *v;
        }
        items_.emplace_back(key, std::move(value));
        return items_.back().second;
    }
    bool erase(const K& key) {
        auto it = find(key);
        if (it == end()) return false;
        items_.erase(it);
        return true;
    }

private:
    std::vector<value_type> items_;
};

}  // namespace ot
