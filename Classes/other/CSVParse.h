// A small comma-separated table read whole into memory: rows of cells in
// file order, row 0 being the header whose cells name the columns. The care
// scenes read their tool tables with it.
//
// Rules:
// - A line ends at CR LF, CR or LF; empty lines are skipped. A UTF-8
//   byte-order mark at the very start of the file is skipped, so the first
//   column is found by its plain name.
// - Cells are kept exactly as read (no trimming, no conversion). A cell may
//   be wrapped in double quotes to hold a separator; a doubled quote is not
//   an escape (the cell ends at the first quote). An unclosed quote gives an
//   empty cell and the rest of the line read as plain cells.
// - Lookups past the table (row, column or a missing column name) answer "".
// - A missing or empty file: create() answers null after one log line with
//   the path and the reason.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

class CSVParse : public engine::Ref {
public:
    explicit CSVParse(std::string separator);
    virtual ~CSVParse();

    static CSVParse* create(const char* path);

    bool loadFile(const char* path);
    void split(std::vector<std::string>& cells, std::string line);
    int advquoted(const std::string& line, std::string& cell, int start);
    int advplain(const std::string& line, std::string& cell, int start);

    int getRows();
    const char* getData(unsigned row, unsigned column);
    int findColsData(unsigned row, const char* name);
    const char* getDatas(unsigned row, const char* name);

    std::string m_sFieldSep;
    std::vector<std::vector<std::string>> m_rows;
};
