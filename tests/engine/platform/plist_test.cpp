/*
 * Checks that XML property lists are read into trees of Value, with a dict root read by
 * getValueMapFromFile and an array root by getValueVectorFromFile. plist() wraps a body in the
 * header and root element, put() stores the text in the temporary asset root, and the read finds
 * it by the usual name lookup. A file with a fault at any depth must give an empty container and a
 * single log line, not the part read before the fault.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

using PlistTest = PlatformTempDir;

// Kept apart from plist() because one of the bad cases builds its own document from the header
// alone.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body) { return std::string(kHeader) + "<plist version=\"1.0\">\n" + body + "\n</plist>\n"; }

TEST_F(PlistTest, EveryValueKindReadsBack) {
    put("content/cfg.plist", plist(R"(<dict>
    <key>name</key><string>Tom &amp; Jerry &lt;3 &quot;hi&quot;</string>
    <key>empty</key><string/>
    <key>spaces</key><string>  </string>
    <key>count</key><integer> 42 </integer>
    <key>negative</key><integer>-7</integer>
    <key>rate</key><real>-0.25</real>
    <key>exp</key><real>1.5e3</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2014-05-01T10:00:00Z</date>
    <key>blob</key><data>
        SGVs
        bG8=
    </data>
    <key>items</key>
    <array>
        <dict><key>pos</key><string>{10,20}</string><key>tag</key><integer>3</integer></dict>
        <array><integer>1</integer><array/></array>
        <string>last</string>
    </array>
    <key>nested</key><dict><key>inner</key><dict><key>deep</key><real>2</real></dict></dict>
</dict>)"));
    // cfg.plist lies in content/, so the short name used below is found only through this search
    // path.
    files()->addSearchPath("content/");

    LogCapture log;
    ValueMap m = files()->getValueMapFromFile("cfg.plist");
    EXPECT_EQ(log.lines().size(), 0u);
    // All 13 top-level keys must arrive; dropping the self-closed string or the one made of spaces
    // would leave 12.
    ASSERT_EQ(m.size(), 13u);

    EXPECT_EQ(m["name"].getType(), Value::Type::STRING);
    EXPECT_EQ(m["name"].asString(), "Tom & Jerry <3 \"hi\"");
    EXPECT_EQ(m["empty"].asString(), "");
    // Spaces are kept in a string, while the ones around 42 in the integer below are ignored.
    EXPECT_EQ(m["spaces"].asString(), "  ");
    EXPECT_EQ(m["count"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(m["count"].asInt(), 42);
    EXPECT_EQ(m["negative"].asInt(), -7);
    EXPECT_EQ(m["rate"].getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(m["rate"].asDouble(), -0.25);
    EXPECT_FLOAT_EQ(m["rate"].asFloat(), -0.25f);
    EXPECT_DOUBLE_EQ(m["exp"].asDouble(), 1500.0);
    EXPECT_EQ(m["on"], Value(true));
    EXPECT_EQ(m["off"], Value(false));
    EXPECT_EQ(m["when"].asString(), "2014-05-01T10:00:00Z");
    // Data stays as its encoded text, with the line break and indentation between the two pieces
    // removed.
    EXPECT_EQ(m["blob"].asString(), "SGVsbG8=");

    const ValueVector& items = m["items"].asValueVector();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].asValueMap().at("pos").asString(), "{10,20}");
    EXPECT_EQ(items[0].asValueMap().at("tag").asInt(), 3);
    ASSERT_EQ(items[1].asValueVector().size(), 2u);
    // An empty array keeps its kind and does not turn into a null or an empty string.
    EXPECT_EQ(items[1].asValueVector()[1].getType(), Value::Type::VECTOR);
    EXPECT_TRUE(items[1].asValueVector()[1].asValueVector().empty());
    EXPECT_EQ(items[2].asString(), "last");
    EXPECT_DOUBLE_EQ(m["nested"].asValueMap().at("inner").asValueMap().at("deep").asDouble(), 2.0);
}

TEST_F(PlistTest, ArrayRootOfSizeTexts) {
    put("content/map/bottom/res.plist",
        plist("<array><string>{512,128}</string><string>{256,128}</string></array>"));
    files()->addSearchPath("content/");
    // This name already includes content/, so it is found from the root and not through the added
    // path.
    ValueVector v = files()->getValueVectorFromFile("content/map/bottom/res.plist");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].asString(), "{512,128}");
    EXPECT_EQ(v[1].asString(), "{256,128}");
}

TEST_F(PlistTest, BadFilesGiveAnEmptyResultAndOneLogLine) {
    const std::string good = plist("<dict><key>a</key><integer>1</integer><key>b</key><array><true/></array></dict>");
    struct Case {
        const char* name;
        bool create;
        std::string bytes;
        bool asArray;  // read with getValueVectorFromFile
    };
    // The faults cover lookup, XML syntax, root kind, key and value pairing, and the values
    // themselves. "12x" must be refused and not read as 12, and a bad integer three containers
    // down still empties the whole result.
    const Case cases[] = {
        {"missing", false, "", false},
        {"empty", true, "", false},
        {"truncated", true, good.substr(0, good.size() / 2), false},
        {"not xml", true, "\x89PNG\r\n\x1a\n garbage", false},
        {"no plist content", true, std::string(kHeader) + "<plist version=\"1.0\"></plist>", false},
        {"array where a dict is wanted", true, plist("<array/>"), false},
        {"dict where an array is wanted", true, good, true},
        {"key without a value", true, plist("<dict><key>a</key></dict>"), false},
        {"value without a key", true, plist("<dict><string>x</string></dict>"), false},
        {"two keys in a row", true, plist("<dict><key>a</key><key>b</key><true/></dict>"), false},
        {"bad integer", true, plist("<dict><key>a</key><integer>12x</integer></dict>"), false},
        {"bad real", true, plist("<dict><key>a</key><real></real></dict>"), false},
        {"unknown element", true, plist("<dict><key>a</key><banana/></dict>"), false},
        {"bad element deep inside", true,
         plist("<dict><key>a</key><array><dict><key>b</key><integer>x</integer></dict></array></dict>"), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name per case keeps an earlier file from being read again, and ties the log line to
        // this case. The first, bad0.plist, is never created.
        std::string name = "bad" + std::to_string(n++) + ".plist";
        if (c.create) put(name, c.bytes);
        LogCapture log;
        if (c.asArray)
            EXPECT_TRUE(files()->getValueVectorFromFile(name).empty());
        else
            EXPECT_TRUE(files()->getValueMapFromFile(name).empty());
        // Exactly one line in total, so a failure must not be reported once by the lookup or
        // parser and again by its caller.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(name), 1);
    }
    // The good one for contrast.
    put("good.plist", good);
    EXPECT_EQ(files()->getValueMapFromFile("good.plist").size(), 2u);
}

TEST_F(PlistTest, HostileNestingIsRefusedNotOverflowed) {
    // The body is well formed, about 1.5 million characters, so depth is its only fault. A reader
    // that recursed once per level without a limit could run out of stack and end the whole test
    // program.
    std::string body;
    for (int i = 0; i < 100000; ++i) body += "<array>";
    for (int i = 0; i < 100000; ++i) body += "</array>";
    put("deep.plist", plist(body));
    LogCapture log;
    EXPECT_TRUE(files()->getValueVectorFromFile("deep.plist").empty());
    // The wording shows that depth was the reason for the empty result, not some other fault.
    EXPECT_EQ(log.count("nested too deeply"), 1);
}

TEST_F(PlistTest, IntegersBeyondIntRangeKeepTheirValue) {
    put("big.plist", plist("<dict><key>big</key><integer>3000000000</integer></dict>"));
    ValueMap m = files()->getValueMapFromFile("big.plist");
    // 3000000000 is above the int maximum of 2147483647 but is exact as a double. Wrapping to 32
    // bits would give -1294967296 from asInt.
    EXPECT_DOUBLE_EQ(m["big"].asDouble(), 3000000000.0);
    EXPECT_EQ(m["big"].asInt(), 2147483647);  // clamped, not wrapped
}

}  // namespace
