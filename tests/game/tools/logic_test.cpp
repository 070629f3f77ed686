// The operate logic base through whole presses on a tool: the loop sound
// from the start of a use to its end (also on cancel), the click sound of a
// click, the particle shown at the action point during a use and parked
// hidden between presses, a second refresh, the results list, switched-off
// effects, and the logic events' payload.
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "engine/particles/ParticleSystemQuad.h"

using namespace engine;

namespace tools_test {
namespace {

// Drives one tool with the plain OperateLogic through whole presses and checks the outcome in
// three places: the sound engine's record of calls, the particle node and the logic's own fields.
// Its data comes from the ToolBean bound in SetUp, which names the loop sound, the click sound and
// the particle. A press shorter than the start delay ends as a click; one held for the delay
// becomes a use that lasts until release or cancel. The sound record is a singleton, so a test
// clears it before the step it wants to judge alone.
std::string particlePlist() { return salon_test::dotPlist(10, -1, 1); }

class LogicTest : public ToolTest {
protected:
    // The record is filled before setLogicData, because binding it is what builds the particle:
    // the first test finds one without calling dataRefresh. The sound record is cleared last, so
    // that every test starts with an empty list of calls.
    void SetUp() override {
        ToolTest::SetUp();
        putPicture("particle/dot.png", 4, 4);
        put("particle/p.plist", particlePlist());
        tool = makeTool(1, Vec2(100, 100), "OperateLogic");
        tool->setActionPoint(Vec2(0, 1));  // top-left corner of the use picture
        record = ToolBean::create();
        record->particle = "particle/p.plist";
        record->soundLoop = "sound/loop.mp3";
        record->soundClick = "sound/click.mp3";
        record->boneName = "{a,b}";
        tool->setLogicData(record);
        logic = tool->m_pLogic;
        SimpleAudioEngine::getInstance()->clearRecord();
    }
    void holdUntilStart() { h->advance(ToolManager::kStartDelay); }
    // Flattens the sound record into strings in call order and drops calls of other kinds. A play
    // shows its path and loop flag, a stop shows the id, so a test can tell which sound was
    // stopped.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& c : SimpleAudioEngine::getInstance()->record()) {
            if (c.call == "playEffect")
                out.push_back("play " + c.path + (c.loop ? " loop" : ""));
            else if (c.call == "stopEffect")
                out.push_back("stop " + std::to_string(c.id));
            else if (c.call == "stopAllEffects")
                out.push_back("stop all");
        }
        return out;
    }
    // Runs through the whole record so that the last play wins; 0 means nothing was played.
    unsigned lastPlayId() const {
        unsigned id = 0;
        for (const auto& c : SimpleAudioEngine::getInstance()->record())
            if (c.call == "playEffect") id = c.id;
        return id;
    }

    Tool* tool = nullptr;
    ToolBean* record = nullptr;
    OperateLogic* logic = nullptr;
};

TEST_F(LogicTest, TheRecordMakesAParticleParkedHiddenInTheContentLayer) {
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->m_pData, record);
    ASSERT_NE(logic->m_pParticle, nullptr);
    EXPECT_EQ(logic->m_pParticle->getParent(), content);
    EXPECT_FALSE(logic->m_pParticle->isVisible());
    EXPECT_EQ(logic->m_pParticle->getPosition(), Vec2(-100, -100));
}

TEST_F(LogicTest, AUsePlaysTheLoopSoundAndShowsTheParticleAtTheActionPoint) {
    h->touchDown(100, 100);
    holdUntilStart();
    const unsigned id = lastPlayId();
    // Starting the loop first silences all other effects. The click sound further down does so
    // without a "stop all".
    EXPECT_EQ(calls(), (std::vector<std::string>{"stop all", "play sound/loop.mp3 loop"}));
    EXPECT_EQ(logic->m_nLoopSoundId, id);
    EXPECT_TRUE(logic->m_pParticle->isVisible());
    EXPECT_EQ(logic->m_pParticle->getPosition(), tool->getActionPos());
    // Three moves are needed. The first two add up to 12 points, which only passes the ten-point
    // threshold and leaves the tool in place; the third is the first one it follows.
    h->touchMove(106, 100);
    h->touchMove(112, 100);
    h->touchMove(140, 120);
    const Vec2 action = tool->getActionPos();
    // The use picture is centred on the finger at (140, 120), and its top-left corner lies 30 left
    // and 40 up, at (110, 160).
    EXPECT_NEAR(action.x, 140 - 30, 1e-9);
    EXPECT_NEAR(action.y, 120 + 40, 1e-9);
    EXPECT_EQ(logic->m_pParticle->getPosition(), action);
    SimpleAudioEngine::getInstance()->clearRecord();
    h->touchUp(140, 120);
    EXPECT_EQ(calls(), std::vector<std::string>{"stop " + std::to_string(id)});
    EXPECT_FALSE(logic->m_pParticle->isVisible());
    EXPECT_EQ(logic->m_pParticle->getPosition(), Vec2(-100, -100));
}

