// UtilSet's layout loading, kept apart so the layout reader is linked in one
// place.
#include "engine/ui/GUIReader.h"
#include "other/UtilSet.h"

engine::ui::Widget* UtilSet::loadWidgetFromJson(const std::string& path) {
    // The reader logs the path and the reason when the file cannot be used.
    return engine::GUIReader::getInstance()->widgetFromJsonFile(path);
}
