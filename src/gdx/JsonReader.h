#pragma once
// Parses JSON text (UTF-8) into a `JsonValue` tree: strict JSON, one value, nothing after it but
// blanks. Malformed text, text that is not valid UTF-8 and nesting deeper than `kMaxDepth` levels
// throw JsonError with the position of the fault. Numbers without a fraction or exponent that fit
// a signed 64-bit integer become Long nodes; every other number becomes a Double node. Stateless:
// any thread may parse.

#include <string_view>

#include "gdx/JsonValue.h"

namespace gdx {

class JsonReader {
public:
    // Deep enough for any real description, shallow enough that a hostile one cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;

    static JsonValue parse(std::string_view text);
};

}  // namespace gdx
