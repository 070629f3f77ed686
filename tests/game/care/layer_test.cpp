// The care base layers through the real director, dispatcher and clock: the
// tool bar from a table, the hooks the tool manager and the logic events
// reach, the clearing on a page change, the bone operations over every kind
// of display, the frame-animation cache, and what the layers leave behind
// when they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "CareFixture.h"
#include "communal/layer_base/studio_extends/BathLayer.h"
#include "communal/layer_base/studio_extends/SpaLayer.h"
#include "communal/scribble/ScribbleArmatureNode.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolPageControl.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Animate.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace care_test {
namespace {

// The path serves twice: SetUp writes the model's text there, and the armature manager registers
// and forgets the model under the same string. The three uses must stay equal, or a test would
// load something other than what was just written.
const char* kModelFile = "care/model.ExportJson";

// A care layer over the test model: bones "face" and "cheek" (picture
// skins), "slot" (an empty slot) and "bare" (no display). Hooks write to
// the journal.
template <class Base, class Self>
class TestLayer : public Base {
public:
    // Two-phase creation. The flag must be set before initWithFile, because initModel runs inside
    // it and reads the flag. The returned layer is autoreleased, so a caller that wants it beyond
    // the pool's next drain has to retain it or add it to a scene. A failed initialisation gives
    // null.
    static Self* create(bool withModel = true) {
        auto* layer = new (std::nothrow) Self();
        layer->m_bWithModel = withModel;
        if (layer->initWithFile("care/none.json")) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    // The journal entry comes before the early return, so the hook is seen even when no model is
    // asked for. In that case m_pModel is left unset, which is what the test of a layer without a
    // model relies on.
    void initModel() override {
        careJournal().push_back("initModel");
        if (!m_bWithModel) return;
        ArmatureDataManager::getInstance()->addArmatureFileInfo(kModelFile);
        this->m_pModel = Armature::create("CareTestModel");
        this->m_pModel->setPosition(320, 480);
        this->addToContentLayer(this->m_pModel, 0);
    }
    void replaceModel() override { careJournal().push_back("replaceModel"); }
    void preHideModel() override { careJournal().push_back("preHideModel"); }
    void toolBegin(Tool* t) override { note("begin", t); }
    void toolMove(Tool* t) override { note("move", t); }
    void toolEnd(Tool* t) override { note("end", t); }
    void logicDone(EventCustom* e) override { noteEvent("done", e); }
    void logicBegin(EventCustom* e) override { noteEvent("logic begin", e); }
    void logicMove(EventCustom* e) override { noteEvent("logic move", e); }
    // The entry is written before the base class does its work, so the "clear:" notes of the page
    // being left follow it: turning from page 1 to 2 reads "page:2", "clear:1".
    void pageChange(int page) override {
        careJournal().push_back("page:" + std::to_string(page));
        Base::pageChange(page);
    }
    // Makes the tool manager's and bar's set-up as a scene does.
    ToolPageControl* attachTools(const std::string& table) {
        // The manager is shared by the whole process, so it is cleared and hung on this layer's
        // content layer before the table is loaded. Afterwards its list holds this bar's tools and
        // none from a layer that ran earlier.
        ToolManager::getInstance()->clear(true);
        ToolManager::getInstance()->registerManager(this->getContentLayer(), 50);
        this->m_pToolBar = this->loadTools(table, 300, 0);
        this->m_pToolBar->setAnchorPoint(Vec2(0.5, 0));
        this->m_pToolBar->setPosition(320, 0);
        this->addToUILayer(this->m_pToolBar, 50);
        return this->m_pToolBar;
    }

    // Writes "what:tag", for example "begin:1". A null tool is written as -1, which lets a test
    // call the manager's callbacks directly with nullptr and still see which hook was reached.
    static void note(const char* what, Tool* t) {
        careJournal().push_back(std::string(what) + ":" + std::to_string(t ? t->getTag() : -1));
    }
    // Writes "what:tag:name", for example "done:1:face". An event whose data has no tool gives -1
    // as the tag, and one with no data at all gives "done:-1:". The user data must be a LogicData,
    // since the cast is unchecked.
    static void noteEvent(const char* what, EventCustom* e) {
        auto* data = static_cast<LogicData*>(e->getUserData());
        careJournal().push_back(std::string(what) + ":" + std::to_string(data && data->tool ? data->tool->getTag() : -1) +
                                ":" + (data ? data->name : ""));
    }
    bool m_bWithModel = true;
};

// The class passes itself as Self so that create returns the concrete type. The click hook is
// recorded here and not in the shared template, because the spa layer leaves the manager's click
// callback as it finds it.
class BathTestLayer : public TestLayer<BathLayer, BathTestLayer> {
public:
    void toolClick(Tool* t) override { note("click", t); }
};
class SpaTestLayer : public TestLayer<SpaLayer, SpaTestLayer> {};

class CareLayerTest : public CareTest {
protected:
    // The base set-up comes first, as the pictures and the model file are written through its
    // helpers. The two bone pictures differ in width, 40 against 20, so a test can tell from the
    // content size which one a display shows.
    void SetUp() override {
        CareTest::SetUp();
        for (const char* p : {"tool/d.png", "tool/s.png", "tool/u.png"}) putPicture(p, 60, 80);
        putPicture("care/face.png", 40, 40);
        putPicture("care/other.png", 20, 10, 10, 20, 30);
        put(kModelFile, R"({"armatures": [{"name": "CareTestModel", "bones": [
            {"name": "face", "displays": [{"file": "care/face.png"}]},
            {"name": "cheek", "y": 30, "displays": [{"file": "care/face.png"}]},
            {"name": "slot", "displays": [{"type": "empty"}]},
            {"name": "bare"}]}]})");
        // The armature manager outlives a single test. Forgetting the path here makes the next
        // initModel register the file just written, not data kept from an earlier test.
        ArmatureDataManager::getInstance()->removeArmatureFileInfo(kModelFile);
    }
    // The model is forgotten before the base class takes its own set-up down, the reverse of the
    // order in SetUp.
    void TearDown() override {
        ArmatureDataManager::getInstance()->removeArmatureFileInfo(kModelFile);
        CareTest::TearDown();
    }
    // A table row: a test tool on `page` with `logic`.
    static std::string row(const std::string& page, const std::string& logic, const std::string& picture = "tool/d.png") {
        // The points are quoted because they contain commas, which would otherwise split them into
        // two fields. An empty picture makes the row start with a comma, so the remaining columns
        // keep their places and just the default picture is missing.
        return picture + ",tool/s.png,tool/u.png," + page + ",none,none,none,none,none," + logic +
               ",,face,,,\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",,\r\n";
    }
    // The running scene owns the layer, so the returned pointer is good until another scene is
    // run. A second call in the same test therefore ends the life of the first layer unless the
    // test retained it.
    template <class L>
    L* runLayer() {
        L* layer = L::create();
        Scene* scene = Scene::create();
        scene->addChild(layer);
        h->runScene(scene);
        return layer;
    }
    // The world centre of a tool's picture on the bar.
    static Vec2 centreOf(Tool* tool) {
        // Half the content size is the middle in the tool's own coordinates, and the conversion
        // adds wherever the bar and its parents stand now. The result goes stale once the bar
        // scrolls or the tool moves, so take it just before a touch.
        return tool->convertToWorldSpace(Vec2(tool->getContentSize().width / 2, tool->getContentSize().height / 2));
    }
    // Copies the journal before emptying it, so an expectation covers just what happened since the
    // previous call. Tests also call it without using the result, to drop the notes of their own
    // set-up.
    static std::vector<std::string> take() {
        auto out = careJournal();
        careJournal().clear();
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& e) {
        return std::find(v.begin(), v.end(), e) != v.end();
    }
    // The armature and the bone must exist, as neither is checked. The result is the display node
    // itself, on which the tests read opacity, size and running state.
    static Node* display(Armature* a, const char* bone) { return a->getBone(bone)->getDisplayRenderNode(); }
};

