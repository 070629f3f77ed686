/*
 * Finds a widget by name or tag. The public calls wrap the wanted value in a match function and
 * hand it to one recursive walk, which stops at the first hit.
 */
#include "engine/ui/Helper.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {
namespace ui {

namespace {

Widget* seek(Node* node, const std::function<bool(Widget*)>& match) {
    if (!node) return nullptr;
    // Plain nodes are not offered to match, but the walk still goes on into their children.
    if (auto* w = dynamic_cast<Widget*>(node))
        if (match(w)) return w;
    // Drawing order without disturbing the node's own list.
    std::vector<Node*> kids(node->getChildren().begin(), node->getChildren().end());
    // Children with z 1, 0, 0 are tried as 0, 0, 1, the two equal ones by order of arrival.
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    for (Node* c : kids)
        if (Widget* found = seek(c, match)) return found;
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    // The cast picks the Node overload; without it this call would recurse into itself.
    return seekWidgetByName(static_cast<Node*>(root), name);
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) { return seekWidgetByTag(static_cast<Node*>(root), tag); }

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seek(root, [&](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(root, [&](Widget* w) { return w->getTag() == tag; });
}

}  // namespace ui
}  // namespace engine
