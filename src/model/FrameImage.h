#pragma once
// Numbered frames cut from one image: either a vertical strip of equal frames (frame i at
// y = frameHeight × i), or a full turn of rotated copies of one image (frame k turned by
// k × 360 / n degrees). Draws a frame by number with a transform and an anchor, or the left part
// of a strip frame as a bar. The right-angle turns are drawn from the unrotated image with mirror
// transforms; the other turns are prepared asynchronously and draw nothing until they arrive.
//
// Owned by the sprite or effect that cut it. Render thread only (the rotated copies arrive through
// callbacks posted to the render thread).

#include <cstdint>
#include <memory>
#include <vector>

class mGraphics;
class mImage;

class FrameImage {
public:
    // Strip kind: frames of frameWidth × frameHeight stacked vertically; the number of frames is
    // the image height / frameHeight (the remainder rows are never drawn). A frame height of 0 or
    // less gives no frames. The flag is not used.
    FrameImage(std::shared_ptr<mImage> image, int32_t frameWidth, int32_t frameHeight);
    FrameImage(std::shared_ptr<mImage> image, int32_t frameWidth, int32_t frameHeight, bool flag);
    // Rotation kind: n frames, a full turn. n of 0 or less gives no frames.
    FrameImage(std::shared_ptr<mImage> image, int32_t n);

    // Draws frame `index` at (x, y); an index outside 0..nFrame − 1 draws nothing.
    void drawFrame(int32_t index, int32_t x, int32_t y, int32_t transform, int32_t anchor, mGraphics& g);
    void drawFrame(int32_t index, int32_t x, int32_t y, int32_t transform, int32_t anchor, mGraphics& g, bool clip);
    // Draws square frame `frame` + a × b of the strip (frames as high as the image is wide), with
    // no limit from the frame count: strips that hold several frames per sprite variant are drawn
    // this way. A frame outside the image draws nothing.
    void drawRegionFrame(int32_t frame, int32_t x, int32_t y, int32_t transform, int32_t anchor, mGraphics& g,
                         int32_t a, int32_t b);
    // Draws the left `percent` per cent of strip frame `index` (a progress bar). `spare` is not used.
    void fillFrame(int32_t index, int32_t x, int32_t y, int32_t percent, int32_t spare, int32_t anchor, mGraphics& g,
                   bool clip);
    // Drops the source image and the frame positions.
    void unload();

    // The rotated copies, slot k for frame k (rotation kind; right-angle slots stay empty). Shared
    // with the pending rotation callbacks, which hold it weakly.
    std::shared_ptr<std::vector<std::shared_ptr<mImage>>> imgList;
    // Strip kind: top y of each frame.
    std::vector<int32_t> pos;
    std::shared_ptr<mImage> imgFrame;
    int32_t frameHeight = 0;
    int32_t frameWidth = 0;
    int32_t nFrame = 0;
    int32_t totalHeight = 0;
    bool isRotate = false;
};
