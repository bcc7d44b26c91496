#pragma once
// The power presets: the power at which a held shot fires by itself, and for the characters whose
// shot has a second power bar, the preset of that bar. Both are user settings kept in the record
// store ("lucmax", "lucmax2"), loaded on first use, saved on every change, and chosen in the
// canvas's numeric input dialog. The preset also sets how far the aiming cross stands from the
// combatant. Class-wide only; render thread.

#include <cstdint>
#include <string>

class LucMax {
public:
    static constexpr int32_t MIN = 1;
    static constexpr int32_t MAX = 30;
    static constexpr const char* RMS_KEY = "lucmax";
    static constexpr const char* RMS_KEY2 = "lucmax2";

    // The presets, -1 until loaded.
    static int32_t value;
    static int32_t value2;

    // The first and second presets, 1 to 30 (30 when the record is missing or out of range).
    static int32_t get();
    static int32_t get2();
    // Store a new preset, held within 1 to 30, and save it.
    static void set(int32_t v);
    static void set2(int32_t v);

    // The local player's character kind: its combatant's on the battle screen, else the logged-in
    // player's, else -1.
    static int32_t myGun();
    // Chicken and hammer shots have a second power bar.
    static bool hasForce2(int32_t kind);

    // Open the input dialog for the first and for the second preset.
    static void ask();
    static void ask2();
    // What OK does with the typed text: keeps its digits, sets the preset (four or more digits, or
    // a number above 30, set 30 and say so) and, after the first preset of a two-bar character,
    // asks for the second. `second` selects the second preset.
    static void onAnswer(const std::string& text, bool second);

    static void reset();

private:
    static int32_t load(const char* key, int32_t& slot);
};
