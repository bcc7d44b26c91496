/*
 * Serves reads by copying from an owned array and advancing a position, giving 0 once it is used
 * up.
 */
#include "codec/InputStream.h"

#include <algorithm>
#include <cstring>

namespace codec {

ByteArrayInputStream::ByteArrayInputStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

ByteArrayInputStream::ByteArrayInputStream(const uint8_t* data, size_t size) : bytes_(data, data + size) {}

size_t ByteArrayInputStream::read(uint8_t* dst, size_t n) {
    // pos_ never exceeds the size, so this subtraction cannot wrap.
    const size_t k = std::min(n, bytes_.size() - pos_);
    if (k > 0) std::memcpy(dst, bytes_.data() + pos_, k);
    pos_ += k;
    return k;
}

}  // namespace codec
