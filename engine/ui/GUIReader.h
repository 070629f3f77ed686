// GUIReader: builds a widget tree from a layout file (JSON, our own format,
// written down in docs/layout-format.md).
//
// Rules:
//  - widgetFromJsonFile(path) resolves the path through FileUtils' search
//    paths and returns the autoreleased root widget, or null when the file
//    is missing, empty, not JSON, or does not follow the format (a wrong
//    kind of value, an unknown widget kind or property). Then exactly one
//    log line names the path and the reason; nothing of the file is kept.
//  - Pictures named in a good file that cannot be loaded do not fail the
//    file: the widget is built without that picture (the image logs why).
//  - The tree is built in file order (children in array order, so later
//    siblings are drawn above and asked first for touches).
//  - A file marked "fitVisible" is placed once at its authored size (its
//    panel's layout type decides how), then its root takes the director's
//    visible size; from the next frame on, children aligned to the root's
//    edges stand at the visible edges.
//  - Properties not given keep the widget kind's defaults (anchor (0.5,
//    0.5) for widgets, (0, 0) for panels and scroll views; touch enabled
//    for buttons and check boxes only).
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class GUIReader {
public:
    static GUIReader* getInstance();
    static void destroyInstance();

    ui::Widget* widgetFromJsonFile(const std::string& fileName);
    // Builds from text; `pathForLog` names the source in the log line.
    ui::Widget* widgetFromJsonString(const std::string& text, const std::string& pathForLog = "<text>");

private:
    GUIReader() = default;
};

}  // namespace engine
