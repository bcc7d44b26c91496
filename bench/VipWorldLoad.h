#pragma once
// The VIP battle load of the benchmarks: the generated base pack and the knight's set (set 2, with
// its ribbon, shard trail, smoke and thunder) loaded into the cache, outfits of that set, and the
// pool of world particles kept full.

#include <memory>

class PlayerEquip;

namespace vipbench {

constexpr int kSet = 2;

// Starts loading the base pack and set 2 from the resource folder; their textures are made by tasks
// posted to the render thread, so the packs are there after the application's next frame.
void loadPacks();
// True once both packs are in.
bool loaded();
// An outfit that wears set 2.
std::shared_ptr<PlayerEquip> outfit();
// Adds particles of every kind, spread over the w x h area at (x, y) and over their one-second
// lifetime, until the pool holds its 900.
void fillPool(float x, float y, float w, float h);

}  // namespace vipbench
