#pragma once
// One protocol message: a signed command byte and a big-endian payload. An outgoing message
// (built by GameService on the caller's thread) collects its payload through writer(); an incoming
// one (made by the session's receiver thread, or by the data-pack parser over cached bytes) is read
// through reader(), whose reads throw codec::EndOfStream past the end of the payload. A message is
// used by one thread at a time and handed between threads whole (as a shared_ptr).

#include <cstdint>
#include <memory>
#include <vector>

#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"

class Message {
public:
    // An empty message without streams (kept for completeness; nothing builds one).
    Message();
    // An outgoing message; the command keeps its low 8 bits, read as signed.
    explicit Message(int command);
    // An incoming message whose reader starts at the first byte of `data`.
    Message(int8_t command, std::vector<uint8_t> data);

    // A copy of the payload written so far (empty for an incoming message). Still complete after
    // cleanup(), so a message may be queued and cleaned up at once.
    std::vector<uint8_t> getData() const;
    // The payload reader (null for an outgoing message) and writer (null for an incoming one).
    codec::DataInputStream* reader() { return dis.get(); }
    codec::DataOutputStream* writer() { return dos.get(); }
    // Closes the reader and writer where present; stream errors are ignored.
    void cleanup();

    int8_t command = 0;

private:
    std::shared_ptr<codec::ByteArrayOutputStream> os;
    std::unique_ptr<codec::DataOutputStream> dos;
    std::unique_ptr<codec::DataInputStream> dis;
};
