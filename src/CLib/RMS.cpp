/*
 * Maps each record name to a file and picks the storage root afresh for each save, load and
 * listing from the device kind, the keypad flag and the roots present. The one-byte number calls
 * go through saveRMS and loadRMS, so they follow the same choice. Clearing covers local storage
 * and, without the keypad, external storage too. A failed saveRMS throws to its caller, while
 * loading, listing and clearing catch the failure.
 */
#include "CLib/RMS.h"

#include <exception>
#include <stdexcept>

#include "base/DeviceFacts.h"
#include "base/Log.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"

const std::string RMS::path = "rms/";

namespace {

// Turns an absent file system into an exception, so the catch blocks below handle it like any
// other file failure.
gdx::Files& files() {
    if (gdx::Gdx::files == nullptr) throw gdx::FileError("no file system installed");
    return *gdx::Gdx::files;
}

bool localAvailable() {
    return gdx::Gdx::files != nullptr;
}

bool externalAvailable() {
    return gdx::Gdx::files != nullptr && !gdx::Gdx::files->externalRoot().empty();
}

// Desktop builds and the on-screen keypad keep records in local storage only.
bool usesLocal() {
    return base::DeviceFacts::kind == base::DeviceFacts::PC || base::DeviceFacts::keypad;
}

std::string boolText(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// The ".." test matches anywhere, so "a..b" is refused too. A NUL is refused because a C-style
// file call would end the name there.
bool RMS::isValidName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void RMS::saveRMS(const std::string& name, const std::vector<uint8_t>& data) {
    if (!isValidName(name)) throw std::invalid_argument("refused record name \"" + name + "\"");
    const bool local = localAvailable();
    const bool external = externalAvailable();
    base::Log::out("1============> Vi tri save filename " + name + "  !");
    base::Log::out("1============> Vi tri save " + boolText(local) + "  !");
    base::Log::out("2============> Vi tri save " + boolText(external) + "  !");
    // The guards keep these log lines from calling files() without a file system; in that case the
    // throw comes from choosing the file below.
    base::Log::out("3============> Vi tri save " + (external ? files().externalRoot().string() : std::string()) +
              "  !");
    base::Log::out("4============> Vi tri save " + (local ? files().localRoot().string() : std::string()) + "  !");
    const gdx::FileHandle file = usesLocal() ? files().local(path + name) : files().external(path + name);
    // FileHandle writes go to a temporary file that is renamed over the record: atomic.
    file.writeBytes(data);
}

std::optional<std::vector<uint8_t>> RMS::loadRMS(const std::string& name) {
    if (!isValidName(name)) return std::nullopt;
    try {
        const std::string record = path + name;
        std::vector<uint8_t> data;
        if (usesLocal()) {
            data = files().local(record).readBytes();
        } else {
            // Picked by availability alone, not by where the file exists.
            if (externalAvailable()) {
                data = files().external(record).readBytes();
            } else if (localAvailable()) {
                data = files().local(record).readBytes();
            } else {
                data = files().internal(record).readBytes();
            }
            if (base::DeviceFacts::kind != base::DeviceFacts::ANDROID)
                base::Log::out("1 ====> load FIle Name = " + name);
        }
        // An empty file yields an empty vector, not nullopt, so a caller can tell an empty record
        // from a missing one.
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void RMS::saveRMSInt(const std::string& name, int32_t value) {
    try {
        // The cast keeps the value modulo 256: 300 is stored as 44, and -1 as 255.
        saveRMS(name, {static_cast<uint8_t>(value)});
    } catch (const std::exception&) {
    }
}

int32_t RMS::loadRMSInt(const std::string& name) {
    const auto data = loadRMS(name);
    // A stored -1 or 255 also reads back as -1, so this result alone does not prove that the
    // record is missing.
    if (!data || data->empty()) return -1;
    return static_cast<int8_t>((*data)[0]);
}

std::vector<std::string> RMS::names() {
    std::vector<std::string> out;
    try {
        const std::string folder = "rms";
        // The condition groups as (usesLocal() || !externalAvailable()), which gives the same root
        // that loadRMS reads from.
        const gdx::FileHandle dir =
            usesLocal() || !externalAvailable() ? files().local(folder) : files().external(folder);
        for (const gdx::FileHandle& f : dir.list()) {
            const std::string name = f.name();
            // A save under way writes a hidden temporary file beside its record.
            if (!f.isDirectory() && isValidName(name) && name[0] != '.') out.push_back(name);
        }
    } catch (const std::exception&) {
        // Drops names gathered before the failure, so the caller gets a full list or an empty one.
        out.clear();
    }
    return out;
}

void RMS::clearRMS(const std::string& name) {
    if (!isValidName(name)) return;
    // One try covers both roots: if a local removal throws, external storage is not visited.
    try {
        if (localAvailable()) {
            const gdx::FileHandle record = files().local(path + name);
            const gdx::FileHandle bare = files().local(name);
            if (record.exists()) record.remove();
            // The directory test protects the record folder itself: for the name "rms" the bare
            // path is that folder.
            if (bare.exists() && !bare.isDirectory()) bare.remove();
        }
        if (!base::DeviceFacts::keypad && externalAvailable()) {
            const gdx::FileHandle bare = files().external(name);
            const gdx::FileHandle record = files().external(path + name);
            if (bare.exists() && !bare.isDirectory()) bare.remove();
            if (record.exists()) record.remove();
        }
    } catch (const std::exception& e) {
        base::Log::out("RMS clear " + name + " error is " + e.what());
    }
}

void RMS::removeInterruptedWrites() {
    try {
        size_t removed = 0;
        if (localAvailable()) {
            removed += files().local("").removeInterruptedWrites();
            removed += files().local(path).removeInterruptedWrites();
        }
        // Unlike the clears, this does not test the keypad flag, so external storage is swept
        // whenever it is present.
        if (externalAvailable()) removed += files().external(path).removeInterruptedWrites();
        if (removed > 0) base::Log::out("RMS: removed " + std::to_string(removed) + " unfinished save(s)");
    } catch (const std::exception& e) {
        base::Log::warn(std::string("RMS: looking for unfinished saves: ") + e.what());
    }
}

void RMS::clearAll() {
    try {
        if (localAvailable()) files().local("rms").emptyDirectory();
        if (!base::DeviceFacts::keypad && externalAvailable()) files().external("rms").emptyDirectory();
    } catch (const std::exception&) {
    }
}
