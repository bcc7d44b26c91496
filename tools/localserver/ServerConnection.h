#pragma once
// One client of the local server, served on its own thread. The first frame must be the key
// request (-27, empty); the answer carries a fresh random key of 1 to 127 bytes, unscrambled, and
// from then on both directions are scrambled with their own rolling index. Every later request is
// logged by its command (never its payload) and handed to the server's dispatch table.
//
// run() is the connection's thread; send() and sendBulk() may be called from any thread (they
// serialise on the write lock); shutdown() is called by the server when it stops, and makes run()
// return.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "codec/Scrambler.h"

class Message;

namespace localserver {

class LocalServer;

class ServerConnection {
public:
    ServerConnection(LocalServer& server, int fd, int id);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // The connection's thread: key exchange, then requests until the client leaves or the server
    // stops. Never throws.
    void run();

    // Sends an ordinary frame (scrambled once the key is sent). Errors are logged; the reader
    // notices a broken connection.
    void send(const Message& message);
    void send(int8_t command, const std::vector<uint8_t>& payload);
    // Sends a bulk frame (-120, 90 or -67): 4-byte length, payload unscrambled.
    void sendBulk(int8_t command, const std::vector<uint8_t>& payload);

    // Ends the connection from another thread.
    void shutdown();

    int id() const { return id_; }
    bool finished() const { return finished_.load(); }

private:
    bool exchangeKey();
    void writeBytes(const std::vector<uint8_t>& bytes);

    LocalServer& server_;
    const int fd_;
    const int id_;
    std::atomic<bool> finished_{false};

    std::mutex writeMutex_;
    std::optional<codec::Scrambler> writeScrambler_;  // guarded by writeMutex_
    std::optional<codec::Scrambler> readScrambler_;   // the connection thread only
};

}  // namespace localserver
