/*
 * Shows the bags as an endless horizontal carousel from which the player picks one. The buttons
 * sit in the middle of an enormous scroll container; as it scrolls, the button at one end is moved
 * to the other, and sizes shrink with distance from the screen's middle. The previous container
 * position tells the direction, and the first and last item pointers mark the row's ends, so both
 * must be kept current. A pick runs the callback, then removes the layer.
 */
#include "scene/BagChooseLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "communal/AdapterScreen.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "other/StageHelper.h"

using namespace engine;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

// The width leaves about 5,000,000 units either way from the middle, so in practice a player
// doesn't reach an end. At that distance a float moves in steps of 0.5, and from 8,388,608 on in
// steps of 1, so a larger container would make positions coarser.
const Size kInnerSize(10000000, 1136);
constexpr float kBaselineDrop = 130;
// The intro starts at the middle, and 0.03 percent of 10,000,000 is 3,000 units, so a tiny change
// to this number alters the glide a lot.
constexpr float kIntroPercent = 50.03f;
constexpr float kIntroTime = 2.0f;
constexpr float kMinScale = 0.7f;
const char* const kIntroSound = "sound/ui/Notification_blip.mp3";
const char* const kPickSound = "sound/ui/magic.mp3";
const char* const kUpdateName = "_udpateItemPositionAndScale";

std::string bagPicture(int id, int kind) {
    char text[64];
    std::snprintf(text, sizeof text, "bagDesign/bag/%d/%d.png", id, kind);
    return text;
}

// The pattern is used as a format string and must hold exactly one %d for the tag.
void logChange(const char* pattern, int tag) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, tag);
    log("%s : %s", kUpdateName, text);
}

unsigned int playEffect(const char* path) {
    return SimpleAudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// Where the node's anchor lies in world space.
Vec2 worldAnchor(const Node* node) {
    // A node's position is given in its parent's space, so the parent does the conversion; without
    // a parent the position is taken as it is.
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

Scene* BagChooseLayer::scene() {
    Scene* scene = Scene::create();
    BagChooseLayer* layer = BagChooseLayer::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

BagChooseLayer::~BagChooseLayer() = default;

// Tags run from 1 to kItemCount and equal the bag ids. The result is null for a bag whose picture
// failed to load.
Node* BagChooseLayer::getItem(int tag) const {
    return m_pScrollView ? m_pScrollView->getInnerContainer()->getChildByTag(tag) : nullptr;
}

bool BagChooseLayer::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();

    m_pScrollView = ui::ScrollView::create();
    m_pScrollView->setContentSize(visible);
    m_pScrollView->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    m_pScrollView->setBackGroundColor(Color3B(0, 0, 0));
    m_pScrollView->setBackGroundColorOpacity(150);
    m_pScrollView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    m_pScrollView->setInnerContainerSize(kInnerSize);

    // x is the left edge of the next button. With a width of 300 the first centre lies at
    // 5,000,150, and the next button starts at 5,000,300 plus the spacing.
    float x = kInnerSize.width / 2;
    const float baseline = origin.y + visible.height / 2 - kBaselineDrop;
    for (int i = 1; i <= kItemCount; ++i) {
        const std::string outline = bagPicture(i, 1);
        ui::Button* button = ui::Button::create(outline, outline);
        if (!button) {
            log("%s : %s", "BagChooseLayer::init", ("no bag picture " + outline).c_str());
            // Skips before x advances, so a missing bag leaves no gap in the row.
            continue;
        }
        // With the anchor at the bottom centre, scaling keeps a bag standing on the baseline and
        // leaves its anchor point in place.
        button->setAnchorPoint(Vec2(0.5, 0));
        m_pScrollView->addChild(button, 0, i);
        const float width = button->getContentSize().width;
        button->setPosition(Vec2(x + width / 2, baseline));
        x += width + m_fSpacing;
        button->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchEvent(sender, type); });
        Sprite* body = Sprite::create(bagPicture(i, 2));
        if (body) {
            // As a child of the button, the body moves and scales with it; z -1 puts it behind the
            // outline.
            body->setPosition(StageHelper::getNodeCenterLocal(button));
            button->addChild(body, -1);
        }
    }
    addChild(m_pScrollView);
    // If either end is missing, _udpateItemPositionAndScale returns at once, and the row is
    // neither recycled nor scaled.
    m_pFirstItem = getItem(1);
    m_pLastItem = getItem(kItemCount);

    m_pScrollView->addEventListener([this](Ref*, ui::ScrollView::EventType type) {
        if (type != ui::ScrollView::EventType::SCROLLING) return;
        _udpateItemPositionAndScale();
        // Stored after the update, which needs the old value to tell which way the container
        // moved.
        m_fPreviousX = m_pScrollView->getInnerContainerPosition().x;
    });

    Sprite* title = Sprite::create(kTitle);
    if (title) {
        AdapterScreen::getInstance()->setExactPosition(title, 320, 190, Vec2(0.5, 0.5), kBorderDesign, kBorderDesign);
        addChild(title);
    }
    return true;
}

