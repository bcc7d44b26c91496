#include "effect/Camera.h"

int8_t Camera::mode = 0;
