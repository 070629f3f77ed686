// Particle systems from property lists, simulated by the real director
// frames: bad files give null and one log line, counts stay within
// maxParticles, finite systems end and remove themselves, runs repeat
// exactly, embedded pictures load, and particles reach the pixels.
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleData.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Label.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/PixelFixture.h"

using namespace engine;
using pixel_test::Canvas;
using pixel_test::PixelTest;
using pixel_test::Rgba;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;  // key -> "<real>..</real>" etc.

// std::to_string prints six decimals, so 0.25 becomes 0.250000 and a value below 0.0000005 is
// written as zero. Settings finer than that cannot be tested through this helper.
std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
// The text goes in unescaped, so it must not contain characters that mean something in XML, such
// as an ampersand or an opening angle bracket.
std::string str(const std::string& s) { return "<string>" + s + "</string>"; }

// A white, opaque, gravity-free emitter of `max` particles; `extra`
// entries override or add keys.
std::string emitterPlist(int max, double duration, double life, const Keys& extra = {}) {
    // Every variance here is zero and the speed is zero, so particles stay where they are born
    // unless a test overrides a key. Tests that check exact places, colours or pixels depend on
    // these defaults.
    Keys keys = {{"maxParticles", integer(max)},
                 {"duration", real(duration)},
                 {"particleLifespan", real(life)},
                 {"particleLifespanVariance", real(0)},
                 {"emitterType", integer(0)},
                 {"angle", real(90)},
                 {"angleVariance", real(0)},
                 {"speed", real(0)},
                 {"speedVariance", real(0)},
                 {"gravityx", real(0)},
                 {"gravityy", real(0)},
                 {"startParticleSize", real(4)},
                 {"finishParticleSize", real(-1)},
                 {"startColorRed", real(1)},
                 {"startColorGreen", real(1)},
                 {"startColorBlue", real(1)},
                 {"startColorAlpha", real(1)},
                 {"finishColorRed", real(1)},
                 {"finishColorGreen", real(1)},
                 {"finishColorBlue", real(1)},
                 {"finishColorAlpha", real(1)},
                 {"blendFuncSource", integer(1)},
                 {"blendFuncDestination", integer(771)},
                 {"sourcePositionx", real(0)},
                 {"sourcePositiony", real(0)}};
    // An extra entry overwrites a default in place, so a key appears once in the dictionary and
    // the result does not depend on how the parser treats duplicates. If extra itself names a key
    // twice, the later entry wins.
    for (const auto& e : extra) {
        bool replaced = false;
        for (auto& k : keys)
            if (k.first == e.first) {
                k.second = e.second;
                replaced = true;
            }
        // Appending to the list being searched lets a later extra entry with the same new key find
        // this one and replace it.
        if (!replaced) keys.push_back(e);
    }
    std::string body;
    for (const auto& k : keys) body += "<key>" + k.first + "</key>" + k.second + "\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>\n";
}

// Turns each three bytes into four characters of six bits. The bytes 0, 1, 2 form the number 258,
// whose six-bit groups are 0, 0, 4, 2, giving AAEC. Empty input gives an empty string.
std::string base64(const std::vector<unsigned char>& in) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // The bound is written as an addition because in.size() is unsigned: size minus two would wrap
    // to a huge number for inputs of zero or one byte.
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += a[v >> 18];
        out += a[(v >> 12) & 63];
        out += a[(v >> 6) & 63];
        out += a[v & 63];
        // A line holds 76 characters and the break makes it 77, so the remainder is 76 exactly at
        // each line end. Groups are four characters and 76 is a multiple of four, so the test
        // cannot step over that point. The decoder under test therefore has to skip line breaks.
        if (out.size() % 77 == 76) out += "\n";  // editors wrap their text
    }
    // After the loop i is the largest multiple of three that fits, leaving zero, one or two bytes.
    // One byte fills two characters and two bytes fill three, with equals signs padding to four:
    // the single byte 255 gives /w==. With nothing left, neither branch runs.
    if (i + 1 == in.size()) {
        unsigned v = in[i] << 16;
        out += a[v >> 18];
        out += a[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        unsigned v = (in[i] << 16) | (in[i + 1] << 8);
        out += a[v >> 18];
        out += a[(v >> 12) & 63];
        out += a[(v >> 6) & 63];
        out += "=";
    }
    return out;
}

