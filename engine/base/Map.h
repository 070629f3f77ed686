// Retaining string-keyed map; see Vector.h for the ownership rule.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// V is a pointer to an object with retain() and release(). The map holds one retain per entry, so
// an object stored under two keys is held twice.
template <class K, class V>
class Map {
public:
    using iterator = typename std::map<K, V>::iterator;
    using const_iterator = typename std::map<K, V>::const_iterator;

    Map() = default;
    Map(const Map& other) : m_data(other.m_data) {
        for (auto& kv : m_data) kv.second->retain();
    }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the new values before the old ones are released at the end of this
            // block, so a value in both maps stays held.
            Map copy(other);
            m_data.swap(copy.m_data);
        }
        return *this;
    }
    ~Map() { clear(); }

    void insert(const K& key, V value) {
        // A null value leaves an existing entry for the key as it was.
        if (!value) return;
        // Retaining comes before the old value's release, so inserting the value already stored
        // cannot drop its last hold.
        value->retain();
        auto it = m_data.find(key);
        if (it != m_data.end()) {
            V old = it->second;
            it->second = value;
            old->release();
        } else {
            m_data.emplace(key, value);
        }
    }
    // Gives nullptr for an unknown key and adds no retain for the caller.
    V at(const K& key) const {
        auto it = m_data.find(key);
        return it == m_data.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return m_data.count(key) != 0; }
    void erase(const K& key) {
        auto it = m_data.find(key);
        if (it == m_data.end()) return;
        V old = it->second;
        m_data.erase(it);
        old->release();
    }
    void clear() {
        // Emptied before the releases, so code that a release runs sees an empty map, not entries
        // already let go.
        std::map<K, V> old;
        old.swap(m_data);
        for (auto& kv : old) kv.second->release();
    }
    std::vector<K> keys() const {
        std::vector<K> out;
        for (auto& kv : m_data) out.push_back(kv.first);
        return out;
    }
    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    iterator begin() { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }

private:
    std::map<K, V> m_data;
};

}  // namespace engine