TEST_F(CareLayerTest, InitialisationRunsTheModelHooksInOrderAndTheListenersHearEventsAlsoOffTheStage) {
    auto* layer = BathTestLayer::create();
    ASSERT_NE(layer, nullptr);
    // create leaves the layer to the autorelease pool and no scene holds it here, so the test
    // keeps a reference of its own to decide when the layer goes.
    layer->retain();
    EXPECT_EQ(take(), (std::vector<std::string>{"initModel", "replaceModel", "preHideModel"}));
    EXPECT_FALSE(layer->isRunning());

    // The data names no tool, hence the -1 in the expected entries. It can live on the stack
    // because dispatching calls the listeners before it returns.
    LogicData data;
    data.name = "face";
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent("logic_done", &data);
    dispatcher->dispatchCustomEvent("logic_begin", &data);
    dispatcher->dispatchCustomEvent("logic_move", &data);
    EXPECT_EQ(take(), (std::vector<std::string>{"done:-1:face", "logic begin:-1:face", "logic move:-1:face"}));
    EXPECT_TRUE(layer->onBackKeyDown());

    // Gone: the listeners went with it.
    layer->release();
    // The pool may still hold the reference from create after the release above. Running a frame
    // drains it, so the layer and its listeners are gone before the next event is sent.
    h->step();
    dispatcher->dispatchCustomEvent("logic_done", &data);
    EXPECT_TRUE(take().empty());
}

