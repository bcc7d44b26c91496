#include "ServerConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "LocalServer.h"
#include "SocketStream.h"
#include "codec/CodecError.h"
#include "codec/FrameReader.h"
#include "codec/FrameWriter.h"
#include "network/Message.h"

namespace localserver {

namespace {
constexpr int8_t kKeyCommand = -27;
}

ServerConnection::ServerConnection(LocalServer& server, int fd, int id, Limits limits, int64_t nowMillis,
                                   int row)
    : server_(server),
      fd_(fd),
      id_(id),
      row_(row),
      limits_(limits),
      connectedAt_(nowMillis),
      lastHeard_(nowMillis) {}

ServerConnection::~ServerConnection() {
    // run() has joined its writer by now, or never ran.
    ::close(fd_);
}

void ServerConnection::run() {
    // Logged here rather than by the acceptor, which answers the next key request instead of
    // writing log lines.
    server_.log("client " + std::to_string(id_) + " connected (row " + std::to_string(row_) + ")");
    if (keyExchanged_) logKeyExchanged();
    try {
        if (keyExchanged_ || exchangeKey()) {
            // Started after the key answer, so a crowd arriving at once gets its answers without
            // waiting for a second thread per client to be made and woken.
            writer_ = std::thread([this] { runWriter(); });
            SocketInputStream in(fd_);
            const codec::FrameReader reader(false);
            codec::Frame frame;
            while (reader.read(in, &*readScrambler_, frame) == codec::FrameReader::Status::Ok) {
                lastHeard_ = server_.nowMillis();
                handlingRequest_ = true;
                server_.dispatch(*this, frame);
                // The client's silence counts from the end of the handling, set before the watch
                // may look at it again.
                lastHeard_ = server_.nowMillis();
                handlingRequest_ = false;
            }
        }
    } catch (const std::exception& e) {
        server_.log("client " + std::to_string(id_) + ": connection error: " + e.what());
    }
    stopWriter();
    server_.log("client " + std::to_string(id_) + " left");
    server_.left(*this);
    finished_ = true;
}

bool ServerConnection::exchangeKey() {
    SocketInputStream in(fd_);
    codec::Frame frame;
    if (codec::FrameReader(false).read(in, nullptr, frame) != codec::FrameReader::Status::Ok) return false;
    lastHeard_ = server_.nowMillis();
    server_.observe(*this, frame);
    if (frame.command != kKeyCommand || !frame.payload.empty()) {
        server_.log("client " + std::to_string(id_) + ": first frame is not a key request (cmd " +
                    std::to_string(frame.command) + "), closing");
        return false;
    }

    if (!answerKey()) return false;
    logKeyExchanged();
    return true;
}

void ServerConnection::logKeyExchanged() {
    server_.log("client " + std::to_string(id_) + ": key exchange done");
}

ServerConnection::KeyStep ServerConnection::answerKeyIfAsked() {
    uint8_t head[3];
    const ssize_t peeked = ::recv(fd_, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
    if (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return KeyStep::Waiting;
    if (peeked != ssize_t(sizeof head) || head[0] != static_cast<uint8_t>(kKeyCommand) || head[1] != 0 ||
        head[2] != 0)
        return KeyStep::Elsewhere;
    if (::recv(fd_, head, sizeof head, MSG_DONTWAIT) != ssize_t(sizeof head)) return KeyStep::Elsewhere;
    codec::Frame frame;
    frame.command = kKeyCommand;
    lastHeard_ = server_.nowMillis();
    server_.observe(*this, frame);
    return answerKey() ? KeyStep::Answered : KeyStep::Elsewhere;
}

bool ServerConnection::answerKey() {
    std::random_device seed;
    std::mt19937 random(seed());
    const int n =
        std::uniform_int_distribution<int>(1, static_cast<int>(codec::Scrambler::kMaxKeyLength))(random);
    std::vector<uint8_t> answer(1 + static_cast<size_t>(n));
    answer[0] = static_cast<uint8_t>(n);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 1; i <= n; ++i) answer[static_cast<size_t>(i)] = static_cast<uint8_t>(byte(random));
    const auto key = codec::Scrambler::deriveKey(answer.data() + 1, static_cast<size_t>(n));

    // The answer leaves unscrambled, written here before the writer starts (a fresh socket takes
    // it at once; the send time-out still bounds the write); whatever is queued from now on is
    // scrambled, and waits for the writer.
    if (!writeAll(codec::FrameWriter::frame(kKeyCommand, answer, nullptr))) return false;
    {
        std::lock_guard lock(queueMutex_);
        writeScrambler_.emplace(key);
    }
    readScrambler_.emplace(key);
    keyExchanged_ = true;
    return true;
}

void ServerConnection::send(const Message& message) {
    send(message.command, message.getData());
}

void ServerConnection::send(int8_t command, const std::vector<uint8_t>& payload) {
    enqueue(command, payload, false);
}

void ServerConnection::sendBulk(int8_t command, const std::vector<uint8_t>& payload) {
    enqueue(command, payload, true);
}

void ServerConnection::enqueue(int8_t command, const std::vector<uint8_t>& payload, bool bulk) {
    std::string overflow;
    {
        std::lock_guard lock(queueMutex_);
        if (stopping_ || dropped_) return;
        codec::Scrambler* scrambler = writeScrambler_ ? &*writeScrambler_ : nullptr;
        std::vector<uint8_t> bytes;
        try {
            bytes = bulk ? codec::FrameWriter::bulkFrame(command, payload, scrambler)
                         : codec::FrameWriter::frame(command, payload, scrambler);
        } catch (const std::exception& e) {
            // Nothing was scrambled: the frame is refused before any byte of it counts.
            server_.log("client " + std::to_string(id_) + ": cmd " + std::to_string(command) +
                        " not sent: " + e.what());
            return;
        }
        // One frame larger than the byte limit still goes out when it is alone in the queue.
        if (!queue_.empty() &&
            (queue_.size() >= limits_.queueFrames || queuedBytes_ + bytes.size() > limits_.queueBytes)) {
            overflow = "outgoing queue full (" + std::to_string(queue_.size()) + " frames, " +
                       std::to_string(queuedBytes_) + " bytes): the client is not reading";
        } else {
            queuedBytes_ += bytes.size();
            queue_.push_back(std::move(bytes));
        }
    }
    if (!overflow.empty()) {
        drop(overflow);
        return;
    }
    queueWake_.notify_one();
}

void ServerConnection::runWriter() {
    for (;;) {
        std::deque<std::vector<uint8_t>> batch;
        {
            std::unique_lock lock(queueMutex_);
            queueWake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            batch.swap(queue_);
        }
        // Written with no lock held: senders keep queueing while this client's socket is slow.
        for (const auto& bytes : batch) {
            if (!writeAll(bytes)) return;
            std::lock_guard lock(queueMutex_);
            queuedBytes_ -= std::min(queuedBytes_, bytes.size());
        }
    }
}

bool ServerConnection::writeAll(const std::vector<uint8_t>& bytes) {
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        pollfd pfd{fd_, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, limits_.sendTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            drop("send time-out: no byte taken in " + std::to_string(limits_.sendTimeoutMs) +
                 " ms, the client is not reading");
            return false;
        }
        const ssize_t sent = ready < 0 ? -1 : ::send(fd_, p, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            // A broken connection: the reader notices it too, and the client leaves. Nothing more
            // is queued for it.
            const int error = errno;
            if (!dropped_.exchange(true))
                server_.log("client " + std::to_string(id_) + ": send failed: " + std::strerror(error));
            shutdown();
            return false;
        }
        p += sent;
        left -= static_cast<size_t>(sent);
    }
    return true;
}

void ServerConnection::stopWriter() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
        queue_.clear();
        queuedBytes_ = 0;
    }
    queueWake_.notify_all();
    // A write waiting on the socket ends at once: the socket is shut down first (and, the
    // connection being over, its failure is not reported).
    dropped_ = true;
    shutdown();
    if (writer_.joinable()) writer_.join();
}

void ServerConnection::drop(const std::string& why) {
    if (dropped_.exchange(true)) return;
    server_.log("client " + std::to_string(id_) + ": disconnected: " + why);
    shutdown();
}

void ServerConnection::shutdown() {
    ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace localserver
