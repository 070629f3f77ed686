/*
 * Provides general services through one object that is created on first use and never deleted.
 * Dates follow one path: the clock gives milliseconds, convertToDate shifts them to a zone and
 * splits them into fields, and convertToDateFormat prints those. The random functions share one
 * lrand48 sequence, so an added or dropped draw shifts the later results. Locking and unlocking
 * find their layer by tag on the running scene, so a pair must fall within the same scene.
 * Capturing rearranges the given nodes for the drawing and then restores them.
 */
#include "other/UtilSet.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/time.h>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;

namespace {
// Counter of delayed calls; each gets its own key "di_key<n>".
long s_delayedCallCounter = 0;
// The scheduler target of delayed calls: an identity private to UtilSet.
int s_delayTarget = 0;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int yearLength(int year) { return isLeapYear(year) ? 366 : 365; }
}  // namespace

UtilSet::UtilSet() = default;
UtilSet::~UtilSet() = default;

UtilSet* UtilSet::getInstance() {
    static UtilSet* s_instance = new UtilSet();
    return s_instance;
}

// ---------------------------------------------------------------- input lock

void UtilSet::lockScreen() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) return;
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 0));
    if (!layer) return;
    const Size visible = director->getVisibleSize();
    layer->changeWidthAndHeight(visible.width, visible.height);
    layer->setAnchorPoint(Vec2(0, 0));
    layer->setPosition(0, 0);
    scene->addChild(layer, INT_MAX, kUtilSetLockTag);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // Tying the listener to the layer lets unlockScreen end the block just by removing the layer;
    // no pointer to the listener is kept.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

void UtilSet::unlockScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    Node* lock = scene->getChildByTag(kUtilSetLockTag);
    if (lock) lock->removeFromParentAndCleanup(true);
}

// ------------------------------------------------------------ random numbers

int UtilSet::random(int min, int max) {
    const long draw = lrand48();
    if (min > max) {
        // A caller error: logged, and answered with min rather than a
        // division by an empty or negative range.
        assertLog("最小值大于最大值错误", __FILE__, __LINE__);
        return min;
    }
    // Wide arithmetic: the span of a full int range does not fit in an int.
    const long long span = static_cast<long long>(max) - min + 1;
    // For random(3, 7) the span is 5, so a draw of 12 leaves 2 and gives 5.
    return static_cast<int>(draw % span + min);
}

float UtilSet::randomF(float min, float max, float digits) {
    const long draw = lrand48();
    if (min > max) {
        assertLog("最小值大于最大值错误", __FILE__, __LINE__);
        return min;
    }
    const float f = static_cast<float>(std::pow(10.0, static_cast<double>(digits)));
    // Counts the possible steps. randomF(5, 8, 2) has f = 100 and n = 800 - 500 + 100 = 400, so
    // the remainder runs from 0 to 399 and the result from 500 / 100 to 899 / 100.
    const int n = static_cast<int>(max * f - min * f + f);
    // Negative digits can bring the count to 0, which would make the remainder below divide by
    // zero: randomF(5, 8, -1) gets 0.4, cut to 0.
    if (n <= 0) return min;
    return (static_cast<float>(draw % n) + min * f) / f;
}

bool UtilSet::percentToDo(float p) {
    const int d = static_cast<int>(lrand48() % 100) + 1;
    // d runs from 1 to 100, so p = 0 never succeeds, p = 1 always does, and 0.25 covers the values
    // 1 to 25.
    return static_cast<float>(d) <= p * 100.0f;
}

// ----------------------------------------------------------- time and dates

int64_t UtilSet::currentTimeMillis() {
    struct timeval tv {};
    engine::gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + static_cast<int64_t>(tv.tv_usec) / 1000;
}

std::string UtilSet::currentTimeMillisString() { return atos<long long>(currentTimeMillis()); }

