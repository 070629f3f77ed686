// Blend factor pairs, with the GL numbering the game's code and data use.
// The rasteriser applies src and dst factors to all four channels.
#pragma once

namespace engine {

enum : unsigned {
    GL_ZERO_ = 0,
    GL_ONE_ = 1,
    GL_SRC_COLOR_ = 0x0300,
    GL_ONE_MINUS_SRC_COLOR_ = 0x0301,
    GL_SRC_ALPHA_ = 0x0302,
    GL_ONE_MINUS_SRC_ALPHA_ = 0x0303,
    GL_DST_ALPHA_ = 0x0304,
    GL_ONE_MINUS_DST_ALPHA_ = 0x0305,
    GL_DST_COLOR_ = 0x0306,
    GL_ONE_MINUS_DST_COLOR_ = 0x0307,
};

struct BlendFunc {
    unsigned src = GL_ONE_;
    unsigned dst = GL_ONE_MINUS_SRC_ALPHA_;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;              // ONE, ZERO
    static const BlendFunc ALPHA_PREMULTIPLIED;  // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;             // SRC_ALPHA, ONE
};

inline const BlendFunc BlendFunc::DISABLE{GL_ONE_, GL_ZERO_};
inline const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_};
inline const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA_, GL_ONE_MINUS_SRC_ALPHA_};
inline const BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA_, GL_ONE_};

}  // namespace engine

// The GL names the game code spells.
#ifndef GL_ZERO
#define GL_ZERO 0
#define GL_ONE 1
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307
#endif
