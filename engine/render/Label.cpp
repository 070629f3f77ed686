/*
 * Turns UTF-8 text into a coverage bitmap with FreeType and draws it as one tinted quad. Setters
 * that affect the bitmap store their value and end in updateTexture, which decodes the text,
 * breaks it into lines, measures them and rasterises the glyphs; draw then reads the finished
 * texture, so a colour or opacity change costs no new bitmap. Faces come from a process-wide store
 * shared by labels of different sizes, so the pixel size has to be set on the face again before
 * each layout, with the store's lock held until the last glyph is copied.
 */
#include "engine/render/Label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#ifndef SALON_FONT_DIR
#define SALON_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {

namespace {

constexpr const char* kBundledFont = "DejaVuSans.ttf";

// One FreeType library and one face per font file for the whole process;
// labels are made on the main thread only, the lock is for safety's sake.
struct FontStore {
    // Not taken by face() itself: updateTexture holds it across lookup, layout and rendering,
    // since a face's size and glyph slot are shared mutable state.
    std::mutex mutex;
    FT_Library library = nullptr;
    // Remembers a failed start, so FreeType is not started again and the log line appears once.
    bool failed = false;
    std::map<std::string, FT_Face> faces;  // null entries: files that did not open

    // The caller must hold the mutex. The returned face stays owned by the store; null means
    // FreeType or the file could not be opened. Failures are cached too, so a file that appears
    // later under the same path is not tried again.
    FT_Face face(const std::string& path) {
        if (!library && !failed && FT_Init_FreeType(&library) != 0) {
            failed = true;
            log("Label: FreeType could not start");
        }
        if (!library) return nullptr;
        auto it = faces.find(path);
        if (it != faces.end()) return it->second;
        FT_Face f = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &f) != 0) f = nullptr;
        faces[path] = f;
        return f;
    }
};

FontStore& fonts() {
    static FontStore* store = new FontStore();  // lives as long as the process
    return *store;
}

// Malformed input gives U+FFFD instead of an error. The lead byte sets the length and the top
// bits, and each continuation byte adds six more: E2 82 AC starts at 0x2, becomes 0x82, then
// 0x20AC.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A stray continuation byte or an impossible lead byte costs one replacement and one
            // byte, so decoding picks up again at the next byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The sequence would run past the end, so one replacement stands for the rest of the
        // string. This check also keeps s[i + k] below in range.
        if (i + len > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skip just the lead byte, so the byte that broke the sequence is decoded on its own: E2
        // 41 42 gives U+FFFD, 'A', 'B'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

struct Line {
    std::vector<uint32_t> chars;
    int width = 0;
};

int advanceOf(FT_Face face, uint32_t cp) {
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) return 0;
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

// Greedy line breaking; the face must already have its pixel size. The result has at least one
// line, and a trailing newline adds an empty one. A maxWidth of 0 or less turns wrapping off.
std::vector<Line> layoutLines(FT_Face face, const std::vector<uint32_t>& text, int maxWidth) {
    std::vector<Line> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        if (cp == '\r') continue;
        int adv = advanceOf(face, cp);
        Line& cur = lines.back();
        // The test for an empty line lets a character wider than maxWidth stand alone; without it
        // an empty line would be opened before it.
        if (maxWidth > 0 && cur.width + adv > maxWidth && !cur.chars.empty()) {
            // Wrap: move the unfinished word to a new line when there is a
            // space to break at, else cut here.
            size_t breakAt = cur.chars.size();
            while (breakAt > 0 && cur.chars[breakAt - 1] != ' ') --breakAt;
            Line next;
            if (cp == ' ') {
                lines.push_back(next);
                continue;  // the space that would overflow becomes the break
            }
            // With 10-pixel characters and maxWidth 50, "ab cd" is full when 'e' arrives: breakAt
            // is 3, "cd" moves on, and "ab " is trimmed to width 20. With no space (breakAt 0), or
            // a space last, nothing moves and cp starts the new line.
            if (breakAt > 0 && breakAt < cur.chars.size()) {
                next.chars.assign(cur.chars.begin() + static_cast<std::ptrdiff_t>(breakAt), cur.chars.end());
                cur.chars.resize(breakAt);
            }
            // Trailing spaces do not count towards the width of a line.
            while (!cur.chars.empty() && cur.chars.back() == ' ') cur.chars.pop_back();
            cur.width = 0;
            for (uint32_t c : cur.chars) cur.width += advanceOf(face, c);
            for (uint32_t c : next.chars) next.width += advanceOf(face, c);
            lines.push_back(next);
        }
        // Fetched afresh because push_back may have reallocated the vector and left cur dangling.
        Line& target = lines.back();
        target.chars.push_back(cp);
        target.width += adv;
    }
    return lines;
}

}  // namespace

