// The layout reader builds the tree its file describes; lookups by name and
// tag; bad files give null and one log line.
#include <gtest/gtest.h>

#include "../ui/ContentFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Writes a JSON layout and its pictures into the temp resource root, has GUIReader build a widget
// tree from it, and checks the tree by looking widgets up and comparing their properties. The base
// set-up has to run before any picture or fixture is written, since it creates the folder they go
// into. The main tree test and the fitted test also run a frame, because relative layout settles
// in the visit. The parameterised tests at the end feed one broken file each and expect null and a
// single log line.
class LayoutReaderTest : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The pictures differ in size by role (button 80 x 40, box 32, cross 24, star 30), so a
        // size check later also tells which picture a widget took its size from.
        putPng("ui/btn_n.png", 80, 40);
        putPng("ui/btn_p.png", 80, 40, 200, 200, 200);
        putPng("ui/btn_d.png", 80, 40, 100, 100, 100);
        putPng("ui/box.png", 32, 32);
        putPng("ui/cross.png", 24, 24);
        putPng("ui/star.png", 30, 30);
        putFixture("ui/all_widgets.json");
    }
    template <class T>
    T* find(Widget* root, const std::string& name) {
        // Gives null both when the name is not found and when the first widget of that name is of
        // another kind, so the null check after a call covers both.
        return dynamic_cast<T*>(Helper::seekWidgetByName(root, name));
    }
};

