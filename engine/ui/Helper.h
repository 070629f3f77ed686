// Helper: finding widgets in a widget tree.
//
// The searches are depth-first, pre-order, the root included, children in
// their drawing order (local z, then order of addition): the first match
// wins. They walk through every child node, widgets or not (a widget under
// a plain node is found), and through a scroll view's inner container;
// only widgets match.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Helper {
public:
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
    // The same from any node (the root need not be a widget).
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace ui
}  // namespace engine
