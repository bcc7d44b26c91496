/*
 * Keeps the clip tables and plays effects by index. Until init fills the tables playSound does
 * nothing, so an early call is harmless. setVolume stores the level, but playSound uses the volume
 * its caller passes.
 */
#include "CLib/mSound.h"

#include <exception>
#include <iostream>
#include <string>

#include "CLib/RMS.h"
#include "CLib/SoundSystem.h"
#include "CLib/mSystem.h"

std::vector<std::unique_ptr<SoundSystem>> mSound::music;
std::vector<std::unique_ptr<SoundSystem>> mSound::sound;
int32_t mSound::sizeMusic = 1;
int32_t mSound::sizeSound = 3;
float mSound::volumeSound = 0.0f;
bool mSound::isSound = true;

void mSound::init() {
    music.clear();
    for (int32_t i = 0; i < sizeMusic; ++i)
        music.push_back(std::make_unique<SoundSystem>(std::to_string(i), true));
    sound.clear();
    for (int32_t i = 0; i < sizeSound; ++i)
        sound.push_back(std::make_unique<SoundSystem>(std::to_string(i), false));
    mSystem::my_Gc();
}

void mSound::playSound(int32_t id, float volume, int32_t /*n*/) {
    if (!isSound || sound.empty()) return;
    // Callers ask for effects the table lacks (a joining player asks for effect 3): nothing plays.
    if (id < 0 || static_cast<size_t>(id) >= sound.size() || sound[static_cast<size_t>(id)] == nullptr)
        return;
    // An exception from the clip is printed and goes no further, so a sound that fails does not
    // interrupt the caller's frame.
    try {
        sound[static_cast<size_t>(id)]->play(volume);
    } catch (const std::exception& e) {
        std::cerr << "playSound " << id << ": " << e.what() << '\n';
    }
}

void mSound::setVolume(int32_t setting) {
    RMS::saveRMSInt("sound", setting);
    // A setting of 50 becomes 0.5. The value is not clamped, so callers must keep it within 0 to
    // 100.
    volumeSound = static_cast<float>(setting) / 100.0f;
}

void mSound::reset() {
    music.clear();
    sound.clear();
    sizeMusic = 1;
    sizeSound = 3;
    volumeSound = 0.0f;
    isSound = true;
}
