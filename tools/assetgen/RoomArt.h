#pragma once
// The room's pictures: the stage tiles ("map/line.png"), the substitute of a missing map thumbnail
// ("randomMap.png"), the chat button ("iconChat.png"), and the "gui" pack entries the room and the
// lists share: the rank sheet ("quanham.png"), the ready marks ("on.png", "off.png") and the small
// icons "r2.png", "arrowup.png" and "tile1.png".

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> roomAssets();

}  // namespace assetgen
