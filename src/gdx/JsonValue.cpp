/*
 * Tags each node with a type and lets that tag decide which stored field counts; the fields for
 * the other types stay at their defaults and are not read. Conversions switch on the tag, so a
 * node is read through the matching field or rejected with a message naming its kind. The
 * defaulted getters funnel through one filter that drops unusable members, then hand over to the
 * same conversions, so both paths agree on every result. Text-to-number parsing and
 * double-to-integer narrowing sit in local helpers shared by the conversions.
 */
#include "gdx/JsonValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace gdx {

namespace {

// Supplies the kind named in the conversion error messages. The switch has no default branch; the
// "?" is reached only for a value outside the enumeration.
const char* typeName(JsonValue::Type type) {
    switch (type) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Object:
            return "object";
        case JsonValue::Type::Array:
            return "array";
        case JsonValue::Type::String:
            return "string";
        case JsonValue::Type::Double:
            return "double";
        case JsonValue::Type::Long:
            return "long";
        case JsonValue::Type::Boolean:
            return "boolean";
    }
    return "?";
}

// Java's (long) cast of a double: truncation, saturation at the range, NaN to 0.
int64_t saturatingLong(double v) {
    // NaN fails both range comparisons below, so without this test it would reach the cast, which
    // is undefined for it.
    if (std::isnan(v)) {
        return 0;
    }
    // The literal is not representable as a double and rounds to 2^63, the first value that no
    // longer fits. The next double below it is 2^63 - 1024, which the plain cast handles.
    if (v >= 9223372036854775807.0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (v <= -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(v);
}

// Java's (int) cast of a double.
int saturatingInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    // Both int limits are exact as doubles, so the comparisons need no rounding argument:
    // 2147483646.9 goes on to the cast and truncates to 2147483646, while 3e9 stops here.
    if (v >= 2147483647.0) {
        return std::numeric_limits<int>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// Succeeds only when the whole text is one decimal integer that fits 64 bits. from_chars skips no
// blanks and stops at the first foreign character, so "12 " and "1.5" fail because ptr falls short
// of last; an overflow is reported through ec.
bool parseWholeLong(const std::string& s, int64_t& out) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars rejects a leading plus, so one is stepped over, but not before a minus: otherwise
    // "+-5" would read as -5. A lone "+" is left in place and fails, and "++5" fails on its second
    // plus.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') {
        ++first;  // Java's parsers accept an explicit plus sign
    }
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && first != last;
}

// Locale-independent, so a number reads the same whatever locale the process runs in.
bool parseWholeDouble(const std::string& s, double& out) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && first != last;
}

}  // namespace

JsonValue JsonValue::ofString(std::string value) {
    JsonValue v(Type::String);
    v.string_ = std::move(value);
    return v;
}

JsonValue JsonValue::ofDouble(double value) {
    JsonValue v(Type::Double);
    v.double_ = value;
    return v;
}

JsonValue JsonValue::ofLong(int64_t value) {
    JsonValue v(Type::Long);
    v.long_ = value;
    return v;
}

JsonValue JsonValue::ofBoolean(bool value) {
    JsonValue v(Type::Boolean);
    v.boolean_ = value;
    return v;
}

// The returned reference points into the vector, so a later addChild on the same node may
// reallocate and leave it dangling. The child's type and name are not checked or set here.
JsonValue& JsonValue::addChild(JsonValue child) {
    children_.push_back(std::move(child));
    return children_.back();
}

const JsonValue* JsonValue::get(std::string_view name) const {
    if (type_ != Type::Object) {
        return nullptr;
    }
    // Linear scan in document order, so a duplicate name resolves to the first occurrence and each
    // lookup costs time proportional to the member count. The pointer is valid only until the
    // children change.
    for (const JsonValue& child : children_) {
        if (child.name_ == name) {
            return &child;
        }
    }
    return nullptr;
}

const JsonValue* JsonValue::get(int index) const {
    // The lower and upper bounds are checked before the cast to size_t, where -1 would turn into a
    // huge index. Members of an object can be reached by position too.
    if (isValue() || index < 0 || index >= size()) {
        return nullptr;
    }
    return &children_[static_cast<size_t>(index)];
}

const JsonValue& JsonValue::require(std::string_view name) const {
    const JsonValue* child = get(name);
    if (child == nullptr) {
        throw JsonError("missing member \"" + std::string(name) + "\"");
    }
    return *child;
}

std::string JsonValue::asString() const {
    switch (type_) {
        case Type::String:
            return string_;
        case Type::Long:
            return std::to_string(long_);
        case Type::Double: {
            char buffer[32];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, independent of locale: 0.1 gives "0.1" and 1.0 gives "1", with no trailing
            // ".0". The 32 characters hold the longest such text.
            auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, double_);
            return ec == std::errc() ? std::string(buffer, ptr) : std::string();
        }
        case Type::Boolean:
            return boolean_ ? "true" : "false";
        default:
            throw JsonError(std::string("a JSON ") + typeName(type_) + " has no text value");
    }
}