TEST_F(LayoutReaderTest, BuildsTheTreeTheFileDescribes) {
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("ui/all_widgets.json");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    h->step();  // visit: relative layout and list placement

    auto* layout = dynamic_cast<Layout*>(root);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(layout->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(layout->getBackGroundColorOpacity(), 200);
    EXPECT_EQ(root->getChildrenCount(), 9);

    auto* play = find<Button>(root, "btn_play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getTag(), 11);
    EXPECT_EQ(play->getPosition(), Vec2(100, 100));
    EXPECT_EQ(play->getContentSize(), Size(80, 40));  // the normal picture's size
    EXPECT_EQ(play->getAnchorPoint(), Vec2(0.5, 0.5));
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_EQ(play->getNormalFile(), "ui/btn_n.png");
    EXPECT_EQ(play->getPressedFile(), "ui/btn_p.png");
    EXPECT_EQ(play->getDisabledFile(), "ui/btn_d.png");
    EXPECT_EQ(play->getTitleText(), "Play");
    // Four different numbers, so a mix-up of the sides would show. The order is left, top, right,
    // bottom, as the margins in the fitted test bear out.
    EXPECT_EQ(play->getLayoutParameter()->getMargin(), Margin(1, 2, 3, 4));

    auto* box = find<CheckBox>(root, "box_music");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(box->getContentSize(), Size(32, 32));

    auto* star = find<ImageView>(root, "img_star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getTextureFile(), "ui/star.png");
    // Still the picture's own 30 x 30 although the scale is 2 by 3: the content size is the size
    // before scaling.
    EXPECT_EQ(star->getContentSize(), Size(30, 30));
    EXPECT_TRUE(star->isTouchEnabled());
    EXPECT_EQ(star->getOpacity(), 128);
    EXPECT_EQ(star->getScaleX(), 2);
    EXPECT_EQ(star->getScaleY(), 3);
    EXPECT_EQ(star->getRotation(), 45);
    EXPECT_EQ(star->getLocalZOrder(), 5);

    auto* title = find<Text>(root, "txt_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getFontSize(), 24);
    EXPECT_EQ(title->getTextColor(), Color4B(255, 0, 0, 255));
    // The width depends on the font, so the test asks just that the text was measured at all.
    EXPECT_GT(title->getContentSize().width, 0);

    Widget* plain = Helper::seekWidgetByName(root, "plain");
    ASSERT_NE(plain, nullptr);
    // A dynamic_cast to Widget would also succeed for a Button or a Layout; comparing typeid
    // proves that the object is exactly the base class.
    EXPECT_EQ(typeid(*plain), typeid(Widget));
    EXPECT_FALSE(plain->isVisible());
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_EQ(plain->getContentSize(), Size(20, 20));

    auto* panel = find<Layout>(root, "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLayoutType(), Layout::Type::RELATIVE);
    EXPECT_TRUE(panel->isClippingEnabled());
    // This is the size of the star picture, not of the panel, so it shows that the background
    // picture was really loaded.
    EXPECT_EQ(panel->getBackGroundImageTextureSize(), Size(30, 30));
    auto* close = find<Button>(panel, "btn_close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), panel);
    // Top-right corner inset by (right 20, top 10): centre at
    // (640 - 20 - 40, 200 - 10 - 20).
    EXPECT_EQ(close->getPosition(), Vec2(580, 170));

    auto* scroll = find<ScrollView>(root, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isClippingEnabled());
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1000, 100));
    auto* inScroll = find<Button>(root, "btn_in_scroll");
    ASSERT_NE(inScroll, nullptr);
    // A child listed under a scroll view in the file ends up in its inner container, not directly
    // under the view, so code that walks up from such a child meets the container first.
    EXPECT_EQ(inScroll->getParent(), scroll->getInnerContainer());

    auto* list = find<ListView>(root, "list");
    ASSERT_NE(list, nullptr);
    // Stops the test here if the count is wrong, since the next lines index items 0 and 1.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(0)->getName(), "item_0");
    // The first item's centre is at half its width, 15; the second follows at 30 + 10 + 15 = 55.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(15, 40));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(55, 40));  // 30 wide, 10 apart
}

TEST_F(LayoutReaderTest, LookupsAreDepthFirstPreOrderFromTheRoot) {
    // The tree is not put on the scene: lookups need no running parent. No frame runs in this test
    // either, so the pool does not let go of the root while it is in use.
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("ui/all_widgets.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);  // the root itself counts
    auto* dup = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "dup"));
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->getString(), "inner");  // inside "panel", before the later sibling
    EXPECT_EQ(Helper::seekWidgetByTag(root, 11)->getName(), "btn_play");
    EXPECT_EQ(Helper::seekWidgetByName(root, "nobody"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 999), nullptr);
    // Kinds are told apart by type, and a wrong-kind cast is null.
    EXPECT_EQ(dynamic_cast<Button*>(Helper::seekWidgetByName(root, "img_star")), nullptr);
}

// A picture that cannot be found is not an error of the file. The button is still built and
// remembers the name it was given, but as its size comes from the picture and the file sets none,
// it stays 0 x 0.
TEST_F(LayoutReaderTest, AMissingPictureLeavesTheWidgetWithoutIt) {
    put("ui/missing_pic.json",
        R"({"root": {"kind": "Layout", "children": [{"kind": "Button", "name": "b", "normal": "ui/none.png"}]}})");
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("ui/missing_pic.json");
    ASSERT_NE(root, nullptr);
    auto* b = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    EXPECT_EQ(b->getNormalFile(), "ui/none.png");
}

// A screen taller than the authored box, as a 9:16 phone gives the game.
class FittedLayoutTest : public LayoutReaderTest {
protected:
    salon_test::Harness::Options options() const override {
        // Frame and design size are equal, so points and pixels match one to one. The visible
        // height of 1138 is 178 more than the 960 the files are authored for, and that difference
        // is what the test looks for.
        salon_test::Harness::Options o;
        o.frameSize = Size(640, 1138);
        o.designSize = Size(640, 1138);
        return o;
    }
};

// With the mark, the root takes the visible size on loading, while its children are first placed
// as if it were still 960 high. The first visit then lays them out against the real height, so a
// child held to the top moves up by 178 and one held to the bottom stays.
TEST_F(FittedLayoutTest, AFittedFileStandsInItsBoxUntilTheFirstFrameThenHoldsToTheVisibleEdges) {
    // The button "top" has both a position and a relative rule, which shows which of them wins at
    // each stage; "free" has a position alone and must not move.
    put("ui/fitted.json", R"({"fitVisible": true, "root": {"kind": "Layout", "size": [640, 960],
        "layoutType": "relative", "children": [
        {"kind": "Button", "name": "top", "position": [5, 5], "normal": "ui/btn_n.png",
         "layout": {"type": "relative", "align": "PARENT_TOP_LEFT", "margin": [10, 14, 0, 0]}},
        {"kind": "Button", "name": "bottom", "normal": "ui/btn_n.png",
         "layout": {"type": "relative", "align": "PARENT_RIGHT_BOTTOM", "margin": [0, 0, 10, 20]}},
        {"kind": "Button", "name": "free", "position": [300, 400], "normal": "ui/btn_n.png"}]}})");
    // The same panel and "top" button without the mark, as the control case.
    put("ui/unfitted.json", R"({"root": {"kind": "Layout", "size": [640, 960], "layoutType": "relative",
        "children": [{"kind": "Button", "name": "top", "position": [5, 5], "normal": "ui/btn_n.png",
         "layout": {"type": "relative", "align": "PARENT_TOP_LEFT", "margin": [10, 14, 0, 0]}}]}})");
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("ui/fitted.json");
    ASSERT_NE(root, nullptr);
    Widget* plain = GUIReader::getInstance()->widgetFromJsonFile("ui/unfitted.json");
    ASSERT_NE(plain, nullptr);
    EXPECT_DOUBLE_EQ(root->getContentSize().width, 640);
    EXPECT_DOUBLE_EQ(root->getContentSize().height, 1138);
    // Before any frame: placed in the authored 640 x 960 box (80 x 40 buttons).
    EXPECT_EQ(find<Button>(root, "top")->getPosition(), Vec2(50, 926));
    // x is 640 - 10 - 40 and y is 20 + 20. Neither depends on the height, so the values are the
    // same after the frame.
    EXPECT_EQ(find<Button>(root, "bottom")->getPosition(), Vec2(590, 40));
    EXPECT_EQ(find<Button>(root, "free")->getPosition(), Vec2(300, 400));
    // Without the mark the relative rule is not applied on loading, so the position from the file
    // stands until the first visit.
    EXPECT_EQ(find<Button>(plain, "top")->getPosition(), Vec2(5, 5));

    scene->addChild(root);
    scene->addChild(plain);
    h->step();
    // The top edge is now at 1138: 1138 - 14 - 20 = 1104, against 960 - 14 - 20 = 926 before the
    // frame.
    EXPECT_EQ(find<Button>(root, "top")->getPosition(), Vec2(50, 1104));
    EXPECT_EQ(find<Button>(root, "bottom")->getPosition(), Vec2(590, 40));
    EXPECT_EQ(find<Button>(root, "free")->getPosition(), Vec2(300, 400));
    // Without the mark the panel keeps its authored size.
    EXPECT_EQ(find<Button>(plain, "top")->getPosition(), Vec2(50, 926));
}

