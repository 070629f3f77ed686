// Sprite sheets through SpriteFrameCache: the usual plist layouts give the
// right rects on the right picture; bad sheets add nothing and say so once.
#include <string>
#include <vector>

#include "PixelFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using pixel_test::PixelTest;
using pixel_test::Rgba;

namespace {

// Wraps the body in the root dict of an XML plist. The body goes in unescaped, so it must already
// be well-formed key and value pairs.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// What the cache should answer for one frame name, compared field by field with the SpriteFrame
// getters.
struct FrameWant {
    std::string name;
    // As written in the sheet, also for rotated frames: b.png is rotated and still expects 10 x 6,
    // with width and height not swapped.
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

struct SheetCase {
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    std::string label;
    std::string sheetBody;  // inside the root dict
    // Must be the place where the loader will look. A textureFileName counts from the sheet's
    // folder, so pics/atlas.png in sheets/sheet.plist means sheets/pics/atlas.png; without one it
    // is the sheet's own path ending in .png.
    std::string picture;    // where the sheet's picture is written (relative to the root)
    std::vector<FrameWant> frames;
};
// GoogleTest finds this overload by argument type and prints the label instead of the raw bytes of
// the case.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.label; }

class SheetTest : public PixelTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetTest, FramesCarryTheirRectsOnTheSheetPicture) {
    const SheetCase& c = GetParam();
    // Written before the sheet is loaded, because loading needs the picture. 64 x 32 is large
    // enough for the frames of each case, and the returned full path is the texture's cache key
    // below.
    std::string pic = putSolidPng(c.picture, 64, 32, {10, 20, 30, 255});
    put("sheets/sheet.plist", plist(c.sheetBody));
    // Capturing starts after the files are written, so a line found here comes from loading the
    // sheet.
    LogCapture logs;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheets/sheet.plist");
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs.texts().empty()) << logs.texts().front();
    ASSERT_EQ(cache->getSpriteFrameCount(), c.frames.size());
    // Looking the texture up by the picture's full path shows that the sheet resolved its picture
    // to the file written above.
    Texture2D* tex = TextureCache::getInstance()->getTextureForKey(pic);
    ASSERT_NE(tex, nullptr);
    for (const FrameWant& w : c.frames) {
        SCOPED_TRACE(w.name);
        SpriteFrame* f = cache->getSpriteFrameByName(w.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), w.rect);
        EXPECT_EQ(f->isRotated(), w.rotated);
        EXPECT_EQ(f->getOffset(), w.offset);
        EXPECT_EQ(f->getOriginalSize(), w.original);
        // Compares pointers: the frames of a sheet share one texture rather than loading a copy
        // each.
        EXPECT_EQ(f->getTexture(), tex);
    }
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheets/sheet.plist"));
}

// Each case uses its own set of key names for the same data: frame and sourceSize, then separate
// x, y, width and height numbers, then textureRect and spriteSourceSize. The second has no
// metadata, so it also covers the sibling picture, and its originalHeight of -11 must come out as
// 11.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SheetTest,
    ::testing::Values(
        SheetCase{"Format2WithMetadata",
                  "<key>frames</key><dict>"
                  "<key>a.png</key><dict><key>frame</key><string>{{0,0},{16,8}}</string>"
                  "<key>offset</key><string>{1,-2}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{20,12}</string></dict>"
                  "<key>b.png</key><dict><key>frame</key><string>{{16,4},{10,6}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
                  "<key>sourceSize</key><string>{10,6}</string></dict>"
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>pics/atlas.png</string></dict>",
                  "sheets/pics/atlas.png",
                  {{"a.png", Rect(0, 0, 16, 8), false, Vec2(1, -2), Size(20, 12)},
                   {"b.png", Rect(16, 4, 10, 6), true, Vec2(0, 0), Size(10, 6)}}},
        SheetCase{"OldKeysNoMetadataUsesSiblingPicture",
                  "<key>frames</key><dict>"
                  "<key>c</key><dict><key>x</key><integer>2</integer><key>y</key><integer>3</integer>"
                  "<key>width</key><integer>5</integer><key>height</key><integer>7</integer>"
                  "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
                  "<key>originalWidth</key><integer>9</integer><key>originalHeight</key><integer>-11</integer></dict>"
                  "</dict>",
                  "sheets/sheet.png", {{"c", Rect(2, 3, 5, 7), false, Vec2(0.5, -1), Size(9, 11)}}},
        SheetCase{"Format3",
                  "<key>frames</key><dict>"
                  "<key>d.png</key><dict><key>textureRect</key><string>{{32,0},{8,16}}</string>"
                  "<key>spriteOffset</key><string>{-1,1}</string><key>textureRotated</key><true/>"
                  "<key>spriteSourceSize</key><string>{10,18}</string>"
                  "<key>aliases</key><array/></dict>"
                  "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
                  "<key>textureFileName</key><string>sheet.png</string></dict>",
                  "sheets/sheet.png", {{"d.png", Rect(32, 0, 8, 16), true, Vec2(-1, 1), Size(10, 18)}}}),
    [](const ::testing::TestParamInfo<SheetCase>& i) { return i.param.label; });

struct BadSheet {
    std::string label;
    // Gets the running test so that it can call put(), which works because the fixture's helpers
    // are public. Writing nothing is allowed and stands for a missing file.
    std::function<void(PixelTest*)> make;  // writes whatever "sheets/bad.plist" should be
};
void PrintTo(const BadSheet& c, std::ostream* os) { *os << c.label; }

