#pragma once
// The server's aim preview: the answer to a request that asked the server where a shot at a given
// aim would fly (message -69). An answer is taken only when it carries the number of the request
// that waits (`pendingReq`); it then keeps the paths and hit points the server computed, a refusal
// for a minute, or the mark that the server has no preview. Nothing in the client sends the
// request or draws the answer, so the kept answer is state only.
//
// All class state; render thread only. resetAll() restores the start values.

#include <cstdint>
#include <string>
#include <vector>

namespace codec {
class DataInputStream;
}

class AimAssist {
public:
    // The aim a request asked about.
    struct Aim {
        int32_t bullet = 0;
        int32_t x = 0, y = 0;
        int32_t angle = 0;
        int32_t windX = 0, windY = 0;
        bool operator==(const Aim&) const = default;
    };

    // How long a refusal (status 0) holds, and how long its note is kept.
    static constexpr int64_t REFUSAL_MS = 60000;
    static constexpr int64_t NOTE_MS = 5000;

    // The number of the request that waits for its answer, -1 when none; and what it asked about.
    static int32_t pendingReq;
    static Aim pendingAim;

    // The last answer taken: the aim it answers, its paths (x, y pairs one after another) and the
    // hit points of each path (likewise).
    static Aim aim;
    static std::vector<std::vector<int16_t>> paths;
    static std::vector<std::vector<int16_t>> hits;
    // The server answered that it has no preview for that aim.
    static bool unsupported;
    // A refusal holds until this wall-clock time (ms; 0 none); its note shows until noteUntil.
    static int64_t refusedUntil;
    static std::string note;
    static int64_t noteUntil;

    // Reads one answer: [request number][status][text], then with status 1 the paths. A failure
    // while reading forgets the waiting request and is thrown on.
    static void onData(codec::DataInputStream& in);

    static void resetAll();
};
