#include "gdx/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "gdx/AudioDevice.h"
#include "gdx/Files.h"
#include "gdx/Music.h"
#include "gdx/Sound.h"

namespace gdx {

Audio::Audio(Mode mode) {
    if (mode == Mode::Device) {
        auto device = std::make_shared<AudioDevice>();
        if (device->isOpen()) {
            device_ = std::move(device);
        }
    }
}

Audio::~Audio() = default;

bool Audio::isSilent() const {
    return device_ == nullptr;
}

std::unique_ptr<Sound> Audio::newSound(const FileHandle& file) {
    std::vector<uint8_t> bytes = file.readBytes();
    if (!device_) {
        return std::make_unique<Sound>(nullptr, nullptr);
    }
    // The chunk keeps decoded samples of its own, so the reader is closed here (by us: the mixer
    // does not free it on every failure path).
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw != nullptr) {
        SDL_RWclose(rw);
    }
    if (chunk == nullptr) {
        throw AudioError("cannot decode the sound " + file.path() + ": " + Mix_GetError());
    }
    return std::make_unique<Sound>(device_, chunk);
}

std::unique_ptr<Music> Audio::newMusic(const FileHandle& file) {
    std::vector<uint8_t> bytes = file.readBytes();
    try {
        return std::make_unique<Music>(device_, std::move(bytes));
    } catch (const AudioError& ex) {
        throw AudioError("cannot decode the music " + file.path() + ": " + ex.what());
    }
}

}  // namespace gdx
