#pragma once
// One client of the local server, served by two threads of its own. The reader (run()) does the
// key exchange and then hands every request to the server's dispatch table; the writer drains the
// connection's outgoing queue onto the socket. The first frame must be the key request (-27,
// empty); the answer carries a fresh random key of 1 to 127 bytes, unscrambled, and from then on
// both directions are scrambled with their own rolling index. Every later request is logged by its
// command (never its payload).
//
// send() and sendBulk() only frame the message and append it to the queue, so a caller never
// waits on this client's socket, whatever locks it holds. A client that does not read is dropped
// instead of holding anyone up: when its queue passes its limits, or when the writer's socket
// takes no byte for the send time-out, the connection is logged and shut down.
//
// run() is the reader's thread and starts the writer once the key is answered, and joins it; send(),
// sendBulk() and shutdown() may be called from any thread. The server's watch reads the activity times to
// close a connection that has not finished its key exchange in time or has gone idle.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codec/Scrambler.h"

class Message;

namespace localserver {

class LocalServer;

class ServerConnection {
public:
    // How much may wait for one client, and how long one write may make no progress.
    struct Limits {
        size_t queueBytes = 4 * 1024 * 1024;
        size_t queueFrames = 8192;
        int sendTimeoutMs = 5000;
    };

    // `nowMillis`: the server's clock reading when the connection was accepted; `row`: the row of
    // the server list the client chose, told by the port it connected to.
    ServerConnection(LocalServer& server, int fd, int id, Limits limits, int64_t nowMillis, int row = 0);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Before run(), on the accepting thread: when the client's key request has arrived whole,
    // reads it and answers it at once, so a crowd arriving together is answered without waiting
    // for a thread per client to be made; run() then goes straight to the requests. Waiting: no
    // byte has come yet; Elsewhere: something else came (part of a frame, another frame, the end),
    // which run() deals with. Never blocks on a fresh socket.
    enum class KeyStep { Answered, Waiting, Elsewhere };
    KeyStep answerKeyIfAsked();
    // The socket, for the acceptor's poll.
    int fd() const { return fd_; }

    // The reader's thread: key exchange, then requests until the client leaves, the server stops or
    // the connection is dropped. Starts the writer and joins it before returning. Never throws.
    void run();

    // Queues an ordinary frame (scrambled once the key is sent).
    void send(const Message& message);
    void send(int8_t command, const std::vector<uint8_t>& payload);
    // Queues a bulk frame (-120, 90 or -67): 4-byte length, payload unscrambled.
    void sendBulk(int8_t command, const std::vector<uint8_t>& payload);

    // Ends the connection from any thread: both threads return soon after.
    void shutdown();
    // Logs `why` once and shuts the connection down.
    void drop(const std::string& why);

    int id() const { return id_; }
    // The client's row in its server list: row 2's login answer carries an extra name field.
    int row() const { return row_; }
    bool finished() const { return finished_.load(); }
    // For the server's watch: whether the key answer has been queued, when the connection was
    // accepted, when its last whole frame arrived or the server finished handling it (server
    // clock, milliseconds), and whether a request of the client is being handled right now (a
    // login waiting for the hashing pool, say): the client is then waiting on the server, and
    // the reader takes none of its frames, so that time is not the client's silence.
    bool keyExchanged() const { return keyExchanged_.load(); }
    int64_t connectedAt() const { return connectedAt_; }
    int64_t lastHeard() const { return lastHeard_.load(); }
    bool handlingRequest() const { return handlingRequest_.load(); }

private:
    bool exchangeKey();
    void logKeyExchanged();
    // Writes the key answer (unscrambled, ahead of anything queued) and sets both scramblers.
    bool answerKey();
    // Frames and queues; a queue past its limits drops the connection instead.
    void enqueue(int8_t command, const std::vector<uint8_t>& payload, bool bulk);
    void runWriter();
    // Writes every byte, waiting at most the send time-out for each piece; false on a time-out or
    // a socket error (logged).
    bool writeAll(const std::vector<uint8_t>& bytes);
    void stopWriter();

    LocalServer& server_;
    const int fd_;
    const int id_;
    const int row_;
    const Limits limits_;
    const int64_t connectedAt_;
    std::atomic<int64_t> lastHeard_;
    std::atomic<bool> keyExchanged_{false};
    std::atomic<bool> handlingRequest_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> dropped_{false};

    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::deque<std::vector<uint8_t>> queue_;          // guarded by queueMutex_
    size_t queuedBytes_ = 0;                          // guarded by queueMutex_
    bool stopping_ = false;                           // guarded by queueMutex_
    std::optional<codec::Scrambler> writeScrambler_;  // guarded by queueMutex_
    std::optional<codec::Scrambler> readScrambler_;   // the reader thread only
    std::thread writer_;
};

}  // namespace localserver