double JsonValue::asDouble() const {
    switch (type_) {
        case Type::Double:
            return double_;
        case Type::Long:
            return static_cast<double>(long_);
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::String: {
            double v = 0;
            // Accepts fractions and exponents, so the string "1.5" converts here although asLong
            // throws for the same node.
            if (parseWholeDouble(string_, v)) {
                return v;
            }
            throw JsonError("not a number: \"" + string_ + "\"");
        }
        default:
            throw JsonError(std::string("a JSON ") + typeName(type_) + " has no number value");
    }
}

float JsonValue::asFloat() const {
    // Going straight from integer to float rounds once. Through asDouble it could round twice:
    // 2^60 + 2^36 + 1 lies just above the midpoint of two floats and rounds up, but a double drops
    // the final 1, and the resulting tie falls back to 2^60.
    if (type_ == Type::Long) {
        return static_cast<float>(long_);
    }
    return static_cast<float>(asDouble());
}

int64_t JsonValue::asLong() const {
    switch (type_) {
        case Type::Long:
            return long_;
        case Type::Double:
            return saturatingLong(double_);
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::String: {
            int64_t v = 0;
            if (parseWholeLong(string_, v)) {
                return v;
            }
            throw JsonError("not an integer: \"" + string_ + "\"");
        }
        default:
            throw JsonError(std::string("a JSON ") + typeName(type_) + " has no number value");
    }
}

int JsonValue::asInt() const {
    switch (type_) {
        case Type::Long:
            // The unsigned steps keep the low 32 bits: 4294967297 becomes 1 and 3000000000 becomes
            // -1294967296. Nothing throws, unlike the string case below.
            return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(long_)));
        case Type::Double:
            return saturatingInt(double_);
        case Type::String: {
            int64_t v = asLong();
            // Text is range-checked instead of wrapped, so "3000000000" throws where the number
            // 3000000000 would wrap around.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                throw JsonError("integer out of range: \"" + string_ + "\"");
            }
            return static_cast<int>(v);
        }
        default:
            // Booleans become 0 or 1 through asLong; null and containers throw there.
            return static_cast<int>(asLong());
    }
}

bool JsonValue::asBoolean() const {
    switch (type_) {
        case Type::Boolean:
            return boolean_;
        case Type::Long:
            return long_ != 0;
        case Type::Double:
            return double_ != 0;
        case Type::String: {
            static constexpr std::string_view kTrue = "true";
            // Any text other than "true" in some case, such as "yes", "1" or an empty string,
            // gives false and not an error. The equal length also keeps the loop below within
            // string_.
            if (string_.size() != kTrue.size()) {
                return false;
            }
            for (size_t i = 0; i < kTrue.size(); ++i) {
                // The cast matters because tolower is undefined for negative char values, which
                // bytes above 127 can be where char is signed.
                if (std::tolower(static_cast<unsigned char>(string_[i])) != kTrue[i]) {
                    return false;
                }
            }
            return true;
        }
        default:
            throw JsonError(std::string("a JSON ") + typeName(type_) + " has no boolean value");
    }
}

std::vector<float> JsonValue::asFloatArray() const {
    if (type_ != Type::Array) {
        throw JsonError(std::string("a JSON ") + typeName(type_) + " is not an array");
    }
    std::vector<float> out;
    out.reserve(children_.size());
    for (const JsonValue& child : children_) {
        // Elements convert one by one, so a single null, nested container or non-numeric string
        // throws and no partial array is returned.
        out.push_back(child.asFloat());
    }
    return out;
}

std::vector<int> JsonValue::asIntArray() const {
    if (type_ != Type::Array) {
        throw JsonError(std::string("a JSON ") + typeName(type_) + " is not an array");
    }
    std::vector<int> out;
    out.reserve(children_.size());
    for (const JsonValue& child : children_) {
        out.push_back(child.asInt());
    }
    return out;
}

namespace {
// The member when it holds a value that can be converted; nullptr means "use the default".
const JsonValue* convertible(const JsonValue& object, std::string_view name) {
    const JsonValue* child = object.get(name);
    // Null needs its own test because isValue() counts it as a value. When the node asked is not
    // an object, get() finds nothing, so the default applies there as well.
    return (child == nullptr || !child->isValue() || child->isNull()) ? nullptr : child;
}
}  // namespace

// The member need not be a string: a member holding the number 5 comes back as "5" and true as
// "true".
std::string JsonValue::getString(std::string_view name, const std::string& defaultValue) const {
    const JsonValue* child = convertible(*this, name);
    return child ? child->asString() : defaultValue;
}

float JsonValue::getFloat(std::string_view name, float defaultValue) const {
    const JsonValue* child = convertible(*this, name);
    return child ? child->asFloat() : defaultValue;
}

double JsonValue::getDouble(std::string_view name, double defaultValue) const {
    const JsonValue* child = convertible(*this, name);
    return child ? child->asDouble() : defaultValue;
}

// The default covers absence, not bad content: a member holding "abc" throws from asInt.
int JsonValue::getInt(std::string_view name, int defaultValue) const {
    const JsonValue* child = convertible(*this, name);
    return child ? child->asInt() : defaultValue;
}

int64_t JsonValue::getLong(std::string_view name, int64_t defaultValue) const {
    const JsonValue* child = convertible(*this, name);
    return child ? child->asLong() : defaultValue;
}

bool JsonValue::getBoolean(std::string_view name, bool defaultValue) const {
    const JsonValue* child = convertible(*this, name);
    return child ? child->asBoolean() : defaultValue;
}

}  // namespace gdx