// Compresses the whole input in a single deflate call. The checks are EXPECT because an ASSERT can
// only return from a function without a result; after a failure the helper carries on and returns
// whatever was produced.
std::vector<unsigned char> gzip(const std::vector<unsigned char>& in) {
    z_stream zs{};
    // Window bits of 15 ask for the largest window, and adding 16 makes zlib write a gzip header
    // and trailer instead of its own format.
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Z_FINISH reports Z_STREAM_END only if all output fits, so the buffer is sized from zlib's
    // upper bound before the call and cut to the real length afterwards.
    std::vector<unsigned char> out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<unsigned char*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

class ParticlesTest : public PixelTest {
protected:
    // Writes the text under the relative name and creates the system from that same name. The
    // result may be null, and no reference is taken here: a test that needs the system after it
    // leaves its parent must retain it.
    ParticleSystemQuad* load(const std::string& rel, const std::string& text) {
        put(rel, text);
        return ParticleSystemQuad::create(rel);
    }
    // Each call writes the same file name, so a later call replaces the earlier picture; callers
    // keep the returned bytes, not the file.
    std::vector<unsigned char> pngBytes(int w, int h) {
        std::string path = putSolidPng("tmp_pic.png", w, h, {255, 255, 255, 255});
        // Binary mode matters because the PNG signature contains a carriage return and line feed,
        // which text mode may alter on some platforms. The stream buffer iterators below likewise
        // keep bytes that look like white space.
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
};

struct BadFile {
    // Used as the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores, as googletest requires.
    std::string label;
    std::function<std::string(const std::string& good)> contents;  // null: no file at all
};
// googletest finds this by argument lookup, so it has to stay in the namespace of BadFile. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.label; }

class BadParticleFileTest : public ParticlesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadParticleFileTest, GivesNullAndOneLogLine) {
    const BadFile& c = GetParam();
    // The generator receives a valid list, so a case can damage it instead of writing its own. The
    // file is written before the log capture starts, which keeps the capture to lines logged by
    // create.
    if (c.contents) put("particle/bad.plist", c.contents(emitterPlist(10, 1, 1)));
    LogCapture logs;
    EXPECT_EQ(ParticleSystemQuad::create("particle/bad.plist"), nullptr);
    // This has to be an ASSERT, since the next line reads the first entry.
    ASSERT_EQ(logs.texts().size(), 1u);
    EXPECT_NE(logs.texts()[0].find("bad.plist"), std::string::npos) << logs.texts()[0];
}

// The cases fail at different depths: no file, a file of no bytes, text cut to its first third so
// the dictionary never closes, wrongly nested tags, bytes that are not XML, and two well-formed
// lists that lack usable content. The null function of Missing is what makes the test skip writing
// a file.
INSTANTIATE_TEST_SUITE_P(
    Broken, BadParticleFileTest,
    ::testing::Values(
        BadFile{"Missing", nullptr}, BadFile{"Empty", [](const std::string&) { return std::string(); }},
        BadFile{"Truncated", [](const std::string& g) { return g.substr(0, g.size() / 3); }},
        BadFile{"Malformed", [](const std::string&) { return std::string("<plist><dict><key>a</dict></plist>"); }},
        BadFile{"NotXml", [](const std::string&) { return std::string("\x1f\x8b\x08 binary junk"); }},
        BadFile{"EmptyDictionary",
                [](const std::string&) { return std::string("<plist version=\"1.0\"><dict/></plist>"); }},
        BadFile{"NoParticles",
                [](const std::string&) { return emitterPlist(0, 1, 1); }}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return i.param.label; });

TEST_F(ParticlesTest, ReadsTheEmitterKeys) {
    ParticleSystemQuad* p = load("particle/radius.plist",
                                 emitterPlist(30, 2.5, 1.5,
                                              {{"emitterType", integer(1)},
                                               {"maxRadius", real(40)},
                                               {"minRadius", real(5)},
                                               {"rotatePerSecond", real(90)},
                                               {"sourcePositionx", real(320)},
                                               {"sourcePositiony", real(640)},
                                               {"sourcePositionVariancex", real(7)},
                                               {"blendFuncSource", integer(770)},
                                               {"blendFuncDestination", integer(1)},
                                               {"positionType", integer(2)}}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 30);
    EXPECT_FLOAT_EQ(p->getDuration(), 2.5f);
    EXPECT_FLOAT_EQ(p->getLife(), 1.5f);
    // The list holds no emission rate; it is derived from the other two values, here 30 / 1.5 =
    // 20.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20.0f);  // max / life
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(p->getStartRadius(), 40);
    EXPECT_FLOAT_EQ(p->getEndRadius(), 5);
    EXPECT_FLOAT_EQ(p->getRotatePerSecond(), 90);
    EXPECT_EQ(p->getPosition(), Vec2(320, 640));  // the file places the emitter
    // Only the x variance is in the list, so the absent y variance must read as zero.
    EXPECT_EQ(p->getPosVar(), Vec2(7, 0));
    EXPECT_EQ(p->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_TRUE(p->isActive());
    // Loading alone emits nothing: the system is active, but no frame has run yet.
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticlesTest, CountStaysWithinMaxParticles) {
    // 10 particles living 5 s, emitted at 1000 a second: the system fills
    // at once and never holds more than 10.
    ParticleSystemQuad* p = load("particle/many.plist", emitterPlist(10, -1, 5));
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 2.0f);  // max / life
    // At the derived rate the system would need about five seconds to fill. At 1000 a second, 500
    // particles fall due in each half-second frame, so the limit is what holds the count down.
    p->setEmissionRate(1000);
    scene->addChild(p);
    int most = 0;
    // Sixty frames of 0.5 s cover 30 s, six lifetimes, so the limit is also checked while old
    // particles die and new ones take their slots.
    for (int i = 0; i < 60; ++i) {
        frame(0.5f);
        most = std::max(most, p->getParticleCount());
        ASSERT_LE(p->getParticleCount(), 10);
    }
    // Without this a system that emits nothing would pass the upper bound checks in the loop.
    EXPECT_EQ(most, 10);
    p->setTotalParticles(4);
    // Checked before another frame runs, so lowering the maximum must drop surplus particles at
    // once and not wait for them to die.
    EXPECT_LE(p->getParticleCount(), 4);
    frames(10, 0.5f);
    EXPECT_LE(p->getParticleCount(), 4);
    EXPECT_TRUE(p->isActive());  // duration -1 runs for ever
}

TEST_F(ParticlesTest, FiniteSystemEndsAndRemovesItselfAfterItsDuration) {
    // Emits for 0.5 s; the last particle dies 0.25 s after that.
    ParticleSystemQuad* p = load("particle/burst.plist", emitterPlist(20, 0.5, 0.25));
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    Node* layer = Node::create();
    scene->addChild(layer);
    layer->addChild(p, 32767);
    p->retain();  // to look at it after it has left
    double t = 0;
    const float dt = 1.0f / 60;
    double stoppedAt = -1, removedAt = -1;
    // The loop ends at the removal, or after two seconds if that never comes. In that case
    // removedAt stays at -1 and the time check below fails instead of the test hanging.
    for (int i = 0; i < 120 && removedAt < 0; ++i) {
        frame(dt);
        t += dt;
        if (stoppedAt < 0 && !p->isActive()) stoppedAt = t;
        if (p->getParent() == nullptr) removedAt = t;
        // While the system still has a parent it must be emitting or hold a particle. This pins
        // the removal to the very frame in which the last particle dies.
        if (removedAt < 0) {
            EXPECT_GT(p->getParticleCount() + (p->isActive() ? 1 : 0), 0);
        }
    }
    // The first step of a running system is the one after it was added.
    EXPECT_NEAR(stoppedAt, 0.5 + dt, 1.5 * dt);
    EXPECT_NEAR(removedAt, 0.75 + dt, 2.5 * dt);
    EXPECT_EQ(layer->getChildrenCount(), 0);
    EXPECT_EQ(p->getParticleCount(), 0);
    // The one reference left is the test's own, which shows that the layer gave up its reference
    // on removal. The release below then frees the system.
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->release();
}

TEST_F(ParticlesTest, WithoutAutoRemoveAFinishedSystemStays) {
    ParticleSystemQuad* p = load("particle/burst.plist", emitterPlist(5, 0.2, 0.1));
    scene->addChild(p);
    // One second is well past the 0.2 s of emission and the 0.1 s the last particle lives.
    frames(60, 1.0f / 60);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene);
    // Reset starts it again; stop ends the emission at once.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // Six frames are 0.1 s, half the duration, so the system is still emitting here and it is
    // stopSystem, not the end of its time, that makes it inactive below.
    frames(6, 1.0f / 60);
    EXPECT_GT(p->getParticleCount(), 0);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // Stopping ends emission but leaves live particles to age out, which takes at most their 0.1 s
    // life; half a second is ample.
    frames(30, 1.0f / 60);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene);
}

