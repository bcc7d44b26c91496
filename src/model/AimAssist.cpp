/*
 * Takes the server's answers to aim requests into class state. onData reads the header, matches it
 * to the waiting request, then follows the status: 0 stores a refusal with its deadline, 1 stores
 * paths and hit points, and other values mark the preview unsupported. Whoever sends a request has
 * to set pendingReq and pendingAim, since an accepted answer takes its aim from there.
 */
#include "model/AimAssist.h"

#include <string>
#include <utility>

#include "CLib/mSystem.h"
#include "codec/CodecError.h"
#include "codec/DataInputStream.h"

int32_t AimAssist::pendingReq = -1;
AimAssist::Aim AimAssist::pendingAim;
AimAssist::Aim AimAssist::aim;
std::vector<std::vector<int16_t>> AimAssist::paths;
std::vector<std::vector<int16_t>> AimAssist::hits;
bool AimAssist::unsupported = false;
int64_t AimAssist::refusedUntil = 0;
std::string AimAssist::note;
int64_t AimAssist::noteUntil = 0;

namespace {

// A count the server sends before a table: refused when negative or when the payload cannot hold
// that many points of four bytes.
int32_t pointCount(codec::DataInputStream& in, int32_t n) {
    if (n < 0 || static_cast<uint64_t>(n) * 4 > in.available())
        throw codec::CodecError("aim preview count " + std::to_string(n));
    return n;
}

// n points, each [S x][S y], as one array of x, y pairs.
std::vector<int16_t> readPoints(codec::DataInputStream& in, int32_t n) {
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(pointCount(in, n)) * 2);
    for (int32_t i = 0; i < n; ++i) {
        out.push_back(in.readShort());
        out.push_back(in.readShort());
    }
    return out;
}

}  // namespace

void AimAssist::onData(codec::DataInputStream& in) {
    try {
        const int8_t req = in.readByte();
        const int8_t status = in.readByte();
        std::string text = in.readUTF();
        // A late or repeated answer ends here without touching the state, because the first match
        // clears pendingReq.
        if (pendingReq < 0 || req != pendingReq) return;
        pendingReq = -1;
        if (status == 0) {
            const int64_t now = mSystem::currentTimeMillis();
            // A refusal leaves aim, paths and hits from the last answer in place.
            refusedUntil = now + REFUSAL_MS;
            if (!text.empty()) {
                note = std::move(text);
                noteUntil = now + NOTE_MS;
            }
            return;
        }
        if (status != 1) {
            aim = pendingAim;
            unsupported = true;
            paths.clear();
            hits.clear();
            return;
        }
        // The whole answer is read before any of it is kept.
        const int32_t n = in.readByte();
        if (n < 0) throw codec::CodecError("aim preview path count " + std::to_string(n));
        std::vector<std::vector<int16_t>> newPaths, newHits;
        for (int32_t i = 0; i < n; ++i) {
            newPaths.push_back(readPoints(in, in.readShort()));
            // Path lengths are shorts but hit counts are signed bytes, so a count sent as 200
            // reads as -56 and is refused.
            newHits.push_back(readPoints(in, in.readByte()));
        }
        aim = pendingAim;
        unsupported = false;
        paths = std::move(newPaths);
        hits = std::move(newHits);
    } catch (...) {
        // The answer is stored only after its last read, so a truncated message leaves the
        // previous paths intact.
        pendingReq = -1;
        throw;
    }
}

void AimAssist::resetAll() {
    pendingReq = -1;
    pendingAim = {};
    aim = {};
    paths.clear();
    hits.clear();
    unsupported = false;
    refusedUntil = 0;
    note.clear();
    noteUntil = 0;
}
