#include "item/BM.h"

bool BM::active = false;

void BM::reset() {
    active = false;
}
