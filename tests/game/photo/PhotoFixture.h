// The photo scene on the virtual clock: a temp folder that is both the asset
// root and the writable path, holding a small asset set of known geometry
// and colours; the desktop Java side (storage folder, permission answers,
// alerts, mail, analytics and ads are read from its record); a fresh audio
// record; GameData set up by each test. Helpers play the scene as a player
// does: taps on the real dispatcher, frame by frame.
//
// Geometry on the 640 x 960 window (design box offset 0):
// - layout buttons 80 x 60: "btn_people" (70, 860), "btn_partical" (320, 860),
//   "btn_canmera" (570, 860), effect n at (60 + 104 (n - 1), 760);
// - the open panel: star n (120 x 120) at (110 + 140 (n - 1), 480), "btn_no"
//   (50 x 50) at (613, 100);
// - the frame: "photo" 480 x 640 from (80, 200), "photo_mask" 480 x 640 at
//   (320, 520) (a 4-pixel outline), "btn_save" (220, 120), "btn_eamil"
//   (420, 120);
// - content: mascot 100 x 100 at (450, 430), star 160 x 160 at (268.5, 464),
//   the model's body 40 x 40 at (400.5, 410.5); background 640 x 960.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/permission/RuntimePermission.h"
#include "scene/PhotoScene.h"
#include "service/RewardingService.h"
#include "support/GameAssets.h"
#include "support/JavaGameFixture.h"

namespace photo_test {

// Builds a small photo scene world in a temp folder and plays it through taps and clock steps.
// SetUp resets the shared state and writes the assets; a test then sets its own properties or
// GameData and calls start(), which loads them. The same colours and positions serve both to write
// the assets and to check the result, so a captured pixel can be compared with the constant it was
// painted from. TearDown clears the process-wide singletons again, so that tests do not affect
// each other.
struct Rgb {
    int r, g, b;
};
// Colours of the fixture pictures.
constexpr Rgb kBackground{40, 60, 200};
// Shown in the star's place until a superstar is chosen from the panel.
constexpr Rgb kStar0{250, 250, 0};
constexpr Rgb kMascot{0, 200, 0};
// Indexed by model number minus 1. A test that leaves the model id at 0 sees kBody[0].
constexpr Rgb kBody[4] = {{200, 0, 0}, {210, 100, 0}, {220, 0, 120}, {150, 40, 40}};
// Indexed by star number minus 1: a tap on starButton(1) brings up kSuperstar[0]. The picture
// colours differ by far more than the tolerances given to near(), so one cannot pass for another.
constexpr Rgb kSuperstar[4] = {{0, 250, 250}, {250, 0, 250}, {120, 120, 120}, {250, 250, 250}};

inline engine::Vec2 starButton(int n) { return engine::Vec2(110 + 140 * (n - 1), 480); }
// Counts from 1: effect 6 lies at x = 60 + 104 * 5 = 580, and its 80-pixel button ends at 620,
// inside the 640-pixel window.
inline engine::Vec2 effectButton(int n) { return engine::Vec2(60 + 104 * (n - 1), 760); }
const engine::Vec2 kPeopleButton(70, 860);
const engine::Vec2 kFoldButton(320, 860);
const engine::Vec2 kCameraButton(570, 860);
// Where the button lies in the open panel, which is not the (560, 650) written in the layout.
const engine::Vec2 kNoButton(613, 100);
const engine::Vec2 kSaveButton(220, 120);
const engine::Vec2 kMailButton(420, 120);
const engine::Vec2 kMascotPlace(450, 430);

using salon_test::countContaining;

class PhotoTest : public salon_test::JavaGameTest {
protected:
    // The base class comes first because the steps below use the temp folder and the Java side it
    // prepares. Properties a test sets after this still count, as the scene is only built in
    // start().
    void SetUp() override {
        JavaGameTest::SetUp();
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        storage = useStorage();
        setJavaProperty("salon.network", "false");
        resetGameData();
        // This and the highlight index are static, so they would carry over from an earlier test
        // in the same process.
        SceneEnterController::s_bEnteredRewardableGames = false;
        PhotoScene::s_nHighlightIndex = 1;
        ::srand48(7);
        writeAssets();
        // Drops the calls recorded during set-up, so a test's first drain starts from an empty
        // record.
        javaside::drain();
    }
    void TearDown() override {
        // The harness goes first, so the game is down before the data and callback it may use are
        // cleared.
        h.reset();
        resetGameData();
        // The manager outlives the test; a callback left here could still be called for a scene
        // that is gone.
        RuntimePermissionManager::getInstance()->resultCallback = nullptr;
        // Set by the tests themselves.
        javaside::clearProperty("salon.permissions");
        RewardingService::destroyInstance();
        JavaGameTest::TearDown();
    }