TEST_F(CareLayerTest, TheTableFillsTheBarPageByPageAndTheCurrentPageIsTheBarsOwn) {
    struct Case {
        const char* name;
        std::string rows;
        int pages;
        std::vector<std::pair<int, int>> toolsPerPage;
    } cases[] = {
        {"header only", "", 0, {}},
        {"pages 1, 2, 3", row("1", "none") + row("1", "none") + row("2", "none") + row("3", "none"), 3,
         {{1, 2}, {2, 1}, {3, 1}}},
        {"a row without a default picture is skipped", row("1", "none") + row("1", "none", "") + row("1", "none"), 1,
         {{1, 2}}},
        {"no table", "-", 0, {}},
    };
    // Rows of "-" mean that no file is written and a path that does not exist is loaded; this
    // still has to give a bar, with no pages. Empty rows, by contrast, give a file holding just
    // the header.
    for (const Case& c : cases) {
        if (c.rows != "-") put("care/table.csv", std::string(kTableHeader) + c.rows);
        auto* layer = runLayer<BathTestLayer>();
        ToolPageControl* bar = layer->attachTools(c.rows == "-" ? "care/missing.csv" : "care/table.csv");
        ASSERT_NE(bar, nullptr) << c.name;
        EXPECT_EQ(bar->getPageCount(), c.pages) << c.name;
        // Pages and positions count from 1. Asking for position n + 1 and getting null makes the
        // count exact: in the skipped-row case three rows give tools 1 and 2, and no third.
        for (auto [page, n] : c.toolsPerPage) {
            for (int i = 1; i <= n; ++i) EXPECT_NE(bar->getTool(page, i), nullptr) << c.name << " " << page << "," << i;
            EXPECT_EQ(bar->getTool(page, n + 1), nullptr) << c.name;
        }
        // The bar counts pages from 0 and the layer from 1. An empty bar still reports index 0, so
        // the layer's page is 1 even where there are no pages.
        EXPECT_EQ(layer->getCurrentPage(), bar->getCurPageIndex() + 1) << c.name;
        EXPECT_EQ(layer->getCurrentPage(), 1) << c.name;
        // Every record aims at the model.
        for (Tool* t : bar->m_vAllTools) EXPECT_EQ(t->m_pToolBean->target, layer->getModel()) << c.name;
        // The table is removed so that no later case can read the rows of this one.
        std::filesystem::remove(root + "care/table.csv");
    }
}

