/*
 * Turns one shot between the message's bytes and a ShotPath value, in both directions. decode()
 * reads a header, then every path through readPath(), then an optional super point; encode() walks
 * the same fields in the same order, so a change to one needs its twin in the other. The mode and
 * kind bytes read early decide the layout of what follows, since the message carries no field
 * lengths. Bad counts end in codec::CodecError, which leaves decode() without a result.
 */
#include "network/ShotPath.h"

#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"

namespace {

void require(bool ok, const char* what) {
    if (!ok) throw codec::CodecError(std::string("shot: ") + what);
}

// One path of n points in the shot's mode; for the beam in mode 0 the last point is absolute and
// followed by the beam step, whose read failure is only logged.
void readPath(codec::DataInputStream& in, ShotPath& shot, std::vector<int16_t>& px, std::vector<int16_t>& py,
              int32_t n) {
    // The fewest bytes n points take in this mode (a beam's cut-short end is tolerated, so it is
    // not counted): more points than the message can hold are refused before any is allocated.
    const bool beam = shot.mode == 0 && shot.kind == ShotPath::KIND_BEAM && n >= 2;
    // Five points in mode 0 need 4 + 2 * 4 = 12 bytes, as a beam 4 + 2 * 3 = 10. Zero points need
    // their own case: n - 1 would wrap as size_t, the sum would come to 2, and an empty path that
    // ends the message would be refused.
    const size_t needed = shot.mode == 1   ? size_t(4) * size_t(n)
                          : shot.mode != 0 ? 0
                          : n == 0         ? 0
                          : beam           ? 4 + size_t(2) * size_t(n - 2)
                                           : 4 + size_t(2) * size_t(n - 1);
    require(in.available() >= needed, "more points than the message holds");
    // The zeros matter: they are the whole result in an unknown mode, and they stand in for a
    // beam's last point when its end cannot be read.
    px.assign(static_cast<size_t>(n), 0);
    py.assign(static_cast<size_t>(n), 0);
    if (shot.mode == 1) {
        for (int32_t j = 0; j < n; ++j) {
            px[j] = in.readShort();
            py[j] = in.readShort();
        }
        return;
    }
    // An unknown mode sends no points: the path stays at (0, 0). A path of no points has none.
    if (shot.mode != 0 || n == 0) return;
    px[0] = in.readShort();
    py[0] = in.readShort();
    const int32_t steps = beam ? n - 1 : n;
    for (int32_t j = 1; j < steps; ++j) {
        // Each step builds on the point before it, and the x byte comes before the y byte; the
        // cast wraps the sum, so 32767 plus 1 becomes -32768.
        px[j] = static_cast<int16_t>(px[j - 1] + in.readByte());
        py[j] = static_cast<int16_t>(py[j - 1] + in.readByte());
    }
    if (!beam) return;
    try {
        px[n - 1] = in.readShort();
        py[n - 1] = in.readShort();
        // Locals hold the step until both bytes are in, so dXLaser and dYLaser are set together or
        // not at all. With several beam paths the last step read wins.
        int32_t dx = in.readByte();
        int32_t dy = in.readByte();
        ShotPath::doubleBeamStep(dx, dy);
        shot.dXLaser = dx;
        shot.dYLaser = dy;
    } catch (const codec::CodecError&) {
        base::Log::out("error");
    }
}

}  // namespace

void ShotPath::doubleBeamStep(int32_t& dx, int32_t& dy) {
    // Zero would never reach 15 and the loop would not end. Otherwise (4, -3) becomes (8, -6),
    // then (16, -12), which keeps the direction.
    if (dx == 0) return;
    while (std::abs(dx) < 15) {
        dx *= 2;
        dy *= 2;
    }
}

