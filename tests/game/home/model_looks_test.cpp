// A chosen model looks like herself from module to module on the shipped
// asset set: home, street, make-up, dress-up and photo show her own hair and
// eye colour, and no bone of the make-up, dress-up or photo model shows a
// picture of another model (a bone their skin tables leave as the armature
// has it included).
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "communal/GameData.h"
#include "communal/layer_base/studio_extends/DressLayer.h"
#include "communal/layer_base/studio_extends/MakeUpLayer.h"
#include "communal/tool_core/ToolManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Helper.h"
#include "scene/DressUpScene.h"
#include "scene/HomeScene.h"
#include "scene/MakeUpScene.h"
#include "scene/PhotoScene.h"
#include "scene/StreetViewScene.h"
#include "support/DrawnFrame.h"
#include "HomeFigure.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::Pixel;

namespace {

// Each model's own colours, as every module should show them. Nadia and
// Odette share their eye colour: the make-up's eye grid starts both of them
// on its fourth colour.
struct Looks {
    Pixel skin, hair, eyes;
};
const Looks kLooks[4] = {
    {{0xf3, 0xc9, 0xa8, 255}, {0x6b, 0x3a, 0x1e, 255}, {0x3a, 0x5a, 0x9a, 255}},  // Nadia
    {{0xe8, 0xb4, 0x8f, 255}, {0x2b, 0x1a, 0x10, 255}, {0x4a, 0x7a, 0x3a, 255}},  // Livia
    {{0xc9, 0x8d, 0x63, 255}, {0xc9, 0xa2, 0x4a, 255}, {0x3a, 0x5a, 0x9a, 255}},  // Odette
    {{0xfb, 0xe0, 0xcc, 255}, {0x9a, 0x3a, 0x2a, 255}, {0x3a, 0x3a, 0x6a, 255}},  // Perrine
};
constexpr int kSame = 6;  // colour distance within which two colours are one

// Points of a "figure" picture (tools/assetgen), as fractions of its size
// from its top-left corner: the fringe over her forehead and her left eye.
const Vec2 kFringe(0.5, 0.122), kEye(0.443, 0.173);
const Vec2 kMiddle(0.5, 0.5);
// The iris of the left one of the two eyes of the dress-up and photo model's
// eye picture (beside its dark pupil).
const Vec2 kLeftOfTwo(0.09, 0.5);

// The bone's picture, or null.
Sprite* skinOf(Armature* model, const std::string& bone) {
    Bone* b = model ? model->getBone(bone) : nullptr;
    auto* s = b ? dynamic_cast<Sprite*>(b->getDisplayRenderNode()) : nullptr;
    return s && s->getSpriteFrame() && s->getSpriteFrame()->getTexture() ? s : nullptr;
}
// The texel the bone shows at a point of its picture (fractions from the
// top-left corner); all zero without a picture.
Pixel shownAt(Sprite* skin, const Vec2& at) {
    if (!skin) return {};
    Texture2D* t = skin->getSpriteFrame()->getTexture();
    const Rect r = skin->getSpriteFrame()->getRectInPixels();
    const int x = static_cast<int>(r.origin.x + r.size.width * at.x);
    const int y = static_cast<int>(r.origin.y + r.size.height * at.y);
    if (x < 0 || y < 0 || x >= t->getPixelsWide() || y >= t->getPixelsHigh()) return {};
    const uint32_t p = t->getPixels()[static_cast<size_t>(y) * t->getPixelsWide() + x];
    return {texelR(p), texelG(p), texelB(p), texelA(p)};
}
Pixel shownAt(Armature* model, const std::string& bone, const Vec2& at) { return shownAt(skinOf(model, bone), at); }

std::string show(const Pixel& p) {
    char text[32];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
    return text;
}

class ModelLooks : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        if (root.empty()) return;
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        salon_test::ShippedGameTest::TearDown();
    }
    int model() const { return GetParam(); }
    const Looks& looks() const { return kLooks[model() - 1]; }
    // A new game with this model, then the screen's scene for a second.
    template <class T>
    T* enter(Scene* (*scene)()) {
        resetGame(model() - 1);
        return play<T>(scene(), 1.0);
    }

    void expectHers(const Pixel& seen, const Pixel& hers, const std::string& what) {
        EXPECT_LE(seen.distance(hers), kSame) << what << ": " << show(seen) << " instead of " << show(hers);
    }
    bool isHers(const Pixel& c) const {
        const Looks& mine = looks();
        return c.distance(mine.skin) <= kSame || c.distance(mine.hair) <= kSame || c.distance(mine.eyes) <= kSame;
    }
    // No bone of the armature shows another model: no picture of another
    // model's folder, and no middle colour that is another model's skin,
    // hair or eyes.
    void expectNoOtherModel(Armature* armature, const std::string& where) {
        ASSERT_NE(armature, nullptr) << where;
        for (Bone* bone : armature->getBoneList()) {
            Sprite* skin = skinOf(armature, bone->getName());
            if (!skin) continue;
            const std::string path = skin->getSpriteFrame()->getTexture()->getPath();
            const Pixel middle = shownAt(skin, kMiddle);
            for (int other = 1; other <= 4; ++other) {
                if (other == model()) continue;
                EXPECT_EQ(path.find("/model" + std::to_string(other) + "/"), std::string::npos)
                    << where << " " << bone->getName() << " shows " << path;
                if (middle.a == 0) continue;
                const Looks& l = kLooks[other - 1];
                for (const Pixel& c : {l.skin, l.hair, l.eyes}) {
                    if (isHers(c)) continue;  // a colour the two models share
                    EXPECT_GT(middle.distance(c), kSame)
                        << where << " " << bone->getName() << " (" << path << ") is model " << other << "'s "
                        << show(c);
                }
            }
        }
    }
};

