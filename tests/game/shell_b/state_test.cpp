// The game state that outlives scenes and the reward progress kept in the
// user-defaults store across restarts of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "ShellFixture.h"
#include "communal/GameData.h"
#include "communal/GameDataAccess.h"
#include "engine/armature/Armature.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

using Worn = std::vector<std::tuple<std::string, int, bool>>;
using Choice = std::map<std::string, int>;

// Checks run in a fresh copy of the test program, where this is the first
// use of the singleton. Returns what differs.
std::string freshStateMismatches() {
    // Each difference adds a word, so one run reports them together; an empty string means a
    // match.
    std::string bad;
    GameData* d = GameData::getInstance();
    // Returns at once, as the checks below dereference the pointer.
    if (!d) return "no instance";
    if (d->getModelId() != 0) bad += " model";
    if (d->getEyeId() || d->getHairId() || d->getEarringId() || d->getNecklaceId() || d->getHeadwearId()) bad += " ids";
    if (!d->getDefaultChoose().empty()) bad += " chosen";
    // One row per model, each with an item for the 11 categories.
    if (d->getDefaultClothes().size() != 4) bad += " defaults";
    for (const auto& m : d->getDefaultClothes())
        if (m.size() != 11) bad += " default-size";
    if (d->getMakeUpSprite() || d->getEyeShadowSprite() || d->getMakeUpRender() || d->getGameArmature())
        bad += " objects";
    return bad;
}