TEST_F(CareLayerTest, APressOnABarToolReachesTheHooksThroughTheToolManager) {
    put("care/table.csv", std::string(kTableHeader) + row("1", "CareTestDone") + row("1", "none"));
    auto* layer = runLayer<BathTestLayer>();
    ToolPageControl* bar = layer->attachTools("care/table.csv");
    bar->getTool(1, 1)->setTag(1);
    bar->getTool(1, 2)->setTag(2);
    // A frame is run and the journal dropped, so that the "begin" expected first below cannot be
    // preceded by the notes from the layer's creation.
    h->step();
    take();

    // Pulled up onto the model and let go: begin, moves, the logic's
    // report, then the end.
    h->drag(centreOf(bar->getTool(1, 1)), Vec2(320, 600), 6);
    auto steps = take();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "begin:1");
    EXPECT_TRUE(has(steps, "move:1"));
    auto done = std::find(steps.begin(), steps.end(), "done:1:face");
    auto end = std::find(steps.begin(), steps.end(), "end:1");
    ASSERT_NE(done, steps.end());
    ASSERT_NE(end, steps.end());
    // Both iterators point into the same vector, so comparing them compares the order of the
    // entries: the logic's report has to arrive before the tool's end.
    EXPECT_LT(done, end);

    // A tap is a click.
    h->tap(centreOf(bar->getTool(1, 2)).x, centreOf(bar->getTool(1, 2)).y);
    EXPECT_EQ(take(), (std::vector<std::string>{"click:2"}));
}

TEST_F(CareLayerTest, TurningThePageClearsOnlyTheLogicsOfThePageLeft) {
    put("care/table.csv", std::string(kTableHeader) + row("1", "CareTestCount") + row("2", "CareTestCount") +
                              row("2", "none") + row("2", "CareTestCount") + row("3", "CareTestCount"));
    auto* layer = runLayer<BathTestLayer>();
    ToolPageControl* bar = layer->attachTools("care/table.csv");
    int tag = 1;
    // Tags follow the order of the rows: tool 1 is on page 1, tools 2, 3 and 4 on page 2, and tool
    // 5 on page 3. The numbers in the "clear:" entries below are these tags.
    for (Tool* t : bar->m_vAllTools) t->setTag(tag++);
    take();

    layer->pageChange(1);  // the page already current
    EXPECT_EQ(take(), (std::vector<std::string>{"page:1"}));
    layer->pageChange(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"page:2", "clear:1"}));
    layer->pageChange(3);  // tool 3 has no logic
    EXPECT_EQ(take(), (std::vector<std::string>{"page:3", "clear:2", "clear:4"}));
    EXPECT_EQ(layer->getCurrentPage(), 3);

    // The bar's own page turn reaches the same hook.
    bar->scrollToPage(1, true);
    h->advance(0.5);
    EXPECT_EQ(take(), (std::vector<std::string>{"page:2", "clear:5"}));
}

