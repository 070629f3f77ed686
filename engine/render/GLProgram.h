// Programs: what a fragment shader would compute, as C++.
//
// There is no GPU. A GLProgram is built from vertex and fragment source
// texts like a real one, and carries the C++ fragment routine registered for
// that fragment text (registerFragmentRoutine). The vertex text is kept but
// plays no part: every program transforms the quad the same way.
//
// Rules:
// - Routines are looked up by the exact fragment text. An unregistered text
//   logs one line and init fails; the program then keeps the default
//   routine, so a sprite given it still draws.
// - The default routine (shaders::positionTextureColorFrag) is texel x
//   vertex colour, computed in 8-bit integers with mul255 (Renderer.h); the
//   renderer runs it on its fast paths without calling any routine.
// - Custom routines work in float like GLSL. They are set up once per draw
//   (FragmentRoutine gets the uniforms and returns the per-fragment
//   function) and called for every covered pixel centre. Returning false is
//   `discard`: the destination pixel is left untouched. The output colour is
//   clamped to [0, 1] and stored as round(v * 255) before blending.
// - A routine may come with a span form (registerFragmentRoutine with a
//   SpanRoutine): set up once per draw like the routine, it computes a row
//   of pixels a call, in integers where that is exact, and must give the
//   per-pixel function's bytes exactly (the per-pixel form is the
//   reference; tests compare them with span routines switched off).
// - Uniforms live in a GLProgramState, one per sprite (Sprite::setGLProgram
//   makes a fresh one), by name: texture, float, int, vec2, vec4. A uniform
//   never set reads 0 (a texture: null, which samples (0,0,0,0)).
// - GLProgramCache holds programs by key; addGLProgram replaces an entry
//   (the previous program lives on in whoever still holds it).
// - link(), use(), updateUniforms() exist for callers written for a GPU and
//   do nothing; getLastError() is always 0 (no GL error to report).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;
class GLProgramState;

namespace shaders {
// The source texts of the built-in programs.
extern const char* const positionTextureColorVert;        // with the model-view-projection
extern const char* const positionTextureColorNoMvpVert;   // without it
extern const char* const positionTextureColorFrag;        // the default routine
extern const char* const positionColorFrag;               // vertex colour only (layers)
}  // namespace shaders

// GLSL's texture2D: sample `texture` at normalised (u, v) (v = row
// direction) with its filter, clamped to the edge. Premultiplied texels as
// 0..1 floats. Null texture: (0,0,0,0).
Color4F texture2D(const Texture2D* texture, float u, float v);

// What a fragment routine sees for one pixel.
struct Fragment {
    float u = 0, v = 0;   // the quad's texture coordinate, normalised over the sprite's texture
    float x = 0, y = 0;   // pixel centre in the target (pixels, y up)
    Color4F color;        // the vertex colour, 0..1
};

// Set-up once per draw.
struct FragmentSetup {
    const GLProgramState* state = nullptr;  // never null during a draw
    Texture2D* texture = nullptr;           // the sprite's texture (GLSL's CC_Texture0)
};

using FragmentFunction = std::function<bool(const Fragment& in, Color4F& out)>;
using FragmentRoutine = std::function<FragmentFunction(const FragmentSetup& setup)>;

// Fragment::u of a pixel whose texel-space coordinate is `fixed` (32.32
// fixed point), over a texture of 1 / invSize texels: what every pixel's
// function is given, so a span routine can rebuild it exactly.
inline float fragmentCoord(int64_t fixed, float invSize) { return float(double(fixed) / 4294967296.0) * invSize; }

// A run of pixels of one row for a span routine: the inputs the per-pixel
// function would get, by their first value and step.
struct FragmentSpan {
    int64_t u = 0, v = 0;    // the first pixel centre in the sprite texture's texel space, 32.32
    int64_t du = 0, dv = 0;  // the step from one pixel to the next
    float invTexW = 0, invTexH = 0;  // Fragment::u = fragmentCoord(u + i * du, invTexW), v likewise
    int x = 0;               // the first pixel; its centre is x + 0.5
    float y = 0;             // the row's centre
    Color4F color;           // the vertex colour, 0..1
    Color4B colorBytes;      // the same in bytes
    int n = 0;
};
// Writes the n pixels of a span as the renderer stores them (premultiplied
// RGBA bytes, each channel floatToByte of the per-pixel function's output)
// and keep[i] = 0 where the per-pixel function discards. It must give
// exactly the per-pixel function's bytes.
using SpanFunction = std::function<void(const FragmentSpan& span, uint32_t* out, uint8_t* keep)>;
using SpanRoutine = std::function<SpanFunction(const FragmentSetup& setup)>;

