#include "map/Background.h"

#include <exception>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"
#include "model/CRes.h"
#include "model/FilePack.h"
#include "model/IAction2.h"

std::shared_ptr<mImage> Background::logo;
bool Background::loaded_ = false;

void Background::paintMenuBackGround(mGraphics& g) {
    g.setColor(0x64CFFD);
    g.fillRect(0, 0, CCanvas::width, CCanvas::hieght, false);
}

void Background::loadSharedImages() {
    if (loaded_) return;
    loaded_ = true;
    try {
        FilePack pack(CCanvas::getClassPathConfig(CONFIG::PATH_MAP + "bg"));
        logo = pack.loadImage("lg.png",
                              IAction2::of([](const std::shared_ptr<Image>&) { CRes::out("===> isData"); }));
    } catch (const std::exception& e) {
        CRes::err(std::string("Background: ") + e.what());
    }
}

void Background::reset() {
    logo.reset();
    loaded_ = false;
}