TEST_F(CareLayerTest, BoneOperationsOverEveryKindOfDisplay) {
    auto* layer = runLayer<BathTestLayer>();
    Armature* model = layer->getModel();
    ASSERT_NE(model, nullptr);

    // Shown and hidden by opacity only.
    EXPECT_TRUE(layer->isBoneShow("face"));
    // Hiding sets the opacity to 0 and leaves the visible flag set, so code that asks isVisible
    // would take a hidden bone for a shown one.
    layer->hideBone("face");
    EXPECT_FALSE(layer->isBoneShow("face"));
    EXPECT_EQ(display(model, "face")->getOpacity(), 0);
    EXPECT_TRUE(display(model, "face")->isVisible());
    layer->showBone(model, "face");
    EXPECT_TRUE(layer->isBoneShow(model, "face"));
    // A bone the model lacks counts as shown; a bone without a display not.
    EXPECT_TRUE(layer->isBoneShow("nothing"));
    EXPECT_FALSE(layer->isBoneShow("bare"));
    EXPECT_FALSE(layer->isBoneShow(nullptr, "face"));
    // These two calls have no expectation of their own: an unknown bone and a bone without a
    // display must simply be tolerated.
    layer->hideBone("nothing");
    layer->showBone("bare");

    // A skin takes the new picture's frame and keeps its opacity.
    Node* faceSkin = display(model, "face");
    faceSkin->setOpacity(120);
    layer->changeBoneSkin("face", "care/other.png");
    // The node must be the same one as before, with just its frame exchanged: the width goes from
    // 40 to 20 while the opacity of 120 stays. Anything holding a pointer to the skin thus keeps
    // working.
    EXPECT_EQ(display(model, "face"), faceSkin);
    EXPECT_EQ(faceSkin->getOpacity(), 120);
    EXPECT_EQ(faceSkin->getContentSize().width, 20);
    // A missing picture changes nothing.
    layer->changeBoneSkin("face", "care/absent.png");
    EXPECT_EQ(faceSkin->getContentSize().width, 20);
    // An empty slot gets the picture as a new display 0.
    layer->changeBoneSkin("slot", "care/other.png");
    Node* slot = display(model, "slot");
    ASSERT_NE(slot, nullptr);
    // Unlike "face", the filled slot does not hold a Skin, so code that casts a bone's display to
    // Skin has to expect null here.
    EXPECT_EQ(dynamic_cast<Skin*>(slot), nullptr);
    EXPECT_EQ(slot->getContentSize().width, 20);
    layer->changeBoneSkin("nothing", "care/other.png");
}

TEST_F(CareLayerTest, FadesRunOnDisplaysOnlyBetweenTheirOwnStageNotices) {
    auto* layer = runLayer<BathTestLayer>();
    Armature* model = layer->getModel();
    Node* face = display(model, "face");
    // The layer is on stage but the display of its bone is not running, and the actions of a node
    // that is not running stay paused. This is why a fade has to start the display and stop it
    // again.
    EXPECT_FALSE(face->isRunning());

    // An action run on a display by hand does not advance.
    face->runAction(FadeOut::create(0.1f));
    h->advance(0.3);
    EXPECT_EQ(face->getOpacity(), 255);
    // Without this the paused action would wake up as soon as the layer's own fade sets the
    // display running, and would spoil the opacities measured below.
    face->stopAllActions();

    layer->fadeBoneSkinOut("face", 0.5f);
    EXPECT_TRUE(face->isRunning());
    // Half of the 0.5 s fade has passed, so the opacity lies between the ends. The further 0.3 s
    // makes 0.55 s, just past the end, where the display must be stopped again.
    h->advance(0.25);
    EXPECT_GT(face->getOpacity(), 0);
    EXPECT_LT(face->getOpacity(), 255);
    h->advance(0.3);
    EXPECT_EQ(face->getOpacity(), 0);
    EXPECT_FALSE(face->isRunning());

    // A hidden bone does not fade out again; it fades in from where it is.
    layer->fadeBoneSkinOut("face", 0.5f);
    EXPECT_FALSE(face->isRunning());
    layer->fadeBoneSkinIn("face", 0.3f);
    h->advance(0.4);
    EXPECT_EQ(face->getOpacity(), 255);
    EXPECT_FALSE(face->isRunning());

    // A fade-in interrupts a fade-out where it stands.
    layer->fadeBoneSkinOut("face", 1.0f);
    h->advance(0.5);
    // The fade-out is half done here. Had it gone on beside the fade-in, it would be 0.8 s into
    // its 1.0 s at the next check and pull the opacity towards 51, so the 255 shows that it was
    // dropped.
    layer->fadeBoneSkinIn("face", 0.2f);
    h->advance(0.3);
    EXPECT_EQ(face->getOpacity(), 255);
    EXPECT_FALSE(face->isRunning());

    // On another armature.
    layer->fadeBoneSkinOut(model, "cheek", 0.2f);
    h->advance(0.3);
    EXPECT_FALSE(layer->isBoneShow("cheek"));
    // A null armature and an unknown bone must both be taken without harm.
    layer->fadeBoneSkinIn(nullptr, "cheek", 0.2f);
    layer->fadeBoneSkinOut("nothing", 0.2f);
}