UtilSet::kDate UtilSet::convertToDate(int64_t ms, int zoneHours) {
    // Seconds in 64 bits: a 32-bit count of seconds ends in 2038.
    const int64_t s = ms / 1000 + static_cast<int64_t>(zoneHours) * 3600;
    kDate date;
    // millis keeps the time as passed in, while the other fields are shifted to the zone.
    date.millis = ms;
    date.second = static_cast<int32_t>(s % 60);
    date.minute = static_cast<int32_t>((s / 60) % 60);
    date.hour = static_cast<int32_t>((s / 3600) % 24);
    const int64_t days = s / 86400;

    // Dividing by 366 can only guess too early a year, so the loop below just has to step forward.
    // Day 19723 gives 2023, which starts on day 19358; the 365 days left fill that year, and the
    // result is 1 January 2024.
    int year = static_cast<int>(1970 + days / 366);
    auto daysBefore = [](int y) {  // days from 1 January 1970 to 1 January y
        int64_t total = 0;
        for (int k = 1970; k < y; ++k) total += yearLength(k);
        return total;
    };
    int64_t start = daysBefore(year);
    while (days - start >= yearLength(year)) {
        start += yearLength(year);
        ++year;
    }
    const int d = static_cast<int>(days - start);
    static const int kCommon[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    static const int kLeap[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    // The tables differ only from March on. In a leap year d = 59 is below the March start of 60,
    // so it gives February, day 59 - 31 + 1 = 29; in a common year it is 1 March.
    const int* starts = (isLeapYear(year) && d > 58) ? kLeap : kCommon;
    int month = 12;
    while (month > 1 && starts[month - 1] > d) --month;
    date.year = year;
    date.month = month;
    date.day = d - starts[month - 1] + 1;
    return date;
}

UtilSet::kDate UtilSet::currentTimeDate() { return convertToDate(currentTimeMillis(), 8); }

// The format may use up to six integer conversions, filled in the order year, month, day, hour,
// minute, second; "%d-%02d" prints 2024-03. Other conversion types would misread the arguments.
std::string UtilSet::convertToDateFormat(kDate date, const char* format) {
    if (!format) return "";
    char buffer[64] = {0};
    // Bounded: a format that prints more than 63 characters is cut there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    snprintf(buffer, sizeof buffer, format, date.year, date.month, date.day, date.hour, date.minute, date.second);
#pragma GCC diagnostic pop
    return buffer;
}

std::string UtilSet::getCurrentTimeFormat(const char* format) {
    return convertToDateFormat(currentTimeDate(), format);
}

// Counts days from 1 January of year 1, which is day 0, so subtracting two results gives the days
// between two dates. For 1 March 2024 the 2023 full years give 738885, and January and February
// add 31 + 29, making 738945.
int UtilSet::absDay(kDate date) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = date.year - 1;
    int days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < date.month && m <= 12; ++m) {
        days += (m == 2 && isLeapYear(date.year)) ? 29 : kMonthDays[m - 1];
    }
    return days + date.day - 1;
}

// ------------------------------------------------ pictures, timers, bones

RenderTexture* UtilSet::captureScreen(std::vector<Node*> nodes, Size size) {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (visible.width <= 0 || visible.height <= 0 || size.width < 1 || size.height < 1) {
        engine::log("%s : %s", "captureScreen", "empty picture size");
        return nullptr;
    }
    // The larger ratio makes a node of the visible size cover the whole picture, with the excess
    // cut off: 1000 by 500 into 200 by 200 gives 0.4, not 0.2.
    const double scale = std::max(size.width / visible.width, size.height / visible.height);

    // Both scales are kept: a node scaled differently in x and y is drawn
    // with one uniform scale but gets its own two back.
    struct Saved {
        double scaleX, scaleY;
        bool ignoreAnchor;
        Vec2 position;
        Vec2 anchor;
    };
    std::vector<Saved> saved;
    saved.reserve(nodes.size());
    // Everything is saved before any node is changed, so a node listed twice still gets its
    // original values back. Null nodes get an empty entry to keep saved and nodes in step.
    for (Node* node : nodes) {
        if (!node) {
            saved.push_back({});
            continue;
        }
        saved.push_back({node->getScaleX(), node->getScaleY(), node->isIgnoreAnchorPointForPosition(), node->getPosition(),
                         node->getAnchorPoint()});
    }
    for (Node* node : nodes) {
        if (!node) continue;
        node->ignoreAnchorPointForPosition(false);
        node->setScale(scale);
        node->setAnchorPoint(Vec2(0.5, 0.5));
        node->setPosition(size.width / 2, size.height / 2);
    }

    RenderTexture* canvas = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (canvas) {
        canvas->begin();
        Renderer* renderer = Director::getInstance()->getRenderer();
        for (Node* node : nodes) {
            if (node) node->visit(renderer, AffineTransform::IDENTITY, 0);
        }
        canvas->end();
        if (renderer) renderer->render();
    }

    // Runs even when the canvas could not be created, so the nodes never stay rearranged.
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node* node = nodes[i];
        if (!node) continue;
        node->setScale(saved[i].scaleX, saved[i].scaleY);
        node->ignoreAnchorPointForPosition(saved[i].ignoreAnchor);
        node->setPosition(saved[i].position);
        node->setAnchorPoint(saved[i].anchor);
    }
    return canvas;
}

void UtilSet::delayInvoked(float delay, std::function<void(float)> callback) {
    char key[32];
    // All delayed calls share one scheduler target, so only the key tells them apart. Whatever the
    // callback captures must live until it fires, as no handle for cancelling is returned.
    snprintf(key, sizeof key, "di_key%ld", s_delayedCallCounter);
    ++s_delayedCallCounter;
    if (!callback) return;
    Director::getInstance()->getScheduler()->schedule(callback, &s_delayTarget, 0, 0, delay, false, key);
}

void UtilSet::setBonesBlendFuncAlpha(Armature* armature) {
    if (!armature) return;
    for (auto& entry : armature->getBoneDic()) {
        if (entry.second) entry.second->setBlendFunc(BlendFunc{GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_});
    }
}

// --------------------------------------------------------------------- text

std::vector<std::string> UtilSet::split(std::string text, std::string separator) {
    std::vector<std::string> pieces;
    // An empty separator matches everywhere without moving from forward, so the loop below would
    // never end.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The added separator closes the last piece, so the loop needs no special case: "a,b" becomes
    // "a,b," and gives a and b, and an empty text gives one empty piece.
    text += separator;
    size_t from = 0;
    size_t at;
    while ((at = text.find(separator, from)) != std::string::npos) {
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    return pieces;
}
