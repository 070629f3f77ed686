/*
 * Builds a tool bar from a table in which row 0 names the columns and each later row describes one
 * tool. loadTools makes the bar first and returns it even when the table is unusable, then for
 * each row reads the cells by column name, creates the tool, has ToolManager take its effects and
 * logic, and places it on its page. The two parsers turn bad text into zeros rather than errors,
 * so a malformed cell does not stop the load.
 */
#include "communal/tool_core/ToolTable.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "engine/base/Log.h"
#include "other/CSVParse.h"

using namespace engine;

namespace {

// One number of a point: blanks, then the whole text up to `end` must be a
// finite decimal number.
bool parseNumber(const std::string& text, size_t begin, size_t end, double& out) {
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // An empty or blank coordinate is rejected here, so "{,1}" does not pass as zero and one.
    if (begin == end) return false;
    const std::string part = text.substr(begin, end - begin);
    char* stop = nullptr;
    const double value = std::strtod(part.c_str(), &stop);
    // strtod stops at the first character it cannot use, so "2px" ends short of the end and fails.
    // The finite check turns away "nan", "inf" and numbers too large for a double.
    if (stop != part.c_str() + part.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

// Each search starts from the previous mark, so the brace, comma and brace must come in that
// order. "{0.5, 1}" gives (0.5, 1). "{1,2,3}" gives (0, 0), because the second part reads "2,3",
// and one bad coordinate discards both.
Vec2 ToolTable::parsePoint(const std::string& text) {
    const size_t open = text.find('{');
    const size_t comma = text.find(',', open == std::string::npos ? 0 : open);
    const size_t close = text.find('}', comma == std::string::npos ? 0 : comma);
    if (open == std::string::npos || comma == std::string::npos || close == std::string::npos) return Vec2(0, 0);
    double x = 0, y = 0;
    if (!parseNumber(text, open + 1, comma, x) || !parseNumber(text, comma + 1, close, y)) return Vec2(0, 0);
    return Vec2(x, y);
}

// Reading stops at the first character that is not a digit: "12abc" gives 12, "-3" gives -3, and
// "" or "abc" gives 0.
int ToolTable::parsePage(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // At most one sign is taken, so "--3" finds no digit after it and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000) value = 1000000;  // far past any bar; no overflow
    }
    return static_cast<int>(negative ? -value : value);
}

ToolPageControl* ToolTable::loadTools(const std::string& path, float height, float marginBottom, Node* model,
                                      const std::function<void(int)>& pageChanged) {
    ToolPageControl* bar = ToolPageControl::create(height);
    if (!bar) return nullptr;
    bar->setMarginBottom(marginBottom);
    bar->m_fnPageChanged = pageChanged;
    CSVParse* table = CSVParse::create(path.c_str());
    if (!table) return bar;
    // A table whose header has lost its picture column, or whose rows end
    // early (a file cut short), is named once; short rows still load.
    if (table->findColsData(0, "defaultImg") < 0) {
        engine::log("ToolTable: %s has no \"defaultImg\" column; the tool bar stays empty", path.c_str());
        return bar;
    }
    // The header sets the expected cell count for the rows below it.
    const size_t columns = table->m_rows.empty() ? 0 : table->m_rows[0].size();
    for (size_t r = 1; r < table->m_rows.size(); ++r) {
        if (table->m_rows[r].size() < columns) {
            // The row number is counted from 1 with the header as row 1, so it is one more than
            // the index.
            engine::log("ToolTable: %s: row %zu has %zu of its %zu cells; the missing ones read empty", path.c_str(),
                        r + 1, table->m_rows[r].size(), columns);
            break;
        }
    }
    ToolManager* manager = ToolManager::getInstance();
    const int rows = table->getRows();
    for (int r = 1; r < rows; ++r) {
        const unsigned row = static_cast<unsigned>(r);
        auto cell = [table, row](const char* column) { return std::string(table->getDatas(row, column)); };
        const std::string defaultImg = cell("defaultImg");
        const std::string selectImg = cell("selectImg");
        const std::string useImg = cell("useImg");
        const int page = parsePage(cell("page"));
        const std::string defaultEffect = cell("defaultEffect");
        const std::string beforeEffect = cell("beforeEffect");
        const std::string usingEffect = cell("usingEffect");
        const std::string afterEffect = cell("afterEffect");
        const std::string clickEffect = cell("clickEffect");
        const std::string logic = cell("logic");
        const std::string particle = cell("particle");
        const std::string boneName = cell("boneName");
        const std::string soundLoop = cell("soundLoop");
        const std::string soundClick = cell("soundClick");
        const std::string dragPoint = cell("dragPoint");
        const std::string responsePoint = cell("responsePoint");
        const std::string actionPoint = cell("actionPoint");
        const std::string targetPath = cell("targetPath");
        const std::string brushPath = cell("brushPath");

        Tool* tool = Tool::create(defaultImg, selectImg, useImg);
        // A row whose tool cannot be made is skipped and the rest still load. If it was the only
        // tool of page 2, the tools of page 3 move up to become the second page, because addTool
        // appends just one page.
        if (!tool) continue;
        tool->setDragPoint(parsePoint(dragPoint));
        tool->setResponsePoint(parsePoint(responsePoint));
        tool->setActionPoint(parsePoint(actionPoint));
        tool->m_nDefaultEffect = manager->addDefaultEffect(defaultEffect);
        tool->m_nBeforeEffect = manager->addBeforeEffect(beforeEffect);
        tool->m_nUsingEffect = manager->addUsingEffect(usingEffect);
        tool->m_nAfterEffect = manager->addAfterEffect(afterEffect);
        tool->m_nClickEffect = manager->addClickEffect(clickEffect);
        tool->m_nLogic = manager->addLogic(logic);
        manager->registerTool(tool);
        // Table pages count from 1 and addTool's from 0. An empty cell gives 0 and so -1, which
        // addTool takes as the first page; page 3 on a one-page bar passes 2 and lands on a new
        // second page.
        bar->addTool(tool, page - 1);

        ToolBean* record = ToolBean::create();
        // The tool is already in the bar at this point, so a failed record costs it only its logic
        // data. Every record points to the same model.
        if (record) {
            record->target = model;
            record->particle = particle;
            record->boneName = boneName;
            record->targetPath = targetPath;
            record->brushPath = brushPath;
            record->soundLoop = soundLoop;
            record->soundClick = soundClick;
            tool->setLogicData(record);
        }
    }
    return bar;
}
