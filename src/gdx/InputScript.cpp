/*
 * Turns script text into a flat list of commands, line by line. Each line is split into tokens,
 * checked and converted into one ScriptCommand, and the first error throws with its line number.
 * Commands gather in the current part, which is sorted by frame and appended to the result when a
 * wait line or the end of the text closes it. Frame numbers are relative to their part, so a
 * command's place in the list matters as much as its frame.
 */
#include "gdx/InputScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "gdx/Keys.h"

namespace gdx {

namespace {

// The quoted flag tells a keyword or number from text with the same characters, and an empty
// quoted text from no token at all.
struct Token {
    std::string text;
    bool quoted = false;
};

[[noreturn]] void fail(int line, const std::string& message) {
    throw InputScriptError("input script line " + std::to_string(line) + ": " + message);
}

// Splits one line into words and quoted texts. A # starts a comment only where a token could
// begin, so a#b stays one word. A closing quote ends its token even without a space after it.
std::vector<Token> tokenize(std::string_view line, int lineNo) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash as the last character leaves the text unclosed, so the check
                    // after the loop reports it.
                    if (i >= line.size()) break;
                    const char e = line[i++];
                    if (e != '"' && e != '\\') fail(lineNo, std::string("unknown escape \\") + e);
                    t.text += e;
                    continue;
                }
                t.text += d;
            }
            if (!closed) fail(lineNo, "unterminated text");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// The whole token must be an unquoted decimal integer: 12px stops before the end, and a value
// beyond 64 bits sets ec, so both fail. A minus sign passes; callers check the range.
int64_t number(const Token& t, int line, const char* what) {
    int64_t v = 0;
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    if (t.quoted || ec != std::errc() || end != last)
        fail(line, std::string("expected ") + what + ", got \"" + t.text + "\"");
    return v;
}

int smallNumber(const Token& t, int line, const char* what) {
    const int64_t v = number(t, line, what);
    // The bound is applied while the value is still 64 bits wide, so the cast to int cannot change
    // it.
    if (v < -1'000'000 || v > 1'000'000) fail(line, std::string(what) + " out of range");
    return static_cast<int>(v);
}

// An unquoted integer is taken as a code and anything else as a name, so 19 is key code 19 while
// "19" in quotes is looked up as a name.
int keycode(const Token& t, int line) {
    int64_t v = 0;
    const char* first = t.text.data();
    const auto [end, ec] = std::from_chars(first, first + t.text.size(), v);
    if (!t.quoted && ec == std::errc() && end == first + t.text.size()) {
        if (v < 0 || v > Keys::MAX_KEYCODE) fail(line, "key code out of range: " + t.text);
        return static_cast<int>(v);
    }
    const int code = Keys::valueOf(t.text);
    if (code < 0) fail(line, "unknown key \"" + t.text + "\"");
    return code;
}

// A wait's time, "90s": whole seconds, 1 to 3600.
bool waitSeconds(const Token& t, int line, int64_t& ms) {
    // False means the token is an ordinary argument and leaves ms as it was: 20 is an argument,
    // 90s gives 90000. A well-formed time outside the range, such as 0s, is an error instead.
    if (t.quoted || t.text.size() < 2 || t.text.back() != 's') return false;
    const std::string digits = t.text.substr(0, t.text.size() - 1);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    if (v < 1 || v > 3600) fail(line, "a wait lasts 1s to 3600s");
    ms = v * 1000;
    return true;
}

}  // namespace

