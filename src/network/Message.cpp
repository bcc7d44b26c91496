/*
 * Pairs a command byte with either a growing output buffer or a reader over received bytes, never
 * both.
 */
#include "network/Message.h"

#include "codec/CodecError.h"
#include "codec/Java.h"

Message::Message() = default;

// dos writes into the buffer that os also holds, which lets getData() copy the payload. Command
// 200 becomes -56.
Message::Message(int command)
    : command(java::i2b(command)),
      os(std::make_shared<codec::ByteArrayOutputStream>()),
      dos(std::make_unique<codec::DataOutputStream>(os)) {}

Message::Message(int8_t command, std::vector<uint8_t> data)
    : command(command), dis(std::make_unique<codec::DataInputStream>(std::move(data))) {}

std::vector<uint8_t> Message::getData() const {
    return os ? os->toByteArray() : std::vector<uint8_t>{};
}

void Message::cleanup() {
    try {
        if (dis) dis->close();
        if (dos) dos->close();
    } catch (const codec::CodecError&) {
        // Closing in-memory streams cannot lose data; nothing to report.
    }
}
