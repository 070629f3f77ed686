// The make-up painted in the make-up scene, as the player sees it on the
// model of the dress-up and then of the photo, on the shipped asset set: a
// stroke of lip colour, eye shadow or blusher is painted with the tool
// dragged out of the bar, the next tool and the dress-up's "next" carry the
// model on, and in each drawn frame the paint (the pixels that change when
// the two make-up pictures are hidden) lies on her face: lips on the mouth,
// the shadow on the eye, the blusher on the cheek of the same side. Lashes
// she wore out of the make-up, her own and those painted, stand over both
// her eyes there, on each phone frame.
#include <algorithm>

#include "ShippedFixture.h"
#include "communal/AdapterScreen.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolPageControl.h"
#include "scene/MakeUpScene.h"
#include "scene/PhotoScene.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"

using namespace engine;

namespace dress_test {
namespace {

// Where a painted part belongs on the dress-up and photo model.
enum class Feature { kMouth, kLeftEye, kLeftCheek };

struct Case {
    const char* what;
    int page, tool;           // the make-up tool
    const char* paintedBone;  // the make-up model's bone it paints
    double rubW, rubH;        // how far the stroke rubs about the bone
    Feature feature;
    int model;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The make-up played to its end and the model carried on through the
// dress-up to the photo.
class PaintedFaceTest : public ShippedAssetsTest {
protected:
    Node* display(Armature* model, const char* bone) const {
        Bone* b = model ? model->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }

    // Drags the tool out of the bar onto `at` and rubs it to and fro there,
    // `rubW` points either side and, row by row, `rubH` points above and
    // below.
    void paintWith(Tool* tool, const Vec2& at, double rubW, double rubH) {
        ASSERT_NE(tool, nullptr);
        const Vec2 from = centreOf(tool);
        h->touchDown(from.x, from.y);
        const Vec2 out(from.x, from.y + 30);
        h->touchMove(out.x, out.y);
        for (int i = 1; i <= 8; ++i) {
            const double f = i / 8.0;
            h->touchMove(out.x + (at.x - rubW - out.x) * f, out.y + (at.y - out.y) * f);
        }
        for (double dy = -rubH; dy <= rubH + 0.01; dy += std::max(rubH / 3, 1.0)) {
            for (int i = 0; i < 3; ++i) {
                h->touchMove(at.x + rubW, at.y + dy);
                h->touchMove(at.x - rubW, at.y + dy);
            }
            if (rubH == 0) break;
        }
        h->touchUp(at.x - rubW, at.y);
        h->step();
    }

