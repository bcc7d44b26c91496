/*
 * Compares images pixel by pixel and turns the outcome into a gtest result that the calling test
 * asserts on. Both image checks go through sameColor() for the decision and hex() for the message.
 * They count every mismatch but describe only the first twelve, which keeps the report of a wholly
 * wrong image readable.
 */
#include "support/GoldenImage.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vk2test {

// Pads to eight digits so that a zero red channel stays visible: 0x00FF00FF, not 0xFF00FF.
std::string hex(uint32_t rgba) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", rgba);
    return text;
}

// Alpha is compared like the other three channels. With a tolerance of 2, 0x102030FF matches
// 0x122030FF; with 1 it does not.
bool sameColor(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

::testing::AssertionResult matchesPixels(const gdx::Pixmap& image, int x, int y,
                                         const std::vector<std::string>& rows, const Legend& legend,
                                         int tolerance) {
    std::ostringstream diff;
    int mismatches = 0;
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t col = 0; col < rows[row].size(); ++col) {
            const char key = rows[row][col];
            // Skipped before the legend lookup, so '?' needs no entry there.
            if (key == '?') continue;
            const auto it = legend.find(key);
            if (it == legend.end())
                return ::testing::AssertionFailure() << "no colour for '" << key << "' in the legend";
            // With the table at (4, 2), the character in row 1, column 3 stands for pixel (7, 3).
            const int px = x + static_cast<int>(col), py = y + static_cast<int>(row);
            const uint32_t actual = image.getPixel(px, py);
            // A table reaching past the right or bottom edge fails there, whatever colour was
            // read.
            if (px >= image.getWidth() || py >= image.getHeight() ||
                !sameColor(actual, it->second, tolerance)) {
                if (++mismatches <= 12)
                    diff << "\n  (" << px << ", " << py << ") '" << key << "': expected " << hex(it->second)
                         << ", got " << hex(actual);
            }
        }
    }
    if (mismatches == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches << " pixel(s) differ" << diff.str();
}

::testing::AssertionResult matchesPng(const gdx::Pixmap& image, const std::filesystem::path& png,
                                      int tolerance) {
    gdx::Pixmap expected;
    try {
        // An unreadable file becomes a failed assertion naming the path, instead of an exception
        // leaving the test.
        expected = gdx::Pixmap::fromFile(png);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "cannot read " << png << ": " << e.what();
    }
    // Equal sizes are settled first, so the loops below can use one pair of coordinates for both
    // images.
    if (expected.getWidth() != image.getWidth() || expected.getHeight() != image.getHeight())
        return ::testing::AssertionFailure()
               << "size " << image.getWidth() << "x" << image.getHeight() << ", expected "
               << expected.getWidth() << "x" << expected.getHeight();
    std::ostringstream diff;
    int mismatches = 0;
    for (int py = 0; py < image.getHeight(); ++py)
        for (int px = 0; px < image.getWidth(); ++px)
            if (!sameColor(image.getPixel(px, py), expected.getPixel(px, py), tolerance) &&
                ++mismatches <= 12)
                diff << "\n  (" << px << ", " << py << "): expected " << hex(expected.getPixel(px, py))
                     << ", got " << hex(image.getPixel(px, py));
    if (mismatches == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches << " pixel(s) differ" << diff.str();
}

}  // namespace vk2test