ShotPath ShotPath::decode(codec::DataInputStream& in, const std::function<void(int8_t)>& onShooter) {
    ShotPath shot;
    shot.mode = in.readByte();
    shot.critical = in.readByte();
    shot.shooter = in.readByte();
    if (onShooter) onShooter(shot.shooter);
    shot.kind = in.readByte();
    shot.x = in.readShort();
    shot.y = in.readShort();
    shot.angle = in.readShort();
    // From here the kind picks the fields; a kind moved between these predicates would shift every
    // later read. Fields not sent keep their defaults, and the two optionals stay empty.
    if (hasForce2(shot.kind)) shot.force2 = in.readByte();
    if (hasAngleAndForce(shot.kind)) {
        shot.bmAngle = in.readByte();
        shot.bmForce = in.readByte();
    } else if (hasAngleOnly(shot.kind)) {
        shot.bmAngle = in.readByte();
        base::Log::out("ANGLE= " + std::to_string(*shot.bmAngle));
    }
    shot.numShoot = in.readByte();
    const int32_t nOrbit = in.readByte();
    // Every path takes at least its two-byte point count.
    require(nOrbit >= 0, "negative path count");
    require(in.available() >= size_t(2) * size_t(nOrbit), "more paths than the message holds");
    shot.pathX.resize(static_cast<size_t>(nOrbit));
    shot.pathY.resize(static_cast<size_t>(nOrbit));
    shot.hitX.resize(static_cast<size_t>(nOrbit));
    shot.hitY.resize(static_cast<size_t>(nOrbit));
    for (int32_t i = 0; i < nOrbit; ++i) {
        const int32_t n = in.readShort();
        require(n >= 0, "negative point count");
        readPath(in, shot, shot.pathX[i], shot.pathY[i], n);
        if (shot.kind == KIND_HIT_LIST) {
            const int32_t m = in.readByte();
            require(m >= 0, "negative hit count");
            require(in.available() >= size_t(4) * size_t(m), "more hits than the message holds");
            std::vector<int16_t> hx(static_cast<size_t>(m)), hy(static_cast<size_t>(m));
            for (int32_t k = 0; k < m; ++k) {
                hx[k] = in.readShort();
                hy[k] = in.readShort();
            }
            shot.hitX[i] = std::move(hx);
            shot.hitY[i] = std::move(hy);
        }
    }
    shot.superKind = in.readByte();
    if (shot.superKind == 1 || shot.superKind == 2) {
        shot.superX = in.readShort();
        shot.superY = in.readShort();
    }
    return shot;
}

void ShotPath::encode(codec::DataOutputStream& out) const {
    // This check precedes the first byte, but the per-path checks below run after output has
    // begun: after such a throw, out holds the start of a shot.
    require(pathX.size() == pathY.size() && pathX.size() <= 127, "paths unpaired or too many");
    out.writeByte(mode);
    out.writeByte(critical);
    out.writeByte(shooter);
    out.writeByte(kind);
    out.writeShort(x);
    out.writeShort(y);
    out.writeShort(angle);
    if (hasForce2(kind)) out.writeByte(force2);
    if (hasAngleAndForce(kind)) {
        out.writeByte(bmAngle.value_or(0));
        out.writeByte(bmForce.value_or(0));
    } else if (hasAngleOnly(kind)) {
        out.writeByte(bmAngle.value_or(0));
    }
    out.writeByte(numShoot);
    out.writeByte(static_cast<int32_t>(pathX.size()));
    for (size_t i = 0; i < pathX.size(); ++i) {
        const auto& px = pathX[i];
        const auto& py = pathY[i];
        require(px.size() == py.size() && px.size() <= 32767, "path unpaired or too long");
        const auto n = static_cast<int32_t>(px.size());
        out.writeShort(n);
        if (mode == 1) {
            for (int32_t j = 0; j < n; ++j) {
                out.writeShort(px[j]);
                out.writeShort(py[j]);
            }
        } else if (mode == 0 && n > 0) {
            out.writeShort(px[0]);
            out.writeShort(py[0]);
            const bool beam = kind == KIND_BEAM && n >= 2;
            const int32_t steps = beam ? n - 1 : n;
            for (int32_t j = 1; j < steps; ++j) {
                // A step must fit -128 to 127 to survive: 200 is read back as -56. A wrapped pair
                // is fine: from 32767 to -32768 the low byte of the difference is 1.
                out.writeByte(px[j] - px[j - 1]);
                out.writeByte(py[j] - py[j - 1]);
            }
            if (beam) {
                out.writeShort(px[n - 1]);
                out.writeShort(py[n - 1]);
                out.writeByte(dXLaser.value_or(0));
                out.writeByte(dYLaser.value_or(0));
            }
        }
        if (kind == KIND_HIT_LIST) {
            // A missing or absent list is sent as count 0. The conditional yields a temporary
            // vector, which the reference keeps alive for the rest of the block.
            const auto& hx = hitX.size() > i && hitX[i] ? *hitX[i] : std::vector<int16_t>{};
            const auto& hy = hitY.size() > i && hitY[i] ? *hitY[i] : std::vector<int16_t>{};
            require(hx.size() == hy.size() && hx.size() <= 127, "hit list unpaired or too long");
            out.writeByte(static_cast<int32_t>(hx.size()));
            for (size_t k = 0; k < hx.size(); ++k) {
                out.writeShort(hx[k]);
                out.writeShort(hy[k]);
            }
        }
    }
    out.writeByte(superKind);
    if (superKind == 1 || superKind == 2) {
        out.writeShort(superX);
        out.writeShort(superY);
    }
}
