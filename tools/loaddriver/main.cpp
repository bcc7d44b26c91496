// A crowd for the local server, run by hand: starts vk2server on a free loopback port (or uses one
// already running), then N clients connect at the same moment, each does the key exchange,
// registers an account and logs in, and keeps pinging (the keep-alive 42) until every client is
// done and a few seconds more; ten players logged in beforehand ping every 50 ms all along. Prints
// how long connecting took and the key-answer times (both counted from the connect call, so a slow
// accept queue is told apart from a slow answer), the login latency distribution, the ping round
// trips (p50, p99, max) of the crowd and of the players already in, and the server's peak memory.
//
//   vk2loaddriver [--clients N] [--logins 0|1] [--server PATH] [--port N] [--pid PID] [--settle SECONDS]
//   vk2loaddriver --rooms N [--seconds S] (--server PATH | --port N [--pid PID])
//
// --logins 0: the crowd only does the key exchange and pings, without registering or logging in;
// the key answers of that crowd are the baseline of the machine and this driver for the others.
//
// With --server it starts that program (with --boards-per-area 127, enough boards to seat the
// crowd, and for --rooms as many areas as its rooms need); with --port and --pid it drives a server
// already running.
//
// --rooms: N owners each open a room of their own on a board of the areas the server lists (the
// boss area's aside), seat two computer players ("bot 2") and start;
// they skip their own turns and report every shot's playback at once, and start again when a battle
// ends, so N battles of bots run all along. Meanwhile ten other players ask for a board list every
// 50 ms for S seconds (default 20): the board-list answer times (p50, p99, max) show whether the
// lobby waits behind the battles. The server this driver starts for it hashes passwords at the least
// cost (--light-hashes), so that the thousand logins before the measure take seconds.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TcpListener.h"
#include "support/ScriptedClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// The boards of each area of the server this driver starts, and the level of the boss area.
constexpr int kBoardsPerArea = 127;
constexpr int kBossLevel = 5;

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Results {
    std::mutex mutex;
    std::vector<double> connectMs, keyMs, loginMs, pingMs, watchPingMs;
    int failed = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())))];
}

void report(const char* what, const std::vector<double>& v) {
    std::printf("%-14s n=%-6zu p50=%8.1f ms  p90=%8.1f ms  p99=%8.1f ms  max=%8.1f ms\n", what, v.size(),
                percentile(v, 50), percentile(v, 90), percentile(v, 99),
                v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
}

long peakKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int freePort() {
    localserver::TcpListener probe;
    probe.open("127.0.0.1", 0);
    return probe.port();
}

// Waits for `command` however long the server's hashing queue takes (the scripted client gives up
// on a read after 5 s; a login at the back of a crowd of 500 waits longer).
void waitPatiently(testing_client::ScriptedClient& c, int8_t command) {
    for (int attempt = 0;; ++attempt) {
        try {
            c.waitFor(command);
            return;
        } catch (const std::runtime_error&) {
            if (attempt == 239) throw;
        }
    }
}

// Registers `name` (password "pw-" + name) and logs in with it, waiting for each answer.
void registerAndLogIn(testing_client::ScriptedClient& c, const std::string& name) {
    c.send(121, [&](codec::DataOutputStream& o) {
        o.writeUTF(name);
        o.writeUTF("");
        o.writeUTF("pw-" + name);
    });
    waitPatiently(c, -101);
    c.send(1, [&](codec::DataOutputStream& o) {
        o.writeUTF(name);
        o.writeUTF("pw-" + name);
        o.writeUTF("2.0-zu12");
    });
    waitPatiently(c, 3);
}

// Pings (42) with `pause` between answers until `stop` is set; the round-trip times in ms.
std::vector<double> pingUntil(testing_client::ScriptedClient& c, const std::atomic<bool>& stop,
                              std::chrono::milliseconds pause) {
    std::vector<double> pings;
    while (!stop) {
        const auto p = Clock::now();
        c.send(42, [](codec::DataOutputStream& o) { o.writeInt(1); });
        c.waitFor(42);
        pings.push_back(millisSince(p));
        std::this_thread::sleep_for(pause);
    }
    return pings;
}

void client(int index, int port, bool logIn, Clock::time_point startAt, std::atomic<int>& done,
            const std::atomic<bool>& stop, Results& results) {
    std::this_thread::sleep_until(startAt);
    const auto t0 = Clock::now();
    try {
        testing_client::ScriptedClient c(port);
        {
            std::lock_guard lock(results.mutex);
            results.keyMs.push_back(millisSince(t0));
            results.connectMs.push_back(
                std::chrono::duration<double, std::milli>(c.connectedAt() - t0).count());
        }
        if (logIn) {
            const auto t1 = Clock::now();
            registerAndLogIn(c, "crowd" + std::to_string(index));
            const double login = millisSince(t1);
            std::lock_guard lock(results.mutex);
            results.loginMs.push_back(login);
        }
        ++done;
        const std::vector<double> pings = pingUntil(c, stop, std::chrono::milliseconds(100));
        std::lock_guard lock(results.mutex);
        results.pingMs.insert(results.pingMs.end(), pings.begin(), pings.end());
    } catch (const std::exception& e) {
        std::lock_guard lock(results.mutex);
        ++results.failed;
        ++done;
        std::fprintf(stderr, "client %d: %s\n", index, e.what());
    }
}

// A player already in the game while the crowd arrives: pings every 50 ms until told to stop.
void observer(int index, int port, const std::atomic<bool>& stop, Results& results) {
    try {
        testing_client::ScriptedClient c(port);
        registerAndLogIn(c, "watch" + std::to_string(index));
        const std::vector<double> pings = pingUntil(c, stop, std::chrono::milliseconds(50));
        std::lock_guard lock(results.mutex);
        results.watchPingMs.insert(results.watchPingMs.end(), pings.begin(), pings.end());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "observer %d: %s\n", index, e.what());
    }
}

