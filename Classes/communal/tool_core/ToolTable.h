// Loading a care scene's tool table into its tool bar: one tool per data
// row, with its pictures, points, effect and logic names and logic record.
//
// Table format (read with CSVParse; cells found by header name, so column
// order is free; a missing column or short row reads ""):
//   defaultImg, selectImg, useImg     pictures (default must not be empty)
//   page                              bar page from 1 (leading digits;
//                                     empty or not a number: 0 = first page)
//   defaultEffect, beforeEffect, usingEffect, afterEffect, clickEffect
//                                     effect class names, or "none"
//   logic                             logic class name ("none", "" or an
//                                     unregistered name: no logic)
//   particle, boneName, soundLoop, soundClick, targetPath, brushPath
//                                     copied into the tool's ToolBean
//   dragPoint, responsePoint, actionPoint
//                                     "{x,y}", fractions of the use
//                                     picture; empty or malformed: (0,0)
// Rows must come sorted by page (1, 2, 3 without gaps): a page beyond the
// last existing one appends exactly one page.
//
// The tool manager must already be cleared and attached to the care
// layer's content layer (registerTool needs its parent). A missing table
// leaves the bar empty (CSVParse logs the path and reason); so does a table
// without a "defaultImg" column (one log line naming it). A row with fewer
// cells than the header (a file cut short) still loads, its missing cells
// empty, and the first such row is logged once.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Node;
}
class ToolPageControl;

class ToolTable {
public:
    // The care layers' shared loader: the new bar (autoreleased), or null
    // only when the bar itself cannot be made. `model` becomes every
    // record's target; `pageChanged` is bound to the bar's page callback.
    // The care layer's current page is then bar->getCurPageIndex() + 1.
    static ToolPageControl* loadTools(const std::string& path, float height, float marginBottom, engine::Node* model,
                                      const std::function<void(int)>& pageChanged);

    // "{x,y}" in the engine's point notation; (0,0) when malformed.
    static engine::Vec2 parsePoint(const std::string& text);
    // Leading digits after optional blanks and sign; 0 when there are none.
    static int parsePage(const std::string& text);
};
