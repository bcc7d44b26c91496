#pragma once
// The main menu's and the inbox's pictures in the "gui" pack: the arrow at the ends of the menu's
// selection bar ("arrowMenu.png") and the message marks of the inbox rows and the new-message
// indicator ("msg0.png" unread: a closed envelope; "msg1.png" read: an open one).

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> menuAssets();

}  // namespace assetgen
