// Image decoding and encoding. The libpng and libjpeg error paths longjmp:
// every function that calls setjmp keeps only trivially destructible locals,
// and buffers are allocated by its caller, so no C++ object is skipped.
#include "engine/render/Image.h"

#include <png.h>
#include <setjmp.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs size_t and FILE first.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Reasons live in fixed arrays, so the structs that carry them have no destructor a longjmp could
// skip.
constexpr size_t kReasonSize = 200;

// dst must have room for kReasonSize bytes. A longer message is cut to 199 characters plus the
// terminator, and a null one becomes "unknown error".
void copyReason(char* dst, const char* msg) {
    std::snprintf(dst, kReasonSize, "%s", msg ? msg : "unknown error");
}

// Fills reason only when it refuses. Both decoders call this before their pixel buffer is
// allocated.
bool sizeAcceptable(uint64_t w, uint64_t h, char* reason) {
    if (w == 0 || h == 0) {
        copyReason(reason, "empty picture (zero width or height)");
        return false;
    }
    // The sides are tested first, so w * h is at most 16384 * 16384 and cannot overflow. The
    // product needs its own test: 16384x4096 is exactly kMaxPixels and passes, while 16384x4097
    // has legal sides but is refused.
    if (w > uint64_t(Image::kMaxDimension) || h > uint64_t(Image::kMaxDimension) ||
        w * h > uint64_t(Image::kMaxPixels)) {
        std::snprintf(reason, kReasonSize, "picture size %llux%llu is beyond the limit",
                      static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- PNG read

struct PngSource {
    // Borrowed from the caller, who must keep the bytes alive until decoding ends.
    const unsigned char* data;
    size_t len;
    // Bytes handed to libpng so far; it never exceeds len.
    size_t pos;
    char reason[kReasonSize];
};

void pngErrorFn(png_structp png, png_const_charp msg) {
    auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
    copyReason(src->reason, msg);
    // libpng does not allow an error handler to return. Control lands at the setjmp last armed on
    // this png struct, whose function then returns false.
    png_longjmp(png, 1);
}

void pngWarningFn(png_structp, png_const_charp) {}

void pngReadFn(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the bytes left avoids an overflow in pos + n. With len 100 and pos 98, a
    // request for 4 bytes exceeds the 2 left; png_error does not return, so the memcpy is never
    // reached.
    if (n > src->len - src->pos) png_error(png, "truncated data");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

// Reads the header and sets up 8-bit RGB/RGBA output.
bool pngReadHeader(png_structp png, png_infop info, PngSource* src, png_uint_32* w, png_uint_32* h,
                   int* channels) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Makes libpng itself reject an oversized side while it parses the header, before
    // sizeAcceptable sees it.
    png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
    // Caps what a single chunk may allocate at 64 MiB, since text or profile chunks are not
    // covered by the picture size limits.
    png_set_chunk_malloc_max(png, 64u * 1024u * 1024u);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // The user limits cap each side but not the area, so a 16384x16384 header gets this far and is
    // stopped here.
    if (!sizeAcceptable(width, height, src->reason)) return false;
    // The transforms from here on must be requested after png_read_info, which tells the source
    // type, and before png_read_update_info, which applies them to the reported layout. A 1-bit
    // grey picture, for example, goes to 8-bit grey and then to 3-channel RGB.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Turns a transparent colour or palette alpha into a real alpha channel, so such a picture
    // reports 4 channels and ends up with hasAlpha true.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Lets png_read_image merge the passes of an interlaced file into whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Read after the update, so this counts the channels of the converted rows, not those in the
    // file. decodePNG sizes its buffer and row stride from it.
    int ch = png_get_channels(png, info);
    if (ch != 3 && ch != 4) {
        copyReason(src->reason, "unsupported channel layout");
        return false;
    }
    *w = width;
    *h = height;
    *channels = ch;
    return true;
}

// rows needs one pointer per picture row, each with space for width * channels bytes as reported
// by pngReadHeader.
bool pngReadRows(png_structp png, png_infop info, png_bytepp rows) {
    // Armed again because the jump target set in pngReadHeader died when that function returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its last pixel row still fails.
    png_read_end(png, info);
    return true;
}

// ---------------------------------------------------------------- PNG write

struct PngSink {
    // Not owned; encodePNG points it at its caller's vector.
    std::vector<unsigned char>* out;
    char reason[kReasonSize];
};

void pngWriteFn(png_structp png, png_bytep data, png_size_t n) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + n);
}
// Nothing to flush, as the bytes are already in the vector. It is supplied because libpng would
// otherwise install its stdio flush, which takes the io pointer for a FILE.
void pngFlushFn(png_structp) {}

// Each of the h rows must hold w * 3 bytes for RGB or w * 4 for RGBA, matching colorType.
bool pngWriteAll(png_structp png, png_infop info, png_uint_32 w, png_uint_32 h, int colorType, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Screenshots are taken by the dozen (the tour, the e2e runs): the
    // fastest deflate level and no row filter cost a fifth of the default's
    // time, and the game's flat pictures still shrink to a few percent.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// ---------------------------------------------------------------- JPEG

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and the handlers cast it to
    // the whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char reason[kReasonSize];
    bool warned;
};

// Replaces libjpeg's default, which ends the process. Like libpng's handler it must not return, so
// it jumps to the setjmp in whichever step is running.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    char buf[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, buf);
    copyReason(err->reason, buf);
    longjmp(err->jump, 1);
}

