/*
 * Appends each write to the end of a growing array.
 */
#include "codec/OutputStream.h"

namespace codec {

void ByteArrayOutputStream::write(const uint8_t* src, size_t n) {
    if (n > 0) bytes_.insert(bytes_.end(), src, src + n);
}

}  // namespace codec
