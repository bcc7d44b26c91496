#pragma once
// A weather layer over the battle map: snow flakes or rain drops, each with its own position and
// speed, blown by the wind and recycled (never destroyed) when they leave the map: at the bottom,
// past the water line, a rain drop leaves a splash. Small drops are drawn behind the terrain and
// big ones in front of everything; a rain layer can also be drawn all small (the night sky's band).
// The battle screen owns one in GameScr::snow; the night-forest background keeps a private one.
// Render thread only.

#include <cstdint>
#include <memory>
#include <vector>

class mGraphics;
class mImage;

class Snow {
public:
    static constexpr int32_t SNOW = 0;
    static constexpr int32_t RAIN = 1;

    Snow() = default;
    virtual ~Snow() = default;

    // Sets the kind and spreads the drops over the map; the owner may set the bounds first.
    virtual void startSnow(int32_t type);
    // Moves every drop by one step and recycles the ones that left the map.
    virtual void update();
    // The big drops (in front of the map), the small ones (behind the terrain), or every drop of a
    // rain layer as a small stroke.
    virtual void paintBigSnow(mGraphics& g);
    virtual void paintOnlySmall(mGraphics& g);
    virtual void paintSmallSnow(mGraphics& g);

    int32_t typeSnow = SNOW;
    int32_t sum = 0;
    std::vector<int32_t> x;
    std::vector<int32_t> y;
    std::vector<int32_t> vx;
    std::vector<int32_t> vy;
    // 1 small, 2 big.
    std::vector<int32_t> type;
    int32_t min = 99;
    int32_t max = 100;
    int32_t vymin = 15;
    int32_t vymax = 20;
    int32_t vxmin = 7;
    int32_t waterY = 0;

    // The flake picture, loaded by the first startSnow.
    static std::shared_ptr<mImage> imgSnow;
    static void reset();

private:
    // -1, 0 or 1: the sign of the current wind.
    static int32_t windSign();
};
