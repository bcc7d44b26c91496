#pragma once
// The format shared by every resource pack: the packs among the application's resources (written
// by tools/assetgen), the packs the server sends and the ones the tests build are scrambled with
// this one key; FilePack reads them. Header-only so that the generator, the game and the tests use
// the very same bytes and the very same writer.
//
// Layout (big-endian, no magic, no version): an unsigned-byte entry count; per entry a
// signed-byte name length, the scrambled name and a plain unsigned 16-bit data length; then every
// entry's data concatenated and scrambled as one run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vk2pack {

// The 13-byte key. Changing it makes every pack written before unreadable, the server's included.
inline constexpr std::array<uint8_t, 13> kKey = {0x56, 0x4B, 0x32, 0x9E, 0x17, 0xC4, 0x6D,
                                                 0xA0, 0x3B, 0xF2, 0x58, 0x81, 0xE5};

// Limits of the index: an unsigned-byte count, a signed-byte name length, 16-bit data lengths.
inline constexpr int kMaxEntries = 255;
inline constexpr int kMaxNameLength = 127;
inline constexpr int kMaxEntryLength = 0xFFFF;

// Scrambles or unscrambles (XOR is its own inverse) one run: byte k of the run with key byte
// k mod 13, k counted from the start of the run.
inline void scrambleRun(uint8_t* data, size_t size) {
    for (size_t k = 0; k < size; ++k) data[k] = static_cast<uint8_t>(data[k] ^ kKey[k % kKey.size()]);
}

// Builds a pack in memory, entries in the order added (duplicates are kept: readers take the
// first of a name).
class PackWriter {
public:
    // Throws std::invalid_argument when the pack would break its format (more than 255 entries,
    // a name over 127 bytes, data over 65535 bytes).
    void add(const std::string& name, std::vector<uint8_t> data) {
        if (entries_.size() >= size_t(kMaxEntries)) throw std::invalid_argument("pack: more than 255 entries");
        if (name.size() > size_t(kMaxNameLength)) throw std::invalid_argument("pack: name too long: " + name);
        if (data.size() > size_t(kMaxEntryLength)) throw std::invalid_argument("pack: entry too large: " + name);
        entries_.emplace_back(name, std::move(data));
    }

    size_t size() const { return entries_.size(); }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        out.push_back(static_cast<uint8_t>(entries_.size()));
        for (const auto& [name, data] : entries_) {
            out.push_back(static_cast<uint8_t>(name.size()));
            std::vector<uint8_t> scrambled(name.begin(), name.end());
            scrambleRun(scrambled.data(), scrambled.size());
            out.insert(out.end(), scrambled.begin(), scrambled.end());
            out.push_back(static_cast<uint8_t>(data.size() >> 8));
            out.push_back(static_cast<uint8_t>(data.size()));
        }
        std::vector<uint8_t> block;
        for (const auto& entry : entries_) block.insert(block.end(), entry.second.begin(), entry.second.end());
        scrambleRun(block.data(), block.size());
        out.insert(out.end(), block.begin(), block.end());
        return out;
    }

private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> entries_;
};

}  // namespace vk2pack