TEST(GameDataFresh, StateRightAfterGetInstance) {
    // The threadsafe style starts the test program anew for the child. A plain fork would inherit
    // a singleton that earlier tests had already used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit by itself with code 0. The pattern also wants the newline right after
    // the colon, so any listed difference breaks the match and shows up in the failure message.
    EXPECT_EXIT(
        {
            std::string bad = freshStateMismatches();
            std::fprintf(stderr, "mismatch:%s\n", bad.c_str());
            std::exit(bad.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "mismatch:\n");
}

// GameData is a singleton shared by the tests of this process, so it is emptied both before and
// after each one.
class GameDataTest : public shell_b::ShellTest {
protected:
    void SetUp() override {
        shell_b::ShellTest::SetUp();
        d = GameData::getInstance();
        // clearAllData leaves the armature and both sprites alone, which is why they are dropped
        // separately. The armature needs its own clear call because setting it to null is ignored.
        d->clearAllData();
        d->clearGameArmature();
        d->setMakeUpSprite(nullptr);
        d->setEyeShadowSprite(nullptr);
    }
    // The held objects are let go before the base class takes the harness down, so the singleton
    // carries no reference into the next test.
    void TearDown() override {
        d->clearAllData();
        d->clearGameArmature();
        d->setMakeUpSprite(nullptr);
        d->setEyeShadowSprite(nullptr);
        shell_b::ShellTest::TearDown();
    }
    // Records the callback's calls in order. As a side effect it fills the chosen items, so tests
    // call it before reading getDefaultChoose.
    Worn dress(int model) {
        Worn worn;
        d->setDefaultClothes(model, [&](const std::string& c, int item, bool wear) { worn.emplace_back(c, item, wear); });
        return worn;
    }
    GameData* d = nullptr;
};

TEST_F(GameDataTest, CategoriesInTheirOrder) {
    const std::vector<std::string> want = {"hair",     "top",      "bottom",  "dress", "suits", "glove",
                                           "headwear", "necklace", "earings", "bag",   "shoes"};
    // Comparing whole vectors pins the number of names as well as their order.
    EXPECT_EQ(std::vector<std::string>(std::begin(names), std::end(names)), want);
}

TEST_F(GameDataTest, DefaultOutfitOfEachModel) {
    struct Case {
        int model;
        // The expected callback calls, in order; the numbers after it are the items then found as
        // chosen.
        Worn worn;
        int hair, top, bottom, shoes;
    };
    const Case cases[] = {
        {0, {{"hair", 6, true}, {"top", 4, true}, {"bottom", 5, true}, {"shoes", 3, true}}, 6, 4, 5, 3},
        {1, {{"hair", 1, true}, {"top", 1, true}, {"bottom", 4, true}, {"shoes", 4, true}}, 1, 1, 4, 4},
        {2, {{"hair", 7, true}, {"top", 4, true}, {"bottom", 5, true}, {"shoes", 2, true}}, 7, 4, 5, 2},
        {3, {{"hair", 3, true}, {"top", 4, true}, {"bottom", 5, true}, {"shoes", 2, true}}, 3, 4, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Without this, choices left by the previous model could hide an entry that the current
        // one fails to set.
        d->clearAllData();
        // Model 1 wears top 1, the same number an unworn category starts on, so only the callback
        // tells worn from unworn.
        EXPECT_EQ(dress(c.model), c.worn);
        // Categories nobody wears start on their first item.
        Choice want = {{"hair", c.hair}, {"top", c.top}, {"bottom", c.bottom}, {"dress", 1},  {"suits", 1},
                       {"glove", 1},     {"headwear", 1}, {"necklace", 1},     {"earings", 1}, {"bag", 1},
                       {"shoes", c.shoes}};
        EXPECT_EQ(d->getDefaultChoose(), want);
    }
}

TEST_F(GameDataTest, PutChooseInsertsOrOverwrites) {
    dress(0);
    d->putChoose("top", 2);
    d->putChoose("wings", 9);
    Choice chosen = d->getDefaultChoose();
    EXPECT_EQ(chosen["top"], 2);
    EXPECT_EQ(chosen["wings"], 9);
    // The 11 categories from dress plus "wings"; "top" was overwritten and adds nothing.
    EXPECT_EQ(chosen.size(), 12u);
    // A copy: changing it changes nothing held.
    chosen["top"] = 7;
    EXPECT_EQ(d->getDefaultChoose()["top"], 2);
}

TEST_F(GameDataTest, ClearAllDataStartsANewGameButKeepsTheDefaultsAndPictures) {
    Sprite* makeUp = Sprite::create();
    Sprite* shadow = Sprite::create();
    Armature* dressed = Armature::create();
    RenderTexture* canvas = RenderTexture::create(8, 8);
    ASSERT_TRUE(makeUp && shadow && dressed && canvas);
    d->setMakeUpSprite(makeUp);
    d->setEyeShadowSprite(shadow);
    d->setGameArmature(dressed);
    d->setMakeUpRender(canvas);
    // Counted after the setter, so it includes the reference held by GameData. The retain below
    // adds one and clearAllData must take one away, which brings the count back to this value. No
    // frame is stepped in between, as the pool would then release its own reference and upset the
    // sum.
    const unsigned canvasRefs = canvas->getReferenceCount();
    canvas->retain();  // watch it being let go
    // Values other than zero, so that a field left uncleared shows.
    d->setModelId(3);
    d->setEyeId(2);
    d->setHairId(3);
    d->setEarringId(4);
    d->setNecklaceId(5);
    d->setHeadwearId(6);
    dress(3);
    // A copy taken before the clear, to compare the table with afterwards.
    const auto defaults = d->getDefaultClothes();

    d->clearAllData();
    EXPECT_EQ(d->getModelId(), 0);
    EXPECT_EQ(d->getEyeId() + d->getHairId() + d->getEarringId() + d->getNecklaceId() + d->getHeadwearId(), 0);
    EXPECT_TRUE(d->getDefaultChoose().empty());
    EXPECT_EQ(d->getMakeUpRender(), nullptr);
    EXPECT_EQ(canvas->getReferenceCount(), canvasRefs);  // our extra one only
    // Gives back the extra reference taken above; otherwise the texture would leak.
    canvas->release();
    EXPECT_EQ(d->getDefaultClothes(), defaults);
    EXPECT_EQ(d->getMakeUpSprite(), makeUp);
    EXPECT_EQ(d->getEyeShadowSprite(), shadow);
    EXPECT_EQ(d->getGameArmature(), dressed);
    // The table is still there to dress the next model.
    EXPECT_EQ(dress(1).size(), 4u);
    EXPECT_EQ(d->getDefaultChoose().size(), 11u);
}

TEST_F(GameDataTest, ClearMakeUpDataKeepsTheModel) {
    // Differs from the 0 that clearAllData leaves, so a model reset by mistake would be noticed.
    d->setModelId(2);
    d->setEyeId(1);
    d->setHairId(1);
    d->setEarringId(1);
    d->setNecklaceId(1);
    d->setHeadwearId(1);
    d->clearMakeUpData();
    EXPECT_EQ(d->getModelId(), 2);
    EXPECT_EQ(d->getEyeId() + d->getHairId() + d->getEarringId() + d->getNecklaceId() + d->getHeadwearId(), 0);
}

// Each held object: set, set the same again, replace, and empty; the
// objects must live exactly as long as something holds them, across frames.
TEST_F(GameDataTest, SettersGivenTheObjectTheyHoldKeepIt) {
    // Hides the concrete type behind Ref, so one loop can put the four holders through the same
    // steps.
    struct Slot {
        const char* what;
        std::function<Ref*()> make;
        std::function<void(Ref*)> set;
        std::function<Ref*()> get;
        std::function<void()> empty;
    };
    // The way to empty a slot differs: the sprites take null, the armature has clearGameArmature,
    // and the render texture goes with clearAllData.
    const std::vector<Slot> slots = {
        {"make-up sprite", [] { return Sprite::create(); },
         [this](Ref* r) { d->setMakeUpSprite(static_cast<Sprite*>(r)); }, [this] { return d->getMakeUpSprite(); },
         [this] { d->setMakeUpSprite(nullptr); }},
        {"eye-shadow sprite", [] { return Sprite::create(); },
         [this](Ref* r) { d->setEyeShadowSprite(static_cast<Sprite*>(r)); },
         [this] { return d->getEyeShadowSprite(); }, [this] { d->setEyeShadowSprite(nullptr); }},
        {"armature", [] { return Armature::create(); },
         [this](Ref* r) { d->setGameArmature(static_cast<Armature*>(r)); }, [this] { return d->getGameArmature(); },
         [this] { d->clearGameArmature(); }},
        {"render texture", [] { return RenderTexture::create(4, 4); },
         [this](Ref* r) { d->setMakeUpRender(static_cast<RenderTexture*>(r)); },
         [this] { return d->getMakeUpRender(); }, [this] { d->clearAllData(); }},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.what);
        // Taken per slot; the count must return to it at the end, which shows that neither object
        // leaked.
        const long before = Ref::liveCount();
        Ref* first = s.make();
        ASSERT_NE(first, nullptr);
        s.set(first);
        h->step();  // the pool lets go of the created reference
        // Only the slot's own reference is left. The test stops here on a mismatch, because the
        // object may already be gone.
        ASSERT_EQ(first->getReferenceCount(), 1u);
        // A setter that released the old object before retaining the new one would take the count
        // from 1 to 0 here and destroy the object it is about to keep.
        s.set(first);  // the same object again
        EXPECT_EQ(first->getReferenceCount(), 1u);
        h->step();
        EXPECT_EQ(s.get(), first);
        EXPECT_EQ(first->getReferenceCount(), 1u);

        Ref* second = s.make();
        // Raises the count to 2, so that after the replacement it reads 1. Without it the object
        // would be freed and the next look at its count would read dead memory.
        first->retain();  // to see the slot let go of it
        s.set(second);
        EXPECT_EQ(s.get(), second);
        EXPECT_EQ(first->getReferenceCount(), 1u);
        first->release();
        h->step();
        EXPECT_EQ(second->getReferenceCount(), 1u);
        s.empty();
        EXPECT_EQ(s.get(), nullptr);
        // Lets the pool drop anything released through it before the objects are counted.
        h->step();
        EXPECT_EQ(Ref::liveCount(), before);
    }
}

TEST_F(GameDataTest, ANullArmatureKeepsTheOneHeld) {
    Armature* dressed = Armature::create();
    d->setGameArmature(dressed);
    d->setGameArmature(nullptr);
    h->step();
    EXPECT_EQ(d->getGameArmature(), dressed);
    // The step has drained the creation reference, so the 1 left belongs to GameData.
    EXPECT_EQ(dressed->getReferenceCount(), 1u);
}

TEST_F(GameDataTest, AModelOutsideTheTableOrNoCallbackChangesNothing) {
    // The table has rows 0 to 3, so -1 and 4 lie just outside either end.
    for (int model : {-1, 4, 1000}) {
        EXPECT_TRUE(dress(model).empty());
        EXPECT_TRUE(d->getDefaultChoose().empty());
    }
    // A valid model this time: without a callback the choices must stay empty too.
    d->setDefaultClothes(0, nullptr);
    EXPECT_TRUE(d->getDefaultChoose().empty());
    // Three bad models and one missing callback, each logged once.
    EXPECT_EQ(h->log().count("setDefaultClothes"), 4);
}

// ---------------------------------------------------------------- stored progress

class RewardProgress : public shell_b::ShellTest {
protected:
    // The process dies and starts again: unflushed values are gone and the
    // store is read from its file.
    static void restart() { UserDefault::destroyInstance(); }
    // Fetched anew on each call, so no test keeps a pointer across a restart.
    static GameDataAccess* access() { return GameDataAccess::getInstance(); }
};

TEST_F(RewardProgress, FreshInstallHasNothingClaimed) {
    EXPECT_EQ(access()->getRewardNumber(), 0);
    EXPECT_EQ(access()->getLastRewardMillis(), 0);
    // Checked after the two reads above, so it also shows that reading creates no file.
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    EXPECT_FALSE(access()->getBannerLoaded());
}

TEST_F(RewardProgress, EveryWriteSurvivesARestartOfTheProcess) {
    const int64_t claim = 1767225600123LL;  // a current date, far above 32 bits
    access()->setRewardNumber(3);
    restart();  // killed right after the first write
    EXPECT_EQ(access()->getRewardNumber(), 3);
    access()->setRewardMillis(claim);
    restart();
    // The second write must not have dropped the first.
    EXPECT_EQ(access()->getRewardNumber(), 3);
    EXPECT_EQ(access()->getLastRewardMillis(), claim);
    // Stored as plain digits.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("key_rewarding_millis"), "1767225600123");
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("key_rewarding_num"), 3);

    // Nothing is cached: a value changed in the store under the object is
    // what it answers.
    UserDefault::getInstance()->setIntegerForKey("key_rewarding_num", 9);
    EXPECT_EQ(access()->getRewardNumber(), 9);
}

TEST_F(RewardProgress, AStoredTimeThatDoesNotParse) {
    struct Case {
        const char* stored;
        int64_t read;
    };
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "17x" gives 17. A number too large gives 0 rather than the largest 64-bit value.
    const Case cases[] = {
        {"", 0},          {"abc", 0},     {"  42", 42},  {"17x", 17}, {"-5", -5},
        {"99999999999999999999999", 0},  // beyond 64 bits: not a time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserDefault::getInstance()->setStringForKey("key_rewarding_millis", c.stored);
        // Restarting discards what is not in the file. Without the flush each case would read 0,
        // and those expecting 0 would pass for the wrong reason.
        UserDefault::getInstance()->flush();
        restart();
        EXPECT_EQ(access()->getLastRewardMillis(), c.read);
    }
}

TEST_F(RewardProgress, ACorruptStoreFileReadsAsFreshInstall) {
    // Good values go in first, so reading zeros later shows that the damaged file was what got
    // read.
    access()->setRewardNumber(5);
    access()->setRewardMillis(1767225600999LL);
    // Cuts the file off inside a tag. The stream is a temporary and closes at the end of this
    // statement, so the text is on disk before the restart.
    std::ofstream(UserDefault::getXMLFilePath(), std::ios::binary | std::ios::trunc) << "<userDefaultRoot><entr";
    restart();
    EXPECT_EQ(access()->getRewardNumber(), 0);
    EXPECT_EQ(access()->getLastRewardMillis(), 0);
    // The next claim replaces the broken file.
    access()->setRewardNumber(1);
    restart();
    EXPECT_EQ(access()->getRewardNumber(), 1);
}

}  // namespace
