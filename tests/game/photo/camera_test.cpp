// The camera: flash, capture of the background and content layers (real
// pixels), the photo in its frame, the album save once the storage
// permission is granted (a real JPEG under the storage folder the Java side
// reports), a refused or late answer, and the mailed frame picture.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "PhotoFixture.h"
#include "communal/module/QPXInternalLibManager.h"
#include "engine/base/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ImageView.h"
#include "other/UtilSet.h"

using namespace photo_test;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {

const char* const kPermissionClass = "com/common/android/permission/PermissionJNI";
const engine::Vec2 kOutsideButtons(600, 40);

// The capture point of a content-layer point: the layer drawn at 0.75
// (480 / 640 against 640 / 960), centred in the 480 x 640 photo.
Vec2 inPhoto(const Vec2& q) { return Vec2(240 + 0.75 * (q.x - 320), 320 + 0.75 * (q.y - 480)); }

std::vector<std::string> albumFiles(const std::string& storage) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(storage + "/Velvet Lantern", ec))
        files.push_back(entry.path().string());
    return files;
}

engine::Image* load(const std::string& path) {
    engine::Image* image = new engine::Image();
    EXPECT_TRUE(image->initWithImageFile(path)) << path;
    return image;
}

}  // namespace

class PhotoCameraTest : public PhotoTest {
protected:
    engine::ui::Widget* frameChild(PhotoScene* p, const std::string& name) {
        return UtilSet::getInstance()->findViewByName(p->getPhotoFrame(), name);
    }
    // Takes a photo and waits until it is in the frame.
    void shoot() {
        tap(kCameraButton);
        h->advance(0.3);
    }
};

TEST_F(PhotoCameraTest, CameraFlashesCapturesTheSceneWithoutItsButtonsAndFramesThePhoto) {
    javaside::setProperty("salon.permissions", "refuse");
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    h->advance(0.5);
    tap(kCameraButton);
    EXPECT_EQ(effects("sound/ui/button_camera.mp3"), 1);
    EXPECT_EQ(effects("sound/tool/magic.mp3"), 1);
    EXPECT_TRUE(p->isPhotoBusy());
    EXPECT_TRUE(p->getFlashLayer()->isVisible());
    EXPECT_FALSE(p->getPhotoFrame()->isVisible());
    // A second press while the photo is being framed only clicks.
    tap(kCameraButton);
    EXPECT_EQ(effects("sound/ui/button_camera.mp3"), 2);
    EXPECT_EQ(effects("sound/tool/magic.mp3"), 1);

    engine::RenderTexture* capture = p->getCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->getPixelsWide(), 480);
    EXPECT_EQ(capture->getPixelsHigh(), 640);
    engine::Image* image = capture->newImage(true);
    struct Probe {
        const char* what;
        Vec2 at;
        Rgb colour;
    };
    const Probe probes[] = {{"background", Vec2(30, 600), kBackground},
                            {"star", Vec2(268, 500), kStar0},
                            {"mascot", Vec2(490, 470), kMascot},
                            {"model over mascot", Vec2(410, 400), kBody[0]},
                            // Where the people button lies: the UI layer is not in the photo.
                            {"no buttons", Vec2(70, 860), kBackground}};
    for (const Probe& probe : probes) {
        const Vec2 c = inPhoto(probe.at);
        const Rgb got = pixel(image, static_cast<int>(c.x), static_cast<int>(c.y));
        EXPECT_TRUE(near(got, probe.colour)) << probe.what << " " << got;
    }
    image->release();

    h->advance(0.3);
    EXPECT_FALSE(p->isPhotoBusy());
    EXPECT_TRUE(p->getPhotoFrame()->isVisible());
    engine::ui::Widget* photo = frameChild(p, "photo");
    auto* shown = dynamic_cast<engine::Sprite*>(photo->getChildByName("RenderSprite"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTexture(), capture->getSprite()->getTexture());
    EXPECT_TRUE(shown->isFlippedY());
    EXPECT_EQ(shown->getPosition(), Vec2(240, 320));
    h->advance(0.5);
    EXPECT_FALSE(p->getFlashLayer()->isVisible());

    // A touch on the frame outside its buttons closes it; the next photo
    // goes into the same sprite.
    tap(kOutsideButtons);
    EXPECT_FALSE(p->getPhotoFrame()->isVisible());
    shoot();
    EXPECT_NE(p->getCapture(), capture);
    int sprites = 0;
    for (engine::Node* child : photo->getChildren())
        if (child->getName() == "RenderSprite") ++sprites;
    EXPECT_EQ(sprites, 1);
    EXPECT_EQ(shown->getTexture(), p->getCapture()->getSprite()->getTexture());
}