    // A new make-up scene for the model, past its intro.
    MakeUpScene* enterMakeUp(int model) {
        resetGame(model);
        Scene* scene = MakeUpScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h->runScene(scene);
        h->advance(1.2);
        return runningLayer<MakeUpScene>();
    }
    // Where a bone of the make-up model stands on the screen.
    static Vec2 boneAt(MakeUpScene* makeUp, const char* name) {
        Armature* face = makeUp->getModel();
        Bone* bone = face ? face->getBone(name) : nullptr;
        EXPECT_NE(bone, nullptr) << name;
        if (!bone) return Vec2();
        const AffineTransform& place = bone->getNodeToArmatureTransform();
        return face->convertToWorldSpace(Vec2(place.tx, place.ty));
    }
    // The make-up's next tool on its last page, then the dress-up, past
    // its intro.
    DressUpScene* onToTheDressUp(MakeUpScene* makeUp) {
        makeUp->getToolBar()->scrollToPage(9, true);
        h->advance(0.3);
        tapNode(makeUp->getToolBar()->getTool(10, 3));
        DressUpScene* dress = waitFor<DressUpScene>(6);
        EXPECT_NE(dress, nullptr);
        h->advance(2.0);
        return dress;
    }
    // The dress-up's "next", then the photo.
    PhotoScene* onToThePhoto(DressUpScene* dress) {
        tapNode(ui::Helper::seekWidgetByName(dress->getRoot(), "next"));
        PhotoScene* photo = waitFor<PhotoScene>(6);
        EXPECT_NE(photo, nullptr);
        h->advance(1.5);
        return photo;
    }
};

class MakeUpCarriedTest : public PaintedFaceTest, public testing::WithParamInterface<Case> {
protected:
    // The paint lies on her face, at the feature it was painted on.
    void expectOnTheFace(Armature* model, Feature feature) {
        ASSERT_NE(model, nullptr);
        Node* lips = display(model, "f_rouge");
        Node* eyes = display(model, "f_eye");
        ASSERT_TRUE(lips && eyes);
        const Rect mouth = salon_test::worldBox(lips);
        const Rect eyeBand = salon_test::worldBox(eyes);
        // The paint: what the model's two make-up pictures add to the frame.
        const salon_test::ScreenChange paint({display(model, "make"), display(model, "eye_shadow")});
        ASSERT_GT(paint.count(), 20) << "no paint on the screen";
        const Vec2 p = paint.centre();
        const Rect spread = paint.bounds();
        SCOPED_TRACE(testing::Message() << "paint centred at (" << p.x << ", " << p.y << "), from ("
                                        << spread.getMinX() << ", " << spread.getMinY() << ") to ("
                                        << spread.getMaxX() << ", " << spread.getMaxY() << "); mouth "
                                        << mouth.getMidX() << ", " << mouth.getMidY() << "; eyes "
                                        << eyeBand.getMinX() << ".." << eyeBand.getMaxX() << ", " << eyeBand.getMinY()
                                        << ".." << eyeBand.getMaxY());
        // Nothing strays off the face: the span from the mouth to the eyes.
        const double margin = 12;
        EXPECT_GE(spread.getMinX(), eyeBand.getMinX() - margin);
        EXPECT_LE(spread.getMaxX(), eyeBand.getMaxX() + margin);
        EXPECT_GE(spread.getMinY(), mouth.getMinY() - margin);
        EXPECT_LE(spread.getMaxY(), eyeBand.getMaxY() + margin);
        switch (feature) {
            case Feature::kMouth:
                EXPECT_TRUE(mouth.containsPoint(p));
                // Lips painted all over cover hers: no rim of her own lips
                // shows around them.
                EXPECT_LT(salon_test::ScreenChange({lips}).count(), paint.count() / 10)
                    << "her own lips show around the painted ones";
                break;
            case Feature::kLeftEye:
                // On the eye or on the lid just above it.
                EXPECT_TRUE(Rect(eyeBand.origin, Size(eyeBand.size.width, 2 * eyeBand.size.height)).containsPoint(p));
                EXPECT_LT(p.x, eyeBand.getMidX());
                break;
            case Feature::kLeftCheek:
                // Below her left eye, at most a little beyond its outer corner.
                EXPECT_LT(p.x, eyeBand.getMidX());
                EXPECT_GT(p.x, eyeBand.getMinX() - margin / 2);
                EXPECT_GT(p.y, mouth.getMidY());
                EXPECT_LT(p.y, eyeBand.getMidY());
                break;
        }
    }
};

TEST_P(MakeUpCarriedTest, PaintedMakeUpLandsOnHerFaceInTheDressUpAndThePhoto) {
    const Case& c = GetParam();
    MakeUpScene* makeUp = enterMakeUp(c.model);
    ASSERT_NE(makeUp, nullptr);
    ToolPageControl* bar = makeUp->getToolBar();
    ASSERT_NE(bar, nullptr);
    // The painted bone's place on the screen.
    const Vec2 at = boneAt(makeUp, c.paintedBone);
    bar->scrollToPage(c.page - 1, true);
    h->advance(0.3);
    paintWith(bar->getTool(c.page, c.tool), at, c.rubW, c.rubH);
    h->advance(0.3);

    DressUpScene* dress = onToTheDressUp(makeUp);
    ASSERT_NE(dress, nullptr);
    {
        SCOPED_TRACE("dress-up");
        expectOnTheFace(dress->getModel(), c.feature);
    }
    PhotoScene* photo = onToThePhoto(dress);
    ASSERT_NE(photo, nullptr);
    SCOPED_TRACE("photo");
    expectOnTheFace(photo->getModel(), c.feature);
}

INSTANTIATE_TEST_SUITE_P(Parts, MakeUpCarriedTest,
                         testing::Values(Case{"lips", 7, 1, "lip_gross", 50, 18, Feature::kMouth, 0},
                                         Case{"shadow", 3, 1, "eye_shadow_1", 12, 0, Feature::kLeftEye, 1},
                                         Case{"blusher", 5, 1, "blusher_1", 12, 0, Feature::kLeftCheek, 3}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

class LashesCarriedTest : public PaintedFaceTest, public testing::WithParamInterface<salon_test::PhoneFrame> {
protected:
    salon_test::Harness::Options options() const override { return salon_test::optionsFor(GetParam()); }
    void SetUp() override {
        PaintedFaceTest::SetUp();
        if (!IsSkipped()) AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    }

    // Lashes stand over each of her eyes: her lashes and her painted
    // make-up add the frame's pixels in a band just above the top of each
    // eye, across the eye.
    void expectLashesOverBothEyes(Armature* model) {
        ASSERT_NE(model, nullptr);
        Node* eyes = display(model, "f_eye");
        ASSERT_NE(eyes, nullptr);
        const Rect both = salon_test::worldBox(eyes);
        // Two eyes, each three tenths of the picture's width, at its ends.
        const double eyeW = 0.3 * both.size.width;
        const salon_test::ScreenChange lashes({display(model, "f_lash"), display(model, "make")});
        const char* names[] = {"her left eye", "her right eye"};
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(names[side]);
            const double x0 = side == 0 ? both.getMinX() : both.getMaxX() - eyeW;
            const Rect band(x0, both.getMaxY(), eyeW, 2.5);
            const int seen = lashes.countInside(band);
            GLView* view = Director::getInstance()->getOpenGLView();
            const double pixels = band.size.width * band.size.height * view->getScaleX() * view->getScaleY();
            EXPECT_GT(seen, 0.15 * pixels) << seen << " of " << pixels << " pixels above the eye show lashes";
        }
    }
};

// Liner on her left eye and mascara of a lash style on her right: in the
// make-up she wears lashes over both; the dress-up and the photo show lashes
// over both too.
TEST_P(LashesCarriedTest, LashesSheWoreInTheMakeUpStandOverBothEyesInTheDressUpAndThePhoto) {
    MakeUpScene* makeUp = enterMakeUp(0);
    ASSERT_NE(makeUp, nullptr);
    ToolPageControl* bar = makeUp->getToolBar();
    ASSERT_NE(bar, nullptr);
    const Vec2 liner(boneAt(makeUp, "h_eye_1").x, boneAt(makeUp, "eyeliner_0").y);
    const Vec2 lashes(boneAt(makeUp, "h_eye_2").x, boneAt(makeUp, "eyelash_1").y);
    bar->scrollToPage(1, true);
    h->advance(0.3);
    paintWith(bar->getTool(2, 1), liner, 30, 0);
    h->advance(0.3);
    bar->scrollToPage(3, true);
    h->advance(0.3);
    tapNode(bar->getTool(4, 3));
    h->advance(1.0);
    paintWith(bar->getTool(4, 5), lashes, 30, 0);
    h->advance(0.3);

    DressUpScene* dress = onToTheDressUp(makeUp);
    ASSERT_NE(dress, nullptr);
    {
        SCOPED_TRACE("dress-up");
        expectLashesOverBothEyes(dress->getModel());
    }
    PhotoScene* photo = onToThePhoto(dress);
    ASSERT_NE(photo, nullptr);
    SCOPED_TRACE("photo");
    expectLashesOverBothEyes(photo->getModel());
}

INSTANTIATE_TEST_SUITE_P(Frames, LashesCarriedTest, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace dress_test
