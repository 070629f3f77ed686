// The tool-table reader on real files: line ends of every kind, the
// byte-order mark, quotes, short rows and missing columns, and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "other/CSVParse.h"
#include "support/GameFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Tests that read real files use this fixture; the cell readers at the end work on plain strings
// and need none.
class CsvTest : public salon_test::GameTest {
protected:
    // Writes the bytes unchanged and then opens them by the same name, so line ends reach the
    // parser exactly as given. The result is null when the table can't be made.
    CSVParse* load(const std::string& name, const std::string& bytes) {
        put(name, bytes);
        return CSVParse::create(name.c_str());
    }
};

// The name also becomes part of the file name under t/, so it may hold only characters that a path
// allows.
struct LayoutCase {
    const char* name;
    std::string bytes;
    Rows rows;
};

TEST_F(CsvTest, LineEndsQuotesAndCellsReadAsRows) {
    const Rows tools{{"defaultImg", "sound"}, {"a.png", "x.mp3"}, {"b.png", "y.mp3"}, {"c.png", "z.mp3"}};
    // The mark is a separate literal before "defaultImg" because d and e are hex digits and would
    // be read as part of the \xBF escape. With an unclosed quote, the reader gives an empty cell,
    // steps over the quote as if it were a separator, and goes on with abc and def as plain cells.
    // In the doubled quote case the second quote is skipped in the same way, so the next cell is
    // plain and keeps its last quote: b".
    const std::vector<LayoutCase> cases{
        {"crlf", "defaultImg,sound\r\na.png,x.mp3\r\nb.png,y.mp3\r\nc.png,z.mp3\r\n", tools},
        {"cr", "defaultImg,sound\ra.png,x.mp3\rb.png,y.mp3\rc.png,z.mp3\r", tools},
        {"lf", "defaultImg,sound\na.png,x.mp3\nb.png,y.mp3\nc.png,z.mp3\n", tools},
        {"no final line end", "defaultImg,sound\r\na.png,x.mp3\r\nb.png,y.mp3\r\nc.png,z.mp3", tools},
        {"mixed", "defaultImg,sound\na.png,x.mp3\r\nb.png,y.mp3\rc.png,z.mp3\n", tools},
        {"blank lines skipped", "defaultImg,sound\r\na.png,x.mp3\r\n\r\nb.png,y.mp3\n\n\rc.png,z.mp3\r\n\r\n", tools},
        {"bom", "\xEF\xBB\xBF" "defaultImg,sound\r\na.png,x.mp3\r\nb.png,y.mp3\r\nc.png,z.mp3\r\n", tools},
        {"quoted comma", "h1,h2\r\n\"1,2\",b\r\n", {{"h1", "h2"}, {"1,2", "b"}}},
        // The character after a closing quote is skipped like a separator.
        {"quoted then plain", "h\r\n\"ab\"cd,e\r\n", {{"h"}, {"ab", "d", "e"}}},
        {"doubled quote is no escape", "h\r\n\"a\"\"b\",c\r\n", {{"h"}, {"a", "b\"", "c"}}},
        {"unclosed quote", "h\r\n\"abc,def\r\n", {{"h"}, {"", "abc", "def"}}},
        {"trailing separator", "a,b,\r\n", {{"a", "b", ""}}},
        {"empty cells", ",,x\r\n", {{"", "", "x"}}},
        {"spaces kept", " a , b \r\n", {{" a ", " b "}}},
        {"bom only on the first line", "x\r\n\xEF\xBB\xBFy\r\n", {{"x"}, {"\xEF\xBB\xBFy"}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSVParse* table = load(std::string("t/") + c.name + ".csv", c.bytes);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->m_rows, c.rows);
        // The header counts as a row, and skipped blank lines don't.
        EXPECT_EQ(table->getRows(), static_cast<int>(c.rows.size()));
    }
}

TEST_F(CsvTest, LookupsByNameAndNumber) {
    // The rows differ in length on purpose: the header has four cells, row 2 has one and row 3 has
    // five, so lookups meet both missing and surplus cells.
    CSVParse* table = load("content/tools.csv",
                           "\xEF\xBB\xBF" "defaultImg,sound,x,sound\r\na.png,s1,1,s2\r\nb.png\r\nc.png,s3,3,s4,extra\r\n");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getRows(), 4);
    // The first column is found by its plain name although the file starts
    // with a byte-order mark.
    EXPECT_STREQ(table->getDatas(1, "defaultImg"), "a.png");
    EXPECT_STREQ(table->getDatas(3, "defaultImg"), "c.png");
    EXPECT_STREQ(table->getDatas(1, "sound"), "s1");  // of two equal names the left wins
    EXPECT_STREQ(table->getDatas(3, "x"), "3");
    EXPECT_STREQ(table->getDatas(2, "sound"), "");  // short row
    EXPECT_STREQ(table->getDatas(1, "Sound"), "");  // case-sensitive
    EXPECT_STREQ(table->getDatas(1, "nope"), "");
    EXPECT_STREQ(table->getDatas(4, "defaultImg"), "");  // past the last row
    EXPECT_STREQ(table->getData(0, 2), "x");             // the header itself
    EXPECT_STREQ(table->getData(3, 4), "extra");
    EXPECT_STREQ(table->getData(1, 9), "");
    EXPECT_STREQ(table->getData(99, 0), "");
    // The column exists in the header, but -1 comes back unless the given row reaches it too; a
    // row past the end, such as 7, gives the same answer.
    EXPECT_EQ(table->findColsData(2, "sound"), -1);  // row 2 has one cell
    EXPECT_EQ(table->findColsData(3, "sound"), 1);
    EXPECT_EQ(table->findColsData(7, "sound"), -1);
    // The texts stay put while the table lives.
    const char* cell = table->getDatas(1, "defaultImg");
    // If lookups shared one text buffer, this second call would overwrite the text that cell
    // points to.
    table->getDatas(3, "defaultImg");
    EXPECT_STREQ(cell, "a.png");
}

