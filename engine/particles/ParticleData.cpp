/*
 * Turns a particle property list into a dictionary, and the base64 picture text inside it into
 * image bytes. The file loader checks the name, reads the whole file and passes the bytes to the
 * in-memory parser; the picture decoder goes from base64 through optional inflation. The functions
 * that take a reason clear it before doing anything else, so an old message cannot survive into a
 * new call.
 */
#include "engine/particles/ParticleData.h"

#include <zlib.h>

#include <array>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

ValueMap parseParticleDictionary(const char* data, size_t size, const std::string& what, std::string* reason) {
    reason->clear();
    if (size == 0) {
        *reason = "empty file";
        return {};
    }
    // The property-list reader logs its own reason for a malformed file.
    // Catch its lines so that a failure still gives exactly one line,
    // and hand them on as they are.
    std::vector<LogLine> caught;
    ValueMap dict;
    {
        LogCapture capture(false);
        dict = FileUtils::getValueMapFromData(data, size, what);
        caught = capture.lines();
    }
    // The block above has ended the capture by now, so these lines reach the log instead of being
    // caught again.
    for (const LogLine& l : caught) logLine(l.priority, l.tag, l.text);
    if (dict.empty() && caught.empty()) *reason = "no emitter settings in it";
    return dict;
}

ValueMap loadParticleDictionary(const std::string& plistFile, std::string* reason) {
    reason->clear();
    FileUtils* fu = FileUtils::getInstance();
    if (plistFile.empty()) {
        *reason = "no file name";
        return {};
    }
    if (!fu->isFileExist(plistFile)) {
        *reason = "file not found";
        return {};
    }
    std::string full = fu->fullPathForFilename(plistFile);
    std::string text = fu->getStringFromFile(full);
    return parseParticleDictionary(text.data(), text.size(), full, reason);
}

std::vector<unsigned char> decodeBase64(const std::string& text) {
    static const std::array<signed char, 256> table = [] {
        std::array<signed char, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
        return t;
    }();
    std::vector<unsigned char> out;
    out.reserve(text.size() * 3 / 4);
    // Six bits enter per character and a byte leaves once eight are held: TWFu gives 19, 22, 5, 46
    // and yields the three bytes of Man with no bits over. High bits shifted out of acc have
    // already been written.
    unsigned acc = 0;
    int bits = 0;
    for (char ch : text) {
        // Padding ends the text, and leftover bits too few for a byte are dropped.
        if (ch == '=') break;
        int v = table[static_cast<unsigned char>(ch)];
        if (v < 0) continue;  // line breaks and spaces inside the text
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

std::vector<unsigned char> decodeParticleImageData(const std::string& base64Text, std::string* reason) {
    reason->clear();
    std::vector<unsigned char> raw = decodeBase64(base64Text);
    if (raw.empty()) {
        *reason = "no base64 data";
        return {};
    }
    bool gzip = raw.size() >= 2 && raw[0] == 0x1f && raw[1] == 0x8b;
    // The low four bits must name method 8 and the two bytes, read as one number, must divide by
    // 31: 0x78 0x9C is 30876, or 31 * 996.
    bool zlib = raw.size() >= 2 && (raw[0] & 0x0f) == 8 && ((raw[0] << 8) | raw[1]) % 31 == 0;
    if (!gzip && !zlib) return raw;

    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {  // 32: gzip or zlib header, detected
        *reason = "inflate set-up failed";
        return {};
    }
    std::vector<unsigned char> out;
    unsigned char chunk[16384];
    zs.next_in = raw.data();
    zs.avail_in = static_cast<uInt>(raw.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Tested after each chunk, so the output passes the cap by at most one chunk before it is
        // dropped.
        if (out.size() > kMaxParticleImageBytes) {
            inflateEnd(&zs);
            *reason = "inflated picture too large";
            return {};
        }
        // A completely filled chunk may leave output pending inside zlib, so only spare room shows
        // that the input ran out.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        *reason = "compressed data truncated or corrupt";
        return {};
    }
    return out;
}

}  // namespace engine