TEST_F(PhotoCameraTest, TwoEffectsAtOnceAreBothInThePhoto) {
    javaside::setProperty("salon.permissions", "refuse");
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    h->advance(0.3);
    tap(kFoldButton);
    h->advance(1.0);
    tap(effectButton(1));
    tap(effectButton(5));
    h->advance(0.5);
    shoot();
    engine::Image* image = p->getCapture()->newImage(true);
    const Vec2 red = inPhoto(Vec2(100, 150)), cyan = inPhoto(Vec2(340, 150)), between = inPhoto(Vec2(220, 150));
    EXPECT_TRUE(near(pixel(image, int(red.x), int(red.y)), {255, 0, 0}, 10)) << pixel(image, int(red.x), int(red.y));
    EXPECT_TRUE(near(pixel(image, int(cyan.x), int(cyan.y)), {0, 255, 255}, 10))
        << pixel(image, int(cyan.x), int(cyan.y));
    EXPECT_TRUE(near(pixel(image, int(between.x), int(between.y)), kBackground));
    image->release();
}

TEST_F(PhotoCameraTest, GrantedPermissionSavesAJpegInTheNextActionUpdateAndSaveOnlyClicks) {
    javaside::setProperty("salon.permissions", "grant");
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    javaside::drain();
    // The answer comes inside the request, during the touch; the save
    // follows in the same frame's action update.
    tap(kCameraButton);
    std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "PermissionJNI.requestRuntimePermissions(1, 8388608)"), 1)
        << ::testing::PrintToString(calls);
    EXPECT_TRUE(h->log().contains("-------->anroid runtime permisson was granted,requestcode = 1"));
    const std::vector<std::string> files = albumFiles(storage);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).extension(), ".jpg");
    EXPECT_EQ(countContaining(calls, "SystemFunction.popAlertDialog(Save Successfully!)"), 1);
    EXPECT_FALSE(p->isSaveBusy());

    engine::Image* saved = load(files[0]);
    EXPECT_EQ(saved->getWidth(), 480);
    EXPECT_EQ(saved->getHeight(), 640);
    const Vec2 star = inPhoto(Vec2(268, 500)), bg = inPhoto(Vec2(30, 600));
    EXPECT_TRUE(near(pixel(saved, int(star.x), int(star.y)), kStar0, 16)) << pixel(saved, int(star.x), int(star.y));
    EXPECT_TRUE(near(pixel(saved, int(bg.x), int(bg.y)), kBackground, 16)) << pixel(saved, int(bg.x), int(bg.y));
    saved->release();
    // The answer itself only queues the save.
    p->onPermissionGrantedResult(1, true);
    EXPECT_EQ(countContaining(javaside::drain(), "popAlertDialog"), 0);
    h->step();
    EXPECT_EQ(countContaining(javaside::drain(), "SystemFunction.popAlertDialog(Save Successfully!)"), 1);
    for (const std::string& f : albumFiles(storage)) fs::remove(f);

    // "Save" in the frame plays its click and saves nothing.
    h->advance(0.3);
    ASSERT_TRUE(p->getPhotoFrame()->isVisible());
    audio()->clearRecord();
    tap(kSaveButton);
    EXPECT_EQ(effects("sound/ui/button_common2.mp3"), 1);
    h->step(2);
    EXPECT_TRUE(albumFiles(storage).empty());
    EXPECT_EQ(countContaining(javaside::drain(), "requestRuntimePermissions"), 0);
}

