/*
 * Keeps parsed armature files in a list in the order they were added and answers lookups by
 * armature or animation name. Text from disk or from the caller goes through parse, and an entry
 * is appended only when that gives data, so lookups can use an entry's data pointer without a null
 * check. Lookups walk the list backwards, so the order of entries decides which definition is
 * found.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
ArmatureDataManager* g_instance = nullptr;
}

// Created on first use with no lock. A call after destroyInstance builds a new manager with no
// files in it.
ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance) g_instance = new ArmatureDataManager();
    return g_instance;
}

void ArmatureDataManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

std::shared_ptr<ArmatureFileData> ArmatureDataManager::parse(const std::string& text, const std::string& pathForLog) {
    // Caught before the parser runs, so the log names the plain reason. This also covers a file
    // that exists but yields no text.
    if (text.empty()) {
        log("ArmatureDataManager: cannot read armature file '%s': empty file", pathForLog.c_str());
        return nullptr;
    }
    std::string reason;
    auto data = parseArmatureFile(text, &reason);
    if (!data) log("ArmatureDataManager: cannot read armature file '%s': %s", pathForLog.c_str(), reason.c_str());
    return data;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    if (isArmatureFileInfoAdded(path)) return true;
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(path)) {
        log("ArmatureDataManager: cannot read armature file '%s': no such file", path.c_str());
        return false;
    }
    auto data = parse(fu->getStringFromFile(path), path);
    if (!data) return false;
    m_files.push_back({path, data});
    return true;
}

bool ArmatureDataManager::addArmatureFileInfoFromString(const std::string& text, const std::string& path) {
    // A known path wins over new text: the text is not even parsed, so changed content needs
    // removeArmatureFileInfo first.
    if (isArmatureFileInfoAdded(path)) return true;
    auto data = parse(text, path);
    if (!data) return false;
    m_files.push_back({path, data});
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string&, const std::string&, const std::string& path) {
    return addArmatureFileInfo(path);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    // remove_if keeps the remaining entries in their order, which the lookups depend on. An
    // unknown path erases nothing.
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(), [&](const Entry& e) { return e.path == path; }),
                  m_files.end());
}

bool ArmatureDataManager::isArmatureFileInfoAdded(const std::string& path) const {
    return std::any_of(m_files.begin(), m_files.end(), [&](const Entry& e) { return e.path == path; });
}

std::vector<std::string> ArmatureDataManager::getArmatureFileInfos() const {
    std::vector<std::string> out;
    for (const auto& e : m_files) out.push_back(e.path);
    return out;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
        auto found = it->data->armatures.find(name);
        if (found != it->data->armatures.end()) return found->second;
    }
    return nullptr;
}

std::shared_ptr<const AnimationData> ArmatureDataManager::getAnimationData(const std::string& name) const {
    // Searched separately from armatures, so an armature and an animation of the same name can
    // come from different files.
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
        auto found = it->data->animations.find(name);
        if (found != it->data->animations.end()) return found->second;
    }
    return nullptr;
}

}  // namespace engine