// A board of the lobby: its area and its id.
struct Board {
    int8_t area;
    int8_t board;
};

// The boards of the areas the server lists (6), the boss area's left out: an area's free boards
// are all of them before anyone sits.
std::vector<Board> listedBoards(int port) {
    testing_client::ScriptedClient c(port);
    registerAndLogIn(c, "lister");
    c.send(6, [](codec::DataOutputStream& o) { o.writeByte(0); });
    const codec::Frame list = c.waitFor(6);
    codec::DataInputStream in(list.payload);
    std::vector<Board> boards;
    while (in.available() >= 4) {
        const int8_t area = in.readByte();
        const int free = in.readByte();
        in.readByte();  // boards with players
        if (in.readByte() == kBossLevel) continue;
        for (int b = 0; b < free; ++b) boards.push_back({area, static_cast<int8_t>(b)});
    }
    return boards;
}

// An owner of a room of bots: joins its board, seats two bots and starts; then skips its turns,
// reports each shot's playback and starts again after each battle, until told to stop.
void roomOwner(int index, Board board, int port, const std::atomic<bool>& stop, std::atomic<int>& seated,
               std::atomic<int>& failed, std::atomic<int>& battles) {
    bool sat = false;
    try {
        testing_client::ScriptedClient c(port);
        registerAndLogIn(c, "owner" + std::to_string(index));
        c.joinBoard(board.area, board.board);
        c.send(9, [](codec::DataOutputStream& o) { o.writeUTF("bot 2"); });
        ++seated;
        sat = true;
        auto lastPoke = Clock::now() - std::chrono::seconds(1);
        while (!stop) {
            if (Clock::now() - lastPoke > std::chrono::milliseconds(500)) {
                c.send(20);  // start (refused while a battle runs)
                c.send(49);  // skip the turn (nothing when it is not ours)
                lastPoke = Clock::now();
            }
            const auto f = c.next();
            if (!f) continue;
            if (f->command == 22) c.send(79);  // the shot's playback is over at once
            if (f->command == 20) ++battles;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "owner %d: %s\n", index, e.what());
        // An owner who never sat is not waited for.
        if (!sat) ++failed;
    }
}

