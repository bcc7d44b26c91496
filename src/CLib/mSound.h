#pragma once
// The sound tables: one music clip (never started by the game) and three effects (a projectile
// explodes, a battle item is used, a projectile starts its flight), built once at start-up by
// init(). Effects play at the volume the settings chose (volumeSound, silent until applied) while
// isSound is set. An id without a clip (below 0, beyond the table, or a clip whose file did not load)
// plays nothing. Static; render thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SoundSystem;

class mSound {
public:
    static std::vector<std::unique_ptr<SoundSystem>> music;
    static std::vector<std::unique_ptr<SoundSystem>> sound;
    static int32_t sizeMusic;
    static int32_t sizeSound;
    // Effect volume 0 to 1; callers pass it to playSound.
    static float volumeSound;
    // Effects enabled.
    static bool isSound;

    // Builds the music and effect tables from the resource files.
    static void init();
    // Plays effect `id` at `volume` (0 to 1) when effects are enabled; the third argument is unused.
    static void playSound(int32_t id, float volume, int32_t n);
    // Saves the setting (0 to 100) in the record "sound" and applies it.
    static void setVolume(int32_t setting);

    // Drops the tables and restores the start-up values.
    static void reset();
};