// Pictures are named by the second they are taken in: six photos in three
// seconds are six pictures all the same, the later ones of a second named
// "<time>-2.jpg" and on, none replacing another. What an earlier save killed
// halfway left in the album (its part file) is gone after the next save; a
// part file another save is still writing, and files that are not the
// album's, stay.
TEST_F(PhotoCameraTest, SixPhotosInThreeSecondsAreSixPicturesInTheAlbum) {
    javaside::setProperty("salon.permissions", "grant");
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    struct timeval began {};
    engine::Clock::getInstance()->wallClock(&began);
    const std::string album = storage + "/Velvet Lantern/";
    const std::string earlier = QPXInternalLibManager::albumFileName(began.tv_sec - 60);
    put("sdcard/Velvet Lantern/" + earlier + ".jpg.part", "half a picture, the save was killed");
    put("sdcard/Velvet Lantern/" + earlier + "-2.jpg.4242-0.part", "the same, as part files are named now");
    put("sdcard/Velvet Lantern/" + earlier + "-3.jpg.4343-0.part", "a picture another player is saving");
    put("sdcard/Velvet Lantern/notes.txt.part", "not the album's");
    const int writing = ::open((album + earlier + "-3.jpg.4343-0.part").c_str(), O_RDWR);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::flock(writing, LOCK_EX | LOCK_NB), 0);
    javaside::drain();

    for (int shot = 0; shot < 6; ++shot) {
        tap(kCameraButton);  // granted at once: saved in this frame
        h->advance(0.3);
        ASSERT_TRUE(p->getPhotoFrame()->isVisible()) << shot;
        tap(kOutsideButtons);
        h->advance(0.1);
    }
    struct timeval ended {};
    engine::Clock::getInstance()->wallClock(&ended);
    ASSERT_LT((ended.tv_sec - began.tv_sec) * 1000000L + (ended.tv_usec - began.tv_usec), 3000000L);
    EXPECT_EQ(countContaining(javaside::drain(), "SystemFunction.popAlertDialog(Save Successfully!)"), 6);

    std::set<std::string> pictures, others;
    for (const std::string& file : albumFiles(storage)) {
        const std::string name = fs::path(file).filename().string();
        (QPXInternalLibManager::isAlbumPictureName(name) ? pictures : others).insert(name);
    }
    EXPECT_EQ(pictures.size(), 6u) << ::testing::PrintToString(pictures);
    for (long second = began.tv_sec; second <= ended.tv_sec; ++second) {
        const std::string stamp = QPXInternalLibManager::albumFileName(second);
        // Within a second the names run on without a gap.
        bool gap = false;
        for (int n = 1; n <= 6; ++n) {
            const bool there = pictures.count(stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".jpg") == 1;
            EXPECT_FALSE(there && gap) << stamp << " " << n;
            gap = gap || !there;
        }
    }
    for (const std::string& name : pictures) {
        engine::Image* saved = load(album + name);
        EXPECT_EQ(saved->getWidth(), 480) << name;
        saved->release();
    }
    EXPECT_EQ(others, (std::set<std::string>{earlier + "-3.jpg.4343-0.part", "notes.txt.part"}));
    std::ifstream kept(album + earlier + "-3.jpg.4343-0.part", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "a picture another player is saving");
    ::close(writing);
}

TEST_F(PhotoCameraTest, RefusedPermissionKeepsThePhotoInTheFrameSavesNothingAndAsksAgainNextTime) {
    javaside::setProperty("salon.permissions", "refuse");
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    javaside::drain();
    shoot();
    EXPECT_TRUE(h->log().contains("-------->anroid runtime permisson was not  granted,requestcode = 1"));
    EXPECT_TRUE(p->getPhotoFrame()->isVisible());
    EXPECT_TRUE(albumFiles(storage).empty());
    std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "popAlertDialog"), 0);
    tap(kOutsideButtons);
    shoot();
    EXPECT_EQ(countContaining(javaside::drain(), "requestRuntimePermissions"), 1);
    EXPECT_TRUE(albumFiles(storage).empty());
    // An answer for another request code is not this scene's.
    p->onPermissionGrantedResult(2, true);
    h->step(2);
    EXPECT_TRUE(albumFiles(storage).empty());
}

TEST_F(PhotoCameraTest, ALateAnswerSavesTheNewestPhoto) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    shoot();
    tap(kOutsideButtons);
    openPanel();
    tap(starButton(1));
    h->advance(0.5);
    shoot();
    EXPECT_TRUE(albumFiles(storage).empty());
    // The player answers the dialog now, long after both photos.
    h->advance(2);
    javaside::callStatic(kPermissionClass, "answer", true);
    h->step(2);
    const std::vector<std::string> files = albumFiles(storage);
    ASSERT_EQ(files.size(), 1u);
    engine::Image* saved = load(files[0]);
    const Vec2 star = inPhoto(Vec2(268, 500));
    EXPECT_TRUE(near(pixel(saved, int(star.x), int(star.y)), kSuperstar[0], 16))
        << pixel(saved, int(star.x), int(star.y));
    saved->release();
}

