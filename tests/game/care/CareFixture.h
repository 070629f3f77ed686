// Fixture for the care scenes: a fresh harness (director, frame loop,
// dispatcher, virtual clock), a temp folder that is both the asset root and
// the writable path, a fresh audio record, tool manager, reward progress,
// game data and animation cache, and helpers that write pictures, tables
// and armature files there.
//
// Registrable test logics (their journal is `careJournal()`):
// - "CareTestCount": writes "clear:<tool tag>" when asked to clear;
// - "CareTestDone": at the end of a use leaves one result node in the
//   content layer and sends "logic_done" with the record's bone name;
// - "CareTestMove": sends "logic_move" on every move of a use.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "communal/GameData.h"
#include "communal/tool_core/RuntimeFactory.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_effect/Effect.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Animation.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "other/AudioUtil.h"
#include "service/RewardingService.h"
#include "support/HarnessTest.h"

namespace care_test {

std::vector<std::string>& careJournal();

// Effects: "CareTestUsing" shows the use picture, "CareTestAfter" hides it
// again and writes "after:<tool tag>".
class CareTestUsing : public Effect {
public:
    RUNTIME_DECLARE(CareTestUsing);
    void execute(Tool* tool, bool flag) override;
};
class CareTestAfter : public Effect {
public:
    RUNTIME_DECLARE(CareTestAfter);
    void execute(Tool* tool, bool flag) override;
};

class CareTestCount : public OperateLogic {
public:
    RUNTIME_DECLARE(CareTestCount);
    void clearResults() override;
};
class CareTestDone : public OperateLogic {
public:
    RUNTIME_DECLARE(CareTestDone);
    void touchEnd(engine::Vec2 point) override;
};
class CareTestMove : public OperateLogic {
public:
    RUNTIME_DECLARE(CareTestMove);
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
};

// The nineteen columns of a tool table.
inline const char* kTableHeader =
    "defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,usingEffect,afterEffect,clickEffect,logic,"
    "particle,boneName,soundLoop,soundClick,dragPoint,responsePoint,actionPoint,targetPath,brushPath\r\n";

class CareTest : public salon_test::HarnessTest {
protected:
    void SetUp() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AnimationCache::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-care-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        engine::FileUtils::getInstance()->setWritablePath(root);
        salon_test::HarnessTest::SetUp();
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
        RewardingService::destroyInstance();
        GameData::getInstance()->setModelId(0);
        engine::SimpleAudioEngine::getInstance()->reset();
        AudioUtil::getInstance()->m_sMusicPath.clear();
        AudioUtil::getInstance()->m_quietLines.clear();  // a line said in an earlier test
        AudioUtil::getInstance()->loadAudioConfig();
        engine::SimpleAudioEngine::getInstance()->clearRecord();
        careJournal().clear();
    }
    void TearDown() override {
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        salon_test::HarnessTest::TearDown();
        RewardingService::destroyInstance();
        engine::AnimationCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string put(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        std::ofstream(root + path, std::ios::binary) << bytes;
        return root + path;
    }
    // An opaque picture of one colour.
    void putPicture(const std::string& path, int w, int hgt, unsigned char r = 200, unsigned char g = 200,
                    unsigned char b = 200) {
        std::vector<unsigned char> px(static_cast<size_t>(w) * hgt * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = 255;
        }
        engine::Image* image = engine::Image::create();
        image->initWithRawData(px.data(), px.size(), w, hgt, 8);
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        ASSERT_TRUE(image->saveToFile(root + path, false));
    }
    // A file of the shipped asset set, copied to the same path here.
    void copyAsset(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        std::filesystem::copy_file(std::string(SALON_SOURCE_DIR) + "/assets/" + path, root + path,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<engine::AudioCall> sounds(const std::string& call) const {
        std::vector<engine::AudioCall> out;
        for (const auto& c : engine::SimpleAudioEngine::getInstance()->record())
            if (c.call == call) out.push_back(c);
        return out;
    }
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const auto& c : sounds("playEffect"))
            if (c.path == path) ++n;
        return n;
    }

    std::string root;
};

}  // namespace care_test
