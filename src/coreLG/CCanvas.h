#pragma once
// The one canvas of the application: it owns the current screen, the modal dialog, the popups and
// the long-lived screens, runs the paced logic step, the per-frame work and the drawing of a frame,
// and routes input. Everything else reaches it through its static members.
//
// This file so far holds the static services the rest of the game leans on from the start: the
// logical screen size, the platform predicates, the resource-path rule, the shared random numbers
// and the image cutting and rotation helpers (the latter defined beside the drawing code). The
// screens, dialogs and input routing join it as they are built. Render thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/MotherCanvas.h"
#include "codec/JavaRandom.h"

class Image;
class mImage;
class mGraphics;
class IAction2;

class CCanvas : public MotherCanvas {
public:
    // The logical screen size every screen lays out for, and its halves (copied from MotherCanvas
    // once the zoom level is chosen).
    static int32_t width;
    static int32_t hieght;
    static int32_t hw;
    static int32_t hh;

    // The shared pseudo-random generator behind random(a, b).
    static java::Random r;

    // Device predicates over GameMidlet::DEVICE and the build mode (all false on this platform).
    static bool isPc();
    static bool isAndroid();
    static bool isOldPhone();
    static bool isDebugging();

    // Where a resource file lies among the read-only resources: "res/" + path ("/res/" + path on a
    // PC device kind).
    static std::string getClassPathConfig(const std::string& path);

    // a + a uniform draw in [0, b - a): a value in [a, b). With b <= a there is no such value; the
    // result is then a, so a caller's degenerate range never fails.
    static int32_t random(int32_t a, int32_t b);

    // Frame n of a vertical strip of square frames, as a new image (made at once, or with its
    // texture handed to `done` on the render thread).
    static std::shared_ptr<Image> cutImage(const std::shared_ptr<mImage>& strip, int32_t n);
    static std::shared_ptr<Image> cutImage(const std::shared_ptr<mImage>& strip, int32_t n,
                                           std::shared_ptr<IAction2> done);
    // A copy of `source` rotated by `angle` degrees about its centre, handed to `done`.
    static void rotateImage(const std::shared_ptr<Image>& source, int32_t angle, mGraphics& g, int32_t x,
                            int32_t y, bool flag, std::shared_ptr<IAction2> done);
    // Draws `image` rotated by `angle` degrees with its centre at (x, y).
    static void rotateImage(const std::shared_ptr<mImage>& image, int32_t angle, mGraphics& g, int32_t x,
                            int32_t y, bool flag);

    // Restores the statics of this file to their start-up values (game reset, tests).
    static void reset();
};
