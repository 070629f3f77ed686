// The process-wide bag of small services every scene reaches through
// UtilSet::getInstance(): blocking touch input, random numbers, wall-clock
// time and calendar dates, capturing nodes into a picture, one-shot delayed
// calls, bone blending, layout loading, text conversions, widget lookup and
// the four-phase touch callbacks for plain nodes. It holds no state of its
// own.
//
// Rules:
// - Input lock: lockScreen adds a fully transparent colour layer (tag
//   0x8801, z INT_MAX, the visible size) to the running scene with a
//   swallowing one-by-one listener that accepts every touch; being the
//   front-most node it takes every touch first. Each call adds one layer,
//   unlockScreen removes one. A lock belongs to the scene it was added to.
//   No running scene: both do nothing.
// - Random numbers are single lrand48 draws, never seeded, so every launch
//   sees the same sequence. randomF(min, max, d) yields min .. max + 1 - 10^-d
//   in steps of 10^-d (randomF(5, 8, 2) gives 5.00 to 8.99). min > max is a
//   caller error: logged as an assertion, answered with min (a draw is
//   still taken, so the sequence does not depend on it).
// - Wall-clock time is the engine's gettimeofday (tests drive it through
//   the engine clock). currentTimeDate uses the fixed zone UTC+8.
// - delayInvoked(delay, f) calls f once, after `delay` seconds of scheduler
//   time (not while the director is paused), under the key "di_key<n>",
//   n counting calls from 0, so any number may wait at once.
// - captureScreen draws each node centred in a new render texture at one
//   uniform scale and then gives every node back its scales, anchor,
//   position and ignore-anchor flag.
// - Widget lookup is the engine's depth-first pre-order search by name; a
//   found widget gets the callback (when not empty) before the result is
//   converted, so a lookup of the wrong kind still attaches it.
// - Node events: a swallowing one-by-one listener on the node (scene-graph
//   priority, so it follows the drawing order and goes with the node). A
//   touch begins only when the node and every ancestor are visible and the
//   touch lies in the node's bounding box in its parent's space; then
//   began/moved/ended/cancelled (0..3) go to the callback, and with the move
//   flag each move first adds the touch's delta to the node's position.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
class Armature;
class RenderTexture;
class EventDispatcher;
}  // namespace engine

// Tag of the input-lock layer on the running scene.
constexpr int kUtilSetLockTag = 0x8801;

class UtilSet : public engine::Ref {
public:
    using WidgetTouchCallback = engine::ui::Widget::ccWidgetTouchCallback;
    using TouchEventType = engine::ui::Widget::TouchEventType;
    using NodeTouchCallback = std::function<void(engine::Node*, TouchEventType)>;

    struct kDate {
        int32_t year = 0;
        int32_t month = 0;
        int32_t day = 0;
        int32_t hour = 0;
        int32_t minute = 0;
        int32_t second = 0;
        int64_t millis = 0;
    };

    static UtilSet* getInstance();
    ~UtilSet() override;

    // ---- input lock
    void lockScreen();
    void unlockScreen();

    // ---- random numbers
    int random(int min, int max);
    float randomF(float min, float max, float digits);
    bool percentToDo(float p);

    // ---- time and dates (milliseconds)
    int64_t currentTimeMillis();
    std::string currentTimeMillisString();
    kDate convertToDate(int64_t ms, int zoneHours);
    kDate currentTimeDate();
    std::string convertToDateFormat(kDate date, const char* format);
    std::string getCurrentTimeFormat(const char* format);
    int absDay(kDate date);

    // ---- pictures, timers, bones, layouts
    engine::RenderTexture* captureScreen(std::vector<engine::Node*> nodes, engine::Size size);
    void delayInvoked(float delay, std::function<void(float)> callback);
    void setBonesBlendFuncAlpha(engine::Armature* armature);
    engine::ui::Widget* loadWidgetFromJson(const std::string& path);

    // ---- text
    std::vector<std::string> split(std::string text, std::string separator);
    template <class T>
    T stoa(std::string text) const {
        std::istringstream in(text);
        T value{};
        if (!(in >> value)) return T{};
        return value;
    }
    template <class T>
    std::string atos(T value) const {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    bool isiPhoneSystem() { return false; }
    bool isAndroidSystem() { return true; }

    // ---- widgets
    engine::ui::Widget* findViewByName(engine::ui::Widget* root, const std::string& name,
                                       const WidgetTouchCallback& callback = nullptr) const;
    template <class T>
    T findViewByName(engine::ui::Widget* root, const std::string& name,
                     const WidgetTouchCallback& callback = nullptr) const {
        return dynamic_cast<T>(findViewByName(root, name, callback));
    }
    void setWidgetsEvent(engine::Node* node, const WidgetTouchCallback& callback) const;
    void setButtonsEvent(engine::Node* node, const WidgetTouchCallback& callback) const;

    // ---- node events
    void setNodeEvent(engine::Node* node, engine::EventDispatcher* dispatcher, const engine::Vec2& offset,
                      bool move, const NodeTouchCallback& callback) const;
    void addNodeEvent(engine::Node* node, engine::EventDispatcher* dispatcher,
                      const NodeTouchCallback& callback) const;
    void addNodeMoveEvent(engine::Node* node, engine::EventDispatcher* dispatcher,
                          const NodeTouchCallback& callback) const;
    void addBoneEvent(engine::Armature* armature, const std::string& boneName,
                      engine::EventDispatcher* dispatcher, const NodeTouchCallback& callback) const;
    bool isAncestorsVisible(engine::Node* node) const;

private:
    UtilSet();
};
