// The local server's listening socket: the connections it accepts send small frames at once.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "TcpListener.h"
#include "support/ThreadWait.h"

namespace {

// Connects a plain loopback client to a real listener, then reads the no-delay flag back from the
// accepted socket itself, not the client's.
TEST(TcpListenerTest, AcceptedConnectionsSendSmallFramesWithoutDelay) {
    localserver::TcpListener listener;
    // Port 0 lets the system pick a free port, so the client must ask port() for it.
    listener.open("127.0.0.1", 0);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(listener.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel completes the handshake from the listen queue, so connecting before accept()
    // works on one thread.
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const int accepted = listener.accept(int(vk2test::kThreadWait.count() * 1000));
    ASSERT_GE(accepted, 0);
    int value = 0;
    socklen_t len = sizeof value;
    ASSERT_EQ(::getsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &value, &len), 0);
    // A set flag may read back as a nonzero value other than 1.
    EXPECT_NE(value, 0);
    ::close(accepted);
    ::close(client);
}

}  // namespace
