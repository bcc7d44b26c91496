#include "vipfx/VipFx.h"

void VipFx::readIndex(codec::DataInputStream&) {}
