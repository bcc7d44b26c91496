#include "screen/ChangePlayerCSr.h"

std::array<int8_t, 10> ChangePlayerCSr::isUnlock{};
std::array<int32_t, 10> ChangePlayerCSr::gunXu{};
std::array<int32_t, 10> ChangePlayerCSr::gunLuong{};
std::vector<int8_t> ChangePlayerCSr::power;
std::vector<int8_t> ChangePlayerCSr::number;

ChangePlayerCSr::ChangePlayerCSr() : StandInScreen("Nhân vật") {}

void ChangePlayerCSr::reset() {
    isUnlock.fill(0);
    gunXu.fill(0);
    gunLuong.fill(0);
    power.clear();
    number.clear();
}
