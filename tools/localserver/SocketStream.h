#pragma once
// Byte streams over a connected POSIX socket, for the local server's connection threads: the
// codec's InputStream (blocking reads, 0 at the end of the stream) and OutputStream (writes every
// byte or throws codec::IOError). The file descriptor belongs to whoever made the streams; they
// never close it. One thread reads and one thread (at a time) writes.

#include "codec/InputStream.h"
#include "codec/OutputStream.h"

namespace localserver {

class SocketInputStream : public codec::InputStream {
public:
    explicit SocketInputStream(int fd) : fd_(fd) {}
    size_t read(uint8_t* dst, size_t n) override;

private:
    int fd_;
};

class SocketOutputStream : public codec::OutputStream {
public:
    explicit SocketOutputStream(int fd) : fd_(fd) {}
    void write(const uint8_t* src, size_t n) override;

private:
    int fd_;
};

}  // namespace localserver