    // GameData is one instance for the whole process, so this runs both before and after each
    // test. The ids are set to 0 one by one and both stored sprites are dropped, leaving no choice
    // or painting of an earlier test.
    static void resetGameData() {
        GameData* data = GameData::getInstance();
        data->clearAllData();
        data->clearGameArmature();
        data->clearMakeUpData();
        data->setMakeUpSprite(nullptr);
        data->setEyeShadowSprite(nullptr);
        data->setModelId(0);
        data->setEyeId(0);
        data->setHairId(0);
        data->setHeadwearId(0);
        data->setEarringId(0);
        data->setNecklaceId(0);
    }

    // The channels are narrowed to bytes without a check, so they must lie in 0..255; 300 would
    // silently become 44.
    std::string putPicture(const std::string& path, int w, int h, Rgb c, int alpha = 255) {
        return JavaGameTest::putPicture(path, w, h, static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                        static_cast<unsigned char>(c.b), static_cast<unsigned char>(alpha));
    }
    // A frame: a 4-pixel opaque outline of `c`, transparent inside.
    std::string putFramePicture(const std::string& path, int w, int h, Rgb c) {
        return putPainted(path, w, h, [&](int x, int y, unsigned char* p) {
            // Pixels inside the outline are left as putPainted hands them over. For 480 x 640
            // these are x 4..475 and y 4..635, where the photo behind the frame shows through.
            if (x >= 4 && y >= 4 && x < w - 4 && y < h - 4) return;
            p[0] = static_cast<unsigned char>(c.r);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b);
            p[3] = 255;
        });
    }

    static std::string at(double x, double y) { return salon_test::at(x, y); }
    static std::string button(const std::string& name, double x, double y, const std::string& picture) {
        return salon_test::button(name, x, y, picture);
    }
    // Gives one JSON object without a trailing comma, for putLayout to join. Names and paths go in
    // unescaped, so they must not hold quotes or backslashes. The touch flag is written only when
    // asked for.
    static std::string imageView(const std::string& name, double x, double y, const std::string& picture,
                                 bool touch = false) {
        return "{\"kind\": \"ImageView\", \"name\": \"" + name + "\", " + at(x, y) + ", \"image\": \"" + picture +
               "\"" + (touch ? ", \"touchEnabled\": true" : "") + "}";
    }
    void putLayout(const std::string& path, const std::vector<std::string>& children, bool touchRoot) {
        put(path, salon_test::layout(children, touchRoot));
    }

