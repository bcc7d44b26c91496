/*
 * Adapts blocking recv() and send() to the codec's streams, retrying calls that a signal
 * interrupted and turning other failures into codec::IOError, except those that read as an end of
 * the connection.
 */
#include "SocketStream.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "codec/CodecError.h"

namespace localserver {

size_t SocketInputStream::read(uint8_t* dst, size_t n) {
    if (n == 0) return 0;
    for (;;) {
        const ssize_t got = ::recv(fd_, dst, n, 0);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno == EINTR) continue;
        // A reset by the peer is an end of the connection, not a fault of ours.
        if (errno == ECONNRESET || errno == ESHUTDOWN) return 0;
        throw codec::IOError(std::string("recv: ") + std::strerror(errno));
    }
}

void SocketOutputStream::write(const uint8_t* src, size_t n) {
    while (n > 0) {
        // MSG_NOSIGNAL makes a closed peer an EPIPE error instead of a SIGPIPE that would end the
        // process.
        const ssize_t sent = ::send(fd_, src, n, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            throw codec::IOError(std::string("send: ") + std::strerror(errno));
        }
        src += sent;
        n -= static_cast<size_t>(sent);
    }
}

}  // namespace localserver
