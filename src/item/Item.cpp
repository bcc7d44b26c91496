#include "item/Item.h"

void Item::DrawItem(mGraphics&, int32_t, int32_t, int32_t) {}
