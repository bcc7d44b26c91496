#pragma once
// Reads protocol frames from a byte stream. An ordinary frame is [command][length: 2 bytes, high
// first][payload]; once the key is known every one of its bytes is unscrambled. A server also
// sends bulk frames for the commands -120 (big equipment image), 90 (data pack) and -67 (VIP
// effect pack): [command][length: signed 4 bytes, big-endian][payload], where only the command
// byte is scrambled and so only it moves the read index. Frames sent by a client are always
// ordinary, so a reader on the server side is made without bulk frames.
//
// A bulk length below 1 or above kMaxBulkLength is refused rather than allocated: the peer is
// broken or hostile and the connection counts as lost. Used by one thread at a time (a
// connection's receiver thread); the reader keeps no state between frames.

#include <cstddef>
#include <cstdint>

#include "codec/Frame.h"

namespace codec {

class InputStream;
class Scrambler;

class FrameReader {
public:
    // The largest bulk payload accepted: 16 MiB, far above any data pack or image.
    static constexpr int32_t kMaxBulkLength = 16 * 1024 * 1024;

    enum class Status {
        Ok,         // a whole frame was read
        End,        // the stream ended, before or inside a frame (a partial frame is dropped)
        BadLength,  // a bulk frame announced a length below 1 or above kMaxBulkLength
    };

    explicit FrameReader(bool bulkFrames) : bulkFrames_(bulkFrames) {}

    // True for the three commands a server sends as bulk frames.
    static bool isBulkCommand(int8_t command) { return command == -120 || command == 90 || command == -67; }

    // Reads one frame into `out`. `scrambler` is null until the key is known. Throws IOError when
    // the stream fails (a socket error), as the stream does.
    Status read(InputStream& in, Scrambler* scrambler, Frame& out) const;

private:
    bool bulkFrames_;
};

}  // namespace codec
