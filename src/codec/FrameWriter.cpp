/*
 * Lays out a frame in one buffer, in the byte order FrameReader expects. Each call with a
 * scrambler advances its index, so frames must be sent in the order they were built.
 */
#include "codec/FrameWriter.h"

#include "codec/CodecError.h"
#include "codec/FrameReader.h"
#include "codec/Scrambler.h"

namespace codec {

std::vector<uint8_t> FrameWriter::frame(int8_t command, const std::vector<uint8_t>& payload,
                                        Scrambler* scrambler) {
    if (payload.size() > kMaxPayload) throw CodecError("frame payload above 65535 bytes");
    std::vector<uint8_t> out;
    out.reserve(3 + payload.size());
    out.push_back(static_cast<uint8_t>(command));
    // High byte first: a payload of 300 bytes gives 01 2C.
    out.push_back(static_cast<uint8_t>(payload.size() >> 8));
    out.push_back(static_cast<uint8_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    // One pass over the finished buffer spends key bytes in wire order: command, length, payload.
    if (scrambler) scrambler->apply(out.data(), out.size());
    return out;
}

std::vector<uint8_t> FrameWriter::bulkFrame(int8_t command, const std::vector<uint8_t>& payload,
                                            Scrambler* scrambler) {
    if (payload.empty() || payload.size() > static_cast<size_t>(FrameReader::kMaxBulkLength))
        throw CodecError("bulk payload must hold 1 byte to 16 MiB");
    const auto length = static_cast<uint32_t>(payload.size());
    std::vector<uint8_t> out;
    out.reserve(5 + payload.size());
    // The index moves by one whatever the payload size, matching the reader.
    out.push_back(scrambler ? scrambler->apply(static_cast<uint8_t>(command))
                            : static_cast<uint8_t>(command));
    // Shifts 24, 16, 8, 0: 70000 becomes 00 01 11 70.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(length >> shift));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

}  // namespace codec
