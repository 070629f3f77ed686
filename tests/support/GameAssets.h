// Text of the small fixture assets several game test folders write: layout
// snippets (positions, buttons, a full-window root), particle plists, a
// one-bone model armature and short silent sounds. Only the text: the
// folder's fixture writes it under its temp folder (GameTest::put) with its
// own pictures. Numbers are
// written the shortest way ("80", "268.5"); the readers take any form.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace salon_test {

// A number as JSON or plist text.
inline std::string num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// ---- layouts (the studio JSON the UI reader takes) ----

// `"position": [x, y]` of a widget.
inline std::string at(double x, double y) { return "\"position\": [" + num(x) + ", " + num(y) + "]"; }

// A button widget showing `picture`.
inline std::string button(const std::string& name, double x, double y, const std::string& picture) {
    return "{\"kind\": \"Button\", \"name\": \"" + name + "\", " + at(x, y) + ", \"normal\": \"" + picture + "\"}";
}

// A layout file: a 640 x 960 root Layout named `rootName` with the given
// children (widget JSON), taking touches when `touchRoot`.
inline std::string layout(const std::vector<std::string>& children, bool touchRoot = false,
                          const std::string& rootName = "root") {
    std::string json = "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"" + rootName +
                       "\", \"size\": [640, 960]";
    if (touchRoot) json += ", \"touchEnabled\": true";
    json += ", \"children\": [";
    for (size_t i = 0; i < children.size(); ++i) json += (i ? ", " : "") + children[i];
    return json + "]}}";
}

// ---- particles ----

// A particle plist of the given keys and raw values ("<real>1</real>").
inline std::string plistDict(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string body;
    for (const auto& e : entries) body += "<key>" + e.first + "</key>" + e.second + "\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}
inline std::string plistReal(double v) { return "<real>" + num(v) + "</real>"; }
inline std::string plistInteger(int v) { return "<integer>" + std::to_string(v) + "</integer>"; }

// The short burst the scenes' sparkles stand for in tests: half a second,
// ten 8-point particles of `texture` living 0.3 s.
inline std::string burstPlist(const std::string& texture = "particle/dot.png") {
    return plistDict({{"duration", plistReal(0.5)},
                      {"maxParticles", plistInteger(10)},
                      {"particleLifespan", plistReal(0.3)},
                      {"speed", plistInteger(50)},
                      {"emitterType", plistInteger(0)},
                      {"startParticleSize", plistInteger(8)},
                      {"textureFileName", "<string>" + texture + "</string>"}});
}

// Opaque 4-point particles of `texture` that keep their size, blended over
// (premultiplied); `duration` -1 emits until stopped.
inline std::string dotPlist(int maxParticles, double duration, double lifespan,
                            const std::string& texture = "dot.png") {
    return plistDict({{"maxParticles", plistInteger(maxParticles)},
                      {"duration", plistReal(duration)},
                      {"particleLifespan", plistReal(lifespan)},
                      {"emitterType", plistInteger(0)},
                      {"startParticleSize", plistReal(4)},
                      {"finishParticleSize", plistReal(-1)},
                      {"startColorAlpha", plistReal(1)},
                      {"finishColorAlpha", plistReal(1)},
                      {"blendFuncSource", plistInteger(1)},
                      {"blendFuncDestination", plistInteger(771)},
                      {"textureFileName", "<string>" + texture + "</string>"}});
}

// ---- armatures ----

// One movement of a model armature: name, length in frames, looping.
struct Movement {
    std::string name;
    int duration;
    bool loop;
};

// An armature file holding one armature `name` with a single bone "body"
// showing `picture`, and the given movements (no key frames: the body
// stands still while they play).
inline std::string oneBoneArmature(const std::string& name, const std::string& picture,
                                   const std::vector<Movement>& movements) {
    std::string json = "{\"frameRate\": 24, \"armatures\": [{\"name\": \"" + name +
                       "\", \"bones\": [{\"name\": \"body\", \"displays\": [{\"type\": \"image\", \"file\": \"" +
                       picture + "\"}]}], \"movements\": [";
    for (size_t i = 0; i < movements.size(); ++i)
        json += std::string(i ? ", " : "") + "{\"name\": \"" + movements[i].name +
                "\", \"duration\": " + std::to_string(movements[i].duration) +
                ", \"loop\": " + (movements[i].loop ? "true" : "false") + "}";
    return json + "]}]}";
}

// ---- sounds ----

// A 16-bit mono WAVE file of `samples` samples at `rate` Hz (silence).
inline std::string wavBytes(unsigned rate, unsigned samples) {
    std::string out;
    auto put = [&](unsigned v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    put(36 + samples * 2, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(samples * 2, 4);
    out.append(samples * 2, '\0');
    return out;
}

// MPEG-1 layer III frames of 417 bytes at 128 kbit/s, 44.1 kHz (silence),
// after an ID3v2 tag of `tagBody` bytes when that is not 0.
inline std::string mp3Bytes(int frames, int tagBody = 0) {
    std::string out;
    if (tagBody) {
        out += "ID3";
        out += std::string{'\x03', '\0', '\0', '\0', '\0', '\0', static_cast<char>(tagBody)};
        out.append(static_cast<size_t>(tagBody), 'x');
    }
    for (int f = 0; f < frames; ++f) {
        out += std::string{'\xff', '\xfb', '\x90', '\x04'};
        out.append(413, '\0');
    }
    return out;
}

}  // namespace salon_test
