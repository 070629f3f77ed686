#include "communal/tool_core/RuntimeFactory.h"

RuntimeFactory* RuntimeFactory::getInstance() {
    // Lives until the process ends: registrations from other translation
    // units may run before or after this one's statics.
    static RuntimeFactory* instance = new RuntimeFactory();
    return instance;
}

RuntimeFactory::RuntimeFactory() { m_creators.max_load_factor(1.0f); }

void RuntimeFactory::registRuntime(const std::string& name, Creator creator) {
    m_creators.emplace(name, creator);  // keeps the first creator of a name
}

void* RuntimeFactory::getRuntimeByName(const std::string& name) {
    auto it = m_creators.find(name);
    if (it == m_creators.end() || !it->second) return nullptr;
    return it->second();
}

bool RuntimeFactory::isRegistered(const std::string& name) const { return m_creators.count(name) != 0; }

CreateDynamic::CreateDynamic(const std::string& name, void* (*creator)()) {
    RuntimeFactory::getInstance()->registRuntime(name, creator);
}
