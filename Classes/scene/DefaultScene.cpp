/*
 * Puts up two centred pictures and starts two sprite-sheet animations side by side. Each animation
 * carries a step number: when its frames or its substitute delay end, the number goes to
 * chainStep, which starts the next sheet, goes home or, for the eye, does nothing. Going home can
 * be put off through one flag, which is looked at again whenever the layer enters the stage.
 */
#include "scene/DefaultScene.h"

#include <new>

#include "communal/AdapterScreen.h"
#include "communal/LayerScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scene/HomeScene.h"

using namespace engine;

namespace {
// The chain step of the eye animation: it ends nothing.
constexpr int kChainNone = 9;
}  // namespace

Scene* DefaultScene::scene() { return layerScene<DefaultScene>(); }

DefaultScene::~DefaultScene() {
    // The children go first, so that the textures only they were using count as unused in the next
    // call.
    removeAllChildren();
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

bool DefaultScene::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    const Vec2 centre = director->getVisibleOrigin() +
                        Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
    for (const char* picture : {"default/loading.jpg", "default/otter.png"}) {
        if (Sprite* sprite = Sprite::create(picture)) {
            sprite->setPosition(centre);
            addChild(sprite);
        }
    }
    const Vec2 box = AdapterScreen::getInstance()->m_offset;
    playAnim(3, 6, 18, box + Vec2(310, 570), "default/eye_animation.png", kChainNone, 0.12f);
    playAnim(2, 8, 15, box + Vec2(66, 446), "default/left.png", 0, 0.08f);
    return true;
}

void DefaultScene::onEnter() {
    Layer::onEnter();
    if (m_bHomeWaiting) goHome();
}

void DefaultScene::goHome() {
    Director* director = Director::getInstance();
    Scene* mine = getScene();
    Scene* next = director->getNextScene();
    // Two cases hold the splash back: another scene is running now, or another one is already
    // queued to run next. The flag is set afresh on each try, so a retry from onEnter can put the
    // move off again.
    m_bHomeWaiting = director->getRunningScene() != mine || (next && next != mine);
    if (m_bHomeWaiting) return;
    if (Scene* home = HomeScene::scene()) director->replaceScene(home);
}

void DefaultScene::onExit() { Layer::onExit(); }

void DefaultScene::playAnim(int rows, int cols, int frames, const Vec2& position, const std::string& sheet, int next,
                            float delay) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(sheet);
    Vector<SpriteFrame*> cut;
    // The frame count must end inside the last row: 15 frames on 2 x 8 pass, since 15 is above 8
    // and not above 16, and leave 15 - 8 = 7 frames for row two.
    if (texture && rows > 0 && cols > 0 && frames > cols * (rows - 1) && frames <= rows * cols) {
        const double frameW = static_cast<double>(texture->getPixelsWide()) / cols;
        const double frameH = static_cast<double>(texture->getPixelsHigh()) / rows;
        for (int r = 0; r < rows; ++r) {
            const int inRow = r == rows - 1 ? frames - cols * (rows - 1) : cols;
            for (int c = 0; c < inRow; ++c) {
                if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(c * frameW, r * frameH, frameW, frameH)))
                    cut.pushBack(frame);
            }
        }
    } else if (texture) {
        log("%s : %s", "playAnim", (sheet + " cannot be cut into the frames asked for").c_str());
    }

    Sprite* sprite = Sprite::create("default/transparent.png");
    if (!sprite) sprite = Sprite::create();
    if (!sprite) return;
    sprite->setPosition(position);
    addChild(sprite);

    FiniteTimeAction* play = nullptr;
    // One frame that could not be made is enough to drop the animation; 15 frames at 0.08 s then
    // become a plain wait of 1.2 s.
    if (!cut.empty() && static_cast<int>(cut.size()) == frames)
        play = Animate::create(Animation::createWithSpriteFrames(cut, delay, 1));
    if (!play) play = DelayTime::create(frames > 0 ? frames * delay : 0.0f);  // same time, nothing shown
    sprite->runAction(Sequence::create(play, CallFunc::create([this, next] { chainStep(next); })));
}

void DefaultScene::chainStep(int next) {
    const Vec2 box = AdapterScreen::getInstance()->m_offset;
    switch (next) {
        case 0: playAnim(2, 8, 15, box + Vec2(545, 585), "default/right1.png", 1, 0.08f); break;
        case 1: playAnim(3, 6, 18, box + Vec2(510, 441), "default/right2.png", 2, 0.08f); break;
        case 2: goHome(); break;
        default: break;
    }
}
