#include "screen/QuangCao.h"

std::shared_ptr<QuangCao> QuangCao::instance;
std::string QuangCao::content;
std::string QuangCao::link;

void QuangCao::reset() {
    instance.reset();
    content.clear();
    link.clear();
}
