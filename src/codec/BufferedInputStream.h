#pragma once
// An InputStream that reads its source in large chunks: a read takes what is buffered, and only an
// empty buffer asks the source again, for as much as the buffer holds (a read at least as large as
// the buffer goes straight to the caller's memory). A socket then costs one system call per burst
// of frames instead of several per frame. Used by one thread at a time, like any stream; close()
// is forwarded to the source, so another thread may end a blocked read with it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "codec/InputStream.h"

namespace codec {

class BufferedInputStream : public InputStream {
public:
    static constexpr size_t kDefaultSize = 64 * 1024;

    explicit BufferedInputStream(std::shared_ptr<InputStream> source, size_t bufferSize = kDefaultSize);

    size_t read(uint8_t* dst, size_t n) override;
    // What is buffered plus what the source can give without blocking.
    size_t available() override;
    void close() override;

private:
    std::shared_ptr<InputStream> source_;
    std::vector<uint8_t> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
};

}  // namespace codec
