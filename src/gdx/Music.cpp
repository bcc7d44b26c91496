/*
 * Plays an encoded track from memory through SDL_mixer's single music stream.
 * device_->currentMusic records which object last started that stream; pause, stop and setVolume
 * reach the mixer only while it names this object, so one track cannot disturb another.
 */
#include "gdx/Music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "gdx/Audio.h"
#include "gdx/AudioDevice.h"

namespace gdx {

Music::Music(std::shared_ptr<AudioDevice> device, std::vector<uint8_t> data)
    : device_(std::move(device)), data_(std::move(data)) {
    if (!device_) {
        return;  // silent
    }
    // The stream reads `data_` through `rw_` while it plays; both are released after the music.
    rw_ = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
    music_ = rw_ != nullptr ? Mix_LoadMUS_RW(rw_, 0) : nullptr;
    if (music_ == nullptr) {
        std::string reason = Mix_GetError();
        if (rw_ != nullptr) {
            SDL_RWclose(rw_);
            rw_ = nullptr;
        }
        throw AudioError(reason);
    }
}

Music::~Music() {
    dispose();
}

bool Music::isCurrent() const {
    return music_ != nullptr && device_->currentMusic == this;
}

void Music::play() {
    if (music_ == nullptr) {
        return;
    }
    // A paused track still counts as playing for Mix_PlayingMusic, so this resumes it, and a track
    // already sounding is not restarted.
    if (isCurrent() && Mix_PlayingMusic() != 0) {
        Mix_ResumeMusic();
        return;
    }
    // The volume belongs to the shared stream, so this track's own is applied before each start.
    Mix_VolumeMusic(AudioDevice::mixerVolume(volume_));
    if (Mix_PlayMusic(music_, looping_ ? -1 : 0) == 0) {
        device_->currentMusic = this;
    }
}

void Music::pause() {
    if (isCurrent()) {
        Mix_PauseMusic();
    }
}

void Music::stop() {
    if (isCurrent()) {
        Mix_HaltMusic();
        device_->currentMusic = nullptr;
    }
}

bool Music::isPlaying() const {
    return isCurrent() && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void Music::setVolume(float volume) {
    volume_ = volume;
    if (isCurrent()) {
        Mix_VolumeMusic(AudioDevice::mixerVolume(volume_));
    }
}

void Music::dispose() {
    if (music_ == nullptr) {
        return;
    }
    // Also clears currentMusic, which would otherwise still point here after destruction.
    stop();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    SDL_RWclose(rw_);
    rw_ = nullptr;
}

}  // namespace gdx