TEST_F(ParticlesTest, NotRunningMeansNotSimulated) {
    ParticleSystemQuad* p = load("particle/many.plist", emitterPlist(10, -1, 5));
    Node* holder = Node::create();
    // The holder has no parent while the frames run, so the test keeps it alive with its own
    // reference. That reference is given up only after the scene has taken the holder.
    holder->retain();
    holder->addChild(p);  // not in the running scene
    // Five seconds at the derived two particles a second would have filled the system, so a count
    // of zero means that no simulation took place.
    frames(10, 0.5f);
    EXPECT_EQ(p->getParticleCount(), 0);
    scene->addChild(holder);
    holder->release();
    frames(10, 0.5f);
    EXPECT_GT(p->getParticleCount(), 0);
}

TEST_F(ParticlesTest, RunsRepeatExactlyAndMoveByTheirSettings) {
    Keys moving = {{"speed", real(100)},           {"speedVariance", real(30)}, {"angleVariance", real(45)},
                   {"gravityy", real(-50)},        {"sourcePositionVariancex", real(10)},
                   {"startColorVarianceRed", real(0.5)}};
    put("particle/move.plist", emitterPlist(50, -1, 2, moving));
    auto run = [&] {
        ParticleSystemQuad* p = ParticleSystemQuad::create("particle/move.plist");
        scene->addChild(p);
        frames(30, 1.0f / 30);
        // The particles are copied out before the system leaves the scene, as removal may destroy
        // it. Removing it also keeps the first system from being simulated during the second run.
        std::vector<ParticleSystem::Particle> out = p->getParticles();
        p->removeFromParent();
        return out;
    };
    auto a = run();
    auto b = run();
    // Equal sizes are required before the loop uses one index for both lists. The rate is 50 / 2 =
    // 25 a second, so one second gives well over ten particles.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 10u);
    double sumY = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact comparison is intended: with speed, angle, place and colour all varied, two
        // systems made from the same file must still draw the same random values.
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].color, b[i].color);
        sumY += a[i].pos.y;
        // Gravity acts on y only, so the sideways speed keeps its starting value. At 45 degrees
        // from vertical it is at most 130 x 0.7071 = 91.9, and 0.71 rounds that up to 92.3.
        EXPECT_LE(std::fabs(a[i].dir.x), 130.0 * 0.71 + 1e-3);  // angle 90 +- 45, speed <= 130
    }
    // Even the slowest, most tilted particle starts upwards at 70 x 0.7071 = 49.5 and loses about
    // 25 units of height to gravity in the first second, so all are still above the emitter.
    EXPECT_GT(sumY / a.size(), 0);  // shot upwards
}

