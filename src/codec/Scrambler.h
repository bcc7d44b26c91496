#pragma once
// The running-XOR frame key of a game connection and one rolling index into it. Once the key
// exchange is over, every frame byte in one direction is XORed with key[index] and the index moves
// on by one, wrapping at the key's length; each direction keeps its own Scrambler over the same
// key, so the read and write indexes never influence each other. The client's session and the
// local server both use it. A Scrambler is used by one thread at a time (the thread that reads or
// writes its direction); copies are independent.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace codec {

class Scrambler {
public:
    // The largest key: the indexes travel as signed bytes, so a key holds at most 127 bytes.
    static constexpr size_t kMaxKeyLength = 127;

    // A scrambler over `key` (1 to kMaxKeyLength bytes) with its index at 0. Throws CodecError on
    // an empty or too long key.
    explicit Scrambler(std::vector<uint8_t> key);

    // The key derived from the bytes b0 .. b(n-1) of a key answer: key[0] = b0 and
    // key[i] = key[i-1] XOR b(i).
    static std::vector<uint8_t> deriveKey(const uint8_t* bytes, size_t n);

    // Reads a key answer's payload, [B n][n bytes], and derives its key. Returns nothing when n is
    // below 1 or above kMaxKeyLength or the payload holds fewer than n key bytes: such an answer
    // cannot key a connection. Bytes after the n key bytes are ignored.
    static std::optional<std::vector<uint8_t>> keyFromAnswer(const std::vector<uint8_t>& payload);

    // Scrambles (or unscrambles: XOR is its own inverse) one byte and advances the index.
    uint8_t apply(uint8_t b);
    void apply(uint8_t* bytes, size_t n);

    size_t index() const { return index_; }
    const std::vector<uint8_t>& key() const { return *key_; }

private:
    std::shared_ptr<const std::vector<uint8_t>> key_;
    size_t index_ = 0;
};

}  // namespace codec
