/*
 * Keeps two picture paths and an index to the one in use, and runs the flip as an engine action
 * whose callbacks call exchange() at the narrowest point and clear the busy flag once the sprite
 * is wide again.
 */
#include "other/ExchangeSprite.h"

#include <cstdlib>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

using namespace engine;

ExchangeSprite* ExchangeSprite::create(std::string first, std::string second) {
    ExchangeSprite* sprite = new ExchangeSprite();
    sprite->initWithPictures(std::move(first), std::move(second));
    sprite->autorelease();
    return sprite;
}

ExchangeSprite::~ExchangeSprite() = default;

bool ExchangeSprite::initWithPictures(std::string first, std::string second) {
    m_pictures[0] = std::move(first);
    m_pictures[1] = std::move(second);
    m_currentPicture = 0;
    // Without its first picture the sign letter is still a valid, empty
    // sprite; the decoder has logged the path.
    if (!initWithFile(m_pictures[0])) Sprite::init();
    return true;
}

void ExchangeSprite::exchange() {
    // Toggles the index: |0 - 1| = 1 and |1 - 1| = 0. It moves on even if the picture then fails
    // to load.
    m_currentPicture = std::abs(m_currentPicture - 1);
    Sprite* other = Sprite::create(m_pictures[m_currentPicture]);
    if (other && other->getSpriteFrame()) setSpriteFrame(other->getSpriteFrame());
}

void ExchangeSprite::doExchangeAction(float duration, int repeat, float delay, float pause) {
    if (m_bFlipping) return;
    m_bFlipping = true;
    // A duration of 0.4 gives two halves of 0.2. The flag clears before the pause, so a new call
    // is already accepted while the sprite rests.
    FiniteTimeAction* flip = Sequence::create(ScaleTo::create(duration / 2, 0, 1), CallFunc::create([this] { exchange(); }),
                                              ScaleTo::create(duration / 2, 1, 1),
                                              CallFunc::create([this] { m_bFlipping = false; }), DelayTime::create(pause));
    runAction(Sequence::create(DelayTime::create(delay), Repeat::create(flip, static_cast<unsigned int>(repeat))));
}
