#pragma once
// The base of the canvas: at construction it chooses the zoom level of the drawing object from the
// game area's physical size and computes the logical screen size (w x h) in which every screen lays
// out. The pointer operations, update and onClearMap are supplied by CCanvas. The statics are
// written once, at start, and then only read; render thread only.

#include <cstdint>

class GameMidlet;

class MotherCanvas {
public:
    // Logical size of the game area (physical size / zoom level, integer division) and its halves.
    static int32_t w;
    static int32_t h;
    static int32_t hw;
    static int32_t hh;

    MotherCanvas();
    virtual ~MotherCanvas() = default;
    MotherCanvas(const MotherCanvas&) = delete;
    MotherCanvas& operator=(const MotherCanvas&) = delete;

    virtual void displayMe(GameMidlet* midlet);
    // The game area's physical height and width in pixels.
    virtual int32_t getHeightL();
    virtual int32_t getWidthL();
    virtual void start();
    virtual void onPointerDragged(int32_t x, int32_t y, int32_t index) = 0;
    virtual void onPointerPressed(int32_t x, int32_t y, int32_t index, int32_t button) = 0;
    virtual void onPointerReleased(int32_t x, int32_t y, int32_t index, int32_t button) = 0;
    virtual void onPointerHolder(int32_t x, int32_t y, int32_t index) = 0;
    virtual void onPointerHolder() = 0;
    virtual void update() = 0;
    virtual bool hasPointerEvents();
    virtual void run();
    virtual void onClearMap() = 0;

    // Chooses mGraphics::zoomLevel for a game area of width x height physical pixels and sets
    // w, h, hw, hh. The constructor calls it with the current game-area size.
    static void checkZoomLevel(int32_t width, int32_t height);

    // Restores the start-up values of the statics (tests, game reset).
    static void reset();
};
