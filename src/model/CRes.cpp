/*
 * Implements the game's shared static helpers. The trigonometry rests on tables: buildTables
 * derives cosine and tangent from the sine table, sin and cos fold an angle into 0..90 degrees to
 * read them, and angle goes through atan, which searches the tangents. init() builds the tables
 * and loads the images, while reset() rebuilds the tables but leaves the images absent until
 * init() runs again. Failures while reading records, loading images or taking the screenshot are
 * caught here and become a default value or a line on the error stream.
 */
#include "model/CRes.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "CLib/RMS.h"
#include "CLib/mImage.h"
#include "base/Log.h"
#include "codec/Java.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/Pixmap.h"
#include "gdx/ScreenUtils.h"

// 1024 x sine of 0..90 degrees, rounded to the nearest integer.
const std::array<int16_t, 91> CRes::sinTable = {
    0,   18,  36,   54,   71,   89,   107,  125,  143,  160,  178,  195,  213,  230,  248, 265, 282, 299, 316,
    333, 350, 367,  384,  400,  416,  433,  449,  465,  481,  496,  512,  527,  543,  558, 573, 587, 602, 616,
    630, 644, 658,  672,  685,  698,  711,  724,  737,  749,  761,  773,  784,  796,  807, 818, 828, 839, 849,
    859, 868, 878,  887,  896,  904,  912,  920,  928,  935,  943,  949,  956,  962,  968, 974, 979, 984, 989,
    994, 998, 1002, 1005, 1008, 1011, 1014, 1016, 1018, 1020, 1022, 1023, 1023, 1024, 1024};
// All zero until buildTables runs; cos and atan use a zero in an entry that is never zero once
// built as the sign that they must build first.
std::array<int16_t, 91> CRes::cosTable{};
std::array<int32_t, 91> CRes::tanTable{};
java::Random CRes::r;
std::shared_ptr<mImage> CRes::imgMenu;
std::shared_ptr<mImage> CRes::imgCam;
std::shared_ptr<mImage> CRes::imgEr;
std::shared_ptr<mImage> CRes::empty;
std::shared_ptr<FilePack> CRes::filePak;

void CRes::buildTables() {
    for (int i = 0; i <= 90; ++i) {
        cosTable[i] = sinTable[90 - i];
        // The quotient is truncated: 60 degrees gives 887 * 1024 / 512 = 1774. Only 90 degrees has
        // cosine 0 and takes the maximum instead of a division by zero.
        tanTable[i] =
            cosTable[i] == 0 ? std::numeric_limits<int32_t>::max() : sinTable[i] * 1024 / cosTable[i];
    }
}

void CRes::init() {
    buildTables();
    loadImages();
}

void CRes::reset() {
    buildTables();
    imgMenu.reset();
    imgCam.reset();
    imgEr.reset();
    empty.reset();
    filePak.reset();
    r = java::Random();
}

// ---- Trigonometry -------------------------------------------------------------------------------

namespace {

// Any angle into 0..359. Within the game's range (-360..720) this reads the same table entries as
// the single fixangle step; beyond it, it keeps the lookup inside the table.
int32_t normalise(int32_t angle) {
    // The C++ remainder keeps the sign of the dividend, so -30 stays -30 here and becomes 330
    // below.
    const int32_t a = angle % 360;
    return a < 0 ? a + 360 : a;
}

}  // namespace

int32_t CRes::sin(int32_t angle) {
    const int32_t a = normalise(angle);
    // Each quadrant is mirrored or shifted onto 0..90 and given its sign: 210 degrees reads
    // -sinTable[30], which is -512.
    if (a < 90) return sinTable[a];
    if (a < 180) return sinTable[180 - a];
    if (a < 270) return -sinTable[a - 180];
    return -sinTable[360 - a];
}

int32_t CRes::cos(int32_t angle) {
    if (cosTable[0] == 0) buildTables();  // used before init(): build on demand
    const int32_t a = normalise(angle);
    if (a < 90) return cosTable[a];
    if (a < 180) return -cosTable[180 - a];
    if (a < 270) return -cosTable[a - 180];
    return cosTable[360 - a];
}

int32_t CRes::atan(int32_t t) {
    if (tanTable[90] == 0) buildTables();
    // The tangents never fall as the angle grows, so the first match is the smallest angle. The
    // result rounds up: t = 1000 lies between 987 (44 degrees) and 1024 (45 degrees) and gives 45.
    // A negative t gives 0.
    for (int i = 0; i <= 90; ++i) {
        if (tanTable[i] >= t) return i;
    }
    return 90;
}

