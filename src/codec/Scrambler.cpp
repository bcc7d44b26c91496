/*
 * Checks or derives a key, then XORs bytes with it through a cyclic index. Both ends must process
 * the same bytes in the same order, or later ones decode wrongly.
 */
#include "codec/Scrambler.h"

#include "codec/CodecError.h"

namespace codec {

Scrambler::Scrambler(std::vector<uint8_t> key) {
    if (key.empty() || key.size() > kMaxKeyLength) throw CodecError("frame key must hold 1 to 127 bytes");
    // Copies share these immutable bytes but each has its own index.
    key_ = std::make_shared<const std::vector<uint8_t>>(std::move(key));
}

std::vector<uint8_t> Scrambler::deriveKey(const uint8_t* bytes, size_t n) {
    std::vector<uint8_t> key(bytes, bytes + n);
    // Chains on the previous key byte: 05 03 06 gives 05 06 00.
    for (size_t i = 1; i < n; ++i) key[i] = static_cast<uint8_t>(key[i - 1] ^ bytes[i]);
    return key;
}

std::optional<std::vector<uint8_t>> Scrambler::keyFromAnswer(const std::vector<uint8_t>& payload) {
    if (payload.empty()) return std::nullopt;
    // Read as signed, so 80 to FF turn negative and are refused.
    const int n = static_cast<int8_t>(payload[0]);
    if (n < 1 || static_cast<size_t>(n) > kMaxKeyLength) return std::nullopt;
    if (payload.size() - 1 < static_cast<size_t>(n)) return std::nullopt;
    return deriveKey(payload.data() + 1, static_cast<size_t>(n));
}

uint8_t Scrambler::apply(uint8_t b) {
    const uint8_t out = static_cast<uint8_t>(b ^ (*key_)[index_]);
    if (++index_ >= key_->size()) index_ = 0;
    return out;
}

void Scrambler::apply(uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) bytes[i] = apply(bytes[i]);
}

}  // namespace codec