Label::Label() { m_anchorPoint = Vec2(0.5, 0.5); }

Label::~Label() { safeRelease(m_texture); }

Label* Label::create() {
    auto* l = new (std::nothrow) Label();
    if (l && l->init()) {
        // Done last, so that until this point a failure can still delete the object directly.
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v) {
    // As engines do: an existing font file is used as a TTF font, any other
    // name (a missing file included) is a system font.
    return FileUtils::getInstance()->isFileExist(fontName)
               ? createWithTTF(text, fontName, fontSize, dimensions, h, v)
               : createWithSystemFont(text, fontName, fontSize, dimensions, h, v);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* l = new (std::nothrow) Label();
    if (l && l->init()) {
        l->m_systemFont = true;
        l->initWith(text, resolveFont(fontName, true), fontName, fontSize, dimensions, h, v);
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* l = new (std::nothrow) Label();
    if (l && l->init()) {
        l->m_systemFont = false;
        l->initWith(text, resolveFont(fontFile, false), fontFile, fontSize, dimensions, h, v);
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

// An existing file wins for both kinds of font. Otherwise a system font falls back to the bundled
// file without checking that it exists, while a TTF name is looked up by its last path part:
// "fonts/Title.ttf" is tried as "Title.ttf" in the bundled folder. An empty result means not
// found, and updateTexture words its log line by it.
std::string Label::resolveFont(const std::string& fontName, bool systemFont) {
    FileUtils* fu = FileUtils::getInstance();
    if (!fontName.empty() && fu->isFileExist(fontName)) return fu->fullPathForFilename(fontName);
    std::string bundled = std::string(SALON_FONT_DIR) + "/";
    if (systemFont) return bundled + kBundledFont;
    size_t slash = fontName.rfind('/');
    std::string base = slash == std::string::npos ? fontName : fontName.substr(slash + 1);
    if (!base.empty() && fu->isFileExist(bundled + base)) return bundled + base;
    return std::string();
}

// Stores everything before a single updateTexture, so a new label is rasterised once. The result
// is true even when the font cannot be opened.
bool Label::initWith(const std::string& text, const std::string& fontPath, const std::string& fontName, float size,
                     const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    m_text = text;
    m_fontPath = fontPath;
    m_fontName = fontName;
    m_fontSize = size;
    m_dimensions = dimensions;
    m_hAlign = h;
    m_vAlign = v;
    updateTexture();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    updateTexture();
}

void Label::setSystemFontName(const std::string& name) {
    // The flag matters: a TTF label given its own name as a system font must still resolve its
    // path again.
    if (name == m_fontName && m_systemFont) return;
    m_fontName = name;
    m_systemFont = true;
    m_fontPath = resolveFont(name, true);
    // Lets a failure of the new font be logged once as well.
    m_fontReported = false;
    updateTexture();
}

void Label::setSystemFontSize(float size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    updateTexture();
}

void Label::setDimensions(double width, double height) {
    // Negative sizes become 0, which means that side is not fixed.
    Size d(std::max(0.0, width), std::max(0.0, height));
    if (d == m_dimensions) return;
    m_dimensions = d;
    updateTexture();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    m_hAlign = h;
    m_vAlign = v;
    updateTexture();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    if (h == m_hAlign) return;
    m_hAlign = h;
    updateTexture();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    if (v == m_vAlign) return;
    m_vAlign = v;
    updateTexture();
}

void Label::updateTexture() {
    // The old bitmap and count go first, so an early return below leaves an empty label, not a
    // stale one.
    safeRelease(m_texture);
    m_lineCount = 0;
    FontStore& store = fonts();
    std::lock_guard<std::mutex> lock(store.mutex);
    FT_Face face = m_fontPath.empty() ? nullptr : store.face(m_fontPath);
    if (!face) {
        if (!m_fontReported) {
            m_fontReported = true;
            log("Label: cannot open font '%s'%s", m_fontName.c_str(),
                m_fontPath.empty() ? ": file not found" : ": not a font FreeType reads");
        }
        setContentSize(Size::ZERO);
        return;
    }
    // Sizes below a pixel or beyond any screen are data mistakes; keep them sane.
    auto px = static_cast<FT_UInt>(std::clamp(std::lround(m_fontSize), 1L, 1024L));
    // A width of 0 means the same as the height. This must come before any metric or advance is
    // read, because another label may have left the face at a different size.
    if (FT_Set_Pixel_Sizes(face, 0, px) != 0) {
        setContentSize(Size::ZERO);
        return;
    }
    // Metrics are in 1/64 pixel and are rounded up so that lines do not crowd: 1187 (18.5 px)
    // gives 19.
    const int lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int maxWidth = static_cast<int>(std::floor(m_dimensions.width));

    std::vector<uint32_t> text = decodeUtf8(m_text);
    // layoutLines would return one line for empty text; skipping it gives a line count and text
    // height of 0.
    std::vector<Line> lines = text.empty() ? std::vector<Line>() : layoutLines(face, text, maxWidth);
    m_lineCount = static_cast<int>(lines.size());
    int textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
    const int textHeight = m_lineCount * lineHeight;
    const int w = maxWidth > 0 ? maxWidth : textWidth;
    const int h = m_dimensions.height >= 1 ? static_cast<int>(std::floor(m_dimensions.height)) : textHeight;
    // Set before the limit check, so a label too large for a bitmap still reports its size
    // although it has no texture.
    setContentSize(Size(w, h));
    if (w <= 0 || h <= 0 || w > Image::kMaxDimension || h > Image::kMaxDimension) return;

    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // May go negative when the text is taller than the box: height 40 with 60 of centred text
    // gives -10, and the y test below clips both ends.
    int top = 0;
    if (m_vAlign == TextVAlignment::CENTER)
        top = (h - textHeight) / 2;
    else if (m_vAlign == TextVAlignment::BOTTOM)
        top = h - textHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int pen = 0;
        if (m_hAlign == TextHAlignment::CENTER)
            pen = (w - line.width) / 2;
        else if (m_hAlign == TextHAlignment::RIGHT)
            pen = w - line.width;
        // Glyphs hang from the baseline: with top 0, line height 19 and ascender 15, the second
        // line's baseline is at 34. bitmap_top is then the distance up from it to the glyph's
        // first row.
        const int baseline = top + static_cast<int>(li) * lineHeight + ascender;
        for (uint32_t cp : line.chars) {
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row) {
                int y = baseline - g->bitmap_top + static_cast<int>(row);
                if (y < 0 || y >= h) continue;
                // pitch is the byte step between rows and can differ from the width.
                const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    int x = pen + g->bitmap_left + static_cast<int>(col);
                    if (x < 0 || x >= w) continue;
                    uint8_t& dst = coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                    // Glyph boxes can overlap; taking the larger value stops a later glyph's empty
                    // texels from erasing an earlier one.
                    dst = std::max(dst, src[col]);
                }
            }
            // Must round as advanceOf does, or the drawn text would drift from the width used for
            // wrapping and alignment.
            pen += static_cast<int>((g->advance.x + 32) >> 6);
        }
    }
    // Premultiplied white at the coverage: the vertex colour tints it.
    std::vector<uint32_t> texels(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) texels[i] = packRGBA(coverage[i], coverage[i], coverage[i], coverage[i]);
    auto* tex = new (std::nothrow) Texture2D();
    if (tex && tex->initWithData(texels.data(), w, h)) {
        m_texture = tex;
    } else if (tex) {
        tex->release();
    }
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || !m_texture) return;
    const Color3B& dc = getDisplayedColor();
    // The alpha is worked out first because the colour channels are multiplied by it too, matching
    // the premultiplied texture: red 200 at alpha 128 is passed as about 100.
    auto a = static_cast<uint8_t>(mul255(m_textColor.a, getDisplayedOpacity()));
    Color4B c(static_cast<uint8_t>(mul255(mul255(m_textColor.r, dc.r), a)),
              static_cast<uint8_t>(mul255(mul255(m_textColor.g, dc.g), a)),
              static_cast<uint8_t>(mul255(mul255(m_textColor.b, dc.b), a)), a);
    const double w = m_texture->getPixelsWide(), h = m_texture->getPixelsHigh();
    renderer->drawTexturedQuad(m_texture, Rect(0, 0, w, h), Size(w, h), transform, c, m_blend);
}

}  // namespace engine
