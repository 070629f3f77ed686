/*
 * Builds a horizontally draggable map from a property list and turns taps on its pictures into
 * clicks. init() first reads the config into sprites, then hangs them in a container, and last
 * wraps that container in a scroll view, so each step finds what the one before it made. At run
 * time scroll events reach scrollViewDidScroll, which shifts the parallax picture, while touches
 * reach the per-item listeners, which use a text flag on the sprite to tell a tap from a drag. The
 * map owns the click callback and the listeners look it up at the moment of a tap.
 */
#include "other/ScrollMap.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

using namespace engine;
using engine::extension::ScrollView;

namespace {

// A finger that has moved more than this (points, in x or in y) drags the
// map instead of tapping the item under it.
constexpr double kTapSlop = 10;

// The two texts a MovedFlag may carry. hasMoved compares by content with kMovedYes, so any other
// text counts as not moved.
const char* const kMovedYes = "true";
const char* const kMovedNo = "false";

// The comma-separated parts of a text, each read as a number from its start
// (leading spaces allowed; no number gives 0). An empty text has no parts.
std::vector<double> splitNumbers(const std::string& text) {
    // "1,,3" gives 1, 0, 3, and "7," gives 7, 0, because the loop still reads the empty part after
    // the last comma before it stops.
    std::vector<double> numbers;
    if (text.empty()) return numbers;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        numbers.push_back(std::strtod(part.c_str(), nullptr));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return numbers;
}

// Null when the node has no user object or one of another type; setMoved then does nothing and
// hasMoved answers false.
ScrollMap::MovedFlag* movedFlagOf(Node* node) { return dynamic_cast<ScrollMap::MovedFlag*>(node->getUserObject()); }

void setMoved(Node* node, const char* text) {
    if (ScrollMap::MovedFlag* flag = movedFlagOf(node)) flag->setText(text);
}

bool hasMoved(Node* node) {
    ScrollMap::MovedFlag* flag = movedFlagOf(node);
    return flag && flag->text() == kMovedYes;
}

}  // namespace

ScrollMap::~ScrollMap() {
    // The scroll view holds a plain pointer to this map, so it is cleared before the base class
    // lets go of the children.
    if (m_pScrollView) m_pScrollView->setDelegate(nullptr);
    // Balances the retain() in loadConfig.
    for (Sprite* item : m_items) item->release();
    m_items.clear();
}

bool ScrollMap::init() {
    if (!LayerColor::initWithColor(Color4B(255, 0, 0, 0))) return false;
    // Must be known before initContainer, which falls back on it when there is no scrolling
    // background.
    m_viewSize = Director::getInstance()->getVisibleSize();
    setContentSize(m_viewSize);
    setAnchorPoint(Vec2(0, 0));
    setPosition(0, 0);
    ignoreAnchorPointForPosition(false);

    // The background sprites are not retained here. They live until initContainer adds them as
    // children, so the two calls have to stay together in one pass and in this order.
    loadConfig();
    initContainer();

    m_pScrollView = ScrollView::create(m_viewSize, m_pContainer);
    if (!m_pScrollView) return false;
    m_pScrollView->setAnchorPoint(Vec2(0, 0));
    m_pScrollView->setPosition(0, 0);
    m_pScrollView->setTouchEnabled(true);
    m_pScrollView->setDelegate(this);
    m_pScrollView->setDirection(ScrollView::Direction::HORIZONTAL);
    // z-order 1 keeps the scroll view above the parallax picture, which initContainer added with
    // the default order.
    addChild(m_pScrollView, 1);
    return true;
}

void ScrollMap::onEnter() { LayerColor::onEnter(); }

void ScrollMap::onExit() { LayerColor::onExit(); }

void ScrollMap::loadConfig() {
    // A missing or unparsable file comes back empty; the reader has logged
    // the path and the reason.
    const ValueMap config = FileUtils::getInstance()->getValueMapFromFile(kConfigFile);
    if (config.empty()) return;

    // Gives an absent key and an empty text the same answer, so the callers need a single check.
    auto text = [&config](const char* key) {
        auto it = config.find(key);
        return it == config.end() ? std::string() : it->second.asString();
    };

    // The scrolling background is the content: without it there is no map.
    const std::string scrollPicture = text("scrollbg");
    if (scrollPicture.empty()) {
        engine::log("ScrollMap: %s has no \"scrollbg\" picture; the map stays empty", kConfigFile);
        return;
    }
    m_pScrollBg = Sprite::create(scrollPicture);
    if (!m_pScrollBg) return;  // the picture's loader has logged why

    const std::string bgPicture = text("bg");
    if (bgPicture.empty())
        engine::log("ScrollMap: %s has no \"bg\" picture; the map has no parallax layer", kConfigFile);
    else
        m_pBg = Sprite::create(bgPicture);

    auto rate = config.find("bgmoverate");
    // With rate 0 the parallax picture stays at x = 0 however far the map scrolls.
    m_fBgMoveRate = rate == config.end() ? 0.0f : rate->second.asFloat();

    auto items = config.find("items");
    if (items == config.end()) return;
    const ValueVector& entries = items->second.asValueVector();
    // The index counts file entries, not loaded sprites: if entry 1 is skipped, entry 2 sits at
    // m_items[1] but still reports index 2 to the click callback.
    for (size_t i = 0; i < entries.size(); ++i) {
        const int index = static_cast<int>(i);
        if (entries[i].getType() != Value::Type::MAP) {
            engine::log("ScrollMap: %s: item %d is not a dictionary; skipped", kConfigFile, index);
            continue;
        }
        const ValueMap& entry = entries[i].asValueMap();
        // The return type is spelled out as a reference; a deduced one would copy the Value on
        // each lookup.
        auto field = [&entry](const char* key) -> const Value& {
            auto it = entry.find(key);
            return it == entry.end() ? Value::Null : it->second;
        };
        const std::string file = field("file").asString();
        if (file.empty()) {
            engine::log("ScrollMap: %s: item %d has no \"file\"; skipped", kConfigFile, index);
            continue;
        }
        Sprite* sprite = Sprite::create(file);
        if (!sprite) continue;  // the picture's loader has logged why

        const std::string pos = field("pos").asString();
        // A "pos" of "120" has one part, so it is logged and the item is placed at (120, 0).
        if (splitNumbers(pos).size() < 2)
            engine::log("ScrollMap: %s: item %d position \"%s\" lacks a coordinate; 0 is used", kConfigFile, index,
                        pos.c_str());
        sprite->setPosition(split2Vec(pos));
        sprite->setTag(field("tag").asInt());
        addSpriteTouchEvent(sprite, index);
        // The list holds its own reference, so the pointers from getItems() stay valid even if an
        // item is taken out of the container.
        sprite->retain();
        m_items.push_back(sprite);
    }
}