TEST_F(CsvTest, TablesAreFoundThroughTheSearchPaths) {
    put("content/bath/BathConfig.csv", "defaultImg\r\nsoap.png\r\n");
    // The file lies under content/ but is opened without that prefix, so it is found only through
    // the added path.
    engine::FileUtils::getInstance()->addSearchPath("content/");
    CSVParse* table = CSVParse::create("bath/BathConfig.csv");
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->getDatas(1, "defaultImg"), "soap.png");
}

TEST_F(CsvTest, MissingOrEmptyFilesGiveNoTableAndOneLogLine) {
    struct FailCase {
        const char* name;
        bool write;
    };
    // A file of zero bytes is treated like a missing one: no table, and one log line with its
    // name.
    for (const FailCase& c : {FailCase{"missing.csv", false}, FailCase{"empty.csv", true}}) {
        SCOPED_TRACE(c.name);
        if (c.write) put(c.name, "");
        h->log().clear();
        EXPECT_EQ(CSVParse::create(c.name), nullptr);
        ASSERT_EQ(h->log().texts().size(), 1u);
        EXPECT_TRUE(h->log().contains(c.name));
    }
    // A file of line ends only is read: a table without rows.
    CSVParse* table = load("blank.csv", "\r\n\n\r");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getRows(), 0);
    // With no rows there is no header either, so even row 0 gives an empty text rather than a read
    // out of range.
    EXPECT_STREQ(table->getDatas(0, "defaultImg"), "");
}

TEST(CsvSplit, CellReadersReturnWhereTheSeparatorIsExpected) {
    // Each character of the constructor's text is a separator by itself, so both the comma and the
    // semicolon end a cell.
    CSVParse table(",;");
    std::string cell;
    EXPECT_EQ(table.advplain("ab;cd", cell, 0), 2);
    EXPECT_EQ(cell, "ab");
    EXPECT_EQ(table.advplain("ab", cell, 5), 2);  // past the end: the length
    EXPECT_EQ(cell, "");
    // Reading starts at 1, just after the opening quote. The closing quote is at 4, so the result
    // is 5, where the next separator should be.
    EXPECT_EQ(table.advquoted("\"x,y\",z", cell, 1), 5);
    EXPECT_EQ(cell, "x,y");
    // Returning 0 lets split step over the quote and read on from index 1, which is how an
    // unclosed quote turns into an empty cell followed by plain ones.
    EXPECT_EQ(table.advquoted("\"open", cell, 1), 0);  // unclosed: the opening quote
    EXPECT_EQ(cell, "");
    // split appends to the vector and leaves what it already holds, so callers that reuse one must
    // clear it first, as is done below.
    std::vector<std::string> cells{"kept"};
    table.split(cells, "a;b,c");
    EXPECT_EQ(cells, (std::vector<std::string>{"kept", "a", "b", "c"}));
    // Without separators nothing can end a cell early, and the whole line becomes one cell.
    CSVParse none("");
    cells.clear();
    none.split(cells, "a,b");
    EXPECT_EQ(cells, (std::vector<std::string>{"a,b"}));
}

}  // namespace
