#pragma once
// What the frame benchmarks share: the configuration of their application (a fixed size that is not
// fitted to a desktop, the generated resources, a data folder of its own under the temporary
// folder), and the read-back that makes a renderer finish the frame's queued work inside the timing.

#include "gdx/ApplicationConfig.h"

namespace benchapp {

// An application of `width` x `height` pixels whose data folder is vk2-bench/`name` in the temporary
// folder.
gdx::ApplicationConfig config(const char* name, int width, int height);

// Reads one pixel of the frame back, so that what the renderer queued is drawn before the timing
// stops.
void finishFrame();

}  // namespace benchapp
