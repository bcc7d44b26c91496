#include "screen/Inventory.h"

std::shared_ptr<Inventory> Inventory::instance;
