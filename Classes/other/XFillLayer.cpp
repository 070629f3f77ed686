#include "other/XFillLayer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Points left of the window where the layout starts, and added (with the
// same on the right) to the visible width that a layout must cover.
constexpr double kMargin = 1500.0;
// A period (and every partial sum of the widths) must stay well inside an
// int; a list past it is refused as a whole.
constexpr double kMaxPeriod = 1e9;
// Tiles one layout may hold: a list of slivers would otherwise make
// millions of sprites per layout.
constexpr int kMaxTiles = 512;

long long floorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool readNumber(const std::string& text, size_t begin, size_t end, double* out) {
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin == end) return false;
    const std::string part = text.substr(begin, end - begin);
    char* stop = nullptr;
    const double v = std::strtod(part.c_str(), &stop);
    if (stop != part.c_str() + part.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace

Size XFillLayer::sizeFromString(const std::string& text) {
    const size_t open = text.find('{');
    const size_t close = text.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return Size::ZERO;
    const size_t comma = text.find(',', open);
    if (comma == std::string::npos || comma > close || text.find(',', comma + 1) < close) return Size::ZERO;
    double w = 0, h = 0;
    if (!readNumber(text, open + 1, comma, &w) || !readNumber(text, comma + 1, close, &h)) return Size::ZERO;
    return Size(w, h);
}

XFillLayer* XFillLayer::create(std::string folder) {
    XFillLayer* layer = new XFillLayer();
    layer->initWithFolder(folder);
    layer->autorelease();
    return layer;
}

Scene* XFillLayer::scene(std::string folder) {
    Scene* scene = Scene::create();
    if (scene) scene->addChild(XFillLayer::create(std::move(folder)));
    return scene;
}

XFillLayer::~XFillLayer() = default;

bool XFillLayer::initWithFolder(const std::string& folder) {
    Layer::init();
    setResPathFormat(folder);
    m_itemAnchorPoint = Vec2(0.5, 0.5);

    char path[1024];
    std::snprintf(path, sizeof(path), "%s/res.plist", folder.c_str());
    // The list reader logs a file it cannot read; the strip adds its own
    // line only for a list that reads but holds nothing to lay out, so a bad
    // file is named once.
    std::vector<LogLine> readerLines;
    {
        LogCapture capture(false);
        m_resList = FileUtils::getInstance()->getValueVectorFromFile(path);
        readerLines = capture.lines();
    }
    for (const LogLine& line : readerLines) logLine(line.priority, line.tag, line.text);
    bool tooWide = false;
    for (const Value& entry : m_resList) {
        const Size size = sizeFromString(entry.asString());
        const double total = std::trunc(m_totalWidth + size.width);
        if (!(std::fabs(size.width) < kMaxPeriod && std::fabs(total) < kMaxPeriod)) {
            tooWide = true;
            break;
        }
        m_totalWidth = static_cast<int>(total);
        if (m_accSizes.empty())
            m_accSizes.push_back(size);
        else
            m_accSizes.push_back(m_accSizes.back() + size);
        m_itemSizes.push_back(size);
    }
    // A period must be positive both as the truncated total and as the plain
    // sum the fill loop adds up, or a layout would never end.
    double sum = 0;
    for (const Size& size : m_itemSizes) sum += size.width;
    if (tooWide) {
        m_itemSizes.clear();
        m_accSizes.clear();
        m_totalWidth = 0;
        log("XFillLayer: %s lists tile widths adding up past %.0f points; the strip stays empty", path, kMaxPeriod);
        return true;
    }
    m_bLayable = !m_itemSizes.empty() && m_totalWidth > 0 && sum > 0;
    if (!m_bLayable && readerLines.empty())
        log("XFillLayer: %s lists no tiles of positive total width; the strip stays empty", path);
    return true;
}

void XFillLayer::setPosition(const Vec2& pos) { Layer::setPosition(pos); }

void XFillLayer::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void XFillLayer::onExit() {
    Layer::onExit();
    unscheduleUpdate();
    TextureCache::getInstance()->unbindAllImageAsync();
    // The cache answers requests for pictures it already holds through the
    // main-thread queue, which the cancel above does not reach: a fresh
    // token makes every callback issued so far a no-op.
    m_loadToken = std::make_shared<int>(0);
}

void XFillLayer::update(float) { _udpateElements(); }

XFillLayer::LayoutPoint XFillLayer::_locateLayoutPoint(bool logIt) {
    const Vec2 world(-kMargin, 0);
    const Vec2 local = convertToNodeSpace(world);
    if (logIt) {
        char text[256];
        std::snprintf(text, sizeof(text), "world:(%.2f, %.2f), local(%.2f, %.2f)", world.x, world.y, local.x,
                      local.y);
        log("%s : %s", "_getSceneIndex", text);
    }
    LayoutPoint lp;
    if (m_totalWidth <= 0) return lp;
    // One floor division gives both the period and the place within it, so
    // they agree right up to each period boundary.
    const long long xi = static_cast<long long>(std::trunc(local.x));
    const long long p = floorDiv(xi, m_totalWidth);
    lp.period = static_cast<int>(p);
    lp.withinPeriod = static_cast<int>(xi - p * m_totalWidth);
    return lp;
}

int XFillLayer::_getFirstShowIndex() {
    if (!m_bLayable) return -1;
    const int m = _locateLayoutPoint(false).withinPeriod;
    for (size_t i = 0; i < m_accSizes.size(); ++i)
        if (m <= m_accSizes[i].width) return static_cast<int>(i);
    return static_cast<int>(m_accSizes.size()) - 1;
}

int XFillLayer::_getSceneIndex() { return _locateLayoutPoint(true).period; }

void XFillLayer::_udpateElements() {
    if (!m_bLayable) return;
    const int count = static_cast<int>(m_itemSizes.size());
    const int first = _getFirstShowIndex();
    if (count > 1 && first == m_firstIndex) return;

    m_firstIndex = first;
    removeAllChildren();

    const int period = _getSceneIndex();
    const double before = first > 0 ? m_accSizes[static_cast<size_t>(first) - 1].width : 0.0;
    long long x = static_cast<long long>(std::trunc(static_cast<double>(period) * m_totalWidth + before));
    {
        char text[256];
        std::snprintf(text, sizeof(text), "%s scene = %d, xs:%lld ac=%.2f current=%d", m_resPathFormat.c_str(),
                      period, x, before, first);
        log("%s : %s", "_udpateElements", text);
    }

    const double limit = 2 * kMargin + Director::getInstance()->getVisibleSize().width;
    double filled = 0;
    for (int k = 0; filled < limit; ++k) {
        if (k == kMaxTiles) {
            if (!m_bLoggedNarrow)
                log("XFillLayer: %s/res.plist: tiles too narrow; a layout stops at %d tiles", m_resPathFormat.c_str(),
                    kMaxTiles);
            m_bLoggedNarrow = true;
            break;
        }
        const int n = (first + k) % count + 1;
        char path[1024];
        std::snprintf(path, sizeof(path), "%s/%d.png", m_resPathFormat.c_str(), n);
        if (m_bFirstFill) {
            addTile(path, TextureCache::getInstance()->addImage(path), x);
        } else {
            const std::string tilePath = path;
            const long long tileX = x;
            std::weak_ptr<int> token = m_loadToken;
            TextureCache::getInstance()->addImageAsync(tilePath, [this, token, tilePath, tileX](Texture2D* texture) {
                if (token.lock()) addTile(tilePath, texture, tileX);
            });
        }
        const double width = m_itemSizes[static_cast<size_t>(n) - 1].width;
        x = static_cast<long long>(std::trunc(static_cast<double>(x) + width));
        filled += width;
    }
    m_bFirstFill = false;
}

void XFillLayer::addTile(const std::string& path, Texture2D* texture, long long x) {
    // A picture that did not load has been logged by its decoder: leave the gap.
    if (!texture) return;
    Sprite* tile = Sprite::createWithTexture(texture);
    if (!tile) {
        log("XFillLayer: %s: no tile sprite", path.c_str());
        return;
    }
    addChild(tile, 0);
    tile->setAnchorPoint(m_itemAnchorPoint);
    tile->setPosition(static_cast<double>(x) + m_itemAnchorPoint.x * tile->getContentSize().width * tile->getScaleX(),
                      0);
}
