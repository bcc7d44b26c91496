/*
 * Keeps one animation frame number per puff and draws the puffs as a stack rising from the bottom
 * of the view. The picture is shared, while each tornado builds its own FrameImage over it.
 */
#include "item/Tornado.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Smoke.h"
#include "item/BM.h"
#include "model/FrameImage.h"

std::shared_ptr<mImage> Tornado::imgTornado;

Tornado::Tornado(int32_t px, int32_t py, int32_t turns) : x(px - 10), y(py), nturn(turns) {
    if (!imgTornado) {
        Smoke::loadImages();
        imgTornado = Smoke::imgTornado;
    }
    // Two puffs more than the division gives, for the remainder and the top edge: height 320 makes
    // 320 / 20 + 2 = 18.
    n = CCanvas::hieght / dis + 2;
    currFrame.resize(size_t(n > 0 ? n : 0));
    // Neighbours start one frame apart (0, 1, 2, 0) and keep that gap, because update() advances
    // them together.
    for (size_t i = 0; i < currFrame.size(); ++i) currFrame[i] = int32_t(i % FRAMES);
    if (imgTornado) frmImg = std::make_shared<FrameImage>(imgTornado, FRAME_W, FRAME_H);
}

void Tornado::update() {
    if (nturn < 0) BM::vTornado.remove(this);
    if (CCanvas::gameTick % 2 == 0)
        for (int32_t& f : currFrame)
            if (++f >= FRAMES) f = 0;
}

void Tornado::paint(mGraphics& g) {
    if (!frmImg) return;
    for (size_t i = 0; i < currFrame.size(); ++i)
        frmImg->drawFrame(currFrame[i], x, CCanvas::hieght + Camera::y - dis * int32_t(i), 0,
                          mGraphics::HCENTER | mGraphics::VCENTER, g);
}

void Tornado::reset() {
    imgTornado.reset();
}
