// Reference counting for every engine and game object.
//
// Rules: an object starts with a count of 1 owned by whoever created it.
// `autorelease()` hands that first reference to the current pool, which the
// director drains at the very end of every frame (after drawing). So a
// `create()`d object that nobody retains during the frame dies at the end
// of it. `release()` to zero deletes at once. Objects are main-thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_refCount; }

    // Live Ref objects in the process; tests use it to prove objects die.
    static long liveCount();

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned m_refCount = 1;
};

// One pool of deferred releases. Pools nest (push/pop), the director owns
// the outermost one and clears it once per frame.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    struct Unregistered {};
    explicit AutoreleasePool(Unregistered) {}

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    bool m_clearing = false;
};

class PoolManager {
public:
    static PoolManager* getInstance();
    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(const Ref* object) const;
    void push(AutoreleasePool* pool);
    void pop();

private:
    PoolManager();
    std::vector<AutoreleasePool*> m_pools;
};

// Convenience for owning pointers held in members.
template <class T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}
template <class T>
inline void safeRetain(T* p) {
    if (p) p->retain();
}
// Assign with retain of the new and release of the old (self-assignment safe).
template <class T>
inline void retainAssign(T*& member, T* value) {
    if (value) value->retain();
    if (member) member->release();
    member = value;
}

}  // namespace engine

// The create()/init() factory every node class uses: null when init fails.
#define ENGINE_CREATE_FUNC(T)             \
    static T* create() {                  \
        T* p = new (std::nothrow) T();    \
        if (p && p->init()) {             \
            p->autorelease();             \
            return p;                     \
        }                                 \
        delete p;                         \
        return nullptr;                   \
    }
