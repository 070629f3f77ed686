/*
 * Stands in for shader compilation: a fragment source is never parsed, but serves as a lookup key
 * for a C++ routine that does the same work. Routines must therefore be registered before a
 * program with their source is initialised. GLProgram holds pointers into the registry,
 * GLProgramState holds a program with its named uniform values, and GLProgramCache shares programs
 * by key, creating the default ones on first use. States and the cache hold counted references to
 * the programs they use.
 */
#include "engine/render/GLProgram.h"

#include <list>
#include <memory>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Sampling.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace shaders {
// Differs from the next source only in the matrix applied to the position, CC_MVPMatrix here and
// CC_PMatrix there. In this code the vertex text is stored by the program and plays no part in
// choosing a routine.
const char* const positionTextureColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";
const char* const positionTextureColorNoMvpVert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = CC_PMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";
// This text and the next are compared whole with a program's fragment source, so a source that
// differs by even one space is not recognised as built in.
const char* const positionTextureColorFrag =
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n"
    "}\n";
const char* const positionColorFrag =
    "varying vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor;\n"
    "}\n";
}  // namespace shaders

// The shader function of the same name for use in C++ routines: u and v are fractions of the
// texture's size, and a missing or empty texture reads as transparent black.
Color4F texture2D(const Texture2D* texture, float u, float v) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return Color4F(0, 0, 0, 0);
    sampling::Sampler s;
    s.pixels = texture->getPixels();
    s.w = texture->getPixelsWide();
    s.h = texture->getPixelsHigh();
    s.linear = texture->isAntialiased();
    // From fractions to texels: u = 0.5 in a texture 64 pixels wide gives 32.
    const double tu = double(u) * s.w, tv = double(v) * s.h;
    // Checked before the fixed-point conversion; the negated form also catches NaN, for which both
    // comparisons are false.
    if (!(std::fabs(tu) < 1e9 && std::fabs(tv) < 1e9)) return Color4F(0, 0, 0, 0);
    const int64_t fu = sampling::toFixed(tu), fv = sampling::toFixed(tv);
    const uint32_t p = s.linear ? s.filtered(fu, fv) : s.nearest(fu, fv);
    // Bytes become floats from 0 to 1, so 51 gives 0.2; the channels are returned as stored, with
    // no change for alpha.
    return Color4F(texelR(p) / 255.0f, texelG(p) / 255.0f, texelB(p) / 255.0f, texelA(p) / 255.0f);
}

// ---------------------------------------------------------------- registry