    // One bone of the fixture armature, showing a 10 x 10 picture.
    static std::string bone(const std::string& name, int x, int y, int z, const std::string& picture = "") {
        // Without a picture of its own a bone shows the file named after it, which putArmature
        // writes just before it adds the bone.
        const std::string file = picture.empty() ? "studio/animation/dress/parts/" + name + ".png" : picture;
        return "{\"name\": \"" + name + "\", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
               ", \"z\": " + std::to_string(z) + ", \"displays\": [{\"file\": \"" + file + "\"}]}";
    }
    // The order matters: putArmature hands out rising z values along this list, so a later name is
    // drawn over an earlier one.
    static std::vector<std::string> boneNames() {
        return {"make",      "eye_shadow", "f_close_eye", "f_brow",   "hair_1",     "hair_2",     "top_1",
                "top_2",     "bottom_1",   "bottom_2",    "dress_1",  "suits_1",    "glove_1",    "bag_1",
                "shoes_1",   "headwear_1", "necklace_1",  "earings_1"};
    }
    // Writes the armature file and the part pictures. The two model1 pictures it names are written
    // by writeAssets, so both are needed before the scene loads.
    void putArmature() {
        std::string bones = bone("f_model", 0, 0, 1, "studio/animation/dress/model1/model.png") + ", " +
                            bone("f_eye", 0, 30, 11, "studio/animation/dress/model1/h_eye.png");
        // Continues above f_eye, which has z 11: "make" gets 12, "f_brow" 15 and the last of the
        // 18 names, "earings_1", 29.
        int z = 12;
        for (const std::string& name : boneNames()) {
            putPicture("studio/animation/dress/parts/" + name + ".png", 10, 10, {90, 90, 90});
            // The offsets of 30 for the eye, 40 for the brow and 60 for the rest keep the small
            // parts off the middle of the body, where tests read its colour.
            bones += ", " + bone(name, 0, name == "f_brow" ? 40 : 60, z++);
        }
        put(PhotoScene::kModelFile,
            "{\"frameRate\": 24, \"armatures\": [{\"name\": \"VORN7314_Bath2\", \"bones\": [" + bones + "]}]}");
    }

    // Makes a steady spot rather than a moving effect: speed 0 leaves the particles on the
    // emitter, duration -1 keeps them coming, and equal start and finish values hold size and
    // colour. A test can therefore read the plain colour at (x, y) once a few particles are out.
    // The colour channels are scaled to 0..1 for the plist.
    void putParticle(const std::string& path, Rgb c, double x, double y) {
        using salon_test::plistInteger;
        using salon_test::plistReal;
        put(path, salon_test::plistDict({{"duration", plistReal(-1)},
                                         {"maxParticles", plistInteger(60)},
                                         {"particleLifespan", plistReal(1)},
                                         {"speed", plistInteger(0)},
                                         {"emitterType", plistInteger(0)},
                                         // Kept where they were in the content layer, so the
                                         // photo (which draws that layer scaled) shows them at
                                         // their emitter.
                                         {"positionType", plistInteger(1)},
                                         {"startParticleSize", plistInteger(40)},
                                         {"finishParticleSize", plistInteger(40)},
                                         {"sourcePositionx", plistReal(x)},
                                         {"sourcePositiony", plistReal(y)},
                                         {"startColorRed", plistReal(c.r / 255.0)},
                                         {"startColorGreen", plistReal(c.g / 255.0)},
                                         {"startColorBlue", plistReal(c.b / 255.0)},
                                         {"startColorAlpha", plistReal(1)},
                                         {"finishColorRed", plistReal(c.r / 255.0)},
                                         {"finishColorGreen", plistReal(c.g / 255.0)},
                                         {"finishColorBlue", plistReal(c.b / 255.0)},
                                         {"finishColorAlpha", plistReal(1)},
                                         {"textureFileName", "<string>particle/dot.png</string>"}}));
    }

