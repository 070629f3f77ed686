/*
 * Turns the text of an armature file into plain, checked structs, and gives those structs their
 * matrix and their lookups by name. parseArmatureFile walks the JSON from the top down: for each
 * armature it reads the bones, orders them, then reads the movements, whose keyframes are checked
 * against the bones already read. The readers hand a path string down along with each value, so an
 * error can name the spot it came from. Errors travel as exceptions up to parseArmatureFile, so a
 * caller gets either a complete result or null.
 */
#include "engine/armature/ArmatureData.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// (a, b) is where the x axis lands and (c, d) where the y axis lands, so each axis has its own
// angle and scale. A clockwise quarter turn has skewX = pi/2 and skewY = -pi/2; at scale 1 that
// gives a = 0, b = -1, c = 1, d = 0, so the x axis points down and the y axis points right.
AffineTransform BaseData::toTransform() const {
    AffineTransform t;
    t.a = scaleX * std::cos(skewY);
    t.b = scaleX * std::sin(skewY);
    t.c = scaleY * std::sin(skewX);
    t.d = scaleY * std::cos(skewX);
    t.tx = x;
    t.ty = y;
    return t;
}

// The result points into the movements vector, so it holds only while that vector is left
// unchanged. An unknown name gives null.
const MovementData* AnimationData::getMovement(const std::string& n) const {
    for (const auto& m : movements)
        if (m.name == n) return &m;
    return nullptr;
}

// Returns a pointer into the bones vector. orderBones replaces that vector, so a pointer taken
// before it must not be used afterwards.
const BoneData* ArmatureData::getBoneData(const std::string& n) const {
    for (const auto& b : bones)
        if (b.name == n) return &b;
    return nullptr;
}

namespace {

// Raised with a path to the offending value ("armatures[0].bones[2].x").
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers go straight on to use the value they have just checked, without
// an else branch.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw FormatError(where + ": " + what); }

// Null means the key is absent. A key written with a JSON null is still found, so the typed
// getters reject it instead of using their default. On a value that is not an object the lookup
// finds nothing, which is why the readers call requireObject first.
const json* member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

double getNumber(const json& obj, const char* key, double def, const std::string& where) {
    const json* v = member(obj, key);
    if (!v) return def;
    if (!v->is_number()) fail(where + "." + key, "expected a number");
    double d = v->get<double>();
    if (!std::isfinite(d)) fail(where + "." + key, "not a finite number");
    return d;
}

// Both bounds are inclusive. A number written as 3.0 is refused because JSON stores it as floating
// point. The range is compared in long long before the narrowing, so 5000000000 against a limit of
// 1000000 fails instead of wrapping into an int.
int getInt(const json& obj, const char* key, int def, const std::string& where, int lo, int hi) {
    const json* v = member(obj, key);
    if (!v) return def;
    if (!v->is_number_integer()) fail(where + "." + key, "expected a whole number");
    long long n = v->get<long long>();
    if (n < lo || n > hi) fail(where + "." + key, "out of range");
    return static_cast<int>(n);
}

bool getBool(const json& obj, const char* key, bool def, const std::string& where) {
    const json* v = member(obj, key);
    if (!v) return def;
    if (!v->is_boolean()) fail(where + "." + key, "expected true or false");
    return v->get<bool>();
}

std::string getString(const json& obj, const char* key, const std::string& def, const std::string& where) {
    const json* v = member(obj, key);
    if (!v) return def;
    if (!v->is_string()) fail(where + "." + key, "expected a string");
    return v->get<std::string>();
}

const json& requireObject(const json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "expected an object");
    return v;
}

// A missing array is null and passes as "nothing given"; only a value of another kind is an error.
const json* getArray(const json& obj, const char* key, const std::string& where) {
    const json* v = member(obj, key);
    if (!v) return nullptr;
    if (!v->is_array()) fail(where + "." + key, "expected an array");
    return v;
}

int colorChannel(const json& v, const std::string& where) {
    if (!v.is_number_integer()) fail(where, "expected a whole number 0-255");
    long long n = v.get<long long>();
    if (n < 0 || n > 255) fail(where, "out of range 0-255");
    return static_cast<int>(n);
}

