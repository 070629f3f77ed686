/*
 * Loads a separated text file into rows of string cells and answers lookups by index or by header
 * name. create() hands the table out only when loadFile succeeds; loadFile cuts the bytes into
 * lines, and split walks each line with one of two cell readers that return where they stopped.
 * Lookups return pointers into m_rows, so a result holds only while the table lives and its rows
 * are unchanged.
 */
#include "other/CSVParse.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

CSVParse::CSVParse(std::string separator) : m_sFieldSep(std::move(separator)) {}

CSVParse::~CSVParse() = default;

CSVParse* CSVParse::create(const char* path) {
    CSVParse* table = new CSVParse(",");
    if (table->loadFile(path)) {
        // The caller gets no reference of its own and must retain the table to keep it past the
        // current autorelease pool.
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

bool CSVParse::loadFile(const char* path) {
    if (!path || !*path) {
        engine::log("CSVParse: empty table path");
        return false;
    }
    // A miss is logged by the lookup itself (with the name).
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return false;
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) {
        engine::log("CSVParse: cannot open %s: %s", full.c_str(), std::strerror(errno));
        return false;
    }
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    if (bytes.empty()) {
        engine::log("CSVParse: %s: no data", full.c_str());
        return false;
    }

    // Tables are edited on every kind of machine: a table saved with LF
    // line ends or with a byte-order mark must still load as its rows.
    size_t pos = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos <= bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        if (end > pos) {
            std::vector<std::string> cells;
            split(cells, bytes.substr(pos, end - pos));
            m_rows.push_back(std::move(cells));
        }
        if (end >= bytes.size()) break;
        // CR LF is one line end.
        pos = end + 1;
        if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return true;
}

// Each reader returns the index where its cell ended, and the next cell starts one past it. For
// "a," the first cell ends at 1, the second starts at 2 and is empty, so a trailing separator does
// give a last empty cell.
void CSVParse::split(std::vector<std::string>& cells, std::string line) {
    const int length = static_cast<int>(line.size());
    int i = 0;
    int j = 0;
    do {
        std::string cell;
        if (i < length && line[static_cast<size_t>(i)] == '"') {
            j = advquoted(line, cell, i + 1);
        } else {
            j = advplain(line, cell, i);
        }
        cells.push_back(cell);
        i = j + 1;
    } while (j < length);
}

int CSVParse::advplain(const std::string& line, std::string& cell, int start) {
    const size_t length = line.size();
    size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    size_t j = length;
    if (from < length && !m_sFieldSep.empty()) {
        // Any single character of m_sFieldSep ends a cell; the string is not matched as a whole.
        j = line.find_first_of(m_sFieldSep, from);
        if (j == std::string::npos) j = length;
    }
    cell = from < j ? line.substr(from, j - from) : std::string();
    return static_cast<int>(j);
}

// start is the index after the opening quote. For "x,y",z it is 1, the closing quote is found at 4
// and 5 is returned, so split skips the separator there and goes on at 6. With no closing quote,
// start - 1 makes split read on from start itself.
int CSVParse::advquoted(const std::string& line, std::string& cell, int start) {
    cell.clear();
    size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    size_t q = from < line.size() ? line.find('"', from) : std::string::npos;
    if (q == std::string::npos) return start - 1;
    cell = line.substr(from, q - from);
    return static_cast<int>(q + 1);
}

int CSVParse::getRows() { return static_cast<int>(m_rows.size()); }

const char* CSVParse::getData(unsigned row, unsigned column) {
    if (row >= m_rows.size()) return "";
    const std::vector<std::string>& cells = m_rows[row];
    if (column >= cells.size()) return "";
    return cells[column].c_str();
}

// Names are compared with row 0 whatever the row; row only limits the search to as many columns as
// it has. Of duplicate names the first wins.
int CSVParse::findColsData(unsigned row, const char* name) {
    if (!name || row >= m_rows.size() || m_rows.empty()) return -1;
    const std::vector<std::string>& header = m_rows[0];
    const size_t limit = std::min(m_rows[row].size(), header.size());
    for (size_t i = 0; i < limit; ++i) {
        if (header[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const char* CSVParse::getDatas(unsigned row, const char* name) {
    // A missing name gives -1, which becomes the largest unsigned value and so fails the column
    // check in getData.
    return getData(row, static_cast<unsigned>(findColsData(0, name)));
}
