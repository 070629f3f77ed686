// The comma-separated table reader on arbitrary file bytes: every row and
// cell, and every lookup by column name, past the table too, must answer
// without crashing or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzStage.h"
#include "other/CSVParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::put("fuzz.csv", data, size);
    CSVParse* table = CSVParse::create("fuzz.csv");
    if (table) {
        size_t sink = 0;
        const int rows = table->getRows();
        for (int r = 0; r <= rows; ++r)
            for (unsigned c = 0; c < 40; ++c) sink += std::strlen(table->getData(unsigned(r), c));
        for (unsigned c = 0; c < 40; ++c) {
            const std::string name = table->getData(0, c);
            for (int r = 0; r <= rows; ++r) sink += std::strlen(table->getDatas(unsigned(r), name.c_str()));
        }
        volatile size_t keep = sink;
        (void)keep;
    }
    fuzz::drain();
    return 0;
}
