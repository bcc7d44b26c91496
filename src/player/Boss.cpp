#include "player/Boss.h"

#include "CLib/mImage.h"

std::shared_ptr<mImage> Boss::gift_1;

void Boss::reset() {
    gift_1.reset();
}