void BagChooseLayer::onEnter() {
    Layer::onEnter();
    if (m_pScrollView) {
        // Puts the container's middle, where the first button begins, at the left edge of the
        // view. This must come before the scroll, which starts from here.
        m_pScrollView->setInnerContainerPosition(Vec2(-kInnerSize.width / 2, 0));
        m_fPreviousX = m_pScrollView->getInnerContainerPosition().x;
        m_pScrollView->scrollToPercentHorizontal(kIntroPercent, kIntroTime, true);
    }
    playEffect(kIntroSound);
}

void BagChooseLayer::onExit() { Layer::onExit(); }

void BagChooseLayer::_udpateItemPositionAndScale() {
    if (!m_pScrollView || !m_pFirstItem || !m_pLastItem) return;
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    const float x = m_pScrollView->getInnerContainerPosition().x;

    // The container moved right and the first item's centre is inside the left edge, so room is
    // opening there: the last item goes to the front. One call moves at most one item.
    if (m_fPreviousX < x && worldAnchor(m_pFirstItem).x > origin.x) {
        Node* moved = m_pLastItem;
        const float firstWidth = m_pFirstItem->getContentSize().width;
        const float movedWidth = moved->getContentSize().width;
        // Uses unscaled widths, so shrinking doesn't disturb the spacing. With the first item at
        // 1000 and 300 wide, spacing 50 and a moved width of 200, the new centre is 1000 - 150 -
        // 50 - 100 = 700.
        moved->setPositionX(m_pFirstItem->getPositionX() - firstWidth / 2 - m_fSpacing - movedWidth / 2);
        logChange("change %d to first", moved->getTag());
        // Steps back one tag in the ring. With four items, tag 3 gives 2, while tag 1 gives 0,
        // which the next line turns into 4.
        int lastTag = ((moved->getTag() - 1) + kItemCount) % kItemCount;
        if (lastTag == 0) lastTag = kItemCount;
        if (Node* last = getItem(lastTag)) m_pLastItem = last;
        logChange("change %d to last", lastTag);
        m_pFirstItem = moved;
    } else if (x < m_fPreviousX && worldAnchor(m_pLastItem).x < origin.x + visible.width) {
        Node* moved = m_pFirstItem;
        const float lastWidth = m_pLastItem->getContentSize().width;
        const float movedWidth = moved->getContentSize().width;
        // The mirror case: with the same numbers the item lands at 1000 + 150 + 50 + 100 = 1300.
        moved->setPositionX(m_pLastItem->getPositionX() + lastWidth / 2 + m_fSpacing + movedWidth / 2);
        logChange("change %d to last", moved->getTag());
        // Steps forward in the ring: with four items, 2 gives 3 and 4 wraps to 1.
        const int firstTag = moved->getTag() == kItemCount ? 1 : moved->getTag() + 1;
        if (Node* first = getItem(firstTag)) m_pFirstItem = first;
        logChange("change %d to first", firstTag);
        m_pLastItem = moved;
    }

    const float middle = origin.x + visible.width / 2;
    for (int i = 1; i <= kItemCount; ++i) {
        Node* item = getItem(i);
        if (!item) continue;
        const float d = std::fabs(worldAnchor(item).x - middle);
        // Full size in the middle, 0.8 at the screen edge. On a 640 wide view, a distance of 160
        // gives 1 - 0.2 * 160 / 320 = 0.9; the floor of 0.7 is reached at 480.
        const float scale = 1.0f - 0.2f * d / (visible.width / 2);
        item->setScale(std::clamp(scale, kMinScale, 1.0f));
    }
}

void BagChooseLayer::touchEvent(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    // Keep the carousel alive until the callback and the removal are done.
    retain();
    if (m_fnPick) {
        // Hands over the button's centre in world space and its current scale, so the receiver can
        // place its own bag exactly where this one was, before the carousel goes.
        const Vec2 centre = button->convertToWorldSpace(StageHelper::getNodeCenterLocal(button));
        m_fnPick(button->getTag(), centre, button->getScale());
    }
    playEffect(kPickSound);
    removeFromParent();
    // Balances the retain above. Unlike release, it defers the last drop, so the button's touch
    // code that called this method can still return through live objects.
    autorelease();
}