struct BadLayout {
    // Used in the file name and as the test name's suffix, so it must be unique and made of
    // letters, digits and underscores, as the test framework demands.
    const char* label;
    const char* text;  // nullptr: no file at all
    const char* reason;
};
// Found by the framework through the namespace of BadLayout, so it has to stay beside the struct.
// Without it a failure would print the raw bytes of the three pointers.
void PrintTo(const BadLayout& c, std::ostream* os) { *os << c.label; }

// Takes the parameter interface alone, because the fixture already descends from the framework's
// test class and a second copy of that base would be ambiguous.
class BadLayoutTest : public LayoutReaderTest, public ::testing::WithParamInterface<BadLayout> {};

TEST_P(BadLayoutTest, GivesNullAndOneLogLine) {
    const BadLayout& c = GetParam();
    std::string path = std::string("ui/bad_") + c.label + ".json";
    // Null leaves the file out altogether, while an empty text still creates a file of no bytes;
    // the two cases expect different reasons.
    if (c.text) put(path, c.text);
    // Set-up may have logged something already; the counts below must cover the load alone.
    h->log().clear();
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(path);
    EXPECT_EQ(root, nullptr);
    // Exactly one, not at least one: an error found deep in the tree, as in root.children[0].text,
    // must not be reported again by each level above it.
    EXPECT_EQ(logCount("GUIReader"), 1);
    EXPECT_EQ(logCount(path), 1);
    EXPECT_EQ(logCount(c.reason), 1) << testing::PrintToString(h->log().texts());
    h->step();  // whatever was half built goes with the pool
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLayoutTest,
    ::testing::Values(
        BadLayout{"missing", nullptr, "no such file"}, BadLayout{"empty", "", "empty file"},
        BadLayout{"truncated", R"({"root": {"kind": "Layout", "children": [{"kind": "Butt)", "not valid JSON"},
        BadLayout{"malformed", "<layout/>", "not valid JSON"},
        BadLayout{"not_object", "[1, 2]", "expected an object"},
        BadLayout{"no_root", R"({"version": 1})", "no \"root\""},
        BadLayout{"unknown_kind", R"({"root": {"kind": "Slider"}})", "unknown widget kind 'Slider'"},
        BadLayout{"bad_type", R"({"root": {"kind": "Layout", "children": [{"kind": "Text", "text": 5}]}})",
                  "root.children[0].text: expected a string"},
        BadLayout{"bad_position", R"({"root": {"kind": "Widget", "position": [1]}})", "position: expected [a, b]"},
        BadLayout{"unknown_property", R"({"root": {"kind": "Widget", "sise": [1, 2]}})", "unknown property 'sise'"},
        BadLayout{"bad_opacity", R"({"root": {"kind": "Widget", "opacity": 300}})", "opacity: out of range"},
        BadLayout{"fit_not_bool", R"({"fitVisible": 1, "root": {"kind": "Layout"}})",
                  "fitVisible: expected true or false"},
        BadLayout{"fit_not_panel", R"({"fitVisible": true, "root": {"kind": "Button"}})",
                  "only a panel root can fit"},
        BadLayout{"bad_align", R"({"root": {"kind": "Widget", "layout": {"type": "relative", "align": "UP"}}})",
                  "unknown value 'UP'"}),
    [](const ::testing::TestParamInfo<BadLayout>& i) { return std::string(i.param.label); });

}  // namespace
