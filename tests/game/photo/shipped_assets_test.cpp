// The photo scene on the shipped placeholder asset set (the built asset
// folder): the layouts hold every widget the scene looks up, the rebuilt
// model, star and mascot load, every effect file loads, and a photo taken
// with the permission granted lands in the album and can be mailed.
// Skipped when the asset folder has not been built.
#include "PhotoShippedFixture.h"

namespace photo_test {
namespace {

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
}  // namespace photo_test
