#include "map/Background.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"

void Background::paintMenuBackGround(mGraphics& g) {
    g.setColor(0x64CFFD);
    g.fillRect(0, 0, CCanvas::width, CCanvas::hieght, false);
}
