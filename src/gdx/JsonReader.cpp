#include "gdx/JsonReader.h"

#include <nlohmann/json.hpp>

namespace gdx {

namespace {

// Builds the tree straight from the parser's events, so member order and duplicate names survive
// exactly as written and no intermediate document is kept.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    JsonValue root;

    bool null() override { return add(JsonValue()); }
    bool boolean(bool value) override { return add(JsonValue::ofBoolean(value)); }
    bool number_integer(number_integer_t value) override { return add(JsonValue::ofLong(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        // Above the signed range the value is kept as a double, as a number with a fraction would be.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max())) {
            return add(JsonValue::ofDouble(static_cast<double>(value)));
        }
        return add(JsonValue::ofLong(static_cast<int64_t>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override {
        return add(JsonValue::ofDouble(value));
    }
    bool string(string_t& value) override { return add(JsonValue::ofString(std::move(value))); }
    bool binary(binary_t&) override { return false; }  // never produced by a JSON text

    bool start_object(std::size_t) override { return open(JsonValue::Type::Object); }
    bool key(string_t& name) override {
        pendingName_ = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonValue::Type::Array); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        throw JsonError("malformed JSON at byte " + std::to_string(position) + ": " + ex.what());
    }

private:
    JsonValue* add(JsonValue value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        JsonValue* parent = stack_.back();
        if (parent->isObject()) {
            value.setName(std::move(pendingName_));
            pendingName_.clear();
        }
        return &parent->addChild(std::move(value));
    }

    bool open(JsonValue::Type type) {
        if (static_cast<int>(stack_.size()) >= JsonReader::kMaxDepth) {
            throw JsonError("JSON nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels");
        }
        // Children are appended only to the innermost open container, so pointers to the open
        // containers on the stack stay valid while their own vectors do not grow.
        stack_.push_back(add(JsonValue(type)));
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    std::vector<JsonValue*> stack_;
    std::string pendingName_;
};

}  // namespace

JsonValue JsonReader::parse(std::string_view text) {
    TreeBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const JsonError&) {
        throw;
    } catch (const std::exception& ex) {
        throw JsonError(std::string("malformed JSON: ") + ex.what());
    }
    if (!ok) {
        throw JsonError("malformed JSON");
    }
    return std::move(builder.root);
}

}  // namespace gdx
