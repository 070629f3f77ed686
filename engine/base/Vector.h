// Retaining containers: a `Vector<T*>` and a `Map<std::string, T*>` keep a
// reference on every element they hold and drop it when the element leaves.
// T must derive from Ref. Iteration order of Map is by key (deterministic).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Each slot owns one reference, so an object stored twice is retained twice. The adding methods
// refuse null, which lets clear() and retainAll() call through every element unchecked; code that
// writes through raw() has to keep both rules.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& other) : m_data(other.m_data) { retainAll(); }
    // The references move with the pointers, so no count changes. The clear() here is the one of
    // std::vector and releases nothing.
    Vector(Vector&& other) noexcept : m_data(std::move(other.m_data)) { other.m_data.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy retains the new elements before the old ones are released, when `copy` goes
            // out of scope, so an element present in both vectors never drops to zero in between.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            m_data.swap(other.m_data);
        }
        return *this;
    }

    void swap(Vector& other) noexcept { m_data.swap(other.m_data); }

    void pushBack(T obj) {
        if (!obj) return;
        obj->retain();
        m_data.push_back(obj);
    }
    void insert(size_t index, T obj) {
        if (!obj) return;
        obj->retain();
        // An index past the end is clamped: inserting at 9 into three elements appends.
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_data.size())), obj);
    }
    void popBack() {
        if (m_data.empty()) return;
        T last = m_data.back();
        // The slot goes first, so a destructor run by release() no longer finds the element here.
        m_data.pop_back();
        last->release();
    }
    // Removes the first occurrence (or all with removeAll=true).
    void eraseObject(T obj, bool removeAll = false) {
        for (auto it = m_data.begin(); it != m_data.end();) {
            if (*it == obj) {
                T held = *it;
                it = m_data.erase(it);
                held->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    // `pos` must point at an element; end() is not allowed.
    iterator erase(iterator pos) {
        T held = *pos;
        auto next = m_data.erase(pos);
        held->release();
        return next;
    }
    void erase(size_t index) {
        if (index < m_data.size()) erase(m_data.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void replace(size_t index, T obj) {
        if (index >= m_data.size() || !obj) return;
        // Retaining first matters when the slot already holds obj: a count of 1 goes to 2 and back
        // to 1 instead of reaching zero.
        obj->retain();
        m_data[index]->release();
        m_data[index] = obj;
    }
    void clear() {
        std::vector<T> old;
        // Emptying the member before releasing means that destructors which look at this container
        // see it empty, and whatever they add stays out of the loop below.
        old.swap(m_data);
        for (T p : old) p->release();
    }
    void reserve(size_t n) { m_data.reserve(n); }

    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    T at(size_t i) const { return i < m_data.size() ? m_data[i] : nullptr; }
    T front() const { return m_data.empty() ? nullptr : m_data.front(); }
    T back() const { return m_data.empty() ? nullptr : m_data.back(); }
    bool contains(T obj) const { return std::find(m_data.begin(), m_data.end(), obj) != m_data.end(); }
    // Gives the first position when obj is stored more than once, and -1 when it is absent.
    long getIndex(T obj) const {
        auto it = std::find(m_data.begin(), m_data.end(), obj);
        return it == m_data.end() ? -1 : static_cast<long>(it - m_data.begin());
    }

    iterator begin() { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }

    const std::vector<T>& data() const { return m_data; }
    // Reorders without touching counts (used for z sorting).
    std::vector<T>& raw() { return m_data; }

private:
    void retainAll() {
        for (T p : m_data) p->retain();
    }
    std::vector<T> m_data;
};

}  // namespace engine
