#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "player/Boss.h"

void Boss::loadImages() {
    imagesLoaded = true;
}

void Boss::paint(mGraphics& g) { CPlayer::paint(g); }

void Boss::paintBigRobot(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintKhiCau(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintFan1(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintFan2(mGraphics&) {}
void Boss::paintEye(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintGunKhiCau(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintBombKhiCau(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintUFO(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintSpider(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintBugRobot(mGraphics& g) { CPlayer::paint(g); }
void Boss::paintBossHP(mGraphics&, int32_t) {}
void Boss::paintGhost(mGraphics& g, int32_t) { CPlayer::paint(g); }