// Reads the transform fields shared by bones, skins and keyframes. The
// defaults are the identity for rest poses and "no change" for keyframes.
void readTransform(const json& o, BaseData& d, const std::string& where) {
    d.x = getNumber(o, "x", 0, where);
    d.y = getNumber(o, "y", 0, where);
    double rot = getNumber(o, "rotation", 0, where);
    // The two angles get opposite signs because the stored skews turn their axes in opposite
    // senses. With rotation 30 and skewX 10, skewX becomes 40 degrees and skewY -30 degrees, both
    // kept in radians.
    d.skewX = degreesToRadians(rot + getNumber(o, "skewX", 0, where));
    d.skewY = -degreesToRadians(rot + getNumber(o, "skewY", 0, where));
    // "scale" must be read before the per-axis keys, which use its result as their default. So
    // scale 2 with scaleX 3 ends as scaleX 3, scaleY 2.
    if (const json* s = member(o, "scale")) {
        if (!s->is_number()) fail(where + ".scale", "expected a number");
        d.scaleX = d.scaleY = s->get<double>();
    }
    d.scaleX = getNumber(o, "scaleX", d.scaleX, where);
    d.scaleY = getNumber(o, "scaleY", d.scaleY, where);
    d.zOrder = getInt(o, "z", 0, where, -1000000, 1000000);
}