TEST_F(CareLayerTest, APaintCanvasOnABoneFadesToBlackAndComesBackClearedOpaqueAndWhite) {
    auto* layer = runLayer<BathTestLayer>();
    Armature* model = layer->getModel();
    ScribbleArmatureNode* painter = ScribbleArmatureNode::create(Size(20, 20));
    Bone* slot = model->getBone("slot");
    // The canvas is put in as display 0 of the slot and then made current, so that the layer's
    // fades find it there as the bone's display.
    slot->addDisplay(painter, 0);
    slot->changeDisplayWithIndex(0, true);
    RenderTexture* canvas = painter->getCanvas();
    // Filled with opaque red, so that the later check of the pixels can tell a cleared canvas from
    // one that was merely empty from the start.
    canvas->clear(1, 0, 0, 1);
    Sprite* sprite = canvas->getSprite();

    layer->fadeBoneSkinIn("slot", 0.2f);  // nothing for a canvas
    EXPECT_FALSE(sprite->isRunning());
    EXPECT_FALSE(painter->isRunning());

    layer->fadeBoneSkinOut("slot", 0.4f);
    h->advance(0.2);
    EXPECT_LT(sprite->getOpacity(), 255);
    EXPECT_LT(sprite->getColor().r, 255);
    h->advance(0.3);
    // At 0.5 s the 0.4 s fade is over. Its pixels are gone, and the sprite is back at full opacity
    // and white, so that whatever is painted next is neither see-through nor darkened.
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getColor(), Color3B(255, 255, 255));
    EXPECT_FALSE(sprite->isRunning());
    EXPECT_FALSE(painter->isRunning());
    Image* image = canvas->newImage();
    ASSERT_NE(image, nullptr);
    bool clear = true;
    // The pixels are four bytes with alpha last, so starting at 3 and stepping by 4 reads the
    // alpha of every pixel. newImage hands over a reference, which is why the image is released
    // below.
    for (size_t i = 3; i < image->getDataLen(); i += 4) clear = clear && image->getData()[i] == 0;
    EXPECT_TRUE(clear);
    image->release();
}

// The player can start a second fade of a canvas before the first ends (a
// page turned back and forth): the second replaces the first, whose end
// would otherwise clear the canvas early and leave the second stopped.
TEST_F(CareLayerTest, ASecondCanvasFadeReplacesTheOneRunning) {
    auto* layer = runLayer<BathTestLayer>();
    ScribbleArmatureNode* painter = ScribbleArmatureNode::create(Size(20, 20));
    Bone* slot = layer->getModel()->getBone("slot");
    slot->addDisplay(painter, 0);
    slot->changeDisplayWithIndex(0, true);
    RenderTexture* canvas = painter->getCanvas();
    canvas->clear(1, 0, 0, 1);
    Sprite* sprite = canvas->getSprite();
    // Counts the pixels whose alpha is not 0: 400 for the full 20 by 20 canvas and 0 once it is
    // cleared. It releases the image it was given, and counts 0 if there was none.
    auto opaquePixels = [canvas] {
        Image* image = canvas->newImage();
        int n = 0;
        for (size_t i = 3; image && i < image->getDataLen(); i += 4) n += image->getData()[i] != 0;
        if (image) image->release();
        return n;
    };

    layer->fadeBoneSkinOut("slot", 0.4f);
    h->advance(0.2);
    const int halfway = sprite->getOpacity();
    layer->fadeBoneSkinOut("slot", 1.0f);
    // The first fade would have ended 0.2 s into this wait and cleared the canvas. All 400 pixels
    // still being there, with sprite and painter running, shows that its end did not take place.
    h->advance(0.4);  // past the end of the first
    EXPECT_EQ(opaquePixels(), 400);
    EXPECT_TRUE(sprite->isRunning());
    EXPECT_TRUE(painter->isRunning());
    // This shows that the second fade goes on from where the first stood. Started afresh from 255
    // it would be near 153 after 0.4 of its 1.0 s, above the halfway value of about 127.
    EXPECT_LT(sprite->getOpacity(), halfway);
    EXPECT_GT(sprite->getOpacity(), 0);
    h->advance(0.7);
    EXPECT_EQ(opaquePixels(), 0);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getColor(), Color3B(255, 255, 255));
    EXPECT_FALSE(sprite->isRunning());
    EXPECT_FALSE(painter->isRunning());
}

