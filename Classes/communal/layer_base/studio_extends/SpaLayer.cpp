/*
 * Gives the spa hooks empty default bodies for subclasses to override; only a page change does
 * work, through clearPageLeft.
 */
#include "communal/layer_base/studio_extends/SpaLayer.h"

using namespace engine;

void SpaLayer::toolBegin(Tool*) {}
void SpaLayer::toolMove(Tool*) {}
void SpaLayer::toolEnd(Tool*) {}
void SpaLayer::logicDone(EventCustom*) {}
void SpaLayer::logicBegin(EventCustom*) {}
void SpaLayer::logicMove(EventCustom*) {}
void SpaLayer::pageChange(int page) { clearPageLeft(page); }