int32_t CRes::angle(int32_t dx, int32_t dy) {
    if (dx == 0) return dy >= 1 ? 90 : 270;
    // In 64 bits: dy * 1024 would wrap for large vectors.
    const int64_t t = static_cast<int64_t>(dy) * 1024 / dx;
    const int64_t at = t < 0 ? -t : t;
    // A steep vector can exceed 32 bits here; clamping to the maximum makes atan answer 90 instead
    // of using a wrapped value.
    const int32_t a = atan(static_cast<int32_t>(std::min<int64_t>(at, std::numeric_limits<int32_t>::max())));
    // The angle found from the absolute slope is placed in its quadrant: (-100, 100) has slope
    // 1024, so 45 becomes 180 - 45 = 135. In the last case a slope that truncates to 0 gives 360,
    // not 0, as for (2000, -1).
    if (dx > 0 && dy >= 0) return a;
    if (dx < 0 && dy >= 0) return 180 - a;
    if (dx < 0) return 180 + a;
    return 360 - a;
}

int32_t CRes::fixangle(int32_t angle) {
    if (angle < 0) return angle + 360;
    if (angle >= 360) return angle - 360;
    return angle;
}

// ---- Random numbers -----------------------------------------------------------------------------

int32_t CRes::random(int32_t a, int32_t b) {
    return r.between(a, b);
}

int32_t CRes::random(int32_t n) {
    if (n == 0) return 0;
    return java::rem(r.nextInt(), n);
}

// ---- Small helpers ------------------------------------------------------------------------------

bool CRes::isLand(int32_t argb) {
    return (static_cast<uint32_t>(argb) >> 24) != 0;
}

bool CRes::inRect(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The right and bottom edges are outside: with x = 10 and w = 5, px 10 to 14 is inside.
    return px >= x && py >= y && px < java::add(x, w) && py < java::add(y, h);
}

bool CRes::isHit(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                 int32_t h2) {
    // Unlike inRect, edges count here, so rectangles that merely touch are a hit: one from 0 to 10
    // hits one starting at 10.
    return java::add(x1, w1) >= x2 && java::add(x2, w2) >= x1 && java::add(y1, h1) >= y2 &&
           java::add(y2, h2) >= y1;
}

int32_t CRes::sqrt(int32_t n) {
    if (n <= 0) return 0;
    // 64-bit so that n + 1 and 2x cannot wrap. x stays at least 1 while the loop goes on (r = 0 only
    // for n = 1, which ends at once); the step cap only guards against an endless oscillation.
    int64_t x = (static_cast<int64_t>(n) + 1) / 2;
    for (int step = 0; step < 64; ++step) {
        // A Newton step whose two halves are truncated separately, which is why the result can
        // fall short. For 16, x goes 8, 5, 3 and the answer is 3.
        const int64_t r2 = n / (2 * x) + x / 2;
        if (x - r2 <= 1 && r2 - x <= 1) return static_cast<int32_t>(r2);
        x = r2;
    }
    return static_cast<int32_t>(x);
}

int32_t CRes::abs(int32_t v) {
    return java::abs(v);
}

int32_t CRes::byte2int(int8_t b) {
    return static_cast<uint8_t>(b);
}

int32_t CRes::getShort(int32_t offset, const std::vector<uint8_t>& bytes) {
    // The value needs two bytes, so the last valid offset is size - 2.
    if (offset < 0 || static_cast<size_t>(offset) + 1 >= bytes.size()) {
        throw std::out_of_range("getShort at " + std::to_string(offset) + " of " +
                                std::to_string(bytes.size()));
    }
    return (bytes[offset] << 8) | bytes[offset + 1];
}

// ---- Record helpers -----------------------------------------------------------------------------