TEST_F(CareLayerTest, CachedFrameAnimationsRunOnABoneUntilStopped) {
    auto* layer = runLayer<BathTestLayer>();
    // The frames are 11 and 12 wide, so the width of the display tells which frame is showing.
    putPicture("care/f1.png", 11, 11);
    putPicture("care/f2.png", 12, 12);
    layer->addAnimationToCache("Frames", {"care/f1.png", "care/f2.png"}, 0.2f, 3, true);
    layer->addAnimationToCache("Frames", {"care/f1.png", "care/f2.png"}, 0.2f, -1, false);  // replaces
    Animation* cached = AnimationCache::getInstance()->getAnimation("Frames");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getFrames().size(), 2u);
    // The -1 asking for endless loops is kept as an unsigned number, where it wraps round to the
    // largest 32-bit value.
    EXPECT_EQ(cached->getLoops(), 4294967295u);
    EXPECT_FALSE(cached->getRestoreOriginalFrame());
    EXPECT_EQ(layer->getAnimateByKey("unknown"), nullptr);

    Node* face = display(layer->getModel(), "face");
    layer->hideBone("face");
    // The bone was hidden just before, so the next check proves that running an action on a bone
    // also shows it.
    layer->runBoneAction("face", layer->getAnimateByKey("Frames"));
    EXPECT_TRUE(layer->isBoneShow("face"));
    h->advance(0.1);
    EXPECT_EQ(face->getContentSize().width, 11);
    // Each frame lasts 0.2 s: at 0.1 s the first is showing, at 0.3 s the second.
    h->advance(0.2);
    EXPECT_EQ(face->getContentSize().width, 12);
    // The clock now stands at 2.3 s. The replaced entry, three loops of 0.4 s, would have ended at
    // 1.2 s, so a display still running confirms the endless one is in use.
    h->advance(2.0);
    EXPECT_TRUE(face->isRunning());
    layer->stopBoneAllAction("face");
    EXPECT_FALSE(face->isRunning());
    const double w = face->getContentSize().width;
    h->advance(0.5);
    EXPECT_EQ(face->getContentSize().width, w);
}

TEST_F(CareLayerTest, WithoutAModelBoneOperationsLogAndDoNothing) {
    auto* layer = BathTestLayer::create(false);
    ASSERT_NE(layer, nullptr);
    h->log().clear();
    layer->hideBone("face");
    layer->showBone("face");
    layer->changeBoneSkin("face", "care/other.png");
    // The three calls above write one line each. The count is still 3 at the end of the test, so
    // the fades and actions return without a word when there is no model.
    EXPECT_EQ(h->log().count("模特未初始化..."), 3);
    // With no model at all a bone counts as hidden, whereas a bone missing from an existing model
    // counts as shown.
    EXPECT_FALSE(layer->isBoneShow("face"));
    layer->fadeBoneSkinOut("face", 0.1f);
    layer->fadeBoneSkinIn("face", 0.1f);
    layer->runBoneAction("face", FadeOut::create(0.1f));
    layer->stopBoneAllAction("face");
    EXPECT_EQ(h->log().count("模特未初始化..."), 3);
}

