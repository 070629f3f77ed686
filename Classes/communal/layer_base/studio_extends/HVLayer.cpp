/*
 * Stacks a screen in three layers and answers the back key while the screen is on the stage.
 * Subclasses put nodes in through the addTo methods, which need init to have succeeded. The back
 * key arrives at onBackKeyDown, which hands the decision to a replaceable function.
 */
#include "communal/layer_base/studio_extends/HVLayer.h"

#include <new>

#include "communal/layer_base/studio_extends/KeypadDispatchCenter.h"

using namespace engine;

HVLayer::~HVLayer() = default;

bool HVLayer::init() {
    if (!Layer::init()) return false;
    m_fnBackFunc = nullptr;

    m_pBgLayer = Layer::create();
    m_pContentLayer = Layer::create();
    m_pUILayer = Layer::create();
    // Checked before anything is attached, so a failed init leaves no partial stack of children.
    if (!m_pBgLayer || !m_pContentLayer || !m_pUILayer) return false;
    m_pBgLayer->setPosition(0, 0);
    addChild(m_pBgLayer, 0);
    m_pContentLayer->setPosition(0, 0);
    addChild(m_pContentLayer, 50);
    m_pUILayer->setPosition(0, 0);
    addChild(m_pUILayer, 100);
    return true;
}

void HVLayer::onEnter() {
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    Layer::onEnter();
}

void HVLayer::onExit() {
    Layer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

bool HVLayer::onBackKeyDown() {
    if (m_fnBackFunc) return m_fnBackFunc();
    return false;
}

// An empty function removes the handler, and the key then passes on to the next receiver.
void HVLayer::setBackFunc(const std::function<bool()>& callback) { m_fnBackFunc = callback; }

void HVLayer::addToBgLayer(Node* node, int zOrder, int tag) {
    if (node && m_pBgLayer) m_pBgLayer->addChild(node, zOrder, tag);
}

void HVLayer::addToContentLayer(Node* node, int zOrder, int tag) {
    if (node && m_pContentLayer) m_pContentLayer->addChild(node, zOrder, tag);
}

void HVLayer::addToUILayer(Node* node, int zOrder, int tag) {
    if (node && m_pUILayer) m_pUILayer->addChild(node, zOrder, tag);
}

// A null node yields true, since the walk has nothing to check. Being on the stage is not
// required.
bool HVLayer::isNodeVisiable(Node* node) const {
    for (Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}