    void writeAssets() {
        const std::string show = "studio/ui/studio_ui/show/";
        putPicture("ui/button.png", 80, 60, {200, 200, 200});
        putPicture("ui/small.png", 50, 50, {180, 180, 180});
        putLayout("studio/ui/show.json",
                  [&] {
                      std::vector<std::string> c = {button("btn_people", 70, 860, "ui/button.png"),
                                                    button("btn_partical", 320, 860, "ui/button.png"),
                                                    button("btn_canmera", 570, 860, "ui/button.png")};
                      for (int n = 1; n <= 6; ++n) {
                          // Taken from the same function the tests tap with, so layout and taps
                          // cannot drift apart.
                          const engine::Vec2 p = effectButton(n);
                          c.push_back(button("btn_partical_" + std::to_string(n), p.x, p.y, "ui/button.png"));
                      }
                      return c;
                  }(),
                  false);
        std::vector<std::string> pop;
        for (int n = 1; n <= 4; ++n) {
            const std::string normal = show + "btn_people_" + std::to_string(n) + ".png";
            putPicture(normal, 120, 120, {100, 100, static_cast<int>(40 * n)});
            // Plain red, unlike the grey to blue normal picture, so a test can tell by the texture
            // or a pixel which of the two a star button shows.
            putPicture("content/photo/btn_people" + std::to_string(n) + "_2.png", 120, 120, {255, 0, 0});
            putPicture(show + "people_" + std::to_string(n) + ".png", 160, 160, kSuperstar[n - 1]);
            // Image views take touches only when told to, and the stars are tapped, so the flag is
            // set here.
            pop.push_back(imageView("btn_people_" + std::to_string(n), starButton(n).x, starButton(n).y, normal, true));
        }
        pop.push_back(button("btn_no", 560, 650, "ui/small.png"));
        putLayout("studio/ui/show_pop.json", pop, true);
        // Each frame has its own colour: (80, 175, 30), (160, 95, 30) and (240, 15, 30). The mail
        // test works out the same formula from the frame it finds, so both must change together.
        for (int n = 1; n <= 3; ++n)
            putFramePicture(show + "photo_mask" + std::to_string(n) + ".png", 480, 640,
                            {static_cast<int>(80 * n), 255 - static_cast<int>(80 * n), 30});
        // The root takes touches because a tap on the frame beside its buttons has to reach it to
        // close it.
        putLayout("studio/ui/show_photo.json",
                  {"{\"kind\": \"Layout\", \"name\": \"photo\", " + at(80, 200) + ", \"size\": [480, 640]}",
                   imageView("photo_mask", 320, 520, show + "photo_mask1.png"),
                   button("btn_save", 220, 120, "ui/button.png"), button("btn_eamil", 420, 120, "ui/button.png")},
                  true);
        putLayout("studio/ui/btn_3.json",
                  {button("pubic_btn_home", 130, 910, "ui/small.png"), button("pubic_btn_map", 590, 600, "ui/small.png"),
                   button("pubic_btn_next", 560, 300, "ui/small.png")},
                  false);

        putPicture("content/bg/show_bg.jpg", 640, 960, kBackground);
        putPicture("content/photo/people_0.png", 160, 160, kStar0);
        putPicture("content/photo/otter.png", 100, 100, kMascot);
        putPicture("content/bath/tips_hand.png", 40, 50, {255, 220, 180});
        // Body, eye and brow of a model share one colour, so any of them tells which model is
        // shown.
        for (int m = 1; m <= 4; ++m) {
            const std::string n = std::to_string(m);
            putPicture("studio/animation/dress/model" + n + "/model.png", 40, 40, kBody[m - 1]);
            putPicture("studio/animation/dress/model" + n + "/h_eye.png", 10, 10, kBody[m - 1]);
            putPicture("studio/animation/spa/model" + n + "/brow.png", 10, 10, kBody[m - 1]);
        }
        putArmature();
        // Model 1's default outfit: hair 1 (two bone pictures), top 1 (only
        // its single picture), bottom 4 (missing), shoes 4 (missing).
        putPicture("content/makeup/hair/1_1.png", 12, 12, {10, 10, 10});
        putPicture("content/makeup/hair/1_2.png", 12, 12, {11, 11, 11});
        putPicture("content/makeup/top/1.png", 14, 14, {20, 20, 20});
        // Single pictures outside the default outfit, for tests that choose these ids: hair 5,
        // headwear 2, necklace 3, earrings 4 and eye 2. Neighbouring ids have no file here.
        putPicture("content/makeup/hair/5_1.png", 16, 16, {30, 30, 30});
        putPicture("content/makeup/headwear/2.png", 16, 16, {40, 40, 40});
        putPicture("content/makeup/necklace/3_1.png", 16, 16, {50, 50, 50});
        putPicture("content/makeup/earings/4.png", 18, 18, {60, 60, 60});
        putPicture("content/makeup/h_eye/2.png", 101, 51, {70, 70, 70});

        // White, so the tint from the plist alone decides the colour of a spot.
        putPicture("particle/dot.png", 8, 8, {255, 255, 255});
        // Colour and name share an index that starts at 0, while the buttons count from 1: button
        // 5 starts effects[4], the cyan one.
        const Rgb effects[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
        const char* names[6] = {"photo_star1", "photo_golden_powder", "photo_heart",
                                "photo_star_fall", "photo_flower", "photo_silver_powder"};
        // The emitters stand at x = 100, 160 and so on to 400. Spots are 40 wide, so 20 free
        // pixels remain between neighbours and effects running together can be told apart.
        for (int n = 0; n < 6; ++n)
            putParticle(std::string("particle/") + names[n] + ".plist", effects[n], 100 + 60 * n, 150);
        // Placed in the upper right corner, away from the row of effects and from the points the
        // capture tests read.
        putParticle("particle/photo_photo.plist", {255, 255, 255}, 600, 900);
    }

    // Builds the scene, runs it (the entry transition finishes at once) and
    // lets its opening moves end.
    PhotoScene* start() {
        // A null scene is reported and returned as null, since a gtest ASSERT cannot be used in a
        // function that returns a value. Callers therefore check the result with ASSERT_NE
        // themselves.
        engine::Scene* scene = PhotoScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h->runScene(scene);
        h->step();
        // The stars of the panel reach their resting places (0.2 s) and the
        // effect buttons fold away (0.2 s).
        h->advance(0.3);
        return photo();
    }
    // Looks the layer up anew on each call and gives null once another scene is running, which
    // tests use to see that the photo scene has gone.
    PhotoScene* photo() const { return runningLayer<PhotoScene>(); }
    void tap(const engine::Vec2& p) { h->tap(p.x, p.y); }
    // Opens the panel and waits until it is open and still.
    void openPanel() {
        tap(kPeopleButton);
        h->advance(0.5);
    }

    static engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }
    // Counts exact path matches since the record was last cleared, so a test that wants only later
    // sounds calls clearRecord() first.
    static int effects(const std::string& path) { return audio()->count("playEffect", path); }

    // The colour of a pixel of an upright image, (x, y) with y up.
    static Rgb pixel(engine::Image* image, int x, int y) {
        // JPEG files and the mailed picture come back without alpha, so the pixel size follows the
        // image. Rows are stored from the top: in a 640-high image y = 0 reads row 639. Nothing
        // checks the range, so x and y must lie inside the image.
        const int channels = image->hasAlpha() ? 4 : 3;
        const unsigned char* p =
            image->getData() + (static_cast<size_t>(image->getHeight() - 1 - y) * image->getWidth() + x) * channels;
        return {p[0], p[1], p[2]};
    }
    // Compares each channel on its own, limits included: with 6, 200 matches 206 but not 207.
    // Tests pass 16 for JPEG pictures, whose compression shifts colours, and 10 for particle
    // spots.
    static bool near(Rgb a, Rgb b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    // The folder the Java side reports as storage, set in SetUp. The album folder and the mail
    // picture are looked for below it.
    std::string storage;
};

// Lets failure messages show the colour. It has to stay in the namespace of Rgb, where
// argument-dependent lookup finds it from gtest's own code.
inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace photo_test
