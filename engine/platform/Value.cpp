/*
 * Holds one value of a kind chosen at run time: a scalar, a string, or one of three containers
 * that may hold further values. m_type says which member counts, and a container type always goes
 * with a non-null pointer to that container, which comparison and the mutable accessors rely on.
 * Construction and assignment keep the two in step, with the heavier assignments building a
 * temporary and moving it in. The as... readers convert between scalars and strings and answer a
 * neutral result where no conversion exists. getDescription walks the tree through those same
 * readers.
 */
#include "engine/platform/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"

namespace engine {

const Value Value::Null;

namespace {

// Shared results for the const container readers, which return references and so need something
// that outlives the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

const char* typeName(Value::Type t) {
    switch (t) {
        case Value::Type::NONE: return "none";
        case Value::Type::BOOLEAN: return "bool";
        case Value::Type::INTEGER: return "int";
        case Value::Type::FLOAT: return "float";
        case Value::Type::DOUBLE: return "double";
        case Value::Type::STRING: return "string";
        case Value::Type::VECTOR: return "vector";
        case Value::Type::MAP: return "map";
        case Value::Type::INT_KEY_MAP: return "int-key map";
    }
    return "?";
}

// Decimal number from the start of the text, as strtod reads it; 0 when
// there is none.
double parseLeadingNumber(const std::string& s) {
    // "12px" gives 12 and "px" gives 0, so a caller cannot tell missing text from a real zero.
    const char* begin = s.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || std::isnan(v)) return 0.0;
    return v;
}

// Shortest text that reads back to the same value; plain decimals for the
// everyday range, exponent form only for the very large and very small.
template <typename T>
std::string shortest(T v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[512];
    T mag = std::fabs(v);
    // Without the fixed form to_chars takes whichever is shorter, and 100000 would come out as
    // "1e+05". Outside this range that choice is left to it, so 1e20 becomes "1e+20".
    bool plain = mag == 0 || (mag >= static_cast<T>(1e-5) && mag < static_cast<T>(1e15));
    auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Casting NaN or an out-of-range double to int is undefined, so those cases are settled first.
// Values inside the range are cut toward zero: -3.9 gives -3.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

}  // namespace

Value::Value() = default;
Value::Value(bool v) : m_type(Type::BOOLEAN) { m_scalar.b = v; }
Value::Value(int v) : m_type(Type::INTEGER) { m_scalar.i = v; }
Value::Value(float v) : m_type(Type::FLOAT) { m_scalar.f = v; }
Value::Value(double v) : m_type(Type::DOUBLE) { m_scalar.d = v; }
// Without this overload a string literal would pick the bool constructor, as pointer to bool is a
// built-in conversion and beats the one to std::string. Null becomes an empty string.
Value::Value(const char* v) : m_type(Type::STRING), m_string(v ? v : "") {}
Value::Value(const std::string& v) : m_type(Type::STRING), m_string(v) {}
Value::Value(std::string&& v) : m_type(Type::STRING), m_string(std::move(v)) {}
Value::Value(const ValueVector& v) : m_type(Type::VECTOR), m_vector(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : m_type(Type::VECTOR), m_vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : m_type(Type::MAP), m_map(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : m_type(Type::MAP), m_map(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const ValueMapIntKey& v)
    : m_type(Type::INT_KEY_MAP), m_intKeyMap(std::make_unique<ValueMapIntKey>(v)) {}
Value::Value(ValueMapIntKey&& v)
    : m_type(Type::INT_KEY_MAP), m_intKeyMap(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) { *this = other; }

// Being noexcept lets std::vector move its values when it grows instead of deep-copying them.
Value::Value(Value&& other) noexcept { *this = std::move(other); }

Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    // Copy first: `other` may live inside one of our own containers.
    Value copy;
    copy.m_type = other.m_type;
    copy.m_scalar = other.m_scalar;
    copy.m_string = other.m_string;
    // Containers are copied in full, so the two values share nothing afterwards. If an allocation
    // throws here, this value is still unchanged.
    if (other.m_vector) copy.m_vector = std::make_unique<ValueVector>(*other.m_vector);
    if (other.m_map) copy.m_map = std::make_unique<ValueMap>(*other.m_map);
    if (other.m_intKeyMap) copy.m_intKeyMap = std::make_unique<ValueMapIntKey>(*other.m_intKeyMap);
    *this = std::move(copy);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // Take everything out of `other` before touching our own containers:
    // `other` may live inside one of them.
    Type type = other.m_type;
    auto scalar = other.m_scalar;
    std::string str = std::move(other.m_string);
    auto vec = std::move(other.m_vector);
    auto map = std::move(other.m_map);
    auto ikm = std::move(other.m_intKeyMap);
    // Has to happen before our own containers are replaced below. In v =
    // std::move(v.asValueVector()[0]) the source sits inside v's old vector and is destroyed when
    // m_vector is assigned, so it must not be touched after that.
    other.m_type = Type::NONE;
    other.m_string.clear();
    m_type = type;
    m_scalar = scalar;
    m_string = std::move(str);
    m_vector = std::move(vec);
    m_map = std::move(map);
    m_intKeyMap = std::move(ikm);
    return *this;
}

// Scalars arrive by value, so the old content can be dropped first without losing the argument.
Value& Value::operator=(bool v) { reset(Type::BOOLEAN); m_scalar.b = v; return *this; }
Value& Value::operator=(int v) { reset(Type::INTEGER); m_scalar.i = v; return *this; }
Value& Value::operator=(float v) { reset(Type::FLOAT); m_scalar.f = v; return *this; }
Value& Value::operator=(double v) { reset(Type::DOUBLE); m_scalar.d = v; return *this; }
// From here on the argument may point into this value, as in v = v.asValueVector(). The temporary
// takes its copy before the old content goes; calling reset first would destroy the source.
Value& Value::operator=(const char* v) { return *this = Value(v); }
Value& Value::operator=(const std::string& v) { return *this = Value(v); }
Value& Value::operator=(const ValueVector& v) { return *this = Value(v); }
Value& Value::operator=(const ValueMap& v) { return *this = Value(v); }
Value& Value::operator=(const ValueMapIntKey& v) { return *this = Value(v); }

// Nothing is converted for the comparison, so the int 1 and the double 1.0 differ. Containers are
// compared by content, element by element.
bool Value::operator==(const Value& o) const {
    if (m_type != o.m_type) return false;
    switch (m_type) {
        case Type::NONE: return true;
        case Type::BOOLEAN: return m_scalar.b == o.m_scalar.b;
        case Type::INTEGER: return m_scalar.i == o.m_scalar.i;
        case Type::FLOAT: return m_scalar.f == o.m_scalar.f;
        case Type::DOUBLE: return m_scalar.d == o.m_scalar.d;
        case Type::STRING: return m_string == o.m_string;
        case Type::VECTOR: return *m_vector == *o.m_vector;
        case Type::MAP: return *m_map == *o.m_map;
        case Type::INT_KEY_MAP: return *m_intKeyMap == *o.m_intKeyMap;
    }
    return false;
}

// Leaves all container pointers null, so it suits scalar types and NONE. A container type set this
// way would break the pairing that operator== dereferences.
void Value::reset(Type type) {
    m_type = type;
    m_scalar = {};
    m_string.clear();
    m_vector.reset();
    m_map.reset();
    m_intKeyMap.reset();
}

void Value::clear() { reset(Type::NONE); }

// A double of 3.9 gives 3 and the string "12px" gives 12. NONE and the containers give 0.
int Value::asInt() const {
    switch (m_type) {
        case Type::BOOLEAN: return m_scalar.b ? 1 : 0;
        case Type::INTEGER: return m_scalar.i;
        case Type::FLOAT: return clampToInt(m_scalar.f);
        case Type::DOUBLE: return clampToInt(m_scalar.d);
        case Type::STRING: return clampToInt(parseLeadingNumber(m_string));
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (m_type) {
        case Type::BOOLEAN: return m_scalar.b ? 1.0 : 0.0;
        case Type::INTEGER: return m_scalar.i;
        case Type::FLOAT: return m_scalar.f;
        case Type::DOUBLE: return m_scalar.d;
        case Type::STRING: return parseLeadingNumber(m_string);
        default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::BOOLEAN: return m_scalar.b;
        case Type::INTEGER: return m_scalar.i != 0;
        case Type::FLOAT: return m_scalar.f != 0.0f;
        case Type::DOUBLE: return m_scalar.d != 0.0;
        // Strings are not read as numbers here: just the empty text, "0" and "false" are false, so
        // "0.0" is true although asDouble gives 0 for it.
        case Type::STRING: return !(m_string.empty() || m_string == "0" || m_string == "false");
        default: return false;
    }
}

// NONE and the containers give an empty string; getDescription is the one that prints their
// content.
std::string Value::asString() const {
    switch (m_type) {
        case Type::BOOLEAN: return m_scalar.b ? "true" : "false";
        case Type::INTEGER: return std::to_string(m_scalar.i);
        case Type::FLOAT: return shortest(m_scalar.f);
        case Type::DOUBLE: return shortest(m_scalar.d);
        case Type::STRING: return m_string;
        default: return "";
    }
}

// The const readers answer a shared empty container on a type mismatch, without logging and
// without changing the value.
const ValueVector& Value::asValueVector() const { return m_vector ? *m_vector : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return m_map ? *m_map : kEmptyMap; }
const ValueMapIntKey& Value::asIntKeyMap() const { return m_intKeyMap ? *m_intKeyMap : kEmptyIntKeyMap; }

// An empty value turns into a vector on first use, so a fresh Value can be filled straight away.
// Any other type is left as it is, and the caller gets a scratch vector whose content is lost.
ValueVector& Value::asValueVector() {
    if (m_type == Type::NONE) *this = ValueVector{};
    if (m_type != Type::VECTOR) {
        engine::log("Value: asValueVector on a %s value", typeName(m_type));
        // One per thread, so threads do not write into each other's. It is emptied on each
        // mismatched call, so a reference from an earlier one sees its content vanish.
        thread_local ValueVector scratch;
        scratch.clear();
        return scratch;
    }
    return *m_vector;
}

ValueMap& Value::asValueMap() {
    if (m_type == Type::NONE) *this = ValueMap{};
    if (m_type != Type::MAP) {
        engine::log("Value: asValueMap on a %s value", typeName(m_type));
        thread_local ValueMap scratch;
        scratch.clear();
        return scratch;
    }
    return *m_map;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (m_type == Type::NONE) *this = ValueMapIntKey{};
    if (m_type != Type::INT_KEY_MAP) {
        engine::log("Value: asIntKeyMap on a %s value", typeName(m_type));
        thread_local ValueMapIntKey scratch;
        scratch.clear();
        return scratch;
    }
    return *m_intKeyMap;
}

namespace {

// Appends to out and recurses with depth + 1. The caller has already indented the current line, so
// pad is used for inner lines and the closing bracket: a vector holding 1 at depth 0 gives "[",
// then "  1", then "]".
void describe(const Value& v, std::string& out, int depth) {
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    switch (v.getType()) {
        case Value::Type::NONE: out += "null"; break;
        case Value::Type::STRING: out += '"' + v.asString() + '"'; break;
        case Value::Type::VECTOR: {
            out += "[\n";
            for (const auto& e : v.asValueVector()) {
                out += pad + "  ";
                describe(e, out, depth + 1);
                out += "\n";
            }
            out += pad + "]";
            break;
        }
        case Value::Type::MAP: {
            // Sorted so dumps are comparable.
            std::map<std::string, const Value*> sorted;
            // Pointers are enough, since the map is not changed during the walk, and they avoid
            // copying whole subtrees.
            for (const auto& [k, e] : v.asValueMap()) sorted[k] = &e;
            out += "{\n";
            for (const auto& [k, e] : sorted) {
                out += pad + "  " + k + ": ";
                describe(*e, out, depth + 1);
                out += "\n";
            }
            out += pad + "}";
            break;
        }
        case Value::Type::INT_KEY_MAP: {
            // Int keys sort by number, so 2 comes before 10; as text keys "10" would come first.
            std::map<int, const Value*> sorted;
            for (const auto& [k, e] : v.asIntKeyMap()) sorted[k] = &e;
            out += "{\n";
            for (const auto& [k, e] : sorted) {
                out += pad + "  " + std::to_string(k) + ": ";
                describe(*e, out, depth + 1);
                out += "\n";
            }
            out += pad + "}";
            break;
        }
        // The remaining types are bool and the numbers, which asString writes as they are.
        default: out += v.asString(); break;
    }
}

}  // namespace

std::string Value::getDescription() const {
    std::string out;
    describe(*this, out, 0);
    return out;
}

}  // namespace engine
