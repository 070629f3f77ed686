// The make-up's tools as the player sees them on the shipped placeholder
// asset set, on a short and two tall phone frames: on every page of the bar
// each tool's picture shows whole on the screen (no other tool, no page dot
// and no screen edge takes any of it), and so do the cotton pad's remover
// and its pad beside the bar, which lie on her robe whether she is seen
// whole or smaller on the last page. Skipped when the asset folder has not
// been built.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "engine/armature/Armature.h"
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

// Calls `seen(world point, texel)` for the texels of a picture that stand
// in a stretch of one colour (two texels all round, so that the scaling of
// a tall frame leaves them as they are), every other one; with `anyColour`
// the stretch need only be opaque.
template <class Seen>
void forEachPlainTexel(Sprite* picture, bool anyColour, Seen seen) {
    Texture2D* texture = picture ? picture->getTexture() : nullptr;
    if (!texture) return;
    Image* image = new Image();
    if (!image->initWithImageFile(texture->getPath())) {
        image->release();
        return;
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
                    plain = near.a == 255 && (anyColour || near.distance(own) <= 2);
                }
            if (plain) seen(picture->convertToWorldSpace(Vec2(x + 0.5, h - y - 0.5)), own);
        }
    }
    image->release();
}

// What of one picture of a tool the frame does not show as the picture has
// it, of its plain texels.
struct Hidden {
    int checked = 0;
    int hidden = 0;
    Vec2 first;  // the first hidden one, in world points
};

Hidden hiddenOf(Sprite* picture, const DrawnFrame& frame, const std::vector<Rect>& allowed) {
    Hidden out;
    forEachPlainTexel(picture, false, [&](const Vec2& world, const Pixel& own) {
        for (const Rect& r : allowed)
            if (r.containsPoint(world)) return;
        ++out.checked;
        const Pixel seen = frame.at(world);
        if (seen.a == 255 && seen.distance(own) <= 6) return;
        if (out.hidden++ == 0) out.first = world;
    });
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

// The remover and its pad lie on her robe both while she is seen whole and
// while the last page shows her smaller: wherever a picture of theirs is
// drawn, she is beneath it (the frame without the remover is not the frame
// without her too), none of it over the bare background beside her.
TEST_P(MakeUpToolBarView, TheRemoverAndItsPadLieOnHerAtBothZooms) {
    MakeUpScene* s = play<MakeUpScene>(MakeUpScene::scene(), 1.2);
    ASSERT_NE(s, nullptr);
    Tool* remover = s->getRemover();
    ASSERT_NE(remover, nullptr);
    for (const auto& [page, zoom] : {std::pair{1, 1.0}, std::pair{10, 0.75}, std::pair{1, 1.0}}) {
        SCOPED_TRACE("page " + std::to_string(page));
        s->getToolBar()->scrollToPage(page - 1, true);
        h->advance(0.4);
        ASSERT_DOUBLE_EQ(s->getModel()->getScale(), zoom);
        remover->setVisible(false);
        const DrawnFrame withHer;
        s->getModel()->setVisible(false);
        const DrawnFrame without;
        s->getModel()->setVisible(true);
        remover->setVisible(true);
        ASSERT_TRUE(withHer.valid() && without.valid());
        for (Sprite* picture : {remover->m_pDefaultImg, remover->m_pSelectImg, remover->m_pUseImg}) {
            if (!picture->isVisible()) continue;
            const std::string path = picture->getTexture() ? picture->getTexture()->getPath() : "";
            int checked = 0, bare = 0;
            Vec2 first;
            forEachPlainTexel(picture, true, [&](const Vec2& world, const Pixel&) {
                ++checked;
                if (withHer.at(world).distance(without.at(world)) > 6) return;
                if (bare++ == 0) first = world;
            });
            EXPECT_GT(checked, 100) << path;
            EXPECT_EQ(bare, 0) << path << ": " << bare << " of " << checked
                               << " points over the bare background, the first at (" << first.x << ", " << first.y
                               << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, MakeUpToolBarView, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace makeup_test
