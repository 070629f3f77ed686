// Image: a decoded picture in memory (PNG and JPEG in, PNG and JPEG out).
//
// Rules:
// - Pixels are 8 bits per channel, rows top to bottom, no padding: RGBA
//   (32 bits per pixel, hasAlpha() true) or RGB (24 bits, hasAlpha() false).
//   Grey and palette PNGs are expanded to RGB/RGBA, 16-bit channels are cut
//   to 8, so readers only ever meet 3- or 4-byte pixels.
// - A picture decoded from a file keeps the file's straight (not
//   premultiplied) alpha, and isPremultipliedAlpha() says so. Textures made
//   from it premultiply (see Texture2D). Images read back from a render
//   texture or the frame buffer hold the target's premultiplied pixels and
//   say that instead.
// - Failure (missing, empty, truncated or corrupt data, an unknown format,
//   a header claiming more than kMaxDimension pixels a side or more than
//   kMaxPixels in all) makes init return false with exactly one log line
//   naming the path and the decoder's reason; nothing is allocated for a
//   refused header. A missing file's line comes from FileUtils.
// - saveToFile picks the format by extension (".png", ".jpg"/".jpeg", any
//   case). isToRGB drops the alpha channel (PNG as RGB; JPEG is always RGB).
//   PNGs are written for speed (deflate level 1, no row filter): valid files
//   any reader takes, a few milliseconds for a screenshot.
//   Pixels are written as stored (a premultiplied read-back stays so). The
//   path is taken as given, like FileUtils' writers (render textures put
//   relative names under the writable path themselves). The file is written
//   whole or not at all (FileUtils::writeFileAtomically, not synced: a part
//   file of its own, then renamed; a part file a killed save left under the
//   same name is removed); a missing folder is not created.
// - Created with `new Image()` (count 1, as engines do) or Image::create().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Image : public Ref {
public:
    enum class Format { JPG, PNG, RAW_DATA, UNKNOWN };

    static constexpr int kMaxDimension = 16384;
    static constexpr int64_t kMaxPixels = int64_t(8192) * 8192;
    static constexpr int kJpegQuality = 90;

    Image();
    ~Image() override;
    // An autoreleased empty image.
    static Image* create();

    // Resolves `path` through FileUtils' search paths and decodes it.
    bool initWithImageFile(const std::string& path);
    // Decodes PNG or JPEG bytes (told apart by their signature). `what` names
    // the data in log lines.
    bool initWithImageData(const unsigned char* data, size_t dataLen, const std::string& what = "<data>");
    // Copies raw RGBA8888 pixels (rows top to bottom, 4 bytes a pixel).
    // bitsPerComponent must be 8 and dataLen at least width*height*4.
    // preMulti records whether the RGB is premultiplied.
    bool initWithRawData(const unsigned char* data, size_t dataLen, int width, int height,
                         int bitsPerComponent, bool preMulti = false);

    unsigned char* getData() { return m_data.empty() ? nullptr : m_data.data(); }
    const unsigned char* getData() const { return m_data.empty() ? nullptr : m_data.data(); }
    size_t getDataLen() const { return m_data.size(); }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getBitPerPixel() const { return m_hasAlpha ? 32 : (m_width > 0 ? 24 : 0); }
    int getBitsPerPixel() const { return getBitPerPixel(); }
    bool hasAlpha() const { return m_hasAlpha; }
    bool isPremultipliedAlpha() const { return m_premultiplied; }
    Format getFileType() const { return m_fileType; }
    const std::string& getFilePath() const { return m_filePath; }

    // Returns false (one log line) when the image is empty, the extension is
    // unknown or the file cannot be written.
    bool saveToFile(const std::string& filename, bool isToRGB = true) const;

    // Encoders for callers that want bytes (tests, the mail attachment).
    // PNG: RGBA, or RGB when toRGB or the image has no alpha.
    bool encodePNG(std::vector<unsigned char>& out, bool toRGB) const;
    bool encodeJPEG(std::vector<unsigned char>& out, int quality = kJpegQuality) const;

    // Decoded pixels outside any Ref: the texture loader thread decodes into
    // this (Ref objects are main-thread only) and the main thread adopts it.
    struct Decoded {
        std::vector<unsigned char> pixels;
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
        Format format = Format::UNKNOWN;
    };
    // Thread-safe; the same checks and log line as initWithImageFile.
    static bool decodeFile(const std::string& path, Decoded& out);
    static bool decodeData(const unsigned char* data, size_t dataLen, const std::string& what, Decoded& out);
    void adopt(Decoded&& decoded, const std::string& path);

    // Direct set-up for producers inside the engine (render texture read
    // back): takes the pixels as they are.
    void setPixels(std::vector<unsigned char> pixels, int width, int height, bool hasAlpha, bool premultiplied);

private:
    void reset();

    std::vector<unsigned char> m_data;
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
    bool m_premultiplied = false;
    Format m_fileType = Format::UNKNOWN;
    std::string m_filePath;
};

}  // namespace engine
