#pragma once
// The scenery behind a battle and around the menus.
//
// An instance is the background of one battle map: one of fifteen themes, each a sky colour, one
// to three horizontal landscape strips that scroll slower than the camera (parallax), coloured
// bands that close the picture below them, drifting clouds, a sun, and for the night forest
// lightning and a band of rain. The map manager creates it when a battle starts, updates it once
// per frame and paints it first thing in the battle screen's paint; it draws in screen coordinates
// and ends by setting the map translation for the terrain.
//
// Class-wide parts need no instance: the water and glass rows at the bottom of a map (drawn over
// the terrain, under the explosions), the menu screens' sky, ground strip and seven trees, and the
// shared scenery block loaded once from the "bg" pack (clouds, suns, water, glass, splash logo,
// balloons, tree pieces), which the menus, the splash, the combatants and the battle screen use too.
//
// Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/FrameImage.h"

class mGraphics;
class mImage;
class Snow;

class Background {
public:
    static constexpr int8_t BACKGR_HALONG = 0;
    static constexpr int8_t BACKGR_RUONGLUA = 1;
    static constexpr int8_t BACKGR_SIMPLESKY = 2;
    static constexpr int8_t BACKGR_RUNGRAM = 3;
    static constexpr int8_t BACKGR_HOANGTAN = 4;
    static constexpr int8_t BACKGR_SONGNUI = 5;
    static constexpr int8_t BACKGR_CITY = 6;
    static constexpr int8_t BACKGR_ICE = 7;
    static constexpr int8_t BACKGR_FORREST = 8;
    static constexpr int8_t BACKGR_BOSS_1 = 9;
    static constexpr int8_t BACKGR_CITY_NIGHT = 10;
    static constexpr int8_t BACKGR_NIGHT_FORREST = 12;
    static constexpr int8_t BACKGR_CAVE = 13;
    static constexpr int8_t BACKGR_CLOUD = 14;
    static constexpr int8_t BACKGR_GREY = 15;

    // Builds the background of a theme: drops the previous theme's pictures, sets the strip counts
    // from the screen width, and loads this theme's pictures.
    explicit Background(int8_t type);
    virtual ~Background();

    virtual void loadImage(int32_t type);
    // Once per frame: the clouds drift against the camera's last move; the night rain falls.
    virtual void update();
    virtual void updateWave() {}
    virtual void paint(mGraphics& g);
    virtual void drawSun(mGraphics& g);
    virtual void drawSun2(mGraphics& g);
    virtual void drawWave(mGraphics&) {}
    virtual void onClearMap() {}
    void drawCloud(mGraphics& g);
    void drawBackGround(int8_t type, mGraphics& g);

    // Drops every theme picture.
    static void removeImage();
    static void initImage() {}

    // The battle's water (0), glass (1) or second glass (2) row in the map translation; only the
    // columns under the view are drawn. Any other kind draws nothing.
    static void drawWater(int8_t type, mGraphics& g);
    // The menu screens' seven trees, and their sky and ground strip, in screen coordinates.
    static void paintTree(mGraphics& g);
    static void paintMenuBackGround(mGraphics& g);

    // Loads the shared scenery block and computes the tree positions, once; later calls do nothing.
    // A failure is printed and leaves the images not decoded yet absent.
    static void loadSharedImages();
    // Forgets every picture and the class-wide state (game reset, tests).
    static void reset();

    // Vertical offset of the landscape strips, and height of the cloud row.
    int32_t yBackGr = 0;
    int32_t yCloud = 130;
    std::array<int32_t, 3> cloudx{52, 110, 250};
    std::array<int32_t, 3> cloudy{100, 180, 150};
    std::array<int32_t, 3> cloudz{45, 40, 50};
    // The night forest's rain, drawn only inside its band of sky.
    std::shared_ptr<Snow> snow;
    bool boltActive = false;
    int32_t tBolt = 0;

    // Theme of the last background created, and the strip counts of the current one.
    static int8_t curBGType;
    static int32_t nBgX;
    static int32_t nBgX2;
    static int32_t skyLine;
    static int32_t sunX;
    static int32_t sunY;
    static bool isLoadImage;

    // The water layer: the water line (map pixels), the top of the glass row, the wave strip.
    static int32_t waterY;
    static int32_t glassY;
    static std::optional<FrameImage> waterSp;
    // Centres of the seven menu trees (screen pixels), fixed when the shared block loads.
    static std::array<int32_t, 7> xT;
    static std::array<int32_t, 7> yT;

    // The shared scenery block.
    static std::shared_ptr<mImage> cloud;
    static std::shared_ptr<mImage> sun;
    static std::shared_ptr<mImage> sun2;
    static std::shared_ptr<mImage> water;
    static std::shared_ptr<mImage> co;
    // The splash screen's logo: four 71 × 51 frames stacked vertically.
    static std::shared_ptr<mImage> logo;
    static std::shared_ptr<mImage> co2;
    static std::shared_ptr<mImage> inWater;
    static std::shared_ptr<mImage> balloon;
    static std::shared_ptr<mImage> a;
    static std::shared_ptr<mImage> b;
    static std::shared_ptr<mImage> bigBalloon;
    static std::shared_ptr<mImage> mocxich;
    // The spider boss's web.
    static std::shared_ptr<mImage> web;

    // The theme pictures of the current background (from "/map/bgItem/").
    static std::shared_ptr<mImage> haLongbg;
    static std::shared_ptr<mImage> canhdong;
    static std::shared_ptr<mImage> bang;
    static std::shared_ptr<mImage> rungRam;
    static std::shared_ptr<mImage> back01;
    static std::shared_ptr<mImage> back02;
    static std::shared_ptr<mImage> back03;
    static std::shared_ptr<mImage> back04;
    static std::shared_ptr<mImage> back05;
    static std::shared_ptr<mImage> back06;
    static std::shared_ptr<mImage> back07;
    static std::shared_ptr<mImage> back08;
    static std::shared_ptr<mImage> back11;
    static std::shared_ptr<mImage> back12;
    static std::shared_ptr<mImage> back14;
    static std::shared_ptr<mImage> back15;
    static std::shared_ptr<mImage> rock_up;
    static std::shared_ptr<mImage> map_spider_layout;
    static std::shared_ptr<mImage> rock_down;
    static std::shared_ptr<mImage> bg_cloud;
    static std::shared_ptr<mImage> bg_cloud_1;
    static std::shared_ptr<mImage> back16;
    static std::shared_ptr<mImage> back17;

private:
    // Copies of a strip side by side: copy i at x = i × tile − ((cx >> shift) mod tile), count + 2
    // copies; anchored at their bottom edge on y, or centred on y.
    static void drawStrip(mGraphics& g, const std::shared_ptr<mImage>& img, int32_t tile, int32_t shift,
                          int32_t count, int32_t y, bool centred);
    // Sets the translation to (0, 1): the clouds and what follows them sit one pixel lower.
    static void translateCloudRow(mGraphics& g);
    void clouds(mGraphics& g);
    static void fillBand(mGraphics& g, int32_t rgb, int32_t x, int32_t y, int32_t w, int32_t h);
    static void computeTrees();

    static bool loaded_;
};
