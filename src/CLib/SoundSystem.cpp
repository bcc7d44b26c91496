/*
 * Opens one clip in the constructor, as either a music or a sound object, and routes later calls
 * to the one isLoop selects. If opening fails, both pointers stay null; the methods test for that,
 * so such a clip accepts calls without effect.
 */
#include "CLib/SoundSystem.h"

#include <exception>
#include <iostream>

#include "base/DeviceFacts.h"
#include "gdx/Audio.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/Music.h"
#include "gdx/Sound.h"

SoundSystem::SoundSystem(const std::string& name, bool music) : isLoop(music) {
    try {
        if (name.find(".ogg") != std::string::npos) {
            std::cerr << "ONLY SUPPORT FILE.WAV AMD " << '\n';
            return;
        }
        if (gdx::Gdx::audio == nullptr || gdx::Gdx::files == nullptr) return;
        const std::string path = music ? "res/music/" + name + ".mp3" : "res/sound/" + name + ".wav";
        const gdx::FileHandle file =
            base::DeviceFacts::isPc() ? gdx::Gdx::files->local(path) : gdx::Gdx::files->internal(path);
        if (music) {
            objMusic = gdx::Gdx::audio->newMusic(file);
        } else {
            objSound = gdx::Gdx::audio->newSound(file);
        }
    } catch (const std::exception& e) {
        // Swallowing the exception lets construction finish, so one bad file does not stop its
        // caller.
        std::cerr << "SoundSystem " << name << ": " << e.what() << '\n';
    }
}

// Defined here because unique_ptr needs the complete gdx::Music and gdx::Sound types to delete
// them.
SoundSystem::~SoundSystem() = default;

void SoundSystem::play(float volume) {
    if (isLoop) {
        if (objMusic == nullptr) return;
        // Set before play() so that the track does not start at its previous volume.
        objMusic->setVolume(volume);
        objMusic->play();
    } else if (objSound != nullptr) {
        objSound->play(volume);
    }
}

bool SoundSystem::isPlaying() {
    return isLoop && objMusic != nullptr && objMusic->isPlaying();
}

void SoundSystem::pause() {
    if (isLoop) {
        if (objMusic != nullptr) objMusic->pause();
    } else if (objSound != nullptr) {
        // No instance is named, so this reaches all playing instances of the effect.
        objSound->pause();
    }
}

void SoundSystem::stop() {
    if (isLoop) {
        if (objMusic != nullptr) objMusic->stop();
    } else if (objSound != nullptr) {
        objSound->stop();
    }
}

void SoundSystem::setLooping(bool loop) {
    if (isLoop && objMusic != nullptr) objMusic->setLooping(loop);
}

// An effect ignores this call; its volume is given to play() for each new instance.
void SoundSystem::setVolume(float /*left*/, float right) {
    if (isLoop && objMusic != nullptr) objMusic->setVolume(right);
}