class GLProgram : public Ref {
public:
    // Built-in program keys for GLProgramCache.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_COLOR;

    // Null (one log line) when no routine is registered for fShader.
    static GLProgram* createWithByteArrays(const char* vShader, const char* fShader);
    GLProgram();
    ~GLProgram() override;
    bool initWithByteArrays(const char* vShader, const char* fShader);

    void link() {}
    void use() {}
    void updateUniforms() {}
    unsigned getLastError() const { return 0; }

    const std::string& getVertexSource() const { return m_vertexSource; }
    const std::string& getFragmentSource() const { return m_fragmentSource; }
    // Null for the default routine (the renderer's integer path).
    const FragmentRoutine* getFragmentRoutine() const { return m_routine; }
    // The span form registered beside the routine, or null; null too while
    // span routines are switched off.
    const SpanRoutine* getSpanRoutine() const { return s_spansEnabled ? m_span : nullptr; }
    bool isDefault() const { return m_routine == nullptr && !m_colourOnly; }
    bool isColourOnly() const { return m_colourOnly; }

    // Registry: the routine that stands for a fragment text. Registering a
    // text again replaces its routine for programs built afterwards.
    static void registerFragmentRoutine(const std::string& fragmentSource, FragmentRoutine routine);
    // With a span form (a row of pixels a call, same bytes) the renderer
    // runs instead of calling the per-pixel one for every pixel.
    static void registerFragmentRoutine(const std::string& fragmentSource, FragmentRoutine routine, SpanRoutine span);
    static bool hasFragmentRoutine(const std::string& fragmentSource);
    // Tests compare the two forms: off, every draw calls the per-pixel one.
    static void setSpanRoutinesEnabled(bool enabled) { s_spansEnabled = enabled; }

private:
    std::string m_vertexSource;
    std::string m_fragmentSource;
    const FragmentRoutine* m_routine = nullptr;  // owned by the registry (stable)
    const SpanRoutine* m_span = nullptr;         // likewise; null when none was registered
    static inline bool s_spansEnabled = true;
    bool m_colourOnly = false;
};

class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    // A new state (uniforms are per sprite, never shared).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program) { return create(program); }
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return m_program; }
    void setGLProgram(GLProgram* program);

    void setUniformTexture(const std::string& name, Texture2D* texture);  // retained
    void setUniformFloat(const std::string& name, float v);
    void setUniformInt(const std::string& name, int v);
    void setUniformVec2(const std::string& name, const Vec2& v);
    void setUniformVec4(const std::string& name, const Color4F& v);  // x,y,z,w as r,g,b,a

    Texture2D* getUniformTexture(const std::string& name) const;
    float getUniformFloat(const std::string& name) const;
    int getUniformInt(const std::string& name) const;
    Vec2 getUniformVec2(const std::string& name) const;
    Color4F getUniformVec4(const std::string& name) const;
    bool hasUniform(const std::string& name) const;

private:
    GLProgramState() = default;
    struct Value {
        enum Kind { Float, Int, Vec2, Vec4, Texture } kind = Float;
        float f[4] = {0, 0, 0, 0};
        int i = 0;
        Texture2D* texture = nullptr;
    };
    Value& slot(const std::string& name, Value::Kind kind);
    const Value* find(const std::string& name) const;
    GLProgram* m_program = nullptr;
    std::map<std::string, Value> m_uniforms;
};

class GLProgramCache : public Ref {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    void addGLProgram(GLProgram* program, const std::string& key);  // replaces
    GLProgram* getGLProgram(const std::string& key) const;
    GLProgram* programForKey(const std::string& key) const { return getGLProgram(key); }
    void removeGLProgram(const std::string& key);
    void loadDefaultGLPrograms();
    void reloadDefaultGLPrograms() { loadDefaultGLPrograms(); }

    ~GLProgramCache() override;

private:
    GLProgramCache();
    std::map<std::string, GLProgram*> m_programs;
};

}  // namespace engine
