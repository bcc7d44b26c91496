/*
 * Picks the faster of two timed renderers and keeps the result as "name=value" lines. decide
 * builds a choice, save writes it and load reads it back, accepting it only for the same key and
 * for plausible renderer names. Text passes through oneLine on saving, so load and timedOn apply
 * oneLine to the live value before comparing.
 */
#include "gdx/RendererChoice.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "gdx/Files.h"

namespace gdx {

namespace {

// The whole text must be a finite number of 0 or more: "3.5" gives 3.5, while "3.5ms", "-1" and an
// empty value give 0.
double millis(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0) return 0;
    return v;
}

}  // namespace

RendererChoice RendererChoice::decide(std::string key, std::string driver, std::string accelerated,
                                      double acceleratedMs, double softwareMs) {
    RendererChoice c;
    c.key = std::move(key);
    c.driver = std::move(driver);
    c.accelerated = std::move(accelerated);
    c.acceleratedMs = acceleratedMs;
    c.softwareMs = softwareMs;
    // Reads c.accelerated because the parameter has been moved from by now.
    c.renderer = softwareMs <= acceleratedMs ? kSoftware : c.accelerated;
    return c;
}

std::optional<RendererChoice> RendererChoice::load(const FileHandle& file, const std::string& key) {
    std::string text;
    try {
        if (!file.exists()) return std::nullopt;
        text = file.readString();
    } catch (const FileError&) {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so a value may itself contain one. Lines without '=' are
        // skipped, and a repeated name keeps its last value.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    RendererChoice c;
    c.key = values["key"];
    c.driver = values["driver"];
    c.accelerated = values["accelerated"];
    c.renderer = values["renderer"];
    c.acceleratedMs = millis(values["accelerated_ms"]);
    c.softwareMs = millis(values["software_ms"]);
    // A file without a key line yields an empty key, so an empty argument is refused rather than
    // matched with it.
    if (key.empty() || c.key != oneLine(key)) return std::nullopt;
    // rfind with position 0 is a prefix test, so "opengl" and "opengles2" both pass.
    if (c.accelerated.rfind("opengl", 0) != 0) return std::nullopt;
    if (c.renderer != kSoftware && c.renderer != c.accelerated) return std::nullopt;
    return c;
}

std::string RendererChoice::oneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

bool RendererChoice::timedOn(const std::string& glDriver) const {
    return driver == oneLine(glDriver);
}

// Timings are rounded to three decimals; load takes the stored renderer instead of deciding again
// from them.
bool RendererChoice::save(const FileHandle& file) const {
    char timings[96];
    std::snprintf(timings, sizeof timings, "accelerated_ms=%.3f\nsoftware_ms=%.3f\n", acceleratedMs,
                  softwareMs);
    try {
        file.writeString("key=" + oneLine(key) + "\ndriver=" + oneLine(driver) + "\naccelerated=" +
                         oneLine(accelerated) + "\nrenderer=" + oneLine(renderer) + "\n" + timings);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

std::string RendererChoice::describe() const {
    char line[160];
    std::snprintf(line, sizeof line, "%s (fastest frame: %s %.2f ms, software %.2f ms)", renderer.c_str(),
                  accelerated.c_str(), acceleratedMs, softwareMs);
    // The driver is appended outside the fixed buffer, so its length is not limited by it.
    return line + (" on " + driver);
}

}  // namespace gdx
