#include "item/BM.h"

bool BM::active = false;
int32_t BM::angle = 0;
int32_t BM::force = 0;
int32_t BM::nOrbit = 0;
bool BM::allSendENDSHOOT = false;
int32_t BM::nBum = 0;

void BM::reset() {
    active = false;
    angle = 0;
    force = 0;
    nOrbit = 0;
    allSendENDSHOOT = false;
    nBum = 0;
}
