#pragma once
// Builds the bytes of one protocol frame, ready to be written to a socket in one piece. Ordinary
// frames: [command][length: 2 bytes, high first][payload], every byte scrambled once the key is
// known. Bulk frames (sent by a server only): [command][length: signed 4 bytes][payload], of which
// only the command byte is scrambled. Stateless apart from the scrambler passed in; any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codec {

class Scrambler;

class FrameWriter {
public:
    // The largest payload of an ordinary frame (its length field has 16 bits).
    static constexpr size_t kMaxPayload = 65535;

    // An ordinary frame. `scrambler` is null before the key exchange. Throws CodecError when the
    // payload exceeds kMaxPayload (nothing is scrambled then, so the index stays in step).
    static std::vector<uint8_t> frame(int8_t command, const std::vector<uint8_t>& payload,
                                      Scrambler* scrambler);

    // A bulk frame; throws CodecError for an empty payload or one above FrameReader::kMaxBulkLength,
    // which the client would refuse.
    static std::vector<uint8_t> bulkFrame(int8_t command, const std::vector<uint8_t>& payload,
                                          Scrambler* scrambler);
};

}  // namespace codec
