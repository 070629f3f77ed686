// Pictures: decoding, encoding, saving, and bad files that must give null
// with exactly one log line.
#include <gtest/gtest.h>
#include <zlib.h>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace render_test;

namespace {

class ImageTest : public RenderTest {
protected:
    std::string validPng(const std::string& name) {
        std::vector<Px> px;
        // The 256 pixels give red each value from 0 to 255 once, with blue as its complement;
        // alpha varies too, so a lost or premultiplied alpha changes the bytes.
        for (int i = 0; i < 16 * 16; ++i) px.push_back({i % 256, (i * 3) % 256, 255 - i % 256, (i * 7) % 256});
        return writePng(name, 16, 16, px);
    }
    // An IHDR claiming w x h with a correct CRC, then nothing else.
    std::string hugeHeaderPng(const std::string& name, uint32_t w, uint32_t h) {
        std::string s("\x89PNG\r\n\x1a\n", 8);
        // Four bytes of chunk type come first, then 13 of data: width, height, bit depth 8, colour
        // type 6 for RGBA, and three zeros.
        unsigned char ihdr[17] = {'I', 'H', 'D', 'R', 0, 0, 0, 0, 0, 0, 0, 0, 8, 6, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            // PNG stores numbers with the highest byte first, so a width of 100000 is written as
            // 00 01 86 A0.
            ihdr[4 + i] = uint8_t(w >> (24 - 8 * i));
            ihdr[8 + i] = uint8_t(h >> (24 - 8 * i));
        }
        // The length is 13 because it counts the data without the type. The explicit 4 is needed,
        // as the literal begins with zero bytes and would otherwise give an empty string.
        s += std::string("\0\0\0\x0d", 4);
        s += std::string(reinterpret_cast<char*>(ihdr), 17);
        // The checksum covers type and data but not the length field. It has to be right, or the
        // file could be refused for its checksum before its size is looked at.
        const uint32_t crc = uint32_t(crc32(0, ihdr, 17));
        for (int i = 0; i < 4; ++i) s += char(uint8_t(crc >> (24 - 8 * i)));
        s += std::string(64, '\0');
        return writeBytes(name, s);
    }
};

}  // namespace

TEST_F(ImageTest, PngRoundTripKeepsStraightAlphaRowsTopDown) {
    AutoreleasePool pool;
    // The third pixel is blue with alpha 0. Its colour survives only while alpha stays straight;
    // premultiplying would turn it to zeros.
    std::vector<Px> px = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}};
    const std::string path = writePng("a.png", 2, 2, px);
    auto* img = new Image();
    ASSERT_TRUE(img->initWithImageFile(path));
    EXPECT_EQ(img->getWidth(), 2);
    EXPECT_EQ(img->getHeight(), 2);
    EXPECT_EQ(img->getBitPerPixel(), 32);
    EXPECT_TRUE(img->hasAlpha());
    EXPECT_FALSE(img->isPremultipliedAlpha());
    EXPECT_EQ(img->getFileType(), Image::Format::PNG);
    // 2 x 2 pixels of 4 bytes make 16. The loop below reads that many, so a wrong length must stop
    // the test first.
    ASSERT_EQ(img->getDataLen(), 16u);
    const unsigned char* d = img->getData();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((Px{d[i * 4], d[i * 4 + 1], d[i * 4 + 2], d[i * 4 + 3]}), px[i]) << i;
    }
    img->release();
}