TEST_F(CareLayerTest, EachEntryBindsTheToolCallbacksAndTheSpaLayerLeavesTheClickAlone) {
    ToolManager* manager = ToolManager::getInstance();
    int clicks = 0;
    // The callback refers to a local variable, so it must not outlive this test. The bath layer's
    // entry below replaces it.
    manager->m_fnToolClick = [&clicks](Tool*) { ++clicks; };
    auto* spa = runLayer<SpaTestLayer>();
    ASSERT_NE(spa, nullptr);
    ASSERT_TRUE(manager->m_fnToolBegin && manager->m_fnToolMove && manager->m_fnToolEnd);
    manager->m_fnToolBegin(nullptr);
    manager->m_fnToolClick(nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"initModel", "replaceModel", "preHideModel", "begin:-1"}));

    // The bath layer entering next takes all four.
    auto* bath = runLayer<BathTestLayer>();
    ASSERT_NE(bath, nullptr);
    // The frame lets the replaced spa layer go. The click that follows must still reach the bath
    // layer, and the count stays at 1 because the test's own callback is no longer bound.
    h->step();
    take();
    manager->m_fnToolClick(nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"click:-1"}));
}

TEST_F(CareLayerTest, ALayerThatGoesTakesItsToolsPressAndCallbacksFromTheToolManager) {
    put("care/table.csv", std::string(kTableHeader) + row("1", "CareTestDone"));
    for (bool spa : {false, true}) {
        Scene* scene = Scene::create();
        // The two branches differ just in the layer's type, because the bath and spa test layers
        // share no common base that has attachTools.
        if (spa) {
            auto* layer = SpaTestLayer::create();
            scene->addChild(layer);
            h->runScene(scene);
            layer->attachTools("care/table.csv");
        } else {
            auto* layer = BathTestLayer::create();
            scene->addChild(layer);
            h->runScene(scene);
            layer->attachTools("care/table.csv");
        }
        ToolManager* manager = ToolManager::getInstance();
        h->step();
        ASSERT_EQ(manager->m_vTools.size(), 1u);
        Tool* tool = manager->m_vTools.at(0);
        // A press in progress when the scene is replaced.
        h->touchDown(centreOf(tool).x, centreOf(tool).y);
        h->touchMove(centreOf(tool).x, centreOf(tool).y + 40);
        h->touchMove(centreOf(tool).x, centreOf(tool).y + 80);
        // Drops what the press has noted so far, so that the search for "end:1" at the bottom
        // covers just the time after the scene was replaced.
        take();
        h->runScene(Scene::create());
        h->step(2);
        EXPECT_TRUE(manager->m_vTools.empty()) << spa;
        EXPECT_EQ(manager->getParent(), nullptr) << spa;
        EXPECT_FALSE(manager->m_fnToolBegin || manager->m_fnToolMove || manager->m_fnToolEnd || manager->m_fnToolClick)
            << spa;
        // The finger is lifted after its layer has gone. The tool was never given tag 1 here, so
        // the entry looked for is that of a tool so tagged.
        h->touchUp(320, 600);
        EXPECT_FALSE(has(take(), "end:1")) << spa;
    }
}

TEST_F(CareLayerTest, ALayerThatGoesLeavesAnotherLayersToolManagerAlone) {
    put("care/table.csv", std::string(kTableHeader) + row("1", "none"));
    // This layer is made first and never put on a stage. The extra reference keeps it alive while
    // the current layer sets up the shared manager, so that it goes last.
    auto* old = BathTestLayer::create();
    old->retain();
    auto* current = runLayer<BathTestLayer>();
    current->attachTools("care/table.csv");
    old->release();  // an old layer going late
    ToolManager* manager = ToolManager::getInstance();
    // The departing layer must touch the manager only where it is its own: the current layer's one
    // tool and its begin callback both remain.
    EXPECT_EQ(manager->m_vTools.size(), 1u);
    EXPECT_TRUE(manager->m_fnToolBegin);
}

}  // namespace
}  // namespace care_test