namespace {
struct Registered {
    FragmentRoutine routine;
    SpanRoutine span;  // may be empty
};
// Programs keep raw pointers to a Registered's members, so entries are only ever appended. A
// vector would move them as it grew.
struct Registry {
    std::list<Registered> routines;  // stable addresses; replaced ones stay for their programs
    std::unordered_map<std::string, const Registered*> byText;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

// Passes an empty span, which programs see as a null m_span.
void GLProgram::registerFragmentRoutine(const std::string& fragmentSource, FragmentRoutine routine) {
    registerFragmentRoutine(fragmentSource, std::move(routine), SpanRoutine());
}

void GLProgram::registerFragmentRoutine(const std::string& fragmentSource, FragmentRoutine routine,
                                        SpanRoutine span) {
    auto& r = registry();
    r.routines.push_back(Registered{std::move(routine), std::move(span)});
    // Registering the same source again redirects later lookups only; programs already initialised
    // keep the earlier routine, still alive in the list.
    r.byText[fragmentSource] = &r.routines.back();
}

bool GLProgram::hasFragmentRoutine(const std::string& fragmentSource) {
    // The built-in sources count as known although they have no registry entry.
    if (fragmentSource == shaders::positionTextureColorFrag || fragmentSource == shaders::positionColorFrag) return true;
    return registry().byText.count(fragmentSource) != 0;
}

// ---------------------------------------------------------------- GLProgram

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColorNoMvp";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";

GLProgram::GLProgram() = default;
GLProgram::~GLProgram() = default;

// Returns null when the fragment source has no routine; otherwise the program is autoreleased, and
// a caller that keeps it must retain it.
GLProgram* GLProgram::createWithByteArrays(const char* vShader, const char* fShader) {
    auto* p = new GLProgram();
    if (!p->initWithByteArrays(vShader, fShader)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool GLProgram::initWithByteArrays(const char* vShader, const char* fShader) {
    m_vertexSource = vShader ? vShader : "";
    m_fragmentSource = fShader ? fShader : "";
    // Reset first so that initialising a program again leaves nothing from its earlier source.
    m_routine = nullptr;
    m_span = nullptr;
    m_colourOnly = false;
    // The built-in sources are tested before the registry, so a routine registered under either
    // text is not picked up here. Both leave m_routine null, and m_colourOnly tells them apart.
    if (m_fragmentSource == shaders::positionTextureColorFrag) return true;
    if (m_fragmentSource == shaders::positionColorFrag) {
        m_colourOnly = true;
        return true;
    }
    auto& r = registry();
    auto it = r.byText.find(m_fragmentSource);
    if (it == r.byText.end()) {
        log("GLProgram: no fragment routine is registered for this fragment source (%zu bytes); "
            "the default one is used",
            m_fragmentSource.size());
        // The sources stay stored and the routine stays null, but createWithByteArrays takes false
        // as failure and deletes the program.
        return false;
    }
    m_routine = &it->second->routine;
    // An empty std::function must not be called, so it is turned into a null pointer that can be
    // tested.
    m_span = it->second->span ? &it->second->span : nullptr;
    return true;
}

// ---------------------------------------------------------------- GLProgramState

GLProgramState* GLProgramState::create(GLProgram* program) {
    auto* s = new GLProgramState();
    s->setGLProgram(program);
    s->autorelease();
    return s;
}

// Gives back the references taken by setUniformTexture and setGLProgram.
GLProgramState::~GLProgramState() {
    for (auto& [name, v] : m_uniforms)
        if (v.texture) v.texture->release();
    if (m_program) m_program->release();
}

void GLProgramState::setGLProgram(GLProgram* program) {
    // Setting the same program again changes no reference count; null is accepted and leaves the
    // state without a program.
    if (program == m_program) return;
    if (program) program->retain();
    if (m_program) m_program->release();
    m_program = program;
}

// Finds or creates the named value and marks its kind. A texture is released when the name changes
// to another kind, so only Texture values hold a reference.
GLProgramState::Value& GLProgramState::slot(const std::string& name, Value::Kind kind) {
    Value& v = m_uniforms[name];
    if (v.kind != kind && v.texture) {
        v.texture->release();
        v.texture = nullptr;
    }
    v.kind = kind;
    return v;
}

const GLProgramState::Value* GLProgramState::find(const std::string& name) const {
    auto it = m_uniforms.find(name);
    return it == m_uniforms.end() ? nullptr : &it->second;
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    Value& v = slot(name, Value::Texture);
    // Retained before the old one is released, so that setting the same texture again cannot
    // destroy it in between.
    if (texture) texture->retain();
    if (v.texture) v.texture->release();
    v.texture = texture;
}

void GLProgramState::setUniformFloat(const std::string& name, float f) {
    Value& v = slot(name, Value::Float);
    v.f[0] = f;
    // Both number forms are filled so either getter works: 2.7 set as a float reads as 2 through
    // getUniformInt.
    v.i = int(f);
}

void GLProgramState::setUniformInt(const std::string& name, int i) {
    Value& v = slot(name, Value::Int);
    v.i = i;
    // The reverse case: 3 set as an int reads as 3.0 through getUniformFloat.
    v.f[0] = float(i);
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& p) {
    Value& v = slot(name, Value::Vec2);
    v.f[0] = float(p.x);
    v.f[1] = float(p.y);
}

void GLProgramState::setUniformVec4(const std::string& name, const Color4F& c) {
    Value& v = slot(name, Value::Vec4);
    v.f[0] = c.r;
    v.f[1] = c.g;
    v.f[2] = c.b;
    v.f[3] = c.a;
}

// The getters do not check the kind, and an unknown name gives null, zero or a default value. The
// texture returned is not retained for the caller.
Texture2D* GLProgramState::getUniformTexture(const std::string& name) const {
    const Value* v = find(name);
    return v ? v->texture : nullptr;
}
float GLProgramState::getUniformFloat(const std::string& name) const {
    const Value* v = find(name);
    return v ? v->f[0] : 0.0f;
}
int GLProgramState::getUniformInt(const std::string& name) const {
    const Value* v = find(name);
    return v ? v->i : 0;
}
Vec2 GLProgramState::getUniformVec2(const std::string& name) const {
    const Value* v = find(name);
    return v ? Vec2(v->f[0], v->f[1]) : Vec2();
}
Color4F GLProgramState::getUniformVec4(const std::string& name) const {
    const Value* v = find(name);
    return v ? Color4F(v->f[0], v->f[1], v->f[2], v->f[3]) : Color4F();
}
bool GLProgramState::hasUniform(const std::string& name) const { return find(name) != nullptr; }

// ---------------------------------------------------------------- cache

namespace {
GLProgramCache* g_programCache = nullptr;
}

// Built on first use with the default programs already in it, so callers need no set-up step.
GLProgramCache* GLProgramCache::getInstance() {
    if (!g_programCache) {
        g_programCache = new GLProgramCache();
        g_programCache->loadDefaultGLPrograms();
    }
    return g_programCache;
}

// Drops this code's own reference; the next getInstance builds a new cache holding only the
// defaults.
void GLProgramCache::destroyInstance() {
    if (g_programCache) {
        g_programCache->release();
        g_programCache = nullptr;
    }
}

GLProgramCache::GLProgramCache() = default;
GLProgramCache::~GLProgramCache() {
    for (auto& [key, p] : m_programs) p->release();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Taken before any release, so adding the same program again under its key keeps it alive.
    program->retain();
    auto it = m_programs.find(key);
    if (it != m_programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        m_programs[key] = program;
    }
}

// The pointer is borrowed: a caller that needs it after the key is replaced or removed must retain
// it.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : it->second;
}

void GLProgramCache::removeGLProgram(const std::string& key) {
    auto it = m_programs.find(key);
    if (it == m_programs.end()) return;
    it->second->release();
    m_programs.erase(it);
}

void GLProgramCache::loadDefaultGLPrograms() {
    struct Def {
        const char* key;
        const char* v;
        const char* f;
    };
    const Def defs[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, shaders::positionTextureColorVert,
         shaders::positionTextureColorFrag},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, shaders::positionTextureColorNoMvpVert,
         shaders::positionTextureColorFrag},
        {GLProgram::SHADER_NAME_POSITION_COLOR, shaders::positionTextureColorVert, shaders::positionColorFrag},
    };
    for (const auto& d : defs) {
        auto* p = new GLProgram();
        p->initWithByteArrays(d.v, d.f);
        addGLProgram(p, d.key);
        // addGLProgram took its own reference, so the one from new is given back and the cache
        // alone owns the program.
        p->release();
    }
}

}  // namespace engine