// Warnings (premature end of data, corrupt data) mean the picture is not
// what the file claims: remember the first one, the caller refuses it.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    // Negative levels are warnings; zero and above are trace messages and are ignored. Keeping the
    // first warning preserves the root cause, though a later fatal error overwrites the reason.
    if (level < 0 && !err->warned) {
        char buf[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, buf);
        copyReason(err->reason, buf);
        err->warned = true;
    }
}

bool jpegReadHeader(jpeg_decompress_struct* cinfo, JpegError* err, const unsigned char* data, size_t len,
                    unsigned* w, unsigned* h) {
    if (setjmp(err->jump)) return false;
    // The library reads straight from data without copying it, so the bytes must outlive
    // jpegReadRows as well.
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(len));
    jpeg_read_header(cinfo, TRUE);
    // A warning does not jump, so the flag has to be checked by hand.
    if (err->warned) return false;
    if (!sizeAcceptable(cinfo->image_width, cinfo->image_height, err->reason)) return false;
    // Must be set between reading the header and starting decompression. Grey pictures are
    // expanded too, which is why the callers can count on 3 bytes a pixel.
    cinfo->out_color_space = JCS_RGB;
    *w = cinfo->image_width;
    *h = cinfo->image_height;
    return true;
}

bool jpegReadRows(jpeg_decompress_struct* cinfo, JpegError* err, unsigned char* pixels, unsigned w, unsigned h) {
    if (setjmp(err->jump)) return false;
    jpeg_start_decompress(cinfo);
    // pixels was sized as w * h * 3 from the header; any other output layout would write outside
    // it.
    if (cinfo->output_components != 3 || cinfo->output_width != w || cinfo->output_height != h) {
        copyReason(err->reason, "unexpected output layout");
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        // output_scanline advances as rows are read, so the target is worked out anew each time.
        // With w = 100, row 2 starts at byte 600.
        JSAMPROW row = pixels + size_t(cinfo->output_scanline) * w * 3;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    // libjpeg pads truncated data and carries on to the last row, so reaching this point does not
    // prove the picture whole; the warning flag does.
    return !err->warned;
}

// rgb must be tightly packed, w * 3 bytes a row. *outBuf must start null so that the library
// allocates the buffer, which the caller then frees.
bool jpegWriteAll(jpeg_compress_struct* cinfo, JpegError* err, const unsigned char* rgb, unsigned w, unsigned h,
                  int quality, unsigned char** outBuf, unsigned long* outLen) {
    if (setjmp(err->jump)) return false;
    jpeg_mem_dest(cinfo, outBuf, outLen);
    cinfo->image_width = w;
    cinfo->image_height = h;
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets the quality tables, so jpeg_set_quality
    // has to follow it.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    // TRUE writes all the tables, making the result a complete file by itself.
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // The const_cast only satisfies libjpeg's signature; the compressor reads the row and does
        // not change it.
        JSAMPROW row = const_cast<unsigned char*>(rgb) + size_t(cinfo->next_scanline) * w * 3;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

std::string lowerExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "shots.old/pic" gives "", while
    // "shots.old/pic.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Runs the two setjmp steps with the vectors kept in this frame, so a jump out of libpng lands
// below it and their destructors still run. out is written only on success.
bool decodePNG(const unsigned char* data, size_t len, const std::string& what, Image::Decoded& out) {
    PngSource src{data, len, 0, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngErrorFn, pngWarningFn);
    if (!png) {
        log("Image: cannot decode %s: out of memory", what.c_str());
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        log("Image: cannot decode %s: out of memory", what.c_str());
        return false;
    }
    png_set_read_fn(png, &src, pngReadFn);
    png_uint_32 w = 0, h = 0;
    int channels = 0;
    bool ok = pngReadHeader(png, info, &src, &w, &h, &channels);
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    if (ok) {
        // Allocated only once the header has passed the size check. At the limit of 67,108,864
        // pixels, RGBA takes 256 MiB.
        pixels.resize(size_t(w) * h * size_t(channels));
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + size_t(y) * w * size_t(channels);
        ok = pngReadRows(png, info, rows.data());
    }
    // Done before ok is tested, so both outcomes free libpng's memory. The reason survives because
    // src is a local here.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        log("Image: cannot decode PNG %s: %s", what.c_str(), src.reason[0] ? src.reason : "corrupt data");
        return false;
    }
    out.pixels = std::move(pixels);
    out.width = int(w);
    out.height = int(h);
    out.hasAlpha = channels == 4;
    out.format = Image::Format::PNG;
    return true;
}

bool decodeJPEG(const unsigned char* data, size_t len, const std::string& what, Image::Decoded& out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    // Has to be in place before jpeg_create_decompress, which clears the rest of cinfo but keeps
    // err. The two handlers below are set after jpeg_std_error because it fills in the defaults.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
    jpeg_create_decompress(&cinfo);
    unsigned w = 0, h = 0;
    bool ok = jpegReadHeader(&cinfo, &err, data, len, &w, &h);
    std::vector<unsigned char> pixels;
    if (ok) {
        pixels.resize(size_t(w) * h * 3);
        ok = jpegReadRows(&cinfo, &err, pixels.data(), w, h);
    }
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        log("Image: cannot decode JPEG %s: %s", what.c_str(), err.reason[0] ? err.reason : "corrupt data");
        return false;
    }
    out.pixels = std::move(pixels);
    out.width = int(w);
    out.height = int(h);
    out.hasAlpha = false;
    out.format = Image::Format::JPG;
    return true;
}

}  // namespace