unsigned blendFactor(const std::string& name, const std::string& where) {
    static const std::map<std::string, unsigned> kFactors = {
        {"ZERO", GL_ZERO_},
        {"ONE", GL_ONE_},
        {"SRC_COLOR", GL_SRC_COLOR_},
        {"ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR_},
        {"SRC_ALPHA", GL_SRC_ALPHA_},
        {"ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA_},
        {"DST_ALPHA", GL_DST_ALPHA_},
        {"ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA_},
        {"DST_COLOR", GL_DST_COLOR_},
        {"ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR_},
    };
    auto it = kFactors.find(name);
    // Names are matched exactly, including upper case.
    if (it == kFactors.end()) fail(where, "unknown blend factor '" + name + "'");
    return it->second;
}

DisplayData readDisplay(const json& o, const std::string& where) {
    requireObject(o, where);
    DisplayData d;
    std::string type = getString(o, "type", "image", where);
    if (type == "image") {
        d.displayType = DisplayType::SPRITE;
        d.displayName = getString(o, "file", "", where);
        if (d.displayName.empty()) fail(where + ".file", "an image display needs a file");
    } else if (type == "empty") {
        d.displayType = DisplayType::EMPTY;
    } else {
        fail(where + ".type", "unknown display type '" + type + "'");
    }
    readTransform(o, d.skinData, where);
    if (const json* a = getArray(o, "anchor", where)) {
        if (a->size() != 2 || !(*a)[0].is_number() || !(*a)[1].is_number())
            fail(where + ".anchor", "expected [x, y]");
        // Without an "anchor" key the struct's own default, the centre, stays.
        d.anchorPoint = Vec2((*a)[0].get<double>(), (*a)[1].get<double>());
    }
    d.opacity = getInt(o, "opacity", 255, where, 0, 255);
    return d;
}

BoneData readBone(const json& o, const std::string& where) {
    requireObject(o, where);
    BoneData b;
    b.name = getString(o, "name", "", where);
    if (b.name.empty()) fail(where + ".name", "a bone needs a name");
    b.parentName = getString(o, "parent", "", where);
    readTransform(o, b, where);
    if (const json* ds = getArray(o, "displays", where)) {
        for (size_t i = 0; i < ds->size(); ++i)
            b.displayDataList.push_back(readDisplay((*ds)[i], where + ".displays[" + std::to_string(i) + "]"));
    }
    int count = static_cast<int>(b.displayDataList.size());
    // With no displays count is 0, so the default and the only accepted value are both -1. With
    // three displays the range is -1 to 2 and the default is 0.
    b.displayIndex = getInt(o, "displayIndex", count > 0 ? 0 : -1, where, -1, count - 1);
    if (const json* bl = getArray(o, "blend", where)) {
        if (bl->size() != 2 || !(*bl)[0].is_string() || !(*bl)[1].is_string())
            fail(where + ".blend", "expected [\"SRC\", \"DST\"] factor names");
        b.blendFunc.src = blendFactor((*bl)[0].get<std::string>(), where + ".blend[0]");
        b.blendFunc.dst = blendFactor((*bl)[1].get<std::string>(), where + ".blend[1]");
        // Tells a blend given in the file from the default one, even when both hold the same
        // factors.
        b.blendSet = true;
    }
    return b;
}

FrameData readFrame(const json& o, const std::string& where, int duration, const BoneData& bone) {
    requireObject(o, where);
    FrameData f;
    // The last frame, equal to duration, is allowed. A keyframe without "frame" sits at 0, so two
    // of them in one bone clash in readMovement.
    f.frameID = getInt(o, "frame", 0, where, 0, duration);
    readTransform(o, f, where);
    // Presence is recorded apart from the value because -1 is a real choice (show nothing) and
    // cannot also mean "no change".
    if (member(o, "displayIndex")) {
        f.displayIndex =
            getInt(o, "displayIndex", -1, where, -1, static_cast<int>(bone.displayDataList.size()) - 1);
        f.hasDisplayIndex = true;
    }
    f.tween = getBool(o, "tween", true, where);
    f.strEvent = getString(o, "event", "", where);
    if (member(o, "alpha")) {
        f.a = getInt(o, "alpha", 255, where, 0, 255);
        // Giving the key is what counts, not its value: alpha 255 still marks the keyframe, and
        // through it the whole bone, as coloured.
        f.isUseColorInfo = true;
    }
    if (const json* c = getArray(o, "color", where)) {
        if (c->size() != 3) fail(where + ".color", "expected [r, g, b]");
        f.r = colorChannel((*c)[0], where + ".color[0]");
        f.g = colorChannel((*c)[1], where + ".color[1]");
        f.b = colorChannel((*c)[2], where + ".color[2]");
        f.isUseColorInfo = true;
    }
    return f;
}

MovementData readMovement(const json& o, const std::string& where, const ArmatureData& arm) {
    requireObject(o, where);
    MovementData m;
    m.name = getString(o, "name", "", where);
    if (m.name.empty()) fail(where + ".name", "a movement needs a name");
    // Read before the bones, since it is the upper limit for their keyframes. A duration of 0
    // leaves room for a keyframe at frame 0 only.
    m.duration = getInt(o, "duration", 0, where, 0, 1000000);
    m.loop = getBool(o, "loop", false, where);
    m.durationTo = getInt(o, "durationTo", 0, where, 0, 1000000);
    m.scale = getNumber(o, "speed", 1.0, where);
    if (m.scale < 0 || m.scale > 1000) fail(where + ".speed", "out of range 0-1000");
    if (const json* bones = member(o, "bones")) {
        if (!bones->is_object()) fail(where + ".bones", "expected an object of bone name to keyframes");
        for (auto it = bones->begin(); it != bones->end(); ++it) {
            std::string bw = where + ".bones." + it.key();
            const BoneData* bone = arm.getBoneData(it.key());
            if (!bone) fail(bw, "no such bone in the armature");
            if (!it.value().is_array()) fail(bw, "expected an array of keyframes");
            MovementBoneData mb;
            mb.name = it.key();
            std::set<int> seen;
            for (size_t i = 0; i < it.value().size(); ++i) {
                FrameData f = readFrame(it.value()[i], bw + "[" + std::to_string(i) + "]", m.duration, *bone);
                // insert reports false when the frame number is already in the set, which keeps
                // frame numbers unique within a bone.
                if (!seen.insert(f.frameID).second) fail(bw, "two keyframes at frame " + std::to_string(f.frameID));
                mb.colourKeyed = mb.colourKeyed || f.isUseColorInfo;
                mb.frameList.push_back(f);
            }
            // The file may list keyframes in any order; the sort sets up the ascending order that
            // MovementBoneData promises.
            std::stable_sort(mb.frameList.begin(), mb.frameList.end(),
                             [](const FrameData& a, const FrameData& b) { return a.frameID < b.frameID; });
            m.movBoneDataDic.emplace(mb.name, std::move(mb));
        }
    }
    return m;
}

// Orders bones parents first; rejects unknown parents, duplicates, cycles.
void orderBones(ArmatureData& arm, const std::string& where) {
    std::map<std::string, size_t> index;
    // Duplicates must be caught first: the loop below skips names already placed, so a second bone
    // of the same name would never be placed and would be reported as a cycle.
    for (size_t i = 0; i < arm.bones.size(); ++i)
        if (!index.emplace(arm.bones[i].name, i).second) fail(where, "two bones named '" + arm.bones[i].name + "'");
    for (const auto& b : arm.bones)
        if (!b.parentName.empty() && !index.count(b.parentName))
            fail(where, "bone '" + b.name + "' has an unknown parent '" + b.parentName + "'");
    std::vector<BoneData> ordered;
    std::set<std::string> placed;
    ordered.reserve(arm.bones.size());
    // Each pass places the bones whose parent is already placed. For C (parent B), B (parent A),
    // A, the passes place A, then B, then C. A list already in order needs one pass and keeps its
    // order.
    while (ordered.size() < arm.bones.size()) {
        bool progress = false;
        for (const auto& b : arm.bones) {
            if (placed.count(b.name)) continue;
            if (b.parentName.empty() || placed.count(b.parentName)) {
                ordered.push_back(b);
                placed.insert(b.name);
                progress = true;
            }
        }
        // Parents are known to exist here, so a pass that places nothing means the remaining bones
        // wait on each other, or a bone names itself as parent.
        if (!progress) fail(where, "bone parents form a cycle");
    }
    arm.bones = std::move(ordered);
}

}  // namespace

std::shared_ptr<ArmatureFileData> parseArmatureFile(const std::string& text, std::string* reason) {
    try {
        json doc;
        try {
            doc = json::parse(text);
        } catch (const json::exception& e) {
            // Rethrown as a FormatError so that syntax errors get a readable prefix and leave by
            // the same outer catch.
            throw FormatError(std::string("not valid JSON (") + e.what() + ")");
        }
        requireObject(doc, "file");
        auto file = std::make_shared<ArmatureFileData>();
        double fileRate = getNumber(doc, "frameRate", 24, "file");
        const json* arms = getArray(doc, "armatures", "file");
        if (!arms || arms->empty()) fail("file.armatures", "no armatures");
        for (size_t i = 0; i < arms->size(); ++i) {
            std::string where = "armatures[" + std::to_string(i) + "]";
            const json& a = requireObject((*arms)[i], where);
            auto arm = std::make_shared<ArmatureData>();
            arm->name = getString(a, "name", "", where);
            if (arm->name.empty()) fail(where + ".name", "an armature needs a name");
            if (file->armatures.count(arm->name)) fail(where, "two armatures named '" + arm->name + "'");
            if (const json* bones = getArray(a, "bones", where))
                for (size_t j = 0; j < bones->size(); ++j)
                    arm->bones.push_back(readBone((*bones)[j], where + ".bones[" + std::to_string(j) + "]"));
            // Runs before the movements are read, so their bone lookups work on unique names and
            // on the final vector.
            orderBones(*arm, where);
            auto anim = std::make_shared<AnimationData>();
            anim->name = arm->name;
            anim->frameRate = getNumber(a, "frameRate", fileRate, where);
            // Checks the rate actually used, whether the armature's own or the one taken from the
            // file. Zero is excluded here, while a movement's speed may be 0.
            if (anim->frameRate <= 0 || anim->frameRate > 1000) fail(where + ".frameRate", "out of range (0, 1000]");
            if (const json* movs = getArray(a, "movements", where)) {
                for (size_t j = 0; j < movs->size(); ++j) {
                    MovementData m = readMovement((*movs)[j], where + ".movements[" + std::to_string(j) + "]", *arm);
                    if (anim->getMovement(m.name)) fail(where, "two movements named '" + m.name + "'");
                    // The name is copied before the next line moves m away. Both vectors grow
                    // together, so an index means the same movement in each.
                    anim->movementNames.push_back(m.name);
                    anim->movements.push_back(std::move(m));
                }
            }
            // The maps sort by name, so this list is what preserves the file's order.
            file->order.push_back(arm->name);
            file->armatures.emplace(arm->name, arm);
            file->animations.emplace(anim->name, anim);
        }
        return file;
    } catch (const std::exception& e) {
        // The caller may pass null when it does not want the message.
        if (reason) *reason = e.what();
        return nullptr;
    }
}

}  // namespace engine
