// The photo scene on the shipped placeholder asset set (the built asset
// folder): the layouts hold every widget the scene looks up, the rebuilt
// model, star and mascot load, every effect file loads, and a photo taken
// with the permission granted lands in the album and can be mailed.
// Skipped when the asset folder has not been built.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/JavaGameFixture.h"
#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "other/UtilSet.h"
#include "platform/permission/RuntimePermission.h"
#include "scene/PhotoScene.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingService.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

class PhotoShippedAssetsTest : public salon_test::JavaGameTest {
protected:
    // The built asset folder is the asset root; the temp folder stays the
    // writable path (and holds the storage folder).
    void configureFiles(engine::FileUtils* files) override {
        files->setDefaultResourceRootPath(kAssets);
        files->addSearchPath("content/");
    }
    void SetUp() override {
        if (!fs::exists(kAssets + "studio/ui/show.json")) GTEST_SKIP() << "asset folder not built";
        JavaGameTest::SetUp();
        writable = root;
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        setJavaProperty("salon.assets", kAssets);
        useStorage();
        setJavaProperty("salon.permissions", "grant");
        GameData* data = GameData::getInstance();
        data->clearGameArmature();
        data->clearAllData();
        data->setModelId(2);
        data->setHairId(0);
        data->setEyeId(0);
        data->setHeadwearId(0);
        data->setEarringId(0);
        data->setNecklaceId(0);
    }
    void TearDown() override {
        if (writable.empty()) return;
        h.reset();
        RuntimePermissionManager::getInstance()->resultCallback = nullptr;
        GameData::getInstance()->clearGameArmature();
        RewardingService::destroyInstance();
        JavaGameTest::TearDown();
    }
    // The window point of a widget's centre.
    static Vec2 centre(engine::ui::Widget* w) {
        const engine::Size s = w->getContentSize();
        return w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    std::string writable;
};

TEST_F(PhotoShippedAssetsTest, EveryWidgetAndPictureIsThereAndAPhotoIsSavedAndMailed) {
    engine::Scene* scene = PhotoScene::scene();
    ASSERT_NE(scene, nullptr);
    h->runScene(scene);
    h->advance(0.5);
    auto* p = dynamic_cast<PhotoScene*>(scene->getChildren().at(0));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getModel(), nullptr);
    ASSERT_NE(p->getStarSprite(), nullptr);
    ASSERT_NE(p->getMascot(), nullptr);
    ASSERT_NE(p->getTipsHand(), nullptr);
    ASSERT_NE(p->getChoosePanel(), nullptr);
    ASSERT_NE(p->getPhotoFrame(), nullptr);
    UtilSet* util = UtilSet::getInstance();
    for (const char* name : {"btn_people", "btn_canmera", "btn_partical"})
        EXPECT_NE(util->findViewByName(p->getRoot(), name), nullptr) << name;
    EXPECT_EQ(p->getParticleHomes().size(), 6u);
    for (const char* name : {"btn_people_1", "btn_people_2", "btn_people_3", "btn_people_4", "btn_no"})
        EXPECT_NE(util->findViewByName(p->getChoosePanel(), name), nullptr) << name;
    for (const char* name : {"photo", "photo_mask", "btn_save", "btn_eamil"})
        EXPECT_NE(util->findViewByName(p->getPhotoFrame(), name), nullptr) << name;
    UIButtonLayer* bar = nullptr;
    for (engine::Node* child : p->getUILayer()->getChildren())
        if (auto* b = dynamic_cast<UIButtonLayer*>(child)) bar = b;
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->getButton("pubic_btn_next"), nullptr);

    // Every effect file loads.
    for (int n = 1; n <= 6; ++n) p->playParticleSystem("btn_partical_" + std::to_string(n), n);
    EXPECT_EQ(p->getRunningEffects().size(), 6u);

    // Choose a superstar the way the player does, then take and mail a photo.
    engine::Texture2D* before = p->getStarSprite()->getTexture();
    h->tap(centre(util->findViewByName(p->getRoot(), "btn_people")).x,
           centre(util->findViewByName(p->getRoot(), "btn_people")).y);
    h->advance(0.6);
    const Vec2 star = centre(util->findViewByName(p->getChoosePanel(), "btn_people_3"));
    h->tap(star.x, star.y);
    EXPECT_NE(p->getStarSprite()->getTexture(), before);
    h->advance(0.6);
    const Vec2 camera = centre(util->findViewByName(p->getRoot(), "btn_canmera"));
    h->tap(camera.x, camera.y);
    h->advance(0.3);
    EXPECT_TRUE(p->getPhotoFrame()->isVisible());
    std::vector<fs::path> album;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(writable + "sdcard/Velvet Lantern", ec)) album.push_back(entry);
    ASSERT_EQ(album.size(), 1u);

    const Vec2 mail = centre(util->findViewByName(p->getPhotoFrame(), "btn_eamil"));
    javaside::drain();
    h->tap(mail.x, mail.y);
    engine::Image* mailed = new engine::Image();
    ASSERT_TRUE(mailed->initWithImageFile(writable + "sdcard/Velvet Lantern.png"));
    const engine::Size mask = util->findViewByName(p->getPhotoFrame(), "photo_mask")->getContentSize();
    EXPECT_EQ(mailed->getWidth(), static_cast<int>(mask.width));
    EXPECT_EQ(mailed->getHeight(), static_cast<int>(mask.height));
    mailed->release();
    int mails = 0;
    for (const std::string& call : javaside::drain())
        if (call.find("sendEmailAndFilePic") != std::string::npos) ++mails;
    EXPECT_EQ(mails, 1);
}

}  // namespace
