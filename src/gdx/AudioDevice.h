#pragma once
// The open audio output shared by Audio and every clip it made (internal to the platform layer):
// SDL's audio subsystem and SDL_mixer stay open while any of them holds this, and close when the last
// one lets go. Also remembers which Music owns the mixer's single music stream. Render thread only.

namespace gdx {

class Music;

class AudioDevice {
public:
    // Opens the default output; `isOpen()` tells whether it worked.
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return open_; }
    // Number of mixing channels, so of effects heard at once.
    static constexpr int kChannels = 16;

    // The Music whose stream is loaded in the mixer (playing or paused), or null.
    const Music* currentMusic = nullptr;

    // 0..1 to the mixer's 0..128, clamped.
    static int mixerVolume(float volume);

private:
    bool open_ = false;
    bool subsystemUp_ = false;
};

}  // namespace gdx
