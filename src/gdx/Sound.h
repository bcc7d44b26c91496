#pragma once
// One sound effect, decoded in memory, played on any free mixing channel: several instances of the
// same effect may sound at once, each with its own volume. Made by Audio::newSound; owned by the game
// (the sound tables); render thread only. A silent Sound (no output) accepts every call and plays
// nothing. Destroying it disposes it.

#include <memory>

struct Mix_Chunk;

namespace gdx {

class AudioDevice;

class Sound {
public:
    // Made by Audio::newSound; `chunk` may be null for a silent sound.
    Sound(std::shared_ptr<AudioDevice> device, Mix_Chunk* chunk);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Starts a new instance at `volume` (0 to 1); returns its id, or -1 when nothing started (silent,
    // disposed, or every channel busy).
    long play(float volume = 1.0f);
    // The same, repeating until stopped.
    long loop(float volume = 1.0f);
    // Every instance of this effect.
    void stop();
    void pause();
    void resume();
    // Stops it and releases the decoded samples; later calls do nothing.
    void dispose();

private:
    long start(float volume, int loops);
    template <typename F>
    void forEachInstance(F&& f) const;

    std::shared_ptr<AudioDevice> device_;
    Mix_Chunk* chunk_;
};

}  // namespace gdx
