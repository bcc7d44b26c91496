#pragma once
// Sound output of the platform layer, reached as Gdx::audio: creates sound effects and music from
// files (WAV effects; music in any format SDL_mixer reads: WAV, OGG, MP3).
//
// A `Device` Audio opens the default output through SDL_mixer; when no output opens it logs once and
// goes silent. A `Silent` Audio (the headless backend) never opens one. Silent or not, a missing or
// unreadable file is a FileError, so the game sees the same failures everywhere; silent clips accept
// every call and play nothing. Clips keep the output open while they exist, so a clip may outlive the
// Audio that made it. Owned by the backend; used from the render thread only.

#include <memory>
#include <stdexcept>

namespace gdx {

class AudioDevice;
class FileHandle;
class Music;
class Sound;

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Audio {
public:
    enum class Mode { Device, Silent };

    explicit Audio(Mode mode = Mode::Device);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // True when nothing will be heard (silent mode, or no output could be opened).
    bool isSilent() const;

    // A whole sound effect, decoded now. Throws FileError (unreadable file) or AudioError (not a
    // sound SDL_mixer can decode).
    std::unique_ptr<Sound> newSound(const FileHandle& file);
    // A music track, decoded while it plays. Same failures as newSound.
    std::unique_ptr<Music> newMusic(const FileHandle& file);

private:
    std::shared_ptr<AudioDevice> device_;  // null when silent
};

}  // namespace gdx
