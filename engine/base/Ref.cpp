/*
 * Counts references to Ref objects and keeps deferred releases in a stack of pools. autorelease()
 * adds an object to the pool on top of the stack, and that pool's clear() later calls release()
 * once per entry, which deletes the object when its count reaches zero. A pool pushes itself when
 * built and pops the top entry when destroyed, so nested pools have to be destroyed in reverse
 * order of creation.
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
long g_liveRefs = 0;
}

Ref::Ref() { ++g_liveRefs; }

Ref::~Ref() { --g_liveRefs; }

long Ref::liveCount() { return g_liveRefs; }

void Ref::retain() {
    if (m_refCount == 0) {
        assertLog("retain of a dead object", __FILE__, __LINE__);
        return;
    }
    ++m_refCount;
}

void Ref::release() {
    if (m_refCount == 0) {
        assertLog("release of a dead object", __FILE__, __LINE__);
        return;
    }
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

AutoreleasePool::AutoreleasePool() { PoolManager::getInstance()->push(this); }

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

// Takes no reference of its own; an object added twice is released twice by clear().
void AutoreleasePool::addObject(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may autorelease more objects (a destructor creating
    // something); those go to the next frame's batch, not this loop.
    m_clearing = true;
    std::vector<Ref*> batch;
    batch.swap(m_objects);
    for (Ref* obj : batch) obj->release();
    m_clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

// The bottom pool uses the Unregistered tag because the default constructor calls getInstance(),
// which would re-enter the static initialisation still in progress here.
PoolManager::PoolManager() { m_pools.push_back(new AutoreleasePool(AutoreleasePool::Unregistered{})); }

PoolManager* PoolManager::getInstance() {
    static PoolManager* s_instance = new PoolManager();
    return s_instance;
}

AutoreleasePool* PoolManager::getCurrentPool() const { return m_pools.back(); }

bool PoolManager::isObjectInPools(const Ref* object) const {
    for (auto* pool : m_pools)
        if (pool->contains(object)) return true;
    return false;
}

void PoolManager::push(AutoreleasePool* pool) { m_pools.push_back(pool); }

void PoolManager::pop() {
    if (!m_pools.empty()) m_pools.pop_back();
}

}  // namespace engine
