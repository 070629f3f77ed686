// ExchangeSprite: a sprite that alternates between two pictures with a
// card-flip: it narrows to a vertical line, swaps its picture and widens back.
//
// Rules:
// - One flip of duration d: scale to (0, 1) over d/2, swap, scale to (1, 1)
//   over d/2, then rest for the pause. A run is the start delay followed by
//   the flip repeated `repeat` times, the count taken as unsigned (-2 means
//   about 4.3 billion, in effect for as long as the sprite lives).
// - A call while a run's first flip is under way is ignored; the flag clears
//   at the end of that first flip.
// - The swap takes the frame of a sprite made from the other picture; a
//   picture that cannot be loaded keeps the current frame (its decoder has
//   logged why). A missing first picture gives an empty sprite.
// Main thread only.
#pragma once

#include <string>

#include "engine/render/Sprite.h"

class ExchangeSprite : public engine::Sprite {
public:
    static ExchangeSprite* create(std::string first, std::string second);
    ~ExchangeSprite() override;

    bool initWithPictures(std::string first, std::string second);
    void doExchangeAction(float duration, int repeat, float delay, float pause);
    void doExchangeActionRepeat(float, float) {}

protected:
    ExchangeSprite() = default;

private:
    void exchange();

    std::string m_pictures[2];
    int m_currentPicture = 0;
    bool m_bFlipping = false;
};