TEST_F(LogicTest, AClickPlaysOnlyTheClickSound) {
    h->tap(100, 100);
    EXPECT_EQ(calls(), std::vector<std::string>{"play sound/click.mp3"});
    EXPECT_FALSE(logic->m_pParticle->isVisible());
    // An id of 0 means that no loop was started, unlike the id kept when effects are switched off.
    EXPECT_EQ(logic->m_nLoopSoundId, 0u);
}

TEST_F(LogicTest, ACancelledUseStillStopsTheLoopAndHidesTheParticle) {
    h->touchDown(100, 100);
    holdUntilStart();
    const unsigned id = lastPlayId();
    SimpleAudioEngine::getInstance()->clearRecord();
    h->touchCancel(100, 100);
    EXPECT_EQ(calls(), std::vector<std::string>{"stop " + std::to_string(id)});
    EXPECT_FALSE(logic->m_pParticle->isVisible());
}

TEST_F(LogicTest, ASecondRefreshMakesANewParticleAndLeavesTheOldOneHidden) {
    ParticleSystemQuad* first = logic->m_pParticle;
    // Held so that the old particle can still be examined should the refresh drop it.
    first->retain();
    logic->dataRefresh();
    EXPECT_NE(logic->m_pParticle, first);
    EXPECT_EQ(first->getParent(), content);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getPosition(), Vec2(-100, -100));
    first->release();
    // A record without particle, or with one that cannot be read, adds none.
    record->particle = "";
    // An empty name leaves the current particle in place, while a name that cannot be read sets
    // the field to null and logs one line.
    ParticleSystemQuad* kept = logic->m_pParticle;
    logic->dataRefresh();
    EXPECT_EQ(logic->m_pParticle, kept);
    record->particle = "particle/none.plist";
    h->log().clear();
    logic->dataRefresh();
    EXPECT_EQ(logic->m_pParticle, nullptr);
    EXPECT_EQ(h->log().texts().size(), 1u);
    // Begin and end must both cope with the null particle here; the press passes if it simply
    // completes.
    h->touchDown(100, 100);
    holdUntilStart();
    h->touchUp(100, 100);  // the particle steps are skipped
}

TEST_F(LogicTest, TheResultsListKeepsEachNodeOnce) {
    Node* a = Node::create();
    Node* b = Node::create();
    logic->addResult(a);
    logic->addResult(b);
    logic->addResult(a);
    logic->addResult(nullptr);
    EXPECT_EQ(logic->m_vResults.size(), 2u);
    // Read before any frame runs, since the pool would then drain and the count would fall to 1.
    EXPECT_EQ(a->getReferenceCount(), 2u);  // the pool's and the list's
}

TEST_F(LogicTest, WithEffectsSwitchedOffTheLogicKeepsTheNoSoundId) {
    // The switch sits in a shared singleton, so it is turned back on at the end or later tests
    // would hear no effects.
    AudioUtil::getInstance()->closeAllEffect();
    h->touchDown(100, 100);
    holdUntilStart();
    EXPECT_EQ(logic->m_nLoopSoundId, static_cast<unsigned int>(-1));
    h->touchUp(100, 100);  // stopping it is harmless
    AudioUtil::getInstance()->openAllEffect();
}

TEST_F(LogicTest, TheBaseLogicSendsNoEventAndAnEventsPayloadLivesForTheDispatch) {
    std::vector<std::string> heard;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const char* name : {"logic_begin", "logic_move", "logic_done"}) {
        // The payload is read and copied into strings inside the callback, because the pointer is
        // good only while the event is being dispatched.
        auto* listener = EventListenerCustom::create(name, [&heard, this, name](EventCustom* e) {
            auto* data = static_cast<LogicData*>(e->getUserData());
            heard.push_back(std::string(name) + ":" + data->name + (data->tool == tool ? ":tool" : ":other"));
        });
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
    }
    h->touchDown(100, 100);
    holdUntilStart();
    h->touchMove(120, 100);
    h->touchMove(130, 100);
    h->touchUp(130, 100);
    h->tap(100, 100);
    EXPECT_TRUE(heard.empty());
    // Sending one event by hand proves that the listeners work, so the empty list above means
    // silence and not deaf listeners. The result is there without a frame, as the dispatch is
    // immediate.
    logic->sendLogicEvent("logic_done", record->boneName);
    EXPECT_EQ(heard, std::vector<std::string>{"logic_done:{a,b}:tool"});
}

TEST_F(LogicTest, TheLogicGoesWithItsToolAndLeavesItsParticleInTheScene) {
    ParticleSystemQuad* particle = logic->m_pParticle;
    h->step();  // the pool lets go of what it held
    // From here the owners let go one by one: the manager, then the parent, until only this
    // reference is left. Releasing it frees the tool together with its logic.
    tool->retain();
    manager->clear(true);
    tool->removeFromParent();
    EXPECT_EQ(tool->getReferenceCount(), 1u);
    tool->release();
    EXPECT_EQ(particle->getParent(), content);
    // A count of 1 shows that the logic leaves no reference of its own behind.
    EXPECT_EQ(particle->getReferenceCount(), 1u);  // the scene's
}

}  // namespace
}  // namespace tools_test
