/*
 * Builds particle systems in two phases, a non-throwing allocation and then an init call, and
 * hands the result back autoreleased. The factories differ only in the init method they call.
 */
#include "engine/particles/ParticleSystemQuad.h"

#include <new>

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* p = new (std::nothrow) ParticleSystemQuad();
    if (p && p->initWithFile(plistFile)) {
        p->autorelease();
        return p;
    }
    // Reached with null or with an object whose init failed; deleting null does nothing.
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* p = new (std::nothrow) ParticleSystemQuad();
    if (p && p->initWithTotalParticles(numberOfParticles)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    auto* p = new (std::nothrow) ParticleSystemQuad();
    if (p && p->initWithDictionary(dictionary)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace engine