// Gravity mode with one particle and a known frame time: the radial
// acceleration pushes along the particle's place from the emitter, the
// tangential one turns it anticlockwise (a quarter turn from that
// direction), gravity adds on; speed is summed before the place moves.
// From (10, 0) at rest, frames of 0.1 s: radial 100 gives (11, 0), (13, 0),
// (16, 0); tangential 50 gives (10, 0.5), then along the turned direction of
// each new place.
TEST_F(ParticlesTest, GravityModePushesOutwardAndTurnsAnticlockwise) {
    struct Case {
        const char* name;
        double radial, tangential, gravityY;
        Vec2 after[3];
    };
    // Second tangential step: from (10, 0.5) the turned direction is (-0.049938, 0.998752). Times
    // 50 x 0.1 that adds (-0.2497, 4.9938) to the speed (0, 5), and a tenth of the new speed moves
    // the place to (9.975031, 1.499376). In the third case gravity takes 2 from the first upward
    // speed of 5, so y becomes 0.3.
    const Case cases[] = {
        {"radial", 100, 0, 0, {Vec2(11, 0), Vec2(13, 0), Vec2(16, 0)}},
        {"tangential", 0, 50, 0, {Vec2(10, 0.5), Vec2(9.975031, 1.499376), Vec2(9.875741, 2.993198)}},
        {"both and gravity", 100, 50, -20, {Vec2(11, 0.3), Vec2(12.985997, 0.927077), Vec2(15.933851, 1.924093)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("particle/turn.plist", emitterPlist(1, -1, 100,
                                                {{"radialAcceleration", real(c.radial)},
                                                 {"tangentialAcceleration", real(c.tangential)},
                                                 {"gravityy", real(c.gravityY)}}));
        ParticleSystemQuad* p = ParticleSystemQuad::create("particle/turn.plist");
        ASSERT_NE(p, nullptr);
        // The derived rate is 1 / 100 a second, which would keep the test waiting; at 100 a second
        // ten fall due in the first frame and the maximum admits one.
        p->setEmissionRate(100);  // the one particle comes in the first frame
        // The particle must start away from the emitter, because at the emitter itself there is no
        // outward direction to push along.
        p->setSourcePosition(Vec2(10, 0));
        scene->addChild(p);
        for (const Vec2& want : c.after) {
            frame(0.1f);
            ASSERT_EQ(p->getParticles().size(), 1u);
            EXPECT_NEAR(p->getParticles()[0].pos.x, want.x, 1e-4);
            EXPECT_NEAR(p->getParticles()[0].pos.y, want.y, 1e-4);
        }
        // The next case rewrites the same file and starts its own system, so this one leaves the
        // scene first.
        p->removeFromParent();
    }
}

TEST_F(ParticlesTest, TextureFromTheFileBesideTheListOrEmbedded) {
    // The pictures differ in size, 6 x 6 here and 5 x 3 for the embedded one, so the width tells
    // which source a texture came from.
    putSolidPng("particle/star.png", 6, 6, {255, 255, 255, 255});
    ParticleSystemQuad* beside =
        load("particle/beside.plist", emitterPlist(5, -1, 1, {{"textureFileName", str("star.png")}}));
    ASSERT_NE(beside, nullptr);
    ASSERT_NE(beside->getTexture(), nullptr);
    EXPECT_EQ(beside->getTexture()->getPixelsWide(), 6);

    // The loader has to undo these steps in reverse: decode the text, inflate the gzip data, then
    // read the PNG.
    std::string data = base64(gzip(pngBytes(5, 3)));
    // The named picture does not exist, so a texture can only come from the embedded data.
    ParticleSystemQuad* embedded =
        load("particle/embedded.plist",
             emitterPlist(5, -1, 1, {{"textureFileName", str("nowhere.png")}, {"textureImageData", str(data)}}));
    ASSERT_NE(embedded, nullptr);
    ASSERT_NE(embedded->getTexture(), nullptr);
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 5);
    EXPECT_EQ(embedded->getTexture()->getPixelsHigh(), 3);

    // A broken picture costs the texture only: the system still loads.
    LogCapture logs;
    // Half of the text still consists of valid characters, but the gzip stream inside it breaks
    // off before its end.
    std::string cut = data.substr(0, data.size() / 2);
    ParticleSystemQuad* broken =
        load("particle/brokenpic.plist", emitterPlist(5, -1, 1, {{"textureImageData", str(cut)}}));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getTexture(), nullptr);
    EXPECT_EQ(logs.count("brokenpic.plist"), 1);

    // A picture file that does not decode: the decoder's line only.
    put("particle/junk.png", "\x89PNG\r\n\x1a\n not really");
    // Drops the line from the broken picture above, so the total below counts this load alone.
    logs.clear();
    ParticleSystemQuad* junk =
        load("particle/junkpic.plist", emitterPlist(5, -1, 1, {{"textureFileName", str("junk.png")}}));
    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(junk->getTexture(), nullptr);
    // The total of one, together with the name check below, means the particle loader adds no
    // second line of its own for a picture the decoder has already reported.
    EXPECT_EQ(logs.texts().size(), 1u);
    EXPECT_EQ(logs.count("junk.png"), 1);
}

