/*
 * Serves reads from one chunk, whose unread bytes lie between pos_ and end_.
 */
#include "codec/BufferedInputStream.h"

#include <algorithm>
#include <cstring>

namespace codec {

BufferedInputStream::BufferedInputStream(std::shared_ptr<InputStream> source, size_t bufferSize)
    : source_(std::move(source)), buffer_(std::max<size_t>(1, bufferSize)) {}

size_t BufferedInputStream::read(uint8_t* dst, size_t n) {
    if (n == 0) return 0;
    if (pos_ == end_) {
        // Nothing buffered: a large request needs no copy through the buffer.
        if (n >= buffer_.size()) return source_->read(dst, n);
        // Both are cleared before the refill: if the source throws, the old bytes are not served
        // again.
        pos_ = 0;
        end_ = 0;
        end_ = source_->read(buffer_.data(), buffer_.size());
        if (end_ == 0) return 0;
    }
    // May give fewer than n: with 10 bytes left and n = 100 it returns 10.
    const size_t k = std::min(n, end_ - pos_);
    std::memcpy(dst, buffer_.data() + pos_, k);
    pos_ += k;
    return k;
}

size_t BufferedInputStream::available() {
    return end_ - pos_ + source_->available();
}

void BufferedInputStream::close() {
    source_->close();
}

}  // namespace codec
