/*
 * Converts between byte and float colours, with floatToByte clamping and rounding whatever goes to
 * bytes, and defines the named colours.
 */
#include "engine/base/Color.h"

namespace engine {

uint8_t floatToByte(float v) {
    // Negated so that NaN also gives 0; with the next test this keeps the cast within a byte's
    // range.
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and a byte divided by
    // 255 comes back unchanged.
    return static_cast<uint8_t>(v * 255.f + 0.5f);
}

// Alpha is dropped, not multiplied into the channels.
Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color4B::Color4B(const Color4F& c)
    : r(floatToByte(c.r)), g(floatToByte(c.g)), b(floatToByte(c.b)), a(floatToByte(c.a)) {}
Color4F::Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
Color4F::Color4F(const Color3B& c, float a_) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::MAGENTA{255, 0, 255};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::RED{255, 0, 0, 255};
const Color4B Color4B::GREEN{0, 255, 0, 255};
const Color4B Color4B::BLUE{0, 0, 255, 255};
const Color4B Color4B::TRANSPARENT_{0, 0, 0, 0};
const Color4F Color4F::WHITE{1, 1, 1, 1};
const Color4F Color4F::BLACK{0, 0, 0, 1};

}  // namespace engine