TEST_F(ParticlesTest, ParticlesAreDrawnAsTexturedQuads) {
    putSolidPng("particle/dot.png", 4, 4, {255, 255, 255, 255});
    ParticleSystemQuad* p = load("particle/draw.plist",
                                 emitterPlist(3, -1, 10,
                                              {{"textureFileName", str("dot.png")},
                                               {"startParticleSize", real(4)},
                                               {"startColorGreen", real(0)},
                                               {"finishColorGreen", real(0)},
                                               {"sourcePositionx", real(10)},
                                               {"sourcePositiony", real(10)}}));
    ASSERT_NE(p, nullptr);
    p->setEmissionRate(1000);
    scene->addChild(p);
    frames(2, 0.5f);
    ASSERT_EQ(p->getParticleCount(), 3);
    // Drawn with its own transform: the emitter at (10, 10), particles at
    // rest on it, 4 x 4 magenta squares.
    Canvas c = render(p, 20, 20);
    // All three particles lie on the same spot, so together they cover one 4 x 4 square, 16
    // pixels, not 48.
    EXPECT_EQ(c.opaqueCount(), 16);
    // A 4-wide square centred on 10 covers pixels 8 to 11 in each direction. That is why 8 is
    // checked as its first pixel and 12 as the first one outside.
    EXPECT_EQ(c.at(10, 10), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(c.at(8, 8), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(c.at(12, 12), Rgba{});
}

TEST(ParticleData, Base64AndInflateFailSoft) {
    std::string why;
    EXPECT_TRUE(decodeParticleImageData("", &why).empty());
    EXPECT_FALSE(why.empty());
    // Plain (uncompressed) bytes pass through.
    EXPECT_EQ(decodeParticleImageData("AAEC", &why), (std::vector<unsigned char>{0, 1, 2}));
    // A gzip header with nothing after it is refused.
    EXPECT_TRUE(decodeParticleImageData("H4sIAAAAAAAA", &why).empty());
    EXPECT_FALSE(why.empty());
}

}  // namespace

namespace {

TEST_F(ParticlesTest, RunningSceneCaptureShowsParticlesLabelsAndLayers) {
    putSolidPng("particle/dot.png", 8, 8, {255, 255, 255, 255});
    // A lower z order than its siblings puts the blue layer behind the particle and the label.
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)), -1);
    ParticleSystemQuad* p = load("particle/shot.plist",
                                 emitterPlist(1, -1, 100,
                                              {{"textureFileName", str("dot.png")},
                                               {"startParticleSize", real(8)},
                                               {"sourcePositionx", real(300)},
                                               {"sourcePositiony", real(200)}}));
    ASSERT_NE(p, nullptr);
    p->setEmissionRate(1000);
    scene->addChild(p, 32767);
    Label* label = Label::createWithSystemFont("WWW", "Arial", 40);
    // With the anchor at the lower left corner, the label's box starts exactly at its position,
    // which the counting loop below takes as its origin.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(50, 50));
    scene->addChild(label);
    frames(2, 0.1f);
    ASSERT_EQ(p->getParticleCount(), 1);

    Image* img = utils::captureScreenImage();
    ASSERT_NE(img, nullptr);
    Size win = director->getWinSize();
    // Image pixels per scene unit, taken from the width and used for both axes, so it relies on
    // the capture having the window's proportions.
    double scale = img->getWidth() / win.width;
    auto at = [&](double x, double y) {
        // Scene y grows upwards while image rows run from the top, hence the flip: in an image 640
        // high at scale 1, y 200 is row 439. There is no bounds check, so callers must stay inside
        // the window.
        int px = static_cast<int>(x * scale), row = img->getHeight() - 1 - static_cast<int>(y * scale);
        const unsigned char* d = img->getData() + (size_t(row) * size_t(img->getWidth()) + size_t(px)) * 4;
        return Rgba{d[0], d[1], d[2], d[3]};
    };
    EXPECT_EQ(at(300, 200), (Rgba{255, 255, 255, 255}));  // the particle
    // The particle is 8 wide and centred on x 300, so it ends at 304 and x 320 shows what lies
    // behind it.
    EXPECT_EQ(at(320, 200), (Rgba{0, 0, 255, 255}));      // the layer beside it
    // The layer has no red, so a red value above 128 marks a point covered mostly by text. The
    // loop steps in scene units, so this counts sample points, not image pixels.
    int inked = 0;
    for (double y = 50; y < 50 + label->getContentSize().height; y += 1)
        for (double x = 50; x < 50 + label->getContentSize().width; x += 1)
            if (at(x, y).r > 128) ++inked;
    EXPECT_GT(inked, 50);
    // The caller owns the captured image and has to release it.
    img->release();
}

}  // namespace