// A player in the lobby asking for the first area's board list every 50 ms; the answer times in ms.
void boardListAsker(int index, int port, const std::atomic<bool>& stop, Results& results) {
    try {
        testing_client::ScriptedClient c(port);
        registerAndLogIn(c, "asker" + std::to_string(index));
        std::vector<double> times;
        while (!stop) {
            const auto t = Clock::now();
            c.send(7, [](codec::DataOutputStream& o) { o.writeByte(1); });
            c.waitFor(7);
            times.push_back(millisSince(t));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::lock_guard lock(results.mutex);
        results.watchPingMs.insert(results.watchPingMs.end(), times.begin(), times.end());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asker %d: %s\n", index, e.what());
    }
}

int runRooms(int rooms, int port, int seconds) {
    const std::vector<Board> boards = listedBoards(port);
    if (boards.size() < static_cast<size_t>(rooms)) {
        std::fprintf(stderr, "the server lists %zu boards outside the boss area, fewer than %d rooms\n",
                     boards.size(), rooms);
        return 2;
    }
    std::atomic<bool> stop{false};
    std::atomic<int> seated{0}, failed{0}, battles{0};
    std::vector<std::thread> owners;
    for (int i = 0; i < rooms; ++i)
        owners.emplace_back(roomOwner, i, boards[static_cast<size_t>(i)], port, std::cref(stop),
                            std::ref(seated), std::ref(failed), std::ref(battles));
    while (seated + failed < rooms) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The battles under way before the lobby is measured.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Results results;
    std::atomic<bool> stopAsking{false};
    std::vector<std::thread> askers;
    for (int i = 0; i < 10; ++i)
        askers.emplace_back(boardListAsker, i, port, std::cref(stopAsking), std::ref(results));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stopAsking = true;
    for (std::thread& t : askers) t.join();
    stop = true;
    for (std::thread& t : owners) t.join();
    std::printf("%d rooms of bots (%d owners failed), %d battles started\n", rooms, failed.load(),
                battles.load());
    report("board list", results.watchPingMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 500, port = 0, pid = -1, settle = 3, rooms = 0, seconds = 20, logins = 1;
    std::string server;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i], value = argv[i + 1];
        if (opt == "--clients")
            clients = std::atoi(value.c_str());
        else if (opt == "--server")
            server = value;
        else if (opt == "--port")
            port = std::atoi(value.c_str());
        else if (opt == "--pid")
            pid = std::atoi(value.c_str());
        else if (opt == "--logins")
            logins = std::atoi(value.c_str());
        else if (opt == "--settle")
            settle = std::atoi(value.c_str());
        else if (opt == "--rooms")
            rooms = std::atoi(value.c_str());
        else if (opt == "--seconds")
            seconds = std::atoi(value.c_str());
        else {
            std::fprintf(stderr, "unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (!server.empty()) {
        port = freePort();
        pid = ::fork();
        if (pid == 0) {
            const std::string p = std::to_string(port);
            // One row: the server listens on that port alone.
            const std::string boards = std::to_string(kBoardsPerArea);
            std::vector<const char*> args = {
                server.c_str(), "--port", p.c_str(), "--server-row",      "0",
                "--http-port",  "-1",     "--quiet", "--boards-per-area", boards.c_str()};
            // The rooms' run measures battles and the lobby, not the hashing of a thousand logins;
            // its rooms need areas enough for one board each.
            const std::string areas =
                std::to_string(std::max(6, (rooms + kBoardsPerArea - 1) / kBoardsPerArea));
            if (rooms > 0) {
                args.push_back("--light-hashes");
                args.push_back("--areas");
                args.push_back(areas.c_str());
            }
            args.push_back(nullptr);
            ::execv(server.c_str(), const_cast<char* const*>(args.data()));
            std::_Exit(127);
        }
        // Until the server takes connections.
        for (int i = 0; i < 200; ++i) {
            try {
                testing_client::ScriptedClient probe(port);
                break;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    if (port <= 0) {
        std::fprintf(stderr, "usage: vk2loaddriver [--clients N] (--server PATH | --port N [--pid PID])\n");
        return 2;
    }

    // The server's peak memory, and the end of the server this driver started.
    const auto finish = [&] {
        if (pid > 0)
            std::printf("server peak memory: %.1f MiB\n", static_cast<double>(peakKiB(pid)) / 1024.0);
        if (!server.empty() && pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    };
    if (rooms > 0) {
        const int status = runRooms(rooms, port, seconds);
        finish();
        return status;
    }

    Results results;
    std::atomic<int> done{0};
    std::atomic<bool> stop{false}, stopWatch{false};
    // Ten players in the game before the crowd: their pings show whether the crowd's logins starve
    // everyone else.
    std::vector<std::thread> watchers;
    for (int i = 0; i < 10; ++i)
        watchers.emplace_back(observer, i, port, std::cref(stopWatch), std::ref(results));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto startAt = Clock::now() + std::chrono::milliseconds(500);
    std::vector<std::thread> crowd;
    crowd.reserve(static_cast<size_t>(clients));
    for (int i = 0; i < clients; ++i)
        crowd.emplace_back(client, i, port, logins != 0, startAt, std::ref(done), std::cref(stop),
                           std::ref(results));
    while (done < clients) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double allIn = millisSince(startAt);
    std::this_thread::sleep_for(std::chrono::seconds(settle));
    stop = true;
    stopWatch = true;
    for (std::thread& t : crowd) t.join();
    for (std::thread& t : watchers) t.join();

    std::printf("%d clients, %d failed; all logged in after %.0f ms\n", clients, results.failed, allIn);
    report("connect", results.connectMs);
    report("key answer", results.keyMs);
    report("login", results.loginMs);
    report("ping (crowd)", results.pingMs);
    report("ping (others)", results.watchPingMs);
    const double keyMax =
        results.keyMs.empty() ? 0 : *std::max_element(results.keyMs.begin(), results.keyMs.end());
    std::printf("every key answer within 1 s: %s\n", keyMax <= 1000 && results.failed == 0 ? "yes" : "no");
    finish();
    return results.failed == 0 ? 0 : 1;
}