TEST_F(PhotoCameraTest, AnAnswerAfterTheSceneHasGoneDoesNotReachIt) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    shoot();
    h->runScene(engine::Scene::create());
    h->step(2);
    EXPECT_EQ(photo(), nullptr);
    javaside::callStatic(kPermissionClass, "answer", true);
    h->step(2);
    EXPECT_FALSE(h->log().contains("runtime permisson was granted"));
    EXPECT_TRUE(albumFiles(storage).empty());
}

TEST_F(PhotoCameraTest, NoStorageFolderMeansSaveFailed) {
    javaside::setProperty("salon.permissions", "grant");
    javaside::clearProperty("salon.storage");
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    javaside::drain();
    shoot();
    EXPECT_EQ(countContaining(javaside::drain(), "SystemFunction.popAlertDialog(Save Failed!)"), 1);
    EXPECT_FALSE(p->isSaveBusy());
}

TEST_F(PhotoCameraTest, MailSendsTheFramedPictureWrittenUnderTheStorageFolder) {
    javaside::setProperty("salon.permissions", "refuse");
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    shoot();
    ASSERT_TRUE(p->getPhotoFrame()->isVisible());
    // The frame picture chosen for this photo.
    auto* mask = dynamic_cast<engine::ui::ImageView*>(frameChild(p, "photo_mask"));
    ASSERT_NE(mask, nullptr);
    auto* maskSprite = dynamic_cast<engine::Sprite*>(mask->getVirtualRenderer());
    int chosen = 0;
    for (int n = 1; n <= 3; ++n)
        if (maskSprite->getTexture() ==
            engine::TextureCache::getInstance()->addImage("studio/ui/studio_ui/show/photo_mask" + std::to_string(n) +
                                                          ".png"))
            chosen = n;
    ASSERT_NE(chosen, 0);
    const Rgb maskColour{80 * chosen, 255 - 80 * chosen, 30};

    javaside::drain();
    const std::string path = storage + "/Velvet Lantern.png";
    put("sdcard/Velvet Lantern.png", "old");
    tap(kMailButton);
    const std::vector<std::string> calls = javaside::drain();
    const std::string body =
        "Hey , my friend,\r\nI just styled a gorgeous Hollywood celebrity!\r\nYesterday, she was invited to take a "
        "#selfie with a Hollywood superstar on a red-carpet event! Style your girl and meet some exiting superstars "
        "at this Velvet Lantern - Glimmer Atelier !\r\nIt is FREE today!";
    EXPECT_EQ(countContaining(calls, "SystemFunction.sendEmailAndFilePic(I took a #Selfie with superstar!, " + body +
                                         ", " + path + ")"),
              1)
        << ::testing::PrintToString(calls);

    // Overwritten with the 480 x 640 centre of the UI layer: the frame
    // picture's outline and the photo inside it.
    engine::Image* mailed = load(path);
    EXPECT_EQ(mailed->getWidth(), 480);
    EXPECT_EQ(mailed->getHeight(), 640);
    EXPECT_FALSE(mailed->hasAlpha());
    // UI point (x, y) lands at (x - 80, y - 160).
    EXPECT_TRUE(near(pixel(mailed, 1, 400), maskColour)) << pixel(mailed, 1, 400) << " mask " << chosen;
    // The photo inside: its (60, 260) shows the background, its (150, 280)
    // the star (layer points (80, 400) and (200, 427)).
    EXPECT_TRUE(near(pixel(mailed, 60, 300), kBackground)) << pixel(mailed, 60, 300);
    EXPECT_TRUE(near(pixel(mailed, 150, 320), kStar0)) << pixel(mailed, 150, 320);
    mailed->release();
    EXPECT_EQ(effects("sound/ui/button_common2.mp3"), 0);
}

TEST_F(PhotoCameraTest, WithoutAStorageFolderNoPictureIsWrittenAndNoMailGoesOut) {
    javaside::setProperty("salon.permissions", "refuse");
    javaside::clearProperty("salon.storage");
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    shoot();
    javaside::drain();
    tap(kMailButton);
    EXPECT_EQ(countContaining(javaside::drain(), "sendEmailAndFilePic"), 0);
    EXPECT_TRUE(h->log().contains("the mail picture could not be written; no mail"));
    EXPECT_FALSE(fs::exists("/Velvet Lantern.png"));
}
