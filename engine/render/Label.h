// Label: a line (or lines) of text drawn with a TrueType font.
//
// Rules:
// - Fonts: createWithTTF takes a font file (through FileUtils' search paths,
//   then the bundled font folder SALON_FONT_DIR by its base name). System
//   font names ("Arial", "Marker Felt", "" ...) all mean the bundled
//   DejaVuSans; a system font name that is itself an existing font file is
//   used as such. create(text, font, size) picks a TTF font when `font` is
//   an existing file and the system font otherwise. A font that cannot be
//   opened (createWithTTF with a missing file) gives one log line; the label
//   keeps its text (getString) and has size zero, drawing nothing.
// - Glyphs are rendered by FreeType at the font size in pixels (1 point =
//   1 pixel) into an 8-bit coverage bitmap whenever the text, font, size,
//   dimensions or alignment change, so getContentSize() is current right
//   after a setter returns. Content size: the widest line x (number of
//   lines x the font's line height), or the dimensions when they are set
//   (width 0 = no wrapping; height 0 = as tall as the text). "\n" breaks a
//   line; with a width, words wrap at spaces (a word longer than the width
//   is cut at a character).
// - Colour: the text colour (setTextColor, white by default) times the
//   node's displayed colour and opacity; blend (ONE, ONE_MINUS_SRC_ALPHA)
//   over the premultiplied coverage. Anchor (0.5, 0.5).
// - Drawn only when a frame is drawn: one textured quad of the bitmap over
//   the content rect.
#pragma once

#include <string>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                         TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    std::string getDescription() const override { return "Label"; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return m_fontName; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_fontSize; }
    void setFontSize(float size) { setSystemFontSize(size); }
    float getFontSize() const { return m_fontSize; }
    // The font file actually used ("" when none could be opened).
    const std::string& getFontFilePath() const { return m_fontPath; }

    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }

    void setDimensions(double width, double height);
    Size getDimensions() const { return m_dimensions; }
    void setWidth(double width) { setDimensions(width, m_dimensions.height); }
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }

    int getStringNumLines() const { return m_lineCount; }
    // The rendered coverage bitmap (null while empty).
    Texture2D* getTexture() const { return m_texture; }

    void setBlendFunc(const BlendFunc& b) { m_blend = b; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Label();
    bool initWith(const std::string& text, const std::string& fontPath, const std::string& fontName, float size,
                  const Size& dimensions, TextHAlignment h, TextVAlignment v);
    void updateTexture();
    static std::string resolveFont(const std::string& fontName, bool systemFont);

    std::string m_text;
    std::string m_fontName;
    std::string m_fontPath;
    bool m_systemFont = true;
    float m_fontSize = 12;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Color4B m_textColor{255, 255, 255, 255};
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Texture2D* m_texture = nullptr;
    int m_lineCount = 0;
    bool m_fontReported = false;
};

}  // namespace engine
