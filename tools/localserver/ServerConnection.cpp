#include "ServerConnection.h"

#include <sys/socket.h>
#include <unistd.h>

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

ServerConnection::ServerConnection(LocalServer& server, int fd, int id) : server_(server), fd_(fd), id_(id) {}

ServerConnection::~ServerConnection() {
    ::close(fd_);
}

void ServerConnection::run() {
    try {
        if (exchangeKey()) {
            SocketInputStream in(fd_);
            const codec::FrameReader reader(false);
            codec::Frame frame;
            while (reader.read(in, &*readScrambler_, frame) == codec::FrameReader::Status::Ok)
                server_.dispatch(*this, frame);
        }
    } catch (const std::exception& e) {
        server_.log("client " + std::to_string(id_) + ": connection error: " + e.what());
    }
    server_.log("client " + std::to_string(id_) + " left");
    server_.left(*this);
    finished_ = true;
}

bool ServerConnection::exchangeKey() {
    SocketInputStream in(fd_);
    codec::Frame frame;
    if (codec::FrameReader(false).read(in, nullptr, frame) != codec::FrameReader::Status::Ok) return false;
    server_.observe(*this, frame);
    if (frame.command != kKeyCommand || !frame.payload.empty()) {
        server_.log("client " + std::to_string(id_) + ": first frame is not a key request (cmd " +
                    std::to_string(frame.command) + "), closing");
        return false;
    }

    std::random_device seed;
    std::mt19937 random(seed());
    const int n =
        std::uniform_int_distribution<int>(1, static_cast<int>(codec::Scrambler::kMaxKeyLength))(random);
    std::vector<uint8_t> answer(1 + static_cast<size_t>(n));
    answer[0] = static_cast<uint8_t>(n);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 1; i <= n; ++i) answer[static_cast<size_t>(i)] = static_cast<uint8_t>(byte(random));
    const auto key = codec::Scrambler::deriveKey(answer.data() + 1, static_cast<size_t>(n));

    {
        // The answer leaves unscrambled, and nothing scrambled may leave before it.
        std::lock_guard lock(writeMutex_);
        writeBytes(codec::FrameWriter::frame(kKeyCommand, answer, nullptr));
        writeScrambler_.emplace(key);
    }
    readScrambler_.emplace(key);
    server_.log("client " + std::to_string(id_) + ": key exchange done");
    return true;
}

void ServerConnection::send(const Message& message) {
    send(message.command, message.getData());
}

void ServerConnection::send(int8_t command, const std::vector<uint8_t>& payload) {
    try {
        std::lock_guard lock(writeMutex_);
        writeBytes(
            codec::FrameWriter::frame(command, payload, writeScrambler_ ? &*writeScrambler_ : nullptr));
    } catch (const std::exception& e) {
        server_.log("client " + std::to_string(id_) + ": send " + std::to_string(command) +
                    " failed: " + e.what());
    }
}

void ServerConnection::sendBulk(int8_t command, const std::vector<uint8_t>& payload) {
    try {
        std::lock_guard lock(writeMutex_);
        writeBytes(
            codec::FrameWriter::bulkFrame(command, payload, writeScrambler_ ? &*writeScrambler_ : nullptr));
    } catch (const std::exception& e) {
        server_.log("client " + std::to_string(id_) + ": bulk " + std::to_string(command) +
                    " failed: " + e.what());
    }
}

void ServerConnection::writeBytes(const std::vector<uint8_t>& bytes) {
    SocketOutputStream(fd_).write(bytes.data(), bytes.size());
}

void ServerConnection::shutdown() {
    ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace localserver