Image::Image() = default;
Image::~Image() = default;

Image* Image::create() {
    auto* img = new Image();
    img->autorelease();
    return img;
}

// Returns to the empty state and gives the pixel memory back, which clear() alone would not.
// m_filePath is left alone; adopt and the failure branch of initWithImageFile set it themselves.
void Image::reset() {
    m_data.clear();
    m_data.shrink_to_fit();
    m_width = m_height = 0;
    m_hasAlpha = false;
    m_premultiplied = false;
    m_fileType = Format::UNKNOWN;
}

bool Image::decodeFile(const std::string& path, Decoded& out) {
    // Clears results of an earlier decode, so a failed call leaves out empty.
    out = Decoded();
    if (path.empty()) {
        log("Image: cannot load an empty path");
        return false;
    }
    auto* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty()) return false;  // FileUtils logged the missing file
    std::vector<unsigned char> bytes = fu->getDataFromFile(full);
    if (bytes.empty()) {
        log("Image: cannot decode %s: the file is empty or unreadable", full.c_str());
        return false;
    }
    return decodeData(bytes.data(), bytes.size(), full, out);
}

bool Image::decodeData(const unsigned char* data, size_t dataLen, const std::string& what, Decoded& out) {
    out = Decoded();
    if (!data || dataLen == 0) {
        log("Image: cannot decode %s: no data", what.c_str());
        return false;
    }
    static const unsigned char kPngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The content alone decides: a JPEG named ".png" still decodes as JPEG. The length tests come
    // first so that short data is never read past its end.
    if (dataLen >= 8 && std::memcmp(data, kPngSig, 8) == 0) return decodePNG(data, dataLen, what, out);
    if (dataLen >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decodeJPEG(data, dataLen, what, out);
    log("Image: cannot decode %s: not a PNG or JPEG picture", what.c_str());
    return false;
}

// Replaces whatever the image held and takes over the pixel vector without a copy. Both decoders
// deliver straight alpha, so the premultiplied flag is always false here.
void Image::adopt(Decoded&& decoded, const std::string& path) {
    reset();
    m_data = std::move(decoded.pixels);
    m_width = decoded.width;
    m_height = decoded.height;
    m_hasAlpha = decoded.hasAlpha;
    m_premultiplied = false;
    m_fileType = decoded.format;
    m_filePath = path;
}

bool Image::initWithImageFile(const std::string& path) {
    Decoded d;
    if (!decodeFile(path, d)) {
        // A failed load also drops the previous picture, but keeps the requested path.
        reset();
        m_filePath = path;
        return false;
    }
    adopt(std::move(d), path.empty() ? path : FileUtils::getInstance()->fullPathForFilename(path));
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t dataLen, const std::string& what) {
    Decoded d;
    if (!decodeData(data, dataLen, what, d)) {
        reset();
        return false;
    }
    adopt(std::move(d), "");
    return true;
}

bool Image::initWithRawData(const unsigned char* data, size_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    // Runs before data is read, so data must not point into this image's own pixels.
    reset();
    char reason[kReasonSize] = {0};
    // The sign tests come before the casts to unsigned, where -1 would turn into a huge size. A
    // 2x2 picture needs 16 bytes: 15 are refused, and with 20 the last 4 are ignored.
    if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8 ||
        !sizeAcceptable(uint64_t(width), uint64_t(height), reason) || dataLen < size_t(width) * size_t(height) * 4) {
        log("Image: raw data refused (%dx%d, %d bits, %zu bytes)", width, height, bitsPerComponent, dataLen);
        return false;
    }
    m_data.assign(data, data + size_t(width) * size_t(height) * 4);
    m_width = width;
    m_height = height;
    m_hasAlpha = true;
    m_premultiplied = preMulti;
    m_fileType = Format::RAW_DATA;
    return true;
}

