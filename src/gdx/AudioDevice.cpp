/*
 * Opens SDL's audio subsystem and then the mixer on top of it, and closes them in the opposite
 * order. Two flags record how far the constructor got, so the destructor releases just what was
 * acquired.
 */
#include "gdx/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gdx {

AudioDevice::AudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "gdx::Audio: no audio (%s); playing silently\n", SDL_GetError());
        return;
    }
    subsystemUp_ = true;
    // Decoders for music; WAV needs none. A missing decoder only fails the tracks that need it.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "gdx::Audio: cannot open the audio output (%s); playing silently\n",
                     Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Cleared because the subsystem has already been released here; the destructor still runs
        // for a device that failed to open and must not release it twice.
        subsystemUp_ = false;
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

AudioDevice::~AudioDevice() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystemUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int AudioDevice::mixerVolume(float volume) {
    if (!(volume > 0)) {
        return 0;  // also NaN
    }
    // 0.5 gives 64 and anything from 1 up gives 128; rounding lets 0.003 fall to 0.
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace gdx
