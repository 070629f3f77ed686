/*
 * Creates an empty, autoreleased record, or returns null when allocation fails.
 */
#include "communal/tool_core/ToolBean.h"

#include <new>

ToolBean* ToolBean::create() {
    auto* bean = new (std::nothrow) ToolBean();
    if (bean) bean->autorelease();
    return bean;
}