// Nothing is checked. pixels must hold width * height * 4 bytes with alpha or * 3 without, because
// the encoders index by those sizes.
void Image::setPixels(std::vector<unsigned char> pixels, int width, int height, bool hasAlpha, bool premultiplied) {
    reset();
    m_data = std::move(pixels);
    m_width = width;
    m_height = height;
    m_hasAlpha = hasAlpha;
    m_premultiplied = premultiplied;
    m_fileType = Format::RAW_DATA;
}

bool Image::encodePNG(std::vector<unsigned char>& out, bool toRGB) const {
    out.clear();
    if (m_data.empty() || m_width <= 0 || m_height <= 0) return false;
    const int srcCh = m_hasAlpha ? 4 : 3;
    const bool rgb = toRGB || !m_hasAlpha;
    const int dstCh = rgb ? 3 : 4;
    std::vector<unsigned char> converted;
    const unsigned char* pixels = m_data.data();
    // Differs only when an RGBA image is written as RGB; an image without alpha is already 3 bytes
    // a pixel and is used in place.
    if (dstCh != srcCh) {
        converted.resize(size_t(m_width) * m_height * 3);
        const size_t n = size_t(m_width) * m_height;
        for (size_t i = 0; i < n; ++i) {
            // Alpha is dropped, not blended in. Pixel 2, for example, moves from bytes 8 to 10 to
            // bytes 6 to 8.
            converted[i * 3] = m_data[i * 4];
            converted[i * 3 + 1] = m_data[i * 4 + 1];
            converted[i * 3 + 2] = m_data[i * 4 + 2];
        }
        pixels = converted.data();
    }
    std::vector<png_bytep> rows(static_cast<size_t>(m_height));
    for (int y = 0; y < m_height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(pixels + size_t(y) * m_width * dstCh);
    // Only a guess to spare regrowth: 800x600 RGBA reserves 1,920,000 / 8 + 4096 = 244,096 bytes,
    // and the vector still grows if that is too little.
    out.reserve(size_t(m_width) * size_t(m_height) * size_t(dstCh) / 8 + 4096);
    PngSink sink{&out, {0}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngErrorFn, pngWarningFn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_set_write_fn(png, &sink, pngWriteFn, pngFlushFn);
    bool ok = pngWriteAll(png, info, png_uint_32(m_width), png_uint_32(m_height),
                          rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        log("Image: PNG encoding failed: %s", sink.reason);
        // Removes the part already written, so callers never see half a PNG.
        out.clear();
    }
    return ok;
}

bool Image::encodeJPEG(std::vector<unsigned char>& out, int quality) const {
    out.clear();
    if (m_data.empty() || m_width <= 0 || m_height <= 0) return false;
    std::vector<unsigned char> rgb;
    const unsigned char* pixels = m_data.data();
    // JPEG has no alpha channel, so the colour bytes are packed to 3 a pixel exactly as stored.
    if (m_hasAlpha) {
        const size_t n = size_t(m_width) * m_height;
        rgb.resize(n * 3);
        for (size_t i = 0; i < n; ++i) {
            rgb[i * 3] = m_data[i * 4];
            rgb[i * 3 + 1] = m_data[i * 4 + 1];
            rgb[i * 3 + 2] = m_data[i * 4 + 2];
        }
        pixels = rgb.data();
    }
    jpeg_compress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
    jpeg_create_compress(&cinfo);
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    bool ok = jpegWriteAll(&cinfo, &err, pixels, unsigned(m_width), unsigned(m_height), quality, &buf, &len);
    jpeg_destroy_compress(&cinfo);
    // Copied out before the buffer is freed.
    if (ok && buf) out.assign(buf, buf + len);
    // libjpeg's memory destination allocates with malloc, so this needs free, not delete.
    std::free(buf);
    if (!ok) log("Image: JPEG encoding failed: %s", err.reason);
    return ok && !out.empty();
}

bool Image::saveToFile(const std::string& filename, bool isToRGB) const {
    if (m_data.empty()) {
        log("Image: nothing to save to %s (empty image)", filename.c_str());
        return false;
    }
    // The format is settled before any encoding, so an unknown extension costs no work and touches
    // no file. isToRGB matters only in the PNG branch.
    const std::string ext = lowerExtension(filename);
    std::vector<unsigned char> bytes;
    bool ok = false;
    if (ext == "png") {
        ok = encodePNG(bytes, isToRGB);
    } else if (ext == "jpg" || ext == "jpeg") {
        ok = encodeJPEG(bytes, kJpegQuality);
    } else {
        log("Image: cannot save %s: unknown picture format (use .png or .jpg)", filename.c_str());
        return false;
    }
    if (!ok) return false;
    std::string why;
    if (!FileUtils::writeFileAtomically(filename, bytes.data(), bytes.size(), false, why)) {
        log("Image: cannot save %s: %s", filename.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
