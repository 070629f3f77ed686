// The make-up's tools as the player sees them on the shipped placeholder
// asset set, on a short and two tall phone frames: on every page of the bar
// each tool's picture shows whole on the screen (no other tool, no page dot
// and no screen edge takes any of it), and so do the cotton pad's remover
// and its pad beside the bar. Skipped when the asset folder has not been
// built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "scene/MakeUpScene.h"
#include "support/DrawnFrame.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::PhoneFrame;

namespace makeup_test {
namespace {

// What of one picture of a tool the frame does not show as the picture has
// it: its texels in a stretch of one colour (two texels all round, so that
// the scaling of a tall frame leaves them as they are), every other one.
struct Hidden {
    int checked = 0;
    int hidden = 0;
    Vec2 first;  // the first hidden one, in world points
};

Hidden hiddenOf(Sprite* picture, const DrawnFrame& frame, const std::vector<Rect>& allowed) {
    Hidden out;
    Texture2D* texture = picture ? picture->getTexture() : nullptr;
    if (!texture) return out;
    Image* image = new Image();
    if (!image->initWithImageFile(texture->getPath())) {
        image->release();
        return out;
    }
    const int w = image->getWidth(), h = image->getHeight();
    const unsigned char* data = image->getData();
    auto texel = [&](int x, int y) {
        const unsigned char* q = data + (static_cast<size_t>(y) * w + x) * 4;
        return Pixel{q[0], q[1], q[2], image->hasAlpha() ? q[3] : 255};
    };
    constexpr int kRim = 2;
    for (int y = kRim; y < h - kRim; y += 2) {
        for (int x = kRim; x < w - kRim; x += 2) {
            const Pixel own = texel(x, y);
            if (own.a < 255) continue;
            bool plain = true;
            for (int dy = -kRim; dy <= kRim && plain; ++dy)
                for (int dx = -kRim; dx <= kRim && plain; ++dx) {
                    const Pixel near = texel(x + dx, y + dy);
                    plain = near.a == 255 && near.distance(own) <= 2;
                }
            if (!plain) continue;
            const Vec2 world = picture->convertToWorldSpace(Vec2(x + 0.5, h - y - 0.5));
            bool excused = false;
            for (const Rect& r : allowed) excused = excused || r.containsPoint(world);
            if (excused) continue;
            ++out.checked;
            const Pixel seen = frame.at(world);
            if (seen.a == 255 && seen.distance(own) <= 6) continue;
            if (out.hidden++ == 0) out.first = world;
        }
    }
    image->release();
    return out;
}

class MakeUpToolBarView : public salon_test::ShippedGameTest, public testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
    void SetUp() override {
        ShippedGameTest::SetUp();
        if (IsSkipped()) return;
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
    }
    void TearDown() override {
        if (!IsSkipped()) {
            h.reset();
            if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        }
        ShippedGameTest::TearDown();
    }
};

TEST_P(MakeUpToolBarView, EveryToolShowsWholeOnEveryPage) {
    MakeUpScene* s = play<MakeUpScene>(MakeUpScene::scene(), 1.2);
    ASSERT_NE(s, nullptr);
    ToolPageControl* bar = s->getToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(s->getRemover(), nullptr);
    for (int page = 1; page <= bar->getPageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        bar->scrollToPage(page - 1, true);
        h->advance(0.4);
        std::vector<std::pair<std::string, Tool*>> tools;
        for (int i = 1; Tool* tool = bar->getTool(page, i); ++i) tools.emplace_back("tool " + std::to_string(i), tool);
        tools.emplace_back("the remover", s->getRemover());
        const DrawnFrame drawn;
        ASSERT_TRUE(drawn.valid());
        for (const auto& [name, tool] : tools) {
            // A reward badge is the tool's own mark on it.
            std::vector<Rect> allowed;
            if (Node* badge = tool->getChildByTag(MakeUpScene::kRewardBadgeTag))
                allowed.push_back(salon_test::worldBox(badge));
            // Its rest picture, and the picture it shows on top of it.
            std::vector<Sprite*> pictures = {tool->m_pDefaultImg};
            if (tool->m_pUseImg->isVisible()) pictures.push_back(tool->m_pUseImg);
            for (Sprite* picture : pictures) {
                if (!picture->isVisible()) continue;
                const Hidden seen = hiddenOf(picture, drawn, allowed);
                const std::string path = picture->getTexture() ? picture->getTexture()->getPath() : "";
                EXPECT_GT(seen.checked, 100) << name << ": " << path;
                EXPECT_EQ(seen.hidden, 0) << name << " (" << path << "): " << seen.hidden << " of " << seen.checked
                                          << " points hidden, the first at (" << seen.first.x << ", "
                                          << seen.first.y << ")";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, MakeUpToolBarView, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace makeup_test
