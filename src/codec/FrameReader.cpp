/*
 * Reads one frame per call in wire order: command, length, payload. The command picks the layout,
 * and with it the length's width and whether the scrambler runs over the rest. The scrambler's
 * index carries over between frames, so its calls must follow the order of the bytes on the wire.
 */
#include "codec/FrameReader.h"

#include "codec/InputStream.h"
#include "codec/Scrambler.h"

namespace codec {

namespace {

// Reads exactly n bytes; false when the stream ends first. A payload may arrive in any number of
// pieces.
bool readFully(InputStream& in, uint8_t* dst, size_t n) {
    while (n > 0) {
        const size_t got = in.read(dst, n);
        if (got == 0) return false;
        dst += got;
        n -= got;
    }
    return true;
}

}  // namespace

FrameReader::Status FrameReader::read(InputStream& in, Scrambler* scrambler, Frame& out) const {
    uint8_t command = 0;
    if (!readFully(in, &command, 1)) return Status::End;
    if (scrambler) command = scrambler->apply(command);
    out.command = static_cast<int8_t>(command);
    out.payload.clear();
    // Needs the command already unscrambled; the raw byte would pick the wrong layout.
    out.bulk = bulkFrames_ && isBulkCommand(out.command);

    if (out.bulk) {
        uint8_t len[4];
        if (!readFully(in, len, 4)) return Status::End;
        const int32_t length = static_cast<int32_t>((uint32_t{len[0]} << 24) | (uint32_t{len[1]} << 16) |
                                                    (uint32_t{len[2]} << 8) | uint32_t{len[3]});
        // Checked before the resize, so a negative length such as FF FF FF FF (-1) never becomes a
        // huge size_t.
        if (length < 1 || length > kMaxBulkLength) return Status::BadLength;
        out.payload.resize(static_cast<size_t>(length));
        if (!readFully(in, out.payload.data(), out.payload.size())) return Status::End;
        return Status::Ok;
    }

    uint8_t len[2];
    if (!readFully(in, len, 2)) return Status::End;
    if (scrambler) scrambler->apply(len, 2);
    // Bytes 01 2C give 300; a length of 0 reads nothing and still yields Ok.
    out.payload.resize((size_t{len[0]} << 8) | len[1]);
    if (!readFully(in, out.payload.data(), out.payload.size())) return Status::End;
    if (scrambler) scrambler->apply(out.payload.data(), out.payload.size());
    return Status::Ok;
}

}  // namespace codec
