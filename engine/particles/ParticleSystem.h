// Particle emitters loaded from property lists (the usual emitter keys).
//
// What it keeps:
// - The system is a node. Once running it simulates in its own per-frame
//   update (scheduled on enter), so it advances exactly with the director's
//   frames and stops while it is not running.
// - Per frame: while active, particles are emitted at `emissionRate` per
//   second (the file's maxParticles / particleLifespan; 0 when the life is
//   not positive, since such particles would die at birth) up to the total
//   particle count; `elapsed` grows by dt and when a finite duration (-1 is
//   infinite) is passed the system stops emitting. Then every particle ages
//   by dt and dies when its time to live runs out. When the system is no
//   longer active, has no live particle and auto-remove is on, it removes
//   itself from its parent (with clean-up); it stays alive until the end of
//   that frame.
// - Randomness comes from an engine-owned 48-bit linear congruential
//   generator (the drand48 recurrence) seeded with the same constant for
//   every system, so a run is reproducible and the game's own lrand48
//   sequence is never consumed by particles.
// - Coordinates: particles live in the node's space. Position type FREE
//   keeps emitted particles where they were in the world when the emitter
//   moves, RELATIVE keeps them where they were in the parent, GROUPED moves
//   them with the emitter. Gravity mode (emitterType 0) and radius mode (1).
// - Angles in the file are degrees, counter-clockwise from +x.
// - Drawing: each live particle is a textured quad (the texture's full rect)
//   of its size, rotated clockwise by its rotation, tinted by its colour and
//   blended with the system's blend function. With a premultiplied texture
//   the vertex colour is premultiplied too, and the file's straight-alpha
//   pair (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) becomes (ONE, ONE_MINUS_SRC_ALPHA).
//   Without a texture nothing is drawn (the simulation still runs).
// - A missing, empty, truncated or malformed file gives null from create()
//   and one log line with the path and the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/platform/Value.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A deterministic generator with the drand48 recurrence, owned by the engine.
class ParticleRandom {
public:
    static constexpr uint64_t kSeed = 0x1234ABCD330EULL;  // what srand48(0x1234ABCD) would give
    void seed(uint64_t s) { m_state = s & kMask; }
    double next01();     // [0, 1)
    double nextM11() { return next01() * 2.0 - 1.0; }  // [-1, 1)
    // A setting with its variance: base + var * [-1, 1).
    float around(float base, float var) { return base + var * static_cast<float>(nextM11()); }

private:
    static constexpr uint64_t kMask = (1ULL << 48) - 1;
    uint64_t m_state = kSeed;
};

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;

    struct Particle {
        Vec2 pos;
        Vec2 startPos;
        Color4F color;
        Color4F deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode (radians)
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);
    ~ParticleSystem() override;

    bool initWithFile(const std::string& plistFile);
    // `dirname` is where a relative texture file name is looked up first.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = "");
    virtual bool initWithTotalParticles(int numberOfParticles);

    std::string getDescription() const override { return "ParticleSystem"; }

    // ---- running ----
    void resetSystem();
    void stopSystem();
    bool isActive() const { return m_isActive; }
    bool isFull() const { return m_particleCount >= m_totalParticles; }
    int getParticleCount() const { return m_particleCount; }
    float getElapsed() const { return static_cast<float>(m_elapsed); }
    void setAutoRemoveOnFinish(bool v) { m_isAutoRemoveOnFinish = v; }
    bool isAutoRemoveOnFinish() const { return m_isAutoRemoveOnFinish; }
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // ---- settings ----
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    int getTotalParticles() const { return m_totalParticles; }
    virtual void setTotalParticles(int n);
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float r) { m_emissionRate = r; }
    Mode getEmitterMode() const { return m_emitterMode; }
    void setEmitterMode(Mode m) { m_emitterMode = m; }
    PositionType getPositionType() const { return m_positionType; }
    void setPositionType(PositionType t) { m_positionType = t; }
    const Vec2& getSourcePosition() const { return m_sourcePosition; }
    void setSourcePosition(const Vec2& p) { m_sourcePosition = p; }
    const Vec2& getPosVar() const { return m_posVar; }
    void setPosVar(const Vec2& v) { m_posVar = v; }
    float getLife() const { return m_life; }
    void setLife(float v) { m_life = v; }
    float getLifeVar() const { return m_lifeVar; }
    void setLifeVar(float v) { m_lifeVar = v; }
    float getAngle() const { return m_angle; }
    void setAngle(float v) { m_angle = v; }
    float getAngleVar() const { return m_angleVar; }
    void setAngleVar(float v) { m_angleVar = v; }
    float getStartSize() const { return m_startSize; }
    void setStartSize(float v) { m_startSize = v; }
    float getStartSizeVar() const { return m_startSizeVar; }
    void setStartSizeVar(float v) { m_startSizeVar = v; }
    float getEndSize() const { return m_endSize; }
    void setEndSize(float v) { m_endSize = v; }
    float getEndSizeVar() const { return m_endSizeVar; }
    void setEndSizeVar(float v) { m_endSizeVar = v; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& getStartColorVar() const { return m_startColorVar; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    const Color4F& getEndColorVar() const { return m_endColorVar; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }
    float getStartSpin() const { return m_startSpin; }
    void setStartSpin(float v) { m_startSpin = v; }
    float getStartSpinVar() const { return m_startSpinVar; }
    void setStartSpinVar(float v) { m_startSpinVar = v; }
    float getEndSpin() const { return m_endSpin; }
    void setEndSpin(float v) { m_endSpin = v; }
    float getEndSpinVar() const { return m_endSpinVar; }
    void setEndSpinVar(float v) { m_endSpinVar = v; }
    // gravity mode
    const Vec2& getGravity() const { return m_gravity; }
    void setGravity(const Vec2& g) { m_gravity = g; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float v) { m_speed = v; }
    float getSpeedVar() const { return m_speedVar; }
    void setSpeedVar(float v) { m_speedVar = v; }
    float getRadialAccel() const { return m_radialAccel; }
    void setRadialAccel(float v) { m_radialAccel = v; }
    float getRadialAccelVar() const { return m_radialAccelVar; }
    void setRadialAccelVar(float v) { m_radialAccelVar = v; }
    float getTangentialAccel() const { return m_tangentialAccel; }
    void setTangentialAccel(float v) { m_tangentialAccel = v; }
    float getTangentialAccelVar() const { return m_tangentialAccelVar; }
    void setTangentialAccelVar(float v) { m_tangentialAccelVar = v; }
    // radius mode
    float getStartRadius() const { return m_startRadius; }
    void setStartRadius(float v) { m_startRadius = v; }
    float getStartRadiusVar() const { return m_startRadiusVar; }
    void setStartRadiusVar(float v) { m_startRadiusVar = v; }
    float getEndRadius() const { return m_endRadius; }
    void setEndRadius(float v) { m_endRadius = v; }
    float getEndRadiusVar() const { return m_endRadiusVar; }
    void setEndRadiusVar(float v) { m_endRadiusVar = v; }
    float getRotatePerSecond() const { return m_rotatePerSecond; }
    void setRotatePerSecond(float v) { m_rotatePerSecond = v; }
    float getRotatePerSecondVar() const { return m_rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { m_rotatePerSecondVar = v; }

    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const BlendFunc& b) { m_blendFunc = b; }
    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    const std::string& getPlistFile() const { return m_plistFile; }

    // Live particles, oldest first (tests and the fuzz target read them).
    const std::vector<Particle>& getParticles() const { return m_particles; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    ParticleSystem();
    bool addParticle();
    void initParticle(Particle& p);
    // Where new particles start from and the system draws them relative to.
    Vec2 emitterOrigin() const;
    void updateBlendFunc();
    bool loadTexture(const ValueMap& dict, const std::string& dirname);

    std::vector<Particle> m_particles;
    int m_particleCount = 0;
    int m_totalParticles = 0;
    float m_emitCounter = 0;
    double m_elapsed = 0;  // double: long effects must end on their frame
    bool m_isActive = true;
    bool m_isAutoRemoveOnFinish = false;
    bool m_removing = false;
    ParticleRandom m_random;
    std::string m_plistFile;

    float m_duration = DURATION_INFINITY;
    float m_emissionRate = 0;
    Mode m_emitterMode = Mode::GRAVITY;
    PositionType m_positionType = PositionType::FREE;
    Vec2 m_sourcePosition;
    Vec2 m_posVar;
    float m_life = 0, m_lifeVar = 0;
    float m_angle = 0, m_angleVar = 0;
    float m_startSize = 0, m_startSizeVar = 0, m_endSize = 0, m_endSizeVar = 0;
    Color4F m_startColor, m_startColorVar, m_endColor, m_endColorVar;
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    Vec2 m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;
    bool m_rotationIsDir = false;

    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_opacityModifyRGB = false;
    Texture2D* m_texture = nullptr;
};

}  // namespace engine
