#pragma once
// The settings of the local server: where it listens, what its server list advertises and how much
// it logs, where its accounts are kept and where its data packs are read. Defaults suit local play
// (the list's rows 0 to 2 on game ports 8120, 8121 and 8122 and the list on port 8123, all on
// loopback; accounts in memory only; the packs the build generated); the environment
// (VK2_SERVER_BIND, VK2_SERVER_PORT, VK2_SERVER_HTTP_PORT, VK2_SERVER_HOST_NAME, VK2_SERVER_NAME,
// VK2_SERVER_DATA_DIR, VK2_SERVER_PACKS_DIR) overrides them, and command-line options override the
// environment. Tests use port 0 for both ports and read the ports chosen from the running server.
// Plain value.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace localserver {

struct ServerConfig {
    std::string bindHost = "127.0.0.1";
    int port = 8120;       // game protocol, the first row's port; 0 picks free ports
    int httpPort = 8123;   // "/server.txt"; 0 picks a free port, -1 serves no list
    std::string hostName;  // host named in "/server.txt"; empty means bindHost
    std::string serverName = "Vorq2 Local";
    bool quiet = false;  // no per-request log lines
    // The file the log lines go to (appended); standard error then shows only the warnings.
    // Empty: every line to standard error.
    std::string logFile;
    bool help = false;   // --help: print the usage and exit
    // Folder of the account file; empty keeps accounts in memory only.
    std::string dataDir;
    // Folder of the data packs and big images; empty means the build's generated folder.
    std::string packsDir;
    // Serves the second colouring of VIP set 2 (its "-alt" pack), so that the set's CRC in the
    // equipment pack changes and clients fetch the set again.
    bool vipAlt = false;
    // The page of the web top-up rows (an "http://" address, to which the client adds the
    // player's name); empty means this server's own "/napweb".
    std::string webTopUp;
    // The row this server has in the client's server list. Clients put an extra name field first
    // in the login answer of row 2 (and offer registration in the game only there), so the server
    // does too. -1: the list names this server three times, rows 0 to 2, each row on a game port of
    // its own (`port` + row; free ports for port 0),
    // and a client's row is the port it connected to. A row of its own: one game port, every
    // client on that row.
    int serverRow = -1;
    // Battles: whether the start and hit points carry the 64-bit block, and the path encoding of
    // shots (0 steps, 1 absolute points, -1 steps whenever they fit in a byte).
    bool hp64 = true;
    int pathMode = -1;
    // New password hashes at the hashing library's least cost, for load runs that register and log
    // in a thousand accounts and measure what comes after (a served account keeps the default).
    bool lightHashes = false;
    // How long a computer player waits after its turn begins before it acts (0 to 10000 ms).
    int botDelayMs = 900;
    // How long a battle's result stays on the players' screens before they go back to the room (0
    // to 60000 ms; 0 at once).
    int resultMs = 5000;
    // The seed of the server's draws (the lucky wheel's prizes, the layout of the gift boxes), so
    // that a run can be played again; 0 draws a seed from the system.
    uint32_t seed = 0;
    // Boards per area (1 to 127, board ids are bytes): 12 as the lobby lists show; 84 seats a
    // 500-client crowd one per board.
    int boardsPerArea = 12;
    // Areas besides the boss area: the six of the game, or more (up to Lobby::kMaxAreas) for load
    // runs that seat more boards than six areas hold.
    int areas = 6;
    // Connections waiting to be accepted: a crowd connecting at once is taken in one burst (the
    // system caps it at net.core.somaxconn).
    int listenBacklog = 1024;
    // Connections: a client must finish the key exchange within keyExchangeMs of connecting, and
    // is closed when no whole frame arrives for idleMs (four keep-alive intervals of 30 s). Its
    // outgoing queue holds at most queueBytes bytes in queueFrames frames, and one write may wait
    // at most sendTimeoutMs for the client to take a byte; past either, the client is dropped.
    int keyExchangeMs = 10000;
    int idleMs = 120000;
    int sendTimeoutMs = 5000;
    size_t queueBytes = 4 * 1024 * 1024;
    size_t queueFrames = 8192;

    // The defaults with the environment's overrides applied. Throws std::invalid_argument on a
    // value that does not parse.
    static ServerConfig fromEnvironment();
    // Applies the options of `args` (without the program name) to `base`: --bind HOST, --port N,
    // --http-port N, --host-name HOST, --name TEXT, --data-dir DIR, --packs-dir DIR, --server-row N,
    // --path-mode 0|1|auto, --boards-per-area N, --bot-delay-ms N, --result-ms N, --seed N,
    // --log-file FILE, --no-hp64, --light-hashes, --quiet, --help (sets `help`). Throws
    // std::invalid_argument on an unknown option, a missing value or a bad number.
    static ServerConfig fromArgs(const std::vector<std::string>& args, ServerConfig base);
    static const char* usage();

    // The host that "/server.txt" names.
    const std::string& advertisedHost() const { return hostName.empty() ? bindHost : hostName; }
};

}  // namespace localserver
