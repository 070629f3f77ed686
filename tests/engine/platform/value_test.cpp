/*
 * Checks the Value variant in two tests. The first runs a table of values through the scalar
 * accessors, with one row holding what asInt, asDouble, asFloat, asBool and asString must give.
 * The second nests a map in a vector and follows copies, assignments from inside the value itself
 * and container reads on the wrong kind. It builds all this on one value that must stay unchanged,
 * because later steps copy from it again.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/Value.h"

using namespace engine;

namespace {

TEST(ValueTest, ScalarConversionsAsDataFilesExpectThem) {
    struct Case {
        const char* name;
        Value v;
        int i;
        double d;
        bool b;
        std::string s;
    };
    const Case cases[] = {
        {"none", Value(), 0, 0.0, false, ""},
        {"true", Value(true), 1, 1.0, true, "true"},
        {"false", Value(false), 0, 0.0, false, "false"},
        {"int", Value(-12), -12, -12.0, true, "-12"},
        {"float truncates", Value(2.75f), 2, 2.75, true, "2.75"},
        {"negative double truncates toward zero", Value(-2.5), -2, -2.5, true, "-2.5"},
        {"huge double clamps", Value(1e12), 2147483647, 1e12, true, "1000000000000"},
        {"zero double", Value(0.0), 0, 0.0, false, "0"},
        {"numeric string", Value(" 0.5"), 0, 0.5, true, " 0.5"},
        {"leading number", Value("12abc"), 12, 12.0, true, "12abc"},
        {"word", Value("abc"), 0, 0.0, true, "abc"},
        {"string zero", Value("0"), 0, 0.0, false, "0"},
        {"string false", Value("false"), 0, 0.0, false, "false"},
        {"empty string", Value(""), 0, 0.0, false, ""},
        {"map", Value(ValueMap{{"a", Value(1)}}), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        // The float result is expected to be the double column narrowed, so a new row needs no
        // column of its own for it.
        EXPECT_FLOAT_EQ(c.v.asFloat(), static_cast<float>(c.d));
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asString(), c.s);
    }
}

TEST(ValueTest, ContainersAreDeepCopiesAndReadersNeverFail) {
    ValueMap inner{{"x", Value(1)}};
    // Element 0 is a map and element 1 a string; the steps below rely on these positions.
    Value a(ValueVector{Value(inner), Value("s")});
    Value b = a;
    b.asValueVector()[0].asValueMap()["x"] = Value(2);
    EXPECT_EQ(a.asValueVector()[0].asValueMap().at("x").asInt(), 1);
    EXPECT_EQ(b.asValueVector()[0].asValueMap().at("x").asInt(), 2);
    EXPECT_NE(a, b);

    // Assigning a value from inside itself keeps the element alive long enough.
    Value self = a;
    self = self.asValueVector()[0];
    EXPECT_EQ(self.getType(), Value::Type::MAP);
    EXPECT_EQ(self.asValueMap().at("x").asInt(), 1);
    Value moved = a;
    // The source of the move lives inside the destination, so the string has to be taken out
    // before the vector holding it is freed.
    moved = std::move(moved.asValueVector()[1]);
    EXPECT_EQ(moved, Value("s"));

    // An empty value becomes the container asked for; another kind logs.
    Value fresh;
    fresh.asValueMap()["k"] = Value(true);
    EXPECT_EQ(fresh.getType(), Value::Type::MAP);
    const Value& str = a.asValueVector()[1];
    EXPECT_TRUE(str.asValueMap().empty());
    EXPECT_TRUE(str.asValueVector().empty());
    LogCapture log;
    Value number(3);
    // The push must not turn the number into a vector: it stays 3, and the call leaves one log
    // line.
    number.asValueVector().push_back(Value(1));
    EXPECT_EQ(number, Value(3));
    EXPECT_EQ(log.count("asValueVector"), 1);
}

}  // namespace