TEST_P(ModelLooks, HerHairAndEyesAreHerOwnInEveryModule) {
    HomeScene::s_bFirstPromo = false;
    HomeScene* home = enter<HomeScene>(&HomeScene::scene);
    ASSERT_NE(home, nullptr);
    expectHers(shownAt(home->getModel(model()), "model", kFringe), looks().hair, "home hair");
    expectHers(shownAt(home->getModel(model()), "model", kEye), looks().eyes, "home eyes");

    StreetViewScene* street = enter<StreetViewScene>(&StreetViewScene::scene);
    ASSERT_NE(street, nullptr);
    expectHers(shownAt(street->getModel(), "model", kFringe), looks().hair, "street hair");
    expectHers(shownAt(street->getModel(), "model", kEye), looks().eyes, "street eyes");

    MakeUpScene* makeup = enter<MakeUpScene>(&MakeUpScene::scene);
    ASSERT_NE(makeup, nullptr);
    expectHers(shownAt(makeup->getModel(), "hair_1", kMiddle), looks().hair, "make-up hair");
    expectHers(shownAt(makeup->getModel(), "h_eye_1", kMiddle), looks().eyes, "make-up eyes");

    DressUpScene* dress = enter<DressUpScene>(&DressUpScene::scene);
    ASSERT_NE(dress, nullptr);
    // Her head there is bare: her hair is the hair item she comes with.
    expectHers(shownAt(dress->getModel(), "hair_1", kMiddle), looks().hair, "dress-up hair");
    expectHers(shownAt(dress->getModel(), "hair_2", kMiddle), looks().hair, "dress-up fringe");
    expectHers(shownAt(dress->getModel(), "f_eye", kLeftOfTwo), looks().eyes, "dress-up eyes");

    PhotoScene* photo = enter<PhotoScene>(&PhotoScene::scene);
    ASSERT_NE(photo, nullptr);
    expectHers(shownAt(photo->getModel(), "hair_1", kMiddle), looks().hair, "photo hair");
    expectHers(shownAt(photo->getModel(), "hair_2", kMiddle), looks().hair, "photo fringe");
    expectHers(shownAt(photo->getModel(), "f_eye", kLeftOfTwo), looks().eyes, "photo eyes");
}

TEST_P(ModelLooks, NoBoneShowsAnotherModel) {
    MakeUpScene* makeup = enter<MakeUpScene>(&MakeUpScene::scene);
    ASSERT_NE(makeup, nullptr);
    expectNoOtherModel(makeup->getModel(), "make-up");
    DressUpScene* dress = enter<DressUpScene>(&DressUpScene::scene);
    ASSERT_NE(dress, nullptr);
    expectNoOtherModel(dress->getModel(), "dress-up");
    PhotoScene* photo = enter<PhotoScene>(&PhotoScene::scene);
    ASSERT_NE(photo, nullptr);
    expectNoOtherModel(photo->getModel(), "photo");
}

// She enters the dress-up as the home screen shows her: the top, the bottom,
// the lips and the shoes seen on her figure there are the colours the
// dress-up's default outfit and lips show at the same places of her figure.
TEST_P(ModelLooks, TheHomeScreenShowsHerInTheOutfitTheDressUpGivesHer) {
    // Places of a figure picture, as fractions from its top-left corner.
    struct Place {
        const char* what;
        double across, down;
    };
    // Her left shoe: on the dress-up's figure the worn pair stands over hers.
    const Place places[] = {
        {"top", 0.5, home_test::kChestDown}, {"bottom", 0.5, 0.62}, {"lips", 0.5, 0.2133}, {"shoes", 0.4, 0.955}};
    constexpr int kPlaces = static_cast<int>(std::size(places));

    HomeScene::s_bFirstPromo = false;
    HomeScene* home = enter<HomeScene>(&HomeScene::scene);
    ASSERT_NE(home, nullptr);
    const salon_test::DrawnFrame atHome;
    ASSERT_TRUE(atHome.valid());
    Pixel seenAtHome[kPlaces];
    for (int i = 0; i < kPlaces; ++i)
        seenAtHome[i] = atHome.at(home_test::onFigure(home, model(), places[i].across, places[i].down));

    DressUpScene* dress = enter<DressUpScene>(&DressUpScene::scene);
    ASSERT_NE(dress, nullptr);
    // The desk, risen after the intro, stands over her feet on a short
    // screen: a tap on its box lowers it.
    h->advance(1.0);
    ui::Widget* up = ui::Helper::seekWidgetByName(dress->getRoot(), "dress_btn_up");
    ASSERT_NE(up, nullptr);
    const Vec2 box = up->convertToWorldSpace(Vec2(up->getContentSize().width / 2, up->getContentSize().height / 2));
    h->tap(box.x, box.y);
    h->advance(1.0);
    Sprite* figure = skinOf(dress->getModel(), "f_model");
    ASSERT_NE(figure, nullptr);
    const salon_test::DrawnFrame inDress;
    ASSERT_TRUE(inDress.valid());
    const Size size = figure->getContentSize();
    for (int i = 0; i < kPlaces; ++i) {
        const Vec2 at = figure->convertToWorldSpace(
            Vec2(size.width * places[i].across, size.height * (1 - places[i].down)));
        const Pixel worn = inDress.at(at);
        EXPECT_LE(seenAtHome[i].distance(worn), 24)
            << places[i].what << ": " << show(seenAtHome[i]) << " at home, " << show(worn) << " in the dress-up";
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelLooks, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "model" + std::to_string(info.param); });

}  // namespace
