// The reward pictures on the shipped asset set: each reward has one colour
// wherever the pop-up shows it (its picture on the gift screen and in the
// detail view, its icon on the board), and the gift's band carries the
// word "gift" where the player can read it.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "support/DrawnFrame.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;

namespace {

class RewardPictures : public salon_test::ShippedGameTest {
protected:
    // The colour of a picture file at a point (fractions from its top-left
    // corner), as the file holds it.
    static Pixel pictureAt(const std::string& path, double across, double down) {
        Image* image = new Image();
        Pixel p;
        if (image->initWithImageFile(path) && image->getBitPerPixel() == 32) {
            const int x = static_cast<int>(image->getWidth() * across), y = static_cast<int>(image->getHeight() * down);
            const unsigned char* d = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
            p = {d[0], d[1], d[2], d[3]};
        }
        image->release();
        return p;
    }
};

TEST_F(RewardPictures, ARewardHasOneColourOnTheGiftTheBoardAndTheDetail) {
    for (int n = 1; n <= 16; ++n) {
        char picture[96], icon[96];
        std::snprintf(picture, sizeof picture, "studio/ui/studio_ui/reward/reward/%d.png", n);
        std::snprintf(icon, sizeof icon, "studio/ui/studio_ui/reward/reward_icon/%d.png", n);
        // Above the number or name written across the middle.
        const Pixel a = pictureAt(picture, 0.5, 0.2), b = pictureAt(icon, 0.5, 0.2);
        ASSERT_EQ(a.a, 255) << picture;
        ASSERT_EQ(b.a, 255) << icon;
        EXPECT_LE(a.distance(b), 6) << "reward " << n;
    }
}

TEST_F(RewardPictures, TheGiftsBandCarriesItsWord) {
    const char* file = "studio/animation/rewarding/VORN_7314_reward.ExportJson";
    ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    Armature* gift = Armature::create("VORN_7314_reward");
    ASSERT_NE(gift, nullptr);
    Scene* scene = Scene::create();
    gift->setPosition(320, 480);
    scene->addChild(gift);
    h->runScene(scene);
    h->step(2);
    Bone* ribbon = gift->getBone("ribbon");
    Node* band = ribbon ? ribbon->getDisplayRenderNode() : nullptr;
    ASSERT_NE(band, nullptr);
    const Rect box = band->getBoundingBox();  // in the armature's space
    DrawnFrame seen;
    int ink = 0;
    for (double y = box.getMinY() + 2; y < box.getMaxY() - 2; y += 1)
        for (double x = box.getMinX() + 2; x < box.getMaxX() - 2; x += 1) {
            const Pixel p = seen.at(gift->convertToWorldSpace(Vec2(x, y)));
            ink += p.r + p.g + p.b < 240;  // dark writing on the gold band
        }
    EXPECT_GT(ink, 100) << "nothing written on the band";
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
}

}  // namespace
