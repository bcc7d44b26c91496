#include "gdx/Sound.h"

#include <SDL_mixer.h>

#include "gdx/AudioDevice.h"

namespace gdx {

Sound::Sound(std::shared_ptr<AudioDevice> device, Mix_Chunk* chunk)
    : device_(std::move(device)), chunk_(chunk) {}

Sound::~Sound() {
    dispose();
}

template <typename F>
void Sound::forEachInstance(F&& f) const {
    if (chunk_ == nullptr) {
        return;
    }
    for (int channel = 0; channel < AudioDevice::kChannels; ++channel) {
        if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk_) {
            f(channel);
        }
    }
}

long Sound::start(float volume, int loops) {
    if (chunk_ == nullptr) {
        return -1;
    }
    // The volume is set on the free channel before it starts, so no sample plays at an old volume.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        return -1;
    }
    Mix_Volume(channel, AudioDevice::mixerVolume(volume));
    return Mix_PlayChannel(channel, chunk_, loops);
}

long Sound::play(float volume) {
    return start(volume, 0);
}

long Sound::loop(float volume) {
    return start(volume, -1);
}

void Sound::stop() {
    forEachInstance([](int channel) { Mix_HaltChannel(channel); });
}

void Sound::pause() {
    forEachInstance([](int channel) { Mix_Pause(channel); });
}

void Sound::resume() {
    forEachInstance([](int channel) { Mix_Resume(channel); });
}

void Sound::dispose() {
    if (chunk_ == nullptr) {
        return;
    }
    stop();  // a channel must not keep reading freed samples
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

}  // namespace gdx
