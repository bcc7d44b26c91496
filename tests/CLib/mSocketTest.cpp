/*
 * Runs the game socket against a loopback TCP listener in the same process. A test builds the
 * listener, connects a socket to its port, accepts the peer and then compares raw bytes with what
 * the data streams write and read. The state reads 1 while connected, 0 after close and -1 when
 * the connection was never made.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "CLib/mSocket.h"
#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "support/LoopbackHttpServer.h"

namespace {

// A one-connection TCP listener on 127.0.0.1 standing in for the game server.
class Listener {
public:
    // The address is zero-initialised, so binding asks for port 0 and the system picks a free one;
    // getsockname then reads back the real number for the client.
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 1) != 0) {
            throw std::runtime_error("listen failed");
        }
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~Listener() {
        if (peer_ >= 0) ::close(peer_);
        ::close(fd_);
    }
    int port() const { return port_; }
    // The descriptor is kept so that the destructor closes it; callers must not close it
    // themselves.
    int accept() { return peer_ = ::accept(fd_, nullptr, nullptr); }

private:
    int fd_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

TEST(mSocketTest, ExchangesBigEndianDataBothWays) {
    Listener server;
    // Connecting before accept works on one thread because the kernel completes the handshake for
    // a listening socket and queues the connection.
    mSocket socket("127.0.0.1", server.port());
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    EXPECT_EQ(socket.getState(), 1);
    socket.setKeepAlive(true);

    auto out = socket.getOutputStream();
    auto in = socket.getInputStream();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);

    out->writeByte(-27);
    out->writeShort(0);
    out->writeUTF("chào");
    out->flush();
    uint8_t got[9];
    ASSERT_EQ(::recv(peer, got, sizeof got, MSG_WAITALL), 9);
    // The byte -27 travels as 256 - 27 = 229, which is 0xE5, followed by the two zero bytes of the
    // short.
    EXPECT_EQ(std::vector<uint8_t>(got, got + 3), (std::vector<uint8_t>{0xE5, 0x00, 0x00}));

    // Read in order: 0xFF is the byte -1, 00 00 01 00 is the int 256, and 00 02 is the length of
    // the text "ok".
    const uint8_t reply[] = {0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 'o', 'k'};
    ASSERT_EQ(::send(peer, reply, sizeof reply, 0), static_cast<ssize_t>(sizeof reply));
    EXPECT_EQ(in->readByte(), -1);
    EXPECT_EQ(in->readInt(), 256);
    EXPECT_EQ(in->readUTF(), "ok");
}

TEST(mSocketTest, SmallWritesLeaveWithoutDelay) {
    Listener server;
    mSocket socket("127.0.0.1", server.port());
    ASSERT_GE(server.accept(), 0);
    EXPECT_TRUE(socket.noDelay());
}

TEST(mSocketTest, CloseEndsABlockedReadAndTheStateFollows) {
    Listener server;
    mSocket socket("localhost", server.port());
    ASSERT_GE(server.accept(), 0);
    auto in = socket.getInputStream();
    // The stream is captured by value, so the reader thread holds its own reference while the
    // socket is closed under it.
    auto reader = std::async(std::launch::async, [in] {
        try {
            in->readByte();
            return std::string("read a byte");
        } catch (const codec::EndOfStream&) {
            return std::string("end of stream");
        }
    });
    // Gives the reader time to enter the blocking read, so that close has something to interrupt.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    socket.close();
    EXPECT_EQ(reader.get(), "end of stream");
    EXPECT_EQ(socket.getState(), 0);
    socket.close();  // twice is harmless
    // A closed socket still hands out a stream, unlike one that never connected; the failure comes
    // with the write.
    auto out = socket.getOutputStream();
    EXPECT_THROW(out->writeByte(1), codec::IOError);
}

TEST(mSocketTest, FailedConnectLeavesNoSocket) {
    mSocket refused("127.0.0.1", vk2test::LoopbackHttpServer::unusedPort());
    EXPECT_FALSE(refused.hasSocket());
    EXPECT_EQ(refused.getState(), -1);
    EXPECT_EQ(refused.getInputStream(), nullptr);
    EXPECT_EQ(refused.getOutputStream(), nullptr);
    EXPECT_NO_THROW(refused.close());
    EXPECT_NO_THROW(refused.setKeepAlive(true));
}

TEST(mSocketTest, InvalidPortReachesTheCaller) {
    // A port outside the valid range throws from the constructor, whereas a refused connection is
    // absorbed and leaves an object without a socket.
    EXPECT_THROW(mSocket("127.0.0.1", 70000), std::invalid_argument);
    EXPECT_THROW(mSocket("127.0.0.1", -1), std::invalid_argument);
}

}  // namespace
