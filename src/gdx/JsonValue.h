#pragma once
// One node of a parsed JSON document: an object, an array, a string, a number, a boolean or null,
// with its member name when it sits in an object. Objects keep their members in document order (the
// effect packs walk their elements in that order), and a node owns its children. Produced by
// `JsonReader::parse`; a plain value that any thread may read, as long as nobody changes it.
//
// Accessors follow two habits. `getX(name, default)` answers the default when the member is missing,
// null or a container (a missing parameter of a pack keeps its default) but throws JsonError when it
// is a value that cannot be converted. `asX()` converts this node and throws JsonError when it cannot
// (null and containers never convert). The conversions are Java's: a double becomes an integer by
// truncation towards zero, saturating at the type's range; a Long narrowed to int keeps its low 32
// bits; booleans count as 0 and 1 and numbers as true when not 0; a string converts to a number only
// when all of it is one, and to true only when it reads "true" in any case.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gdx {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    enum class Type { Null, Object, Array, String, Double, Long, Boolean };

    JsonValue() = default;
    explicit JsonValue(Type type) : type_(type) {}
    static JsonValue ofString(std::string value);
    static JsonValue ofDouble(double value);
    static JsonValue ofLong(int64_t value);
    static JsonValue ofBoolean(bool value);

    // Kind of the node.
    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Double || type_ == Type::Long; }
    bool isDouble() const { return type_ == Type::Double; }
    bool isLong() const { return type_ == Type::Long; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    // A string, number, boolean or null (not a container).
    bool isValue() const { return type_ != Type::Object && type_ != Type::Array; }

    // The member name in the enclosing object; empty elsewhere.
    const std::string& name() const { return name_; }

    // Children: members of an object or elements of an array, in document order.
    int size() const { return static_cast<int>(children_.size()); }
    const std::vector<JsonValue>& children() const { return children_; }
    std::vector<JsonValue>::const_iterator begin() const { return children_.begin(); }
    std::vector<JsonValue>::const_iterator end() const { return children_.end(); }
    // The first member of that name (nullptr when absent or this is not an object).
    const JsonValue* get(std::string_view name) const;
    // The element at `index` (nullptr when out of range or this is not a container).
    const JsonValue* get(int index) const;
    bool has(std::string_view name) const { return get(name) != nullptr; }
    // The member of that name; throws JsonError when absent.
    const JsonValue& require(std::string_view name) const;

    // Conversions of this node; throw JsonError when the node cannot be converted.
    std::string asString() const;
    double asDouble() const;
    float asFloat() const;
    int64_t asLong() const;
    int asInt() const;
    bool asBoolean() const;
    std::vector<float> asFloatArray() const;
    std::vector<int> asIntArray() const;

    // Members with defaults for a missing member (see the class comment).
    std::string getString(std::string_view name, const std::string& defaultValue) const;
    float getFloat(std::string_view name, float defaultValue) const;
    double getDouble(std::string_view name, double defaultValue) const;
    int getInt(std::string_view name, int defaultValue) const;
    int64_t getLong(std::string_view name, int64_t defaultValue) const;
    bool getBoolean(std::string_view name, bool defaultValue) const;

    // Building (used by the reader).
    JsonValue& addChild(JsonValue child);
    void setName(std::string name) { name_ = std::move(name); }

private:
    Type type_ = Type::Null;
    std::string name_;
    std::string string_;
    double double_ = 0;
    int64_t long_ = 0;
    bool boolean_ = false;
    std::vector<JsonValue> children_;
};

}  // namespace gdx
