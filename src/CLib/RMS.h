#pragma once
// The record store: each named byte record is the whole content of one file, "rms/" followed by
// the record name. With the on-screen keypad enabled (always on this platform) or on a desktop
// device kind, records live in local storage and are read from there only; other device kinds
// write to external storage and read from the first available of external storage, local storage
// and the application's read-only resources.
//
// A save replaces the record atomically: a crash mid-write leaves the previous content, never half
// a record. A record name must be a plain file name: empty names and names containing "/" or ".."
// are refused (saves throw std::invalid_argument, loads find nothing, clears do nothing), so a name
// can never reach outside the record folder. All static; used from the render thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RMS {
public:
    // The record folder; kept for reference, the operations build their own paths.
    static const std::string path;

    // Writes the whole record. Throws std::invalid_argument for a refused name and gdx::FileError
    // when the write fails (the previous content stays).
    static void saveRMS(const std::string& name, const std::vector<uint8_t>& data);
    // The whole record, or nothing when it is missing, unreadable or its name is refused.
    static std::optional<std::vector<uint8_t>> loadRMS(const std::string& name);

    // One-byte numbers: the low 8 bits are stored, and read back sign-extended (a saved 200 reads
    // as -56); -1 when the record is missing or empty. saveRMSInt swallows every failure.
    static void saveRMSInt(const std::string& name, int32_t value);
    static int32_t loadRMSInt(const std::string& name);

    // The names of the records in the storage that loads read (temporary files of saves under way
    // left out), sorted; empty when there is none or the folder cannot be read.
    static std::vector<std::string> names();
    // Deletes one record (and a stray file of the bare name at the top of local storage); a
    // failure is logged and ignored.
    static void clearRMS(const std::string& name);
    // Deletes every record; failures are ignored.
    static void clearAll();
    // Deletes the temporary files that saves cut short (the process stopped mid-write) left in
    // the record folders and at the top of local storage (the crash and freeze reports); done once
    // at start-up. Failures are ignored.
    static void removeInterruptedWrites();

    // Whether `name` is acceptable as a record name.
    static bool isValidName(const std::string& name);
};
