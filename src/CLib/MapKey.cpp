#include "CLib/MapKey.h"

#include <cctype>
#include <exception>
#include <string>

#include "gdx/Keys.h"

mHashtable<int32_t> MapKey::h;

namespace {

struct Row {
    const char* name;
    int32_t code;
};

// Several rows never match: the input layer names backspace "Delete" and the equals, minus,
// period and at keys by their symbols. They are kept as the table has always had them.
constexpr Row kOtherRows[] = {
    {"SPACE", 32},     {"F1", -21},    {"F2", -22},  {"EQUALS", -25}, {"MINUS", 45},
    {"F3", -23},       {"UP", -1},     {"DOWN", -2}, {"LEFT", -3},    {"RIGHT", -4},
    {"BACKSPACE", -8}, {"PERIOD", 46}, {"AT", 64},   {"TAB", -26},    {"DELET", -8},
};

}  // namespace

void MapKey::load() {
    for (char c = 'A'; c <= 'Z'; ++c) h.put(std::string(1, c), c - 'A' + 'a');
    for (char c = '0'; c <= '9'; ++c) h.put(std::string(1, c), c);
    for (const Row& row : kOtherRows) h.put(row.name, row.code);
}

int32_t MapKey::map(int32_t keycode) {
    try {
        const std::string_view name = gdx::Keys::toString(keycode);
        if (name.empty()) return 0;
        std::string upper(name);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return h.get(upper);
    } catch (const std::exception&) {
        return 0;
    }
}

void MapKey::reset() {
    h.clear();
}
