#pragma once
// One clip of the sound tables: a music track (isLoop set) or a sound effect, opened from the
// application's resources ("res/music/<name>.mp3" or "res/sound/<name>.wav"). A clip whose file is
// missing or unreadable, or when no audio service is installed, has no audio object and silently
// plays nothing. Owned by mSound's tables; render thread.

#include <memory>
#include <string>

namespace gdx {
class Music;
class Sound;
}  // namespace gdx

class SoundSystem {
public:
    SoundSystem(const std::string& name, bool music);
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Music: sets the volume and starts or continues the track. Effect: starts a new instance at
    // `volume` (0 to 1).
    virtual void play(float volume);
    // The music's state; false for an effect.
    virtual bool isPlaying();
    virtual void pause();
    virtual void stop();
    // Music only.
    virtual void setLooping(bool loop);
    // Sets the music volume to `right`.
    virtual void setVolume(float left, float right);

    bool hasAudio() const { return objMusic != nullptr || objSound != nullptr; }

    std::unique_ptr<gdx::Music> objMusic;
    std::unique_ptr<gdx::Sound> objSound;
    bool isLoop;
};
