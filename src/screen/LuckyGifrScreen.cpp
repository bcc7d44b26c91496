#include "screen/LuckyGifrScreen.h"

#include <utility>

#include "model/LuckyGift.h"

LuckyGifrScreen::LuckyGifrScreen() : StandInScreen("Quà may mắn") {}

void LuckyGifrScreen::start(int32_t seconds_, std::string text) {
    seconds = seconds_;
    info = std::move(text);
    isResult = false;
    show();
}

void LuckyGifrScreen::showAll() {
    isResult = true;
    show();
}

bool LuckyGifrScreen::setGiftByItemID(std::shared_ptr<LuckyGift> gift) {
    if (!gift || gift->id < 0 || gift->id >= BOXES) return false;
    gifts[static_cast<size_t>(gift->id)] = std::move(gift);
    return true;
}

std::shared_ptr<LuckyGift> LuckyGifrScreen::getGiftByItemID(int32_t box) const {
    if (box < 0 || box >= BOXES) return nullptr;
    return gifts[static_cast<size_t>(box)];
}