TEST_F(ImageTest, RgbPngAndJpegHaveNoAlphaAndThreeBytesAPixel) {
    AutoreleasePool pool;
    std::vector<Px> px(8 * 8, Px{200, 100, 50, 255});
    const std::string png = writePng("rgb.png", 8, 8, px, true);
    auto* img = new Image();
    ASSERT_TRUE(img->initWithImageFile(png));
    EXPECT_FALSE(img->hasAlpha());
    EXPECT_EQ(img->getBitPerPixel(), 24);
    EXPECT_EQ(img->getDataLen(), 8u * 8u * 3u);
    EXPECT_EQ(img->getData()[0], 200);

    ASSERT_TRUE(img->saveToFile(root + "out.jpg"));
    auto* jpg = new Image();
    ASSERT_TRUE(jpg->initWithImageFile(root + "out.jpg"));
    EXPECT_EQ(jpg->getFileType(), Image::Format::JPG);
    EXPECT_EQ(jpg->getBitPerPixel(), 24);
    // JPEG is lossy, so the colours are compared within 3 levels instead of exactly.
    EXPECT_NEAR(jpg->getData()[0], 200, 3);
    EXPECT_NEAR(jpg->getData()[1], 100, 3);
    EXPECT_NEAR(jpg->getData()[2], 50, 3);
    jpg->release();
    img->release();
}

TEST_F(ImageTest, SaveToFilePicksTheFormatAndCanDropAlpha) {
    AutoreleasePool pool;
    const std::string path = validPng("src.png");
    auto* img = new Image();
    ASSERT_TRUE(img->initWithImageFile(path));
    struct Case {
        const char* name;
        bool toRGB;
        bool alpha;
    } cases[] = {{"keep.png", false, true}, {"rgb.PNG", true, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(img->saveToFile(root + c.name, c.toRGB)) << c.name;
        auto* back = new Image();
        ASSERT_TRUE(back->initWithImageFile(root + c.name)) << c.name;
        EXPECT_EQ(back->hasAlpha(), c.alpha) << c.name;
        EXPECT_EQ(back->getWidth(), 16);
        // The bytes can be compared only where alpha was kept; without it a pixel takes 3 bytes
        // and the lengths differ.
        if (c.alpha) {
            EXPECT_EQ(std::vector<unsigned char>(back->getData(), back->getData() + back->getDataLen()),
                      std::vector<unsigned char>(img->getData(), img->getData() + img->getDataLen()));
        }
        back->release();
    }
    // Capturing starts after the good saves, so the two lines counted belong to the two failures:
    // an unsupported extension and a folder that does not exist.
    LogCapture log;
    EXPECT_FALSE(img->saveToFile(root + "x.bmp"));
    EXPECT_FALSE(img->saveToFile(root + "no/such/dir/x.png"));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(root + "no/such/dir/x.png.part"));
    img->release();
}

