#pragma once
// One music track, decoded while it plays. The mixer has a single music stream: starting a Music
// stops whichever other Music was playing. Made by Audio::newMusic; owned by the game; render thread
// only. A silent Music accepts every call, plays nothing and never reports itself playing. Destroying
// it disposes it.

#include <cstdint>
#include <memory>
#include <vector>

struct _Mix_Music;
struct SDL_RWops;

namespace gdx {

class AudioDevice;

class Music {
public:
    // Made by Audio::newMusic: `data` is the encoded file, which the stream reads while it plays.
    Music(std::shared_ptr<AudioDevice> device, std::vector<uint8_t> data);
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Starts the track, or continues it after pause().
    void play();
    void pause();
    // Stops and rewinds.
    void stop();
    bool isPlaying() const;
    // Whether the track starts over at its end; takes effect at the next start.
    void setLooping(bool looping) { looping_ = looping; }
    bool isLooping() const { return looping_; }
    // 0 to 1.
    void setVolume(float volume);
    float getVolume() const { return volume_; }
    // Stops it and releases the stream; later calls do nothing.
    void dispose();

private:
    bool isCurrent() const;

    std::shared_ptr<AudioDevice> device_;
    std::vector<uint8_t> data_;
    SDL_RWops* rw_ = nullptr;
    _Mix_Music* music_ = nullptr;
    bool looping_ = false;
    float volume_ = 1.0f;
};

}  // namespace gdx
