#pragma once
// The battle statics the effects read, at their start values, over a headless backend that serves
// the generated resources, loaded (so strips have their real frame counts). A particle manager is
// installed as GameScr::sm; the map is 1000 × 600.

#include <memory>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/SmokeManager.h"
#include "effect/Snow.h"
#include "map/Background.h"
#include "map/MM.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "support/FreshStatics.h"
#include "support/HeadlessFixture.h"

namespace fxtest {

class EffectFixture {
public:
    explicit EffectFixture(int width = 64, int height = 64) : backend(width, height) {
        CCanvas::width = 360;
        CCanvas::hieght = 640;
        MM::mapWidth = 1000;
        MM::mapHeight = 600;
        GameScr::sm = std::make_shared<SmokeManager>();
        // The pictures decode on the render thread: two frames bring them in.
        Explosion::loadImages();
        Smoke::loadImages();
        Background::loadSharedImages();
        backend.frame();
        backend.frame();
    }
    EffectFixture(const EffectFixture&) = delete;
    EffectFixture& operator=(const EffectFixture&) = delete;

    vk2test::FreshStatics fresh;
    vk2test::HeadlessFixture backend;
};

}  // namespace fxtest