TEST_F(ImageTest, BadPicturesGiveNullAndOneLogLineEach) {
    AutoreleasePool pool;
    // validPng also leaves good.png in the root folder, and the block below loads it from there to
    // make the JPEG bytes.
    const std::string good = slurp(validPng("good.png"));
    std::vector<unsigned char> jpegBytes;
    {
        auto* img = new Image();
        ASSERT_TRUE(img->initWithImageFile(root + "good.png"));
        ASSERT_TRUE(img->encodeJPEG(jpegBytes));
        img->release();
    }
    const std::string jpeg(jpegBytes.begin(), jpegBytes.end());
    std::string flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);  // inside the image data
    struct Case {
        const char* name;
        std::string path;
    };
    // Cutting 12 bytes removes exactly the closing IEND chunk: 4 of length, 4 of type and 4 of
    // checksum, with no data. The two big headers claim 10,000,000,000 and 100,000,000 pixels; the
    // first count does not fit in 32 bits, the second does.
    const Case cases[] = {
        {"missing", root + "nothing-here.png"},
        {"empty", writeBytes("empty.png", "")},
        {"truncated png", writeBytes("trunc.png", good.substr(0, good.size() / 2))},
        {"png without its end", writeBytes("noend.png", good.substr(0, good.size() - 12))},
        {"one byte flipped", writeBytes("flip.png", flipped)},
        {"huge header", hugeHeaderPng("huge.png", 100000, 100000)},
        {"too many pixels", hugeHeaderPng("many.png", 10000, 10000)},
        {"zero size", hugeHeaderPng("zero.png", 0, 5)},
        {"truncated jpeg", writeBytes("trunc.jpg", jpeg.substr(0, jpeg.size() / 2))},
        {"not a picture", writeBytes("text.png", "hello, this is text")},
    };
    for (const auto& c : cases) {
        // A new capture per case starts the count at zero, so a line from one picture cannot make
        // up for a missing one from another.
        LogCapture log;
        auto* img = new Image();
        EXPECT_FALSE(img->initWithImageFile(c.path)) << c.name;
        EXPECT_EQ(img->getData(), nullptr) << c.name;
        img->release();
        // This has to stop the test on a wrong count, because the next check reads the first line.
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].text.find(std::filesystem::path(c.path).filename().string()), std::string::npos)
            << c.name << ": " << log.lines()[0].text;
    }
    // the same through the texture cache and a sprite: null, one line, nothing cached
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(TextureCache::getInstance()->addImage(c.path), nullptr) << c.name;
        // The failed addImage is not remembered: the sprite tries the file again and logs again,
        // which makes two lines in all.
        EXPECT_EQ(Sprite::create(c.path), nullptr) << c.name;
        EXPECT_EQ(log.lines().size(), 2u) << c.name;
    }
    // SetUp emptied the cache and the test has loaded no good picture through it, so a count above
    // 0 would be an entry left by a failed load.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(ImageTest, TexturesFromPicturesArePremultiplied) {
    AutoreleasePool pool;
    const std::string path = writePng("p.png", 2, 1, {{200, 100, 50, 128}, {255, 255, 255, 0}});
    Texture2D* t = TextureCache::getInstance()->addImage(path);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    // Colours are scaled by alpha / 255: 200 * 128 / 255 is 100.4, stored as 100, and 100 and 50
    // become 50 and 25. The white pixel with alpha 0 becomes all zeros.
    EXPECT_EQ(unpack(t->texelAt(0, 0)), (Px{100, 50, 25, 128}));
    EXPECT_EQ(unpack(t->texelAt(1, 0)), (Px{0, 0, 0, 0}));
    EXPECT_EQ(t->getContentSize(), Size(2, 1));
    EXPECT_TRUE(t->isAntialiased());  // linear unless asked otherwise
    // RGB pictures become opaque texels
    const std::string rgb = writePng("q.png", 1, 1, {{9, 8, 7, 255}}, true);
    EXPECT_EQ(unpack(TextureCache::getInstance()->addImage(rgb)->texelAt(0, 0)), (Px{9, 8, 7, 255}));
}

#include <png.h>

#include <cstring>

TEST_F(ImageTest, GreyAndGreyAlphaPngsBecomeRgbOrRgba) {
    AutoreleasePool pool;
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<unsigned char> pixels;  // 2 x 1
        int bpp;
        std::vector<unsigned char> expected;
    };
    // A grey level is repeated into red, green and blue, so {10, 200} becomes two pixels of three
    // equal bytes. An alpha byte is carried over unchanged, and its presence decides between 24
    // and 32 bits.
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {10, 200}, 24, {10, 10, 10, 200, 200, 200}},
        {"grey alpha", PNG_FORMAT_GA, {10, 128, 200, 255}, 32, {10, 10, 10, 128, 200, 200, 200, 255}},
        {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, 24, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        png_image img;
        // libpng expects the structure zeroed, with the version set, before its simplified calls
        // are used.
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        img.width = 2;
        img.height = 1;
        img.format = c.format;
        png_alloc_size_t size = 0;
        // With a null buffer this call only works out the size needed. The string is then
        // allocated and the second call writes the file into it.
        ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, c.pixels.data(), 0, nullptr)) << c.name;
        std::string bytes(size, '\0');
        ASSERT_TRUE(png_image_write_to_memory(&img, bytes.data(), &size, 0, c.pixels.data(), 0, nullptr));
        // The second call sets size to the bytes written, so the string is trimmed to match.
        bytes.resize(size);
        const std::string path = writeBytes(std::string(c.name) + ".png", bytes);
        auto* image = new Image();
        ASSERT_TRUE(image->initWithImageFile(path)) << c.name;
        EXPECT_EQ(image->getBitPerPixel(), c.bpp) << c.name;
        EXPECT_EQ(std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen()), c.expected)
            << c.name;
        image->release();
    }
}
