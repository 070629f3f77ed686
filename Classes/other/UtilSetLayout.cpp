// UtilSet's layout loading, kept apart so the layout reader is linked in one
// place.
#include "engine/base/Log.h"
#include "other/UtilSet.h"

engine::ui::Widget* UtilSet::loadWidgetFromJson(const std::string& path) {
    engine::log("%s : %s", "loadWidgetFromJson", path.c_str());
    return nullptr;
}
