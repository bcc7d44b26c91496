#pragma once
// Shared functions every part of the game calls: fixed-point trigonometry over whole degrees
// (sine and cosine scaled by 1024), vector directions, the shared pseudo-random generator, small
// record-store helpers, money and duration texts, text splitting, the marquee stepper, the two log
// calls, a debugging screenshot, four shared images and the shared colour palette.
//
// All static, used from the render thread, except the log calls, which network threads call too
// (each prints one whole line under a lock). reset() restores the start-up state for the game reset
// and for tests.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/JavaRandom.h"
#include "model/Position.h"

class mImage;
class Image;
class FilePack;

class CRes {
public:
    // The shared palette (0xRRGGBB).
    static constexpr int32_t COLOR_FOCUS_MENU = 0xFFDB49;
    static constexpr int32_t LIGHT_BLUE = 0x7AAFFF;
    static constexpr int32_t DARK_BLUE = 0x014AA3;
    static constexpr int32_t LIGHT_BLUE_POUP = 0x22BDEF;
    static constexpr int32_t DARK_BLUE_POUP = 0x1177BB;
    static constexpr int32_t LIGHT_BLUE_COMMAND = 0x2289EF;
    static constexpr int32_t DARK_BLUE_COMMAND = 0x114CBB;

    // Tables over 0..90 degrees. The sine table is fixed; init() derives cosine and tangent from it
    // (tanTable[90] = INT32_MAX stands for the infinite tangent). Named *Table because the
    // functions sin() and cos() share the short names.
    static const std::array<int16_t, 91> sinTable;
    static std::array<int16_t, 91> cosTable;
    static std::array<int32_t, 91> tanTable;

    // The shared generator; the effects also draw from it directly. Seeded from the clock.
    static java::Random r;

    // Shared images, loaded by init(): the battle's menu and camera icons, the substitute for a clan
    // icon that does not decode, and the picture of a missing icon. Absent until loaded.
    static std::shared_ptr<mImage> imgMenu;
    static std::shared_ptr<mImage> imgCam;
    static std::shared_ptr<mImage> imgEr;
    static std::shared_ptr<mImage> empty;
    // A slot for one resource pack (the map manager keeps the hole masks here).
    static std::shared_ptr<FilePack> filePak;

    // Builds the cosine and tangent tables and loads the shared images (a failure there is logged
    // and leaves the remaining images absent). Called once when the application is created.
    static void init();
    // Restores the start-up state: tables rebuilt, images and pack dropped, generator reseeded.
    static void reset();

    // Trigonometry on whole degrees. sin/cos take any angle (outside one turn they are normalised
    // first, so the table is never read out of range).
    static int32_t sin(int32_t angle);
    static int32_t cos(int32_t angle);
    // The first angle 0..90 whose tangent (x1024) is at least t.
    static int32_t atan(int32_t t);
    // Direction of (dx, dy) in degrees 0..360, measured from +x toward +y; (0, 0) gives 270.
    static int32_t angle(int32_t dx, int32_t dy);
    // One step of +-360 toward 0..359 (only one: -360 gives 0, 720 gives 360).
    static int32_t fixangle(int32_t angle);

    // a + a uniform draw in [0, b - a): a value in [a, b). With b <= a the result is a.
    static int32_t random(int32_t a, int32_t b);
    // The generator's next signed draw remainder n: -(n-1)..(n-1), negative values included, as the
    // effects' spreads expect. With n == 0 the result is 0.
    static int32_t random(int32_t n);

    // Small geometry and byte helpers.
    static bool isLand(int32_t argb);
    static bool inRect(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h);
    static bool isHit(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                      int32_t h2);
    // The game's integer square-root estimate (often one or two below the true root; the battle
    // screen shows this value as the wind strength). 0 for n <= 0.
    static int32_t sqrt(int32_t n);
    static int32_t abs(int32_t v);
    static int32_t byte2int(int8_t b);
    // Big-endian unsigned 16-bit value at bytes[offset]; throws std::out_of_range past the end.
    static int32_t getShort(int32_t offset, const std::vector<uint8_t>& bytes);

    // Record-store helpers; none of them passes a failure on.
    static std::optional<std::vector<uint8_t>> loadRMSData(const std::string& name);
    static std::string loadRMS_String(const std::string& name);
    static void saveRMS_String(const std::string& name, std::string_view text);
    static void saveRMSInt(const std::string& name, int32_t value);
    // The first byte sign-extended; -1 when the record is absent, empty or unreadable.
    static int32_t loadRMSInt(const std::string& name);
    static void delRMS();

    // "1.234.567", "-1.234"; the smallest 64-bit value included.
    static std::string getMoneys(int64_t amount);
    // "1:02:05", "1n 01:01:01"; negative counts give "0:00:00".
    static std::string formatIntoDDHHMMSS(int64_t seconds, bool withSeconds);
    // Pieces before, between and after every occurrence of the separator, empty pieces kept. An
    // empty separator yields the whole text as the only piece.
    static std::vector<std::string> split(std::string_view text, std::string_view separator);
    // One step of the back-and-forth marquee kept in p (x the offset, y the step).
    static Position& transTextLimit(Position& p, int32_t limit);
    static bool isNullOrEmpty(const std::string* text) { return text == nullptr || text->empty(); }
    static bool isNullOrEmpty(std::string_view text) { return text.empty(); }

    // Log calls (base::Log's): out() always prints a diagnostic line; warn() reports a failure or a
    // refused input in the log file and on the error stream in every build; err() prints a trace
    // line on the error stream only in a developing build (GameMidlet::COMPILE == 0).
    static void out(std::string_view text);
    static void warn(std::string_view text);
    static void err(std::string_view text);

    // Hooks the image-load callbacks call once an image has arrived; they do nothing.
    static void onSaveToFile(const std::shared_ptr<Image>& image, std::string_view name);
    static void onSaveToFile(const std::shared_ptr<Image>& image, std::string_view name, bool flag);
    static void onSaveToFile(const std::shared_ptr<Image>& image, std::string_view name,
                             std::string_view text);

    // Debugging screenshot of the back buffer into the external file "ScreenShot/mypixma3p.png".
    static void ONCal();

private:
    static void buildTables();
    static void loadImages();
};
