// Armature files on arbitrary bytes: parsing, building every armature the
// file names and playing each of its movements for a while must never
// crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto* mgr = engine::ArmatureDataManager::getInstance();
    const std::string key = "fuzz.ExportJson";
    if (mgr->addArmatureFileInfoFromString(text, key)) {
        auto file = engine::ArmatureDataManager::parse(text, key);
        for (const std::string& name : file ? file->order : std::vector<std::string>()) {
            engine::Armature* a = engine::Armature::create(name);
            if (!a) continue;
            int movements = a->getAnimation()->getMovementCount();
            for (int m = 0; m < movements && m < 8; ++m) {
                a->getAnimation()->playWithIndex(m);
                for (int i = 0; i < 10; ++i) a->update(0.1f);
            }
            a->visit(nullptr, engine::AffineTransform::IDENTITY, 0);
            volatile double w = a->getBoundingBox().size.width;
            (void)w;
        }
        mgr->removeArmatureFileInfo(key);
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
