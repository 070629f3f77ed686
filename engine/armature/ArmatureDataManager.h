// ArmatureDataManager: the cache of armature files (.ExportJson).
//
// Rules:
//  - addArmatureFileInfo(path) reads the file at once (through FileUtils'
//    search paths). Adding a path that is already added does nothing: the
//    game removes and adds again to force a fresh read. A missing, empty or
//    corrupt file adds nothing and logs one line with the path and reason.
//  - Armature names are looked up in the files most recently added first,
//    so a later file that defines the same name wins while it is loaded.
//  - removeArmatureFileInfo(path) forgets that file's data. Armatures made
//    from it keep working: they share the parsed data (shared_ptr).
//  - Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Returns whether the file's data is (now) available.
    bool addArmatureFileInfo(const std::string& configFilePath);
    // The older three-argument form: the picture and plist arguments are
    // not used (skins name their picture files in the armature file).
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    // Adds data given as text under the name `configFilePath` (as if read
    // from that file): the fuzz target, and files the game builds itself.
    bool addArmatureFileInfoFromString(const std::string& text, const std::string& configFilePath);
    void removeArmatureFileInfo(const std::string& configFilePath);
    bool isArmatureFileInfoAdded(const std::string& configFilePath) const;
    // Paths currently added, in the order they were added.
    std::vector<std::string> getArmatureFileInfos() const;

    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    std::shared_ptr<const AnimationData> getAnimationData(const std::string& name) const;

    // Reads data from text (the fuzz target and tests). `pathForLog` names
    // the source in the log line when parsing fails.
    static std::shared_ptr<ArmatureFileData> parse(const std::string& text, const std::string& pathForLog);

private:
    ArmatureDataManager() = default;
    struct Entry {
        std::string path;
        std::shared_ptr<ArmatureFileData> data;
    };
    std::vector<Entry> m_files;
};

}  // namespace engine
