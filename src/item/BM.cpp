#include "item/BM.h"

bool BM::active = false;
int32_t BM::angle = 0;
int32_t BM::force = 0;
int32_t BM::nOrbit = 0;

void BM::reset() {
    active = false;
    angle = 0;
    force = 0;
    nOrbit = 0;
}
