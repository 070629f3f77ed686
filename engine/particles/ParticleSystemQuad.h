// The particle system the game creates: a ParticleSystem drawn as one
// textured quad per particle (see ParticleSystem.h for the rules). It adds
// only its own factories, so `ParticleSystemQuad::create(file)` answers an
// object of this class; null (one log line) for a missing or broken file.
#pragma once

#include "engine/particles/ParticleSystem.h"

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    std::string getDescription() const override { return "ParticleSystemQuad"; }

protected:
    ParticleSystemQuad() = default;
};

}  // namespace engine
