#pragma once
// The ten hole masks of the terrain, one per hole kind, as ARGB pixels (row-major), and the table
// from bullet type to hole kind. A hole is as large as its mask. Mask colours: opaque red marks the
// rim (land under it turns black), opaque black and 0x01000000 mark what is cut away, every other
// value leaves the terrain as it is.
//
// Drawing-free: the client fills it from the decoded pictures of the pack "Hole", the local server
// and the tests from pixels of their own. Not thread-safe; filled once, then only read.

#include <array>
#include <cstdint>
#include <vector>

struct HoleMask {
    // A stretch of one mask row whose pixels all act alike: rim, or cut (other values make none).
    struct Run {
        int32_t start;
        int32_t length;
        bool rim;
    };

    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> pixels;
    // The runs of each row, left to right: those of row r are runs[rowStart[r] .. rowStart[r + 1]).
    // A cut then fills whole stretches instead of testing every pixel.
    std::vector<Run> runs;
    std::vector<uint32_t> rowStart;

    bool empty() const { return pixels.empty(); }
};

class HoleMasks {
public:
    static constexpr int32_t COUNT = 10;
    static constexpr int32_t HOLE_Proton = 0;
    static constexpr int32_t HOLE_Ak = 1;
    static constexpr int32_t HOLE_Small = 2;
    static constexpr int32_t HOLE_Cannon = 3;
    static constexpr int32_t HOLE_Rocket = 4;
    static constexpr int32_t HOLE_Range = 5;
    static constexpr int32_t HOLE_RANGCUA = 6;
    static constexpr int32_t HOLE_GRENADE = 7;
    static constexpr int32_t HOLE_Smallest = 8;
    static constexpr int32_t HOLE_BigHole = 9;

    // The mask colours.
    static constexpr uint32_t RIM = 0xFFFF0000u;
    static constexpr uint32_t CUT = 0xFF000000u;
    static constexpr uint32_t CUT_FAINT = 0x01000000u;
    // What a cut writes: air, and the burnt rim on land.
    static constexpr uint32_t AIR = 0x00FFFFFFu;
    static constexpr uint32_t BURNT = 0xFF000000u;

    // The hole kind of a bullet type; a type outside 0..57 gives kind 0.
    static int32_t getHoleType(int32_t bulletType);
    // The mask picture of a hole kind in the pack "Hole" (kinds 1 and 2 share one picture).
    static const char* fileName(int32_t kind);
    // The spider-web tile of the same pack.
    static constexpr const char* WEB_FILE = "mangnhen.png";

    // Installs the mask of a kind; throws std::invalid_argument for a kind outside 0..9, a negative
    // size or fewer pixels than width * height.
    void set(int32_t kind, int32_t width, int32_t height, std::vector<int32_t> pixels);
    // The mask of a kind (empty until set, and for a kind outside 0..9).
    const HoleMask& operator[](int32_t kind) const;
    // The mask that a bullet type cuts with, or nullptr while that mask is missing.
    const HoleMask* forBullet(int32_t bulletType) const;
    // Width and height of the mask a bullet type cuts with (0 while it is missing).
    int32_t getHoleW(int32_t bulletType) const;
    int32_t getHoleH(int32_t bulletType) const;

    void clear();

private:
    std::array<HoleMask, COUNT> masks_;
};
