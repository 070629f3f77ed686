// Particle property lists on arbitrary bytes: reading the emitter settings,
// decoding an embedded picture and simulating the system for a while must
// never crash, hang or read out of bounds, whatever the numbers say.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/particles/ParticleData.h"
#include "engine/particles/ParticleSystemQuad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    std::string why;
    engine::ValueMap dict =
        engine::parseParticleDictionary(reinterpret_cast<const char*>(data), size, "fuzz", &why);
    if (!dict.empty()) {
        engine::ParticleSystemQuad* p = engine::ParticleSystemQuad::create(dict);
        if (p) {
            p->setAutoRemoveOnFinish(true);
            for (int i = 0; i < 20; ++i) p->update(0.1f);
            volatile int n = p->getParticleCount();
            (void)n;
        }
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