void ScrollMap::initContainer() {
    // The container's width is what the scroll view can scroll over, so it follows the picture
    // when there is one.
    const Size size = m_pScrollBg ? m_pScrollBg->getContentSize() : m_viewSize;
    m_pContainer = LayerColor::create(Color4B(0, 255, 0, 0), size.width, size.height);
    if (!m_pContainer) return;
    const Vec2 middleLeft(0, size.height / 2);
    if (m_pScrollBg) {
        // Both backgrounds hang by the middle of their left edge on the same line, so pictures of
        // different heights stay centred on each other. A strip 640 high puts both at y = 320.
        m_pScrollBg->setAnchorPoint(Vec2(0, 0.5));
        m_pScrollBg->setPosition(middleLeft);
        m_pContainer->addChild(m_pScrollBg);
    }
    if (m_pBg) {
        m_pBg->setAnchorPoint(Vec2(0, 0.5));
        m_pBg->setPosition(middleLeft);
        addChild(m_pBg);
    }
    // Added after the strip, so the items are drawn on top of it.
    for (Sprite* item : m_items) m_pContainer->addChild(item);
}

Vec2 ScrollMap::split2Vec(const std::string& text) {
    const std::vector<double> numbers = splitNumbers(text);
    return Vec2(numbers.size() > 0 ? numbers[0] : 0, numbers.size() > 1 ? numbers[1] : 0);
}

void ScrollMap::scrollViewDidScroll(ScrollView*) {
    // With the container dragged to x = -200 and a rate of 0.5, the parallax picture goes to x =
    // -100. The position is set outright, not added to, so no error builds up over many events.
    if (m_pBg && m_pContainer) m_pBg->setPositionX(m_pContainer->getPositionX() * m_fBgMoveRate);
}

void ScrollMap::scrollViewDidZoom(ScrollView*) {}

// Writes into the shared function object instead of replacing the pointer. Listeners made during
// init hold a weak handle to that very object and so see the new callback.
void ScrollMap::setItemClickListener(ItemClickCallback callback) { *m_pItemClick = std::move(callback); }

// Checks the node itself and then each parent up to the root, since hiding a parent leaves the
// child's own flag unchanged.
bool ScrollMap::isAncestorsVisible(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void ScrollMap::addSpriteTouchEvent(Sprite* sprite, int index) {
    auto* flag = new MovedFlag(kMovedNo);
    sprite->setUserObject(flag);
    flag->release();  // the sprite holds it

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [sprite](Touch* touch, Event*) {
        if (!isAncestorsVisible(sprite)) return false;
        // getBoundingBox() is in the parent's coordinates, so the touch is converted to the
        // parent's space, not the sprite's own.
        const Vec2 local = sprite->getParent() ? sprite->getParent()->convertToNodeSpace(touch->getLocation())
                                               : touch->getLocation();
        if (!sprite->getBoundingBox().containsPoint(local)) return false;
        // Clears what an earlier drag left behind; otherwise the item would ignore taps after its
        // first drag.
        setMoved(sprite, kMovedNo);
        return true;
    };
    listener->onTouchMoved = [sprite](Touch* touch, Event*) {
        // A slow drag never moves 10 points in one event, so the distance
        // from the press counts as well: a scroll that ends on the item
        // must not tap it.
        const Vec2 delta = touch->getDelta();
        // Three moves of 6 points each pass the per-event test, but the distance from the press is
        // 12 at the second one and marks a drag. Each axis is tested alone and exactly 10 is still
        // a tap, so (8, 8) does not count as a drag. The flag is not taken back if the finger
        // returns.
        const Vec2 travel = touch->getLocation() - touch->getStartLocation();
        if (std::fabs(delta.x) > kTapSlop || std::fabs(delta.y) > kTapSlop || std::fabs(travel.x) > kTapSlop ||
            std::fabs(travel.y) > kTapSlop)
            setMoved(sprite, kMovedYes);
    };
    std::weak_ptr<ItemClickCallback> click = m_pItemClick;
    listener->onTouchEnded = [sprite, index, click](Touch*, Event*) {
        if (hasMoved(sprite)) return;
        // lock() gives null once the map is gone; the function inside is empty until
        // setItemClickListener has been called. Either way the tap is dropped.
        std::shared_ptr<ItemClickCallback> callback = click.lock();
        if (!callback || !*callback) return;
        // A copy: the callback may replace the listener or drop the map.
        ItemClickCallback call = *callback;
        call(sprite, index);
    };
    // An interrupted touch was never a tap.
    listener->onTouchCancelled = [sprite](Touch*, Event*) { setMoved(sprite, kMovedNo); };
    sprite->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sprite);
}