std::optional<std::vector<uint8_t>> CRes::loadRMSData(const std::string& name) {
    try {
        return RMS::loadRMS(name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string CRes::loadRMS_String(const std::string& name) {
    const auto data = loadRMSData(name);
    // A failed read and an empty record both come back as an empty text.
    if (!data) return {};
    return std::string(data->begin(), data->end());
}

void CRes::saveRMS_String(const std::string& name, std::string_view text) {
    try {
        RMS::saveRMS(name, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
        std::cerr << "saveRMS_String " << name << ": " << e.what() << '\n';
    }
}

void CRes::saveRMSInt(const std::string& name, int32_t value) {
    RMS::saveRMSInt(name, value);
}

int32_t CRes::loadRMSInt(const std::string& name) {
    try {
        return RMS::loadRMSInt(name);
    } catch (const std::exception&) {
        return -1;
    }
}

void CRes::delRMS() {
    try {
        RMS::clearAll();
    } catch (const std::exception&) {
    }
}

// ---- Texts --------------------------------------------------------------------------------------

std::string CRes::getMoneys(int64_t amount) {
    // The magnitude as unsigned, so the smallest value has one too.
    const uint64_t magnitude =
        amount < 0 ? uint64_t{0} - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    if (amount < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t after = digits.size() - i;
        // A dot goes in wherever the digits still to write are a multiple of three: 1234567 gets
        // one with 6 left and one with 3 left. The i > 0 test keeps 123456 from starting with a
        // dot.
        if (i > 0 && after % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string CRes::formatIntoDDHHMMSS(int64_t s, bool withSeconds) {
    const int64_t days = s / 86400;
    int64_t hours = (s % 86400) / 3600;
    int64_t minutes = (s % 3600) / 60;
    int64_t seconds = s % 60;
    // Remainders of a negative count are negative or zero, so each field is raised to 0 on its
    // own.
    if (hours < 0) hours = 0;
    if (minutes < 0) minutes = 0;
    if (seconds < 0) seconds = 0;
    std::string out;
    if (s >= 86400) {
        out += std::to_string(days) + "n ";
        // Hours are padded only behind a day count; 3725 seconds starts with a bare "1:".
        if (hours <= 9) out += '0';
    }
    out += std::to_string(hours) + ":";
    if (minutes <= 9) out += '0';
    out += std::to_string(minutes);
    if (withSeconds) {
        out += ':';
        if (seconds <= 9) out += '0';
        out += std::to_string(seconds);
    }
    return out;
}

std::vector<std::string> CRes::split(std::string_view text, std::string_view separator) {
    // An empty separator would match at start every time without moving it, and the loop would
    // never end.
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest is added even when empty, so "a,b," split at "," gives three pieces and an empty
    // text gives one.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

Position& CRes::transTextLimit(Position& p, int32_t limit) {
    p.x = java::add(p.x, p.y);
    // The text moves left until it is past -limit, then right until x reaches 6, then left again.
    // With limit 10 it turns at -11 and at 6. Only steps of -1 and 1 ever turn.
    if (p.y == -1 && java::abs(p.x) > limit) p.y = 1;
    if (p.y == 1 && p.x >= 6) p.y = -1;
    return p;
}

// ---- Logging ------------------------------------------------------------------------------------

void CRes::out(std::string_view text) {
    base::Log::out(text);
}

void CRes::warn(std::string_view text) {
    base::Log::warn(text);
}

void CRes::err(std::string_view text) {
    base::Log::err(text);
}

void CRes::onSaveToFile(const std::shared_ptr<Image>&, std::string_view) {}
void CRes::onSaveToFile(const std::shared_ptr<Image>&, std::string_view, bool) {}
void CRes::onSaveToFile(const std::shared_ptr<Image>&, std::string_view, std::string_view) {}

// ---- Images -------------------------------------------------------------------------------------

void CRes::loadImages() {
    // In this order; a failure leaves the images not yet loaded absent and the class usable.
    try {
        // Images already present are kept, so calling init() again loads only those still absent.
        if (!imgMenu) imgMenu = mImage::createImage("/iconmenu.png");
        if (!imgCam) imgCam = mImage::createImage("/iconcam.png");
        if (!imgEr) imgEr = mImage::createImage("/er.png");
        if (!empty) empty = mImage::createImage("/gui/nothing.png");
    } catch (const std::exception& e) {
        std::cerr << "CRes images: " << e.what() << '\n';
    }
}

void CRes::ONCal() {
    try {
        gdx::Pixmap shot = gdx::ScreenUtils::getFrameBufferPixmap();
        uint8_t* px = shot.getPixels();
        const size_t n = static_cast<size_t>(shot.getWidth()) * static_cast<size_t>(shot.getHeight());
        // Alpha is the fourth byte of each pixel; setting it to 255 makes the saved picture opaque
        // whatever alpha the frame buffer held.
        for (size_t i = 0; i < n; ++i) px[i * 4 + 3] = 255;
        if (gdx::Gdx::files == nullptr) return;
        out("====> external = " + gdx::Gdx::files->externalRoot().string());
        const gdx::FileHandle file = gdx::Gdx::files->external("ScreenShot/mypixma3p.png");
        // The folder has to exist before writePng opens the file in it.
        gdx::Gdx::files->external("ScreenShot").mkdirs();
        shot.writePng(file.file());
    } catch (const std::exception& e) {
        std::cerr << "ONCal: " << e.what() << '\n';
    }
}
