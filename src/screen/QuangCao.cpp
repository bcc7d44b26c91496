#include "screen/QuangCao.h"

std::string QuangCao::content;
std::string QuangCao::link;

void QuangCao::reset() {
    content.clear();
    link.clear();
}
