#pragma once
// A minimal game client for driving the local server in tests: a blocking loopback socket, the key
// exchange, scrambled frames both ways with the shared codec, and reads that give up after the
// tests' thread wait (so a missing answer fails the test instead of hanging it). No game classes
// involved.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SocketStream.h"
#include "codec/DataInputStream.h"
#include "codec/Frame.h"
#include "codec/FrameReader.h"
#include "codec/FrameWriter.h"
#include "codec/Scrambler.h"
#include "network/Message.h"
#include "support/ThreadWait.h"

namespace testing_client {

class ScriptedClient {
public:
    // `receiveBuffer`, when above 0, shrinks the socket's receive buffer (a client that stops
    // reading then fills up after a few frames).
    explicit ScriptedClient(int port, int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval timeout{static_cast<time_t>(vk2test::kThreadWait.count()), 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error(std::string("cannot connect: ") + std::strerror(errno));
        connectedAt_ = std::chrono::steady_clock::now();
        write(codec::FrameWriter::frame(-27, {}, nullptr));
        localserver::SocketInputStream in(fd_);
        codec::Frame key;
        if (codec::FrameReader(false).read(in, nullptr, key) != codec::FrameReader::Status::Ok ||
            key.command != -27)
            throw std::runtime_error("no key answer");
        const auto k = codec::Scrambler::keyFromAnswer(key.payload);
        if (!k) throw std::runtime_error("bad key answer");
        read_.emplace(*k);
        write_.emplace(*k);
    }
    ~ScriptedClient() { close(); }
    ScriptedClient(const ScriptedClient&) = delete;
    ScriptedClient& operator=(const ScriptedClient&) = delete;

    // When the connection was made, before the key request was sent.
    std::chrono::steady_clock::time_point connectedAt() const { return connectedAt_; }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    void send(int8_t command, const std::function<void(codec::DataOutputStream&)>& payload = {}) {
        Message m(command);
        if (payload) payload(*m.writer());
        write(codec::FrameWriter::frame(command, m.getData(), &*write_));
    }

    // The next frame from the server, or nullopt when none comes within the time-out.
    std::optional<codec::Frame> next() {
        localserver::SocketInputStream in(fd_);
        codec::Frame f;
        try {
            if (codec::FrameReader(true).read(in, &*read_, f) != codec::FrameReader::Status::Ok)
                return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return f;
    }

    // True when the server has closed the connection (and no byte is left to read); false when
    // bytes wait or nothing came within the time-out.
    bool closedByServer() {
        uint8_t b;
        return ::recv(fd_, &b, 1, MSG_PEEK) == 0;
    }

    // Reads until a frame with `command` arrives; the frames before it are kept in `skipped`.
    codec::Frame waitFor(int8_t command) {
        while (auto f = next()) {
            if (f->command == command) return *f;
            skipped.push_back(*f);
        }
        throw std::runtime_error("no message " + std::to_string(command));
    }

    // Sends the login request (command 1); the answer (3 accepted, 4 refused) is the caller's.
    void sendLogin(const std::string& name, const std::string& password,
                   const std::string& version = "2.0-zu12") {
        send(1, [&](codec::DataOutputStream& o) {
            o.writeUTF(name);
            o.writeUTF(password);
            o.writeUTF(version);
        });
    }

    // Logs in and waits for the acceptance; returns the player id it carries.
    int32_t logIn(const std::string& name, const std::string& password,
                  const std::string& version = "2.0-zu12") {
        sendLogin(name, password, version);
        codec::DataInputStream in(waitFor(3).payload);
        return in.readInt();
    }

    // Registers `name` with the password "pw-" + name, then logs in with it; returns the player id.
    int32_t registerAndLogIn(const std::string& name) {
        send(121, [&](codec::DataOutputStream& o) {
            o.writeUTF(name);
            o.writeUTF("");
            o.writeUTF("pw-" + name);
        });
        waitFor(-101);
        return logIn(name, "pw-" + name);
    }

    // Joins board `board` of area `area`, which has no password.
    void joinBoard(int8_t area, int8_t board) {
        send(8, [&](codec::DataOutputStream& o) {
            o.writeByte(area);
            o.writeByte(board);
            o.writeUTF("");
        });
        waitFor(8);
    }

    std::vector<codec::Frame> skipped;

private:
    void write(const std::vector<uint8_t>& bytes) {
        localserver::SocketOutputStream(fd_).write(bytes.data(), bytes.size());
    }

    int fd_ = -1;
    std::chrono::steady_clock::time_point connectedAt_;
    std::optional<codec::Scrambler> read_, write_;
};

}  // namespace testing_client
