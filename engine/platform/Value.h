// A loosely typed value, the currency of property lists and of any reader
// that hands structured data to the game (sprite-sheet frames, particle
// settings, map configurations).
//
// Rules:
// - A Value holds one of: nothing, bool, int, float, double, string, an
//   array (ValueVector), a string-keyed dictionary (ValueMap) or an
//   int-keyed dictionary (ValueMapIntKey). Copies are deep.
// - The scalar readers convert as the data files expect, never fail:
//     asInt/asFloat/asDouble: numbers convert (float -> int truncates),
//       bool gives 1/0, a string is parsed as a decimal number from its
//       start (leading spaces allowed; "12abc" gives 12, "abc" gives 0),
//       anything else gives 0.
//     asBool: numbers are true when non-zero; a string is false when it is
//       "", "0" or "false", true otherwise; containers and nothing give false.
//     asString: numbers print in the shortest text that reads back to the
//       same value ("3", "0.5", "-2.25"), bools print "true"/"false",
//       containers and nothing give "".
// - The container readers never throw: on a value of another kind the
//   const versions return a shared empty container; the non-const versions
//   turn an empty (NONE) value into that container so it can be filled, and
//   for any other kind log once and return an empty scratch container.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Value Null;

    Value();
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(std::string&& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(bool v);
    Value& operator=(int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(const ValueMapIntKey& v);

    // Same kind and same contents (containers compared deeply).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return m_type == Type::NONE; }
    Type getType() const { return m_type; }

    // A readable dump for logs and test failures.
    std::string getDescription() const;

    void clear();

private:
    void reset(Type type);

    Type m_type = Type::NONE;
    union {
        bool b;
        int i;
        float f;
        double d;
    } m_scalar{};
    std::string m_string;
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
    std::unique_ptr<ValueMapIntKey> m_intKeyMap;
};

}  // namespace engine
