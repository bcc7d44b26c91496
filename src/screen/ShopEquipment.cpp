/*
 * Defines the storage for the shop's shared static pointer, which starts out null.
 */
#include "screen/ShopEquipment.h"

std::shared_ptr<ShopEquipment> ShopEquipment::instance;
