#include "screen/PrepareScr.h"

std::optional<std::vector<uint8_t>> PrepareScr::fileData;

void PrepareScr::init() {}

void PrepareScr::reset() {
    fileData.reset();
}