InputScript InputScript::parse(std::string_view source) {
    using K = ScriptCommand::Kind;
    InputScript script;
    // The commands of the part being read, and the frame of the last one read (for `after`).
    std::vector<ScriptCommand> part;
    int64_t previousFrame = 0;
    // Frames restart in each part, so sorting happens per part and never across a wait. The sort
    // is stable because commands of one frame must keep their script order. Resetting
    // previousFrame makes a leading "after 3" in the next part mean frame 3.
    auto closePart = [&] {
        std::stable_sort(part.begin(), part.end(),
                         [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
        script.commands_.insert(script.commands_.end(), std::make_move_iterator(part.begin()),
                                std::make_move_iterator(part.end()));
        part.clear();
        previousFrame = 0;
    };
    int lineNo = 0;
    size_t start = 0;
    // The <= lets text without a final newline, and empty text, pass through once more; a missing
    // newline is clamped to the end, and start then moves past it to stop the loop.
    while (start <= source.size()) {
        const size_t end = std::min(source.find('\n', start), source.size());
        const std::string_view line = source.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        const std::vector<Token> t = tokenize(line, lineNo);
        if (t.empty()) continue;

        if ((t[0].text == "wait" || t[0].text == "waitdrawn") && !t[0].quoted) {
            if (t.size() < 2 || t[1].quoted) fail(lineNo, "expected \"" + t[0].text + " CONDITION ...\"");
            ScriptCommand w;
            w.kind = K::Wait;
            w.drawn = t[0].text == "waitdrawn";
            w.line = lineNo;
            w.text = t[1].text;
            w.timeoutMs = DEFAULT_WAIT_MS;
            size_t last = t.size();
            // Only a token after the condition can be the time, so "wait 30s" names a condition
            // called 30s. For "waitdrawn vipboom 20 30s" the time becomes 30000 and args keeps
            // just 20.
            if (last > 2 && waitSeconds(t[last - 1], lineNo, w.timeoutMs)) --last;
            for (size_t i = 2; i < last; ++i) w.args.push_back(t[i].text);
            // The part must be closed first, so that its commands stand before the wait in the
            // list.
            closePart();
            script.commands_.push_back(std::move(w));
            continue;
        }
        const bool relative = t[0].text == "after";
        if (t.size() < 3 || t[0].quoted || (t[0].text != "at" && !relative))
            fail(lineNo, "expected \"at FRAME COMMAND ...\", \"after FRAMES COMMAND ...\" or \"wait ...\"");

        ScriptCommand c;
        c.line = lineNo;
        c.frame = number(t[1], lineNo, "a frame number");
        if (c.frame < 0) fail(lineNo, "frame numbers start at 0");
        // Counts from the line before, not from the latest frame so far: "at 10", "after 3",
        // "after 2" give 10, 13 and 15.
        if (relative) c.frame += previousFrame;
        previousFrame = c.frame;
        const std::string& name = t[2].text;
        // The first three tokens are the timing word, the frame and the command name, which the
        // size check above guarantees; the rest are arguments.
        const size_t args = t.size() - 3;
        auto expectArgs = [&](size_t min, size_t max) {
            if (args < min || args > max) fail(lineNo, "wrong number of arguments for " + name);
        };
        if (name == "touchDown" || name == "touchDrag" || name == "touchUp") {
            expectArgs(2, 3);
            c.kind = name == "touchDown" ? K::TouchDown : name == "touchDrag" ? K::TouchDrag : K::TouchUp;
            c.x = smallNumber(t[3], lineNo, "x");
            c.y = smallNumber(t[4], lineNo, "y");
            // Without the third argument the pointer keeps its default, 0.
            if (args == 3) {
                c.pointer = smallNumber(t[5], lineNo, "a pointer");
                if (c.pointer < 0 || c.pointer > 19) fail(lineNo, "pointers are 0 to 19");
            }
        } else if (name == "mouseDown") {
            expectArgs(3, 3);
            c.kind = K::MouseDown;
            c.x = smallNumber(t[3], lineNo, "x");
            c.y = smallNumber(t[4], lineNo, "y");
            c.clicks = smallNumber(t[5], lineNo, "a click count");
            if (c.clicks < 1 || c.clicks > 9) fail(lineNo, "click counts are 1 to 9");
        } else if (name == "keyDown" || name == "keyUp") {
            expectArgs(1, 1);
            c.kind = name == "keyDown" ? K::KeyDown : K::KeyUp;
            c.keycode = keycode(t[3], lineNo);
        } else if (name == "type" || name == "text") {
            expectArgs(1, 1);
            c.kind = name == "type" ? K::Type : K::Text;
            // Quotes are needed only for text that is empty, has spaces, or starts with # or a
            // quote; a bare word is accepted too.
            c.text = t[3].text;
        } else if (name == "cancel") {
            expectArgs(0, 0);
            c.kind = K::Cancel;
        } else if (name == "screenshot") {
            expectArgs(1, 1);
            c.kind = K::Screenshot;
            c.text = t[3].text;
            if (c.text.empty()) fail(lineNo, "screenshot needs a file name");
        } else if (name == "status") {
            expectArgs(0, 1);
            c.kind = K::Status;
            if (args == 1) c.text = t[3].text;
            // The cast matters where char is signed: bytes of non-ASCII UTF-8 would be negative
            // and count as control characters.
            for (char ch : c.text)
                if (ch == ' ' || ch == '=' || static_cast<unsigned char>(ch) < 0x21)
                    fail(lineNo, "a status tag is one word without \"=\"");
        } else if (name == "exit") {
            expectArgs(0, 0);
            c.kind = K::Exit;
        } else {
            fail(lineNo, "unknown command \"" + name + "\"");
        }
        part.push_back(std::move(c));
    }
    // The last part has no wait after it to close it, so without this call its commands would be
    // lost.
    closePart();
    return script;
}

InputScript InputScript::fromFile(const std::filesystem::path& path) {
    // Binary mode passes the bytes on unchanged; the tokenizer skips the carriage returns of
    // Windows line ends as blanks.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError("cannot read input script " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    // The commands own copies of their strings, so the text may go once parsing is done.
    return parse(text.str());
}

}  // namespace gdx
