/*
 * Simulates and draws a particle emitter whose settings come from a property list or from setters.
 * Loading first resets the system to defaults, then reads the settings, works out the emission
 * rate and finally attaches a texture, which may adjust the blend function. Each update emits new
 * particles, checks the duration, then ages and moves every particle while squeezing out the dead
 * ones; drawing turns the survivors into quads. The particle vector and its separate count must
 * stay equal, so code that changes one changes the other. All random values come from one
 * generator per system, so the order in which settings draw from it is part of the result.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/particles/ParticleData.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// More particles than this in one system is a broken file, not an effect:
// the counts of real effects stay in the hundreds.
constexpr int kMaxTotalParticles = 10000;

// A missing key and a NaN or infinite value both give the fallback, so no non-finite setting from
// a file enters the simulation.
float readFloat(const ValueMap& d, const char* key, float fallback = 0.f) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    float v = it->second.asFloat();
    return std::isfinite(v) ? v : fallback;
}

int readInt(const ValueMap& d, const char* key, int fallback = 0) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    // Editors write some integers as reals ("maxParticles" 50.0).
    double v = it->second.asDouble();
    if (!std::isfinite(v)) return fallback;
    // Clamped before the cast, because converting an out-of-range double to int is undefined.
    // Values in range lose their fraction, so 50.9 becomes 50.
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

std::string readString(const ValueMap& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? std::string() : it->second.asString();
}

// Builds four keys from one prefix, such as startColorRed. A missing channel reads as 0, so a
// colour without its Alpha key is fully transparent.
Color4F readColor(const ValueMap& d, const char* prefix) {
    std::string p(prefix);
    return Color4F(readFloat(d, (p + "Red").c_str()), readFloat(d, (p + "Green").c_str()),
                   readFloat(d, (p + "Blue").c_str()), readFloat(d, (p + "Alpha").c_str()));
}

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Keeps the trailing slash so that a file name can be appended directly: fx/fire.plist gives fx/,
// and a bare name gives an empty string.
std::string dirnameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// ------------------------------------------------------------------ random

double ParticleRandom::next01() {
    // The drand48 recurrence: X' = (a X + c) mod 2^48.
    m_state = (0x5DEECE66DULL * m_state + 0xBULL) & kMask;
    // The 48-bit state fits a double exactly, and the divisor is one above its largest value, so
    // the result never reaches 1.
    return static_cast<double>(m_state) / static_cast<double>(1ULL << 48);
}

// ------------------------------------------------------------------ set-up

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() { safeRelease(m_texture); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new (std::nothrow) ParticleSystem();
    if (p && p->initWithFile(plistFile)) {
        p->autorelease();
        return p;
    }
    // Not yet in the autorelease pool at this point, so a failed object is deleted directly;
    // deleting null is harmless if the allocation failed.
    delete p;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* p = new (std::nothrow) ParticleSystem();
    if (p && p->initWithTotalParticles(numberOfParticles)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

// Puts the emitter back to its defaults, reseeding the generator so that equal settings start from
// the same random sequence. The mode, position type and blend function are overwritten here, so
// set them after this call.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    if (numberOfParticles < 0) numberOfParticles = 0;
    if (numberOfParticles > kMaxTotalParticles) {
        log("ParticleSystem: %d particles asked, held to %d", numberOfParticles, kMaxTotalParticles);
        numberOfParticles = kMaxTotalParticles;
    }
    m_totalParticles = numberOfParticles;
    m_particles.clear();
    m_particleCount = 0;
    m_isActive = true;
    m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    m_positionType = PositionType::FREE;
    m_emitterMode = Mode::GRAVITY;
    m_isAutoRemoveOnFinish = false;
    m_random.seed(ParticleRandom::kSeed);
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Stored before loading because the steps below name this file in their log lines and may
    // build the texture's cache key from it.
    m_plistFile = plistFile;
    std::string reason;
    ValueMap dict = loadParticleDictionary(plistFile, &reason);
    if (dict.empty()) {
        if (!reason.empty()) log("ParticleSystem: cannot load '%s': %s", plistFile.c_str(), reason.c_str());
        return false;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(plistFile);
    return initWithDictionary(dict, dirnameOf(full));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
    int maxParticles = readInt(d, "maxParticles", -1);
    // A missing key arrives as -1, and a fraction such as 0.5 truncates to 0, so both are refused
    // here.
    if (maxParticles <= 0) {
        log("ParticleSystem: cannot load '%s': no positive maxParticles", m_plistFile.c_str());
        return false;
    }
    if (!initWithTotalParticles(maxParticles)) return false;

    m_angle = readFloat(d, "angle");
    m_angleVar = readFloat(d, "angleVariance");
    // A file without a duration emits for ever, and one without finishParticleSize below keeps
    // each particle at its start size, since both fall back to their -1 markers.
    m_duration = readFloat(d, "duration", DURATION_INFINITY);
    m_blendFunc.src = static_cast<unsigned>(readInt(d, "blendFuncSource", GL_ONE_));
    m_blendFunc.dst = static_cast<unsigned>(readInt(d, "blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA_));
    m_startColor = readColor(d, "startColor");
    m_startColorVar = readColor(d, "startColorVariance");
    m_endColor = readColor(d, "finishColor");
    m_endColorVar = readColor(d, "finishColorVariance");
    m_startSize = readFloat(d, "startParticleSize");
    m_startSizeVar = readFloat(d, "startParticleSizeVariance");
    m_endSize = readFloat(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    m_endSizeVar = readFloat(d, "finishParticleSizeVariance");
    // The file places the emitter in its parent.
    setPosition(Vec2(readFloat(d, "sourcePositionx"), readFloat(d, "sourcePositiony")));
    m_posVar = Vec2(readFloat(d, "sourcePositionVariancex"), readFloat(d, "sourcePositionVariancey"));
    m_startSpin = readFloat(d, "rotationStart");
    m_startSpinVar = readFloat(d, "rotationStartVariance");
    m_endSpin = readFloat(d, "rotationEnd");
    m_endSpinVar = readFloat(d, "rotationEndVariance");
    switch (readInt(d, "positionType", 0)) {
        case 1: m_positionType = PositionType::RELATIVE; break;
        case 2: m_positionType = PositionType::GROUPED; break;
        default: m_positionType = PositionType::FREE; break;
    }
    // Only the chosen mode's keys are read; the other mode's members keep the values they had. In
    // radius mode maxRadius is where a particle starts and minRadius where it ends.
    m_emitterMode = readInt(d, "emitterType", 0) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    if (m_emitterMode == Mode::GRAVITY) {
        m_gravity = Vec2(readFloat(d, "gravityx"), readFloat(d, "gravityy"));
        m_speed = readFloat(d, "speed");
        m_speedVar = readFloat(d, "speedVariance");
        m_radialAccel = readFloat(d, "radialAcceleration");
        m_radialAccelVar = readFloat(d, "radialAccelVariance");
        m_tangentialAccel = readFloat(d, "tangentialAcceleration");
        m_tangentialAccelVar = readFloat(d, "tangentialAccelVariance");
        m_rotationIsDir = readInt(d, "rotationIsDir", 0) != 0;
    } else {
        m_startRadius = readFloat(d, "maxRadius");
        m_startRadiusVar = readFloat(d, "maxRadiusVariance");
        m_endRadius = readFloat(d, "minRadius");
        m_endRadiusVar = readFloat(d, "minRadiusVariance");
        m_rotatePerSecond = readFloat(d, "rotatePerSecond");
        m_rotatePerSecondVar = readFloat(d, "rotatePerSecondVariance");
    }
    m_life = readFloat(d, "particleLifespan");
    m_lifeVar = readFloat(d, "particleLifespanVariance");
    // Spreads the full count over one lifespan: 50 particles living 2 seconds give 25 per second.
    // It uses the count after the cap, not the number in the file.
    m_emissionRate = m_life > 0.f ? static_cast<float>(m_totalParticles) / m_life : 0.f;

    // Comes after the blend function is read, because attaching the texture may replace it. The
    // result is ignored on purpose of the contract that a system without a picture still loads and
    // simulates.
    loadTexture(d, dirname);
    return true;
}

// Tries the named file first and the embedded data only if that gave no texture. Returns false and
// leaves the current texture alone when neither works.
bool ParticleSystem::loadTexture(const ValueMap& d, const std::string& dirname) {
    FileUtils* fu = FileUtils::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    std::string name = readString(d, "textureFileName");
    Texture2D* tex = nullptr;
    bool fileFound = false;  // a picture that exists but does not decode has been logged by its decoder
    if (!name.empty()) {
        // Next to the list first, then through the search paths.
        std::string beside = (!dirname.empty() && !fu->isAbsolutePath(name)) ? dirname + name : std::string();
        if (!beside.empty() && fu->isFileExist(beside)) {
            fileFound = true;
            tex = cache->addImage(beside);
        } else if (fu->isFileExist(name)) {
            fileFound = true;
            tex = cache->addImage(name);
        }
    }
    std::string data = readString(d, "textureImageData");
    if (!tex && !data.empty()) {
        // The embedded picture is cached under the texture's name, or under the list's own path
        // plus a suffix when it has no name. Later systems with the same key find it there and
        // skip the decoding.
        std::string key = name.empty() ? m_plistFile + "#textureImageData" : name;
        tex = cache->getTextureForKey(key);
        if (!tex) {
            std::string why;
            std::vector<unsigned char> bytes = decodeParticleImageData(data, &why);
            if (bytes.empty()) {
                log("ParticleSystem: '%s': textureImageData unusable: %s", m_plistFile.c_str(), why.c_str());
            } else {
                Image* image = new (std::nothrow) Image();
                if (image && image->initWithImageData(bytes.data(), bytes.size(), m_plistFile))
                    tex = cache->addImage(image, key);
                // Drops this function's own reference to the image, whether or not it decoded.
                safeRelease(image);
            }
        }
    }
    if (!tex) {
        // Logs only the case nobody has reported: a name was given, no such file exists and there
        // was no embedded data to fall back on.
        if (!name.empty() && data.empty() && !fileFound)
            log("ParticleSystem: '%s': texture '%s' not found", m_plistFile.c_str(), name.c_str());
        return false;
    }
    setTexture(tex);
    return true;
}

// Holds a reference that the destructor releases. The blend update must follow the assignment,
// since it asks the new texture about its alpha.
void ParticleSystem::setTexture(Texture2D* texture) {
    retainAssign(m_texture, texture);
    updateBlendFunc();
}

// Also decides whether draw scales the vertex colours by alpha. Only the straight-alpha pair is
// replaced; a custom pair, such as an additive one, stays as it was set.
void ParticleSystem::updateBlendFunc() {
    bool premultiplied = m_texture && m_texture->hasPremultipliedAlpha();
    m_opacityModifyRGB = premultiplied;
    if (premultiplied && m_blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED) m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
}

void ParticleSystem::setTotalParticles(int n) {
    if (n < 0) n = 0;
    if (n > kMaxTotalParticles) n = kMaxTotalParticles;
    m_totalParticles = n;
    // Shrinking cuts the end of the vector, so the newest particles go first. The emission rate is
    // not recalculated.
    if (m_particleCount > n) {
        m_particles.resize(static_cast<size_t>(n));
        m_particleCount = n;
    }
}

// ----------------------------------------------------------------- running

void ParticleSystem::onEnter() {
    Node::onEnter();
    m_removing = false;  // a system taken in again after removing itself runs again
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Empties the system and starts emitting again from time zero. The generator is not reseeded, so a
// second run differs from the first.
void ParticleSystem::resetSystem() {
    m_isActive = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
    m_particleCount = 0;
}

// Ends emission only; live particles keep moving until their time runs out.
void ParticleSystem::stopSystem() {
    m_isActive = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    m_particles.emplace_back();
    initParticle(m_particles.back());
    ++m_particleCount;
    return true;
}

namespace {
Color4F aroundColor(ParticleRandom& r, const Color4F& c, const Color4F& var) {
    return Color4F(clamp01(r.around(c.r, var.r)), clamp01(r.around(c.g, var.g)), clamp01(r.around(c.b, var.b)),
                   clamp01(r.around(c.a, var.a)));
}
}  // namespace

// FREE particles remember where the emitter was in the world, RELATIVE ones
// where it was in the parent; GROUPED ones move with it.
Vec2 ParticleSystem::emitterOrigin() const {
    if (m_positionType == PositionType::FREE) return convertToWorldSpace(Vec2::ZERO);
    if (m_positionType == PositionType::RELATIVE) return m_position;
    return Vec2();
}

// Gives one particle its start values and per-second rates of change. Adding, removing or moving a
// random draw shifts the numbers every later setting receives, which changes existing effects even
// with the same seed.
void ParticleSystem::initParticle(Particle& p) {
    ParticleRandom& r = m_random;
    p.timeToLive = std::max(0.f, r.around(m_life, m_lifeVar));
    p.pos.x = m_sourcePosition.x + m_posVar.x * r.nextM11();
    p.pos.y = m_sourcePosition.y + m_posVar.y * r.nextM11();

    Color4F start = aroundColor(r, m_startColor, m_startColorVar);
    Color4F end = aroundColor(r, m_endColor, m_endColorVar);
    p.color = start;
    // Each change is divided by the life: alpha going from 1 to 0 over 2 seconds is -0.5 per
    // second. A zero life uses 1 to avoid dividing by zero, and such a particle dies at its first
    // ageing anyway.
    float ttl = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    p.deltaColor = Color4F((end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                           (end.a - start.a) / ttl);

    float startSize = std::max(0.f, r.around(m_startSize, m_startSizeVar));
    p.size = startSize;
    // The marker is compared with the setting itself, before variance. No random number is drawn
    // in this case, unlike the end radius below, which is drawn even when it goes unused.
    if (m_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.f, r.around(m_endSize, m_endSizeVar));
        p.deltaSize = (endSize - startSize) / ttl;
    }

    float startSpin = r.around(m_startSpin, m_startSpinVar);
    float endSpin = r.around(m_endSpin, m_endSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    // Recorded at birth so that draw can subtract whatever distance the emitter has moved since.
    p.startPos = emitterOrigin();

    float a = static_cast<float>(degreesToRadians(r.around(m_angle, m_angleVar)));
    if (m_emitterMode == Mode::GRAVITY) {
        float speed = r.around(m_speed, m_speedVar);
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = r.around(m_radialAccel, m_radialAccelVar);
        p.tangentialAccel = r.around(m_tangentialAccel, m_tangentialAccelVar);
        // Points the particle along its starting direction, replacing the start spin. The sign
        // flips because directions run counter-clockwise and drawn rotation clockwise. It is set
        // only at birth, so later changes of direction do not turn it.
        if (m_rotationIsDir) p.rotation = -static_cast<float>(radiansToDegrees(p.dir.getAngle()));
    } else {
        float startRadius = r.around(m_startRadius, m_startRadiusVar);
        float endRadius = r.around(m_endRadius, m_endRadiusVar);
        p.radius = startRadius;
        p.deltaRadius = m_endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.f : (endRadius - startRadius) / ttl;
        p.angle = a;
        // Despite its name the field holds radians per second, ready to be added to the angle,
        // which is also in radians.
        p.degreesPerSecond = static_cast<float>(degreesToRadians(r.around(m_rotatePerSecond, m_rotatePerSecondVar)));
    }
}

void ParticleSystem::update(float dt) {
    if (m_removing) return;
    if (m_isActive && m_emissionRate > 0.f) {
        // This is the interval between particles, not a rate: 25 per second gives 0.04. A frame of
        // 0.1 then emits two particles and carries about 0.02 over, so the average holds at any
        // frame rate.
        float rate = 1.0f / m_emissionRate;
        if (m_particleCount < m_totalParticles) m_emitCounter += dt;
        while (m_particleCount < m_totalParticles && m_emitCounter > rate) {
            addParticle();
            m_emitCounter -= rate;
        }
        // A long frame must not bank emissions for later frames.
        if (isFull()) m_emitCounter = 0;
    }
    // Checked after emission, so the frame that passes the duration still emits its share.
    // Reaching the duration exactly does not stop the system.
    if (m_isActive) {
        m_elapsed += dt;
        if (m_duration != DURATION_INFINITY && m_duration < m_elapsed) stopSystem();
    }

    // Age and move; dead particles are dropped keeping the order of the rest.
    size_t out = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) continue;
        if (m_emitterMode == Mode::GRAVITY) {
            Vec2 radial;
            // A particle exactly at the origin has no outward direction, so both accelerations
            // stay zero there until gravity or its own speed moves it.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos.getNormalized();
            // The outward direction turned a quarter circle counter-clockwise: (1, 0) becomes (0,
            // 1).
            Vec2 tangential(-radial.y, radial.x);
            radial *= p.radialAccel;
            tangential *= p.tangentialAccel;
            Vec2 accel = (radial + tangential + m_gravity) * dt;
            // Velocity changes before position, so this frame's acceleration already affects this
            // frame's movement. Swapping the two lines would alter every path.
            p.dir += accel;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius, so the source position and its
            // variance have no effect in this mode. The minus signs place the particle opposite
            // its angle: angle 0 with radius 100 gives (-100, 0).
            p.pos.x = -std::cos(p.angle) * p.radius;
            p.pos.y = -std::sin(p.angle) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        if (out != i) m_particles[out] = p;
        ++out;
    }
    m_particles.resize(out);
    m_particleCount = static_cast<int>(out);

    // Uses the count after the dead were dropped, so removal happens in the same update in which
    // the last particle dies. An endless system gets here too once stopSystem has been called.
    if (!m_isActive && m_particleCount == 0 && m_isAutoRemoveOnFinish) {
        m_removing = true;
        unscheduleUpdate();
        // The parent may hold the last reference; keep this object alive
        // until the frame's pool drains, since we are inside its own update.
        retain();
        autorelease();
        if (m_parent) removeFromParentAndCleanup(true);
    }
}

}  // namespace engine

namespace engine {

// Fills the shared quad fields once, then changes only the rectangle, transform and colour for
// each particle. Particles are drawn oldest first, so newer ones are submitted later.
void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || !m_texture || m_particles.empty()) return;
    const Vec2 current = emitterOrigin();
    const double w = m_texture->getPixelsWide();
    const double h = m_texture->getPixelsHigh();
    TexturedQuad quad;
    quad.texture = m_texture;
    quad.texBL = Vec2(0, h);  // picture row 0 is its top
    quad.texBR = Vec2(w, h);
    quad.texTL = Vec2(0, 0);
    quad.blend = m_blendFunc;
    for (const Particle& p : m_particles) {
        if (p.size <= 0.f) continue;
        Vec2 pos = p.pos;
        // Cancels the emitter's movement since birth. With a plain parent and no scaling or
        // rotation, a particle born at x 10 whose emitter is now at x 30 shifts by -20 and so
        // stays where it was.
        if (m_positionType != PositionType::GROUPED) pos = p.pos - (current - p.startPos);
        double half = p.size / 2.0;
        // Centred on the origin so that the rotation below turns the particle about its own
        // middle; size 8 spans -4 to 4.
        quad.localRect = Rect(-half, -half, p.size, p.size);
        quad.transform = transform.concat(AffineTransform::translation(pos.x, pos.y))
                             .concat(AffineTransform::rotation(p.rotation));
        Color4B c(floatToByte(p.color.r), floatToByte(p.color.g), floatToByte(p.color.b), floatToByte(p.color.a));
        // The premultiplied blend adds the source colour unscaled, so a fading tint must be scaled
        // by its alpha here: red 255 at alpha 128 becomes about 128. Alpha itself stays unchanged.
        if (m_opacityModifyRGB) {
            c.r = static_cast<uint8_t>(mul255(c.r, c.a));
            c.g = static_cast<uint8_t>(mul255(c.g, c.a));
            c.b = static_cast<uint8_t>(mul255(c.b, c.a));
        }
        quad.color = c;
        renderer->drawQuad(quad);
    }
}

}  // namespace engine