class BadSheetTest : public PixelTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(BadSheetTest, AddsNothingAndLogsOneLine) {
    // The file is made before the capture starts, so the single line counted below can only come
    // from the load.
    GetParam().make(this);
    LogCapture logs;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/bad.plist");
    // Nothing may be added halfway: in the PictureMissing case the frame data itself is valid, yet
    // the count must stay 0.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(logs.texts().size(), 1u);
    // The line has to name the sheet itself. When the picture is missing, naming only bad.png
    // would not be enough.
    EXPECT_NE(logs.texts()[0].find("bad.plist"), std::string::npos) << logs.texts()[0];
}

// A valid frame list without metadata, so its picture would be sheets/bad.png. No case writes that
// file, which makes this body fail on the picture alone.
const std::string kGoodFrames =
    "<key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict></dict>";

// The cases fail at different stages: no file, no content, XML cut short, not XML at all, a
// readable plist without frames, and good frames without a picture.
INSTANTIATE_TEST_SUITE_P(
    Broken, BadSheetTest,
    ::testing::Values(
        BadSheet{"Missing", [](PixelTest*) {}},
        BadSheet{"Empty", [](PixelTest* t) { t->put("sheets/bad.plist", ""); }},
        BadSheet{"Truncated",
                 [](PixelTest* t) {
                     // Half of the text loses at least the closing tags, so the XML cannot be
                     // complete.
                     std::string full = plist(kGoodFrames);
                     t->put("sheets/bad.plist", full.substr(0, full.size() / 2));
                 }},
        BadSheet{"NotAPlist",
                 [](PixelTest* t) { t->put("sheets/bad.plist", "\x89PNG garbage {"); }},
        BadSheet{"NoFrames",
                 [](PixelTest* t) {
                     // Well-formed on purpose: parsing succeeds and only the absent frames key is
                     // left to cause the failure.
                     t->put("sheets/bad.plist", plist("<key>x</key><integer>1</integer>"));
                 }},
        BadSheet{"PictureMissing",
                 [](PixelTest* t) { t->put("sheets/bad.plist", plist(kGoodFrames)); }}),
    [](const ::testing::TestParamInfo<BadSheet>& i) { return i.param.label; });

class FrameCacheTest : public PixelTest {
protected:
    // Leaves three frames in the cache, r1 and r2 from one.plist and g1 from two.plist. Neither
    // sheet has metadata, so the pictures must be named one.png and two.png beside them.
    void loadTwoSheets() {
        putSolidPng("one.png", 8, 8, {255, 0, 0, 255});
        putSolidPng("two.png", 8, 8, {0, 255, 0, 255});
        put("one.plist", plist("<key>frames</key><dict>"
                               "<key>r1</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"
                               "<key>r2</key><dict><key>frame</key><string>{{4,4},{4,4}}</string></dict></dict>"));
        put("two.plist", plist("<key>frames</key><dict>"
                               "<key>g1</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>"));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("one.plist");
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("two.plist");
    }
};

TEST_F(FrameCacheTest, UnknownNameIsNullWithOneLogLine) {
    loadTwoSheets();
    // Created after the sheets are loaded, so only the failed lookup is counted.
    LogCapture logs;
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nope.png"), nullptr);
    ASSERT_EQ(logs.texts().size(), 1u);
    EXPECT_NE(logs.texts()[0].find("nope.png"), std::string::npos);
    // A failed lookup must not disturb the frames that are there: r1 still gives its own 4 x 4
    // rect.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("r1")->getTextureRect(), Rect(0, 0, 4, 4));
}

TEST_F(FrameCacheTest, RemovingBySheetAndUnusedKeepsWhatIsHeld) {
    loadTwoSheets();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_EQ(cache->getSpriteFrameCount(), 3u);

    // Removal goes by the sheet's path: both of its frames go, while g1 from the other sheet
    // stays.
    cache->removeSpriteFramesFromFile("one.plist");
    EXPECT_EQ(cache->findSpriteFrame("r1"), nullptr);
    EXPECT_EQ(cache->findSpriteFrame("r2"), nullptr);
    EXPECT_NE(cache->findSpriteFrame("g1"), nullptr);
    // Loading the sheet again brings its frames back.
    cache->addSpriteFramesWithFile("one.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);

    SpriteFrame* held = cache->getSpriteFrameByName("r2");
    // This extra reference is what marks r2 as in use; it must be taken before the unused frames
    // are removed.
    held->retain();
    frame(0);  // the frame's pool lets go of the new frames
    // A frame is unused when only the cache still refers to it. That holds for r1 and g1 after the
    // pool has let go, so of three frames only r2 remains.
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache->findSpriteFrame("r2"), held);
    // Balances the retain above, leaving the cache as the owner.
    held->release();
}

TEST_F(FrameCacheTest, LoadingTheSameSheetTwiceKeepsOneCopy) {
    loadTwoSheets();
    SpriteFrame* first = SpriteFrameCache::getInstance()->getSpriteFrameByName("r1");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("one.plist");
    // The pointer check is the telling one: replacing r1 with a new frame under the same name
    // would also leave the count at 3, but sprites and callers would then hold a different object
    // from the cache.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("r1"), first);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 3u);
}

}  // namespace
