#pragma once
// The loopback game server used for local play and by the tests: it accepts game clients on its
// own threads, does the key exchange and the scrambling of the protocol with the client's own
// codec, answers requests through a dispatch table of handlers by command, and serves its server
// list as "/server.txt" over HTTP. The list names this server on three rows (rows 0 to 2), each on
// a game port of its own, because the client treats the rows differently (only row 2 registers in
// the game, and its login answer has an extra field); a client's row is the port it came in on.
// A server given a row of its own (ServerConfig::serverRow) has one port and one row. By itself it answers
// only the keep-alive (42 with an empty payload) and logs every other request by its command; GameServer
// fills the table with the game's handlers, and reaches any client by its id to send it room events.
//
// Every client has a reader and a writer thread of its own (ServerConnection); sending only queues,
// so no client ever waits on another's socket. The accept thread makes no threads: it polls the
// listening sockets and the new connections together and answers each key request as it comes, then
// hands the connection to the spawn thread, which makes its reader. So a crowd's key answers never
// wait behind thread creation, and the acceptor writes no log line of its own on the way (the
// reader logs the connection and its key exchange).
// The accept thread also watches the deadlines: a connection that has not finished its key exchange
// within the configured time is closed, and so is one that has sent nothing for the idle time. When
// accepting fails for lack of file descriptors the accept thread backs off instead of spinning, and
// logs it.
//
// A server is started and stopped by one owner thread (main() or a test). Handlers run on the
// reader thread of the client that sent the request; the observer, the leave handler and the log sink are
// called from the client threads too, so they must be thread-safe.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServerConfig.h"
#include "TcpListener.h"
#include "codec/Frame.h"

class Message;

namespace localserver {

class ServerConnection;
class ServerListHttp;

class LocalServer {
public:
    // A request handler: the client and its request (reader positioned at the payload).
    using Handler = std::function<void(ServerConnection&, Message&)>;
    // Sees every frame a client sends, the key request included, before it is handled.
    using Observer = std::function<void(int clientId, const codec::Frame&)>;

    explicit LocalServer(ServerConfig config);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // The rows of the server list served when no row of its own is configured.
    static constexpr int kRows = 3;

    // Opens the game ports and the list's port and starts accepting; throws std::runtime_error
    // when a port cannot be used.
    void start();
    // Stops accepting, ends every connection and waits for all threads. Safe to call twice.
    void stop();

    // The game port of row 0 (of the only row, when the server has a row of its own); 0 before start().
    int port() const { return games_[0].port(); }
    // The game port of a row of the list, or 0 when the server does not serve that row.
    int portOfRow(int row) const;
    int httpPort() const;
    const ServerConfig& config() const { return config_; }
    // The list text served as "/server.txt": entries "name:host:port", one for each row, named so
    // that a player tells row 2 (registration) from the others.
    std::string serverListText() const;

    // The dispatch table. Set handlers before start().
    void setHandler(int8_t command, Handler handler);
    void setObserver(Observer observer);
    // Called on a client's thread once its connection has ended, before the client is forgotten.
    void setLeaveHandler(std::function<void(int clientId)> handler);

    // Sends to the client with that id, from any thread, as a bulk frame for the bulk commands (-120,
    // 90, -67); false when no such client is connected.
    bool sendTo(int clientId, int8_t command, const std::vector<uint8_t>& payload);
    // Ends the connection of the client with that id (its leave handler runs on its own thread).
    void closeClient(int clientId);
    // Where log lines go (default: standard error, prefixed "vk2server: "; with ServerConfig::logFile,
    // that file, and only the warnings to standard error as well).
    void setLogSink(std::function<void(const std::string&)> sink);
    // The clock of the connection deadlines, in milliseconds (default: the steady clock). Set
    // before start(); tests move it by hand.
    void setClock(std::function<int64_t()> nowMillis);
    int64_t nowMillis() const;

    // Called by connections.
    void dispatch(ServerConnection& client, const codec::Frame& frame);
    void observe(ServerConnection& client, const codec::Frame& frame);
    void left(ServerConnection& client);
    void log(const std::string& line);
    // A line the server's operator should see: a request or a step that failed, a connection that
    // could not be taken.
    void warn(const std::string& line);

private:
    void write(const std::string& line, bool warning);

    struct Client {
        std::unique_ptr<ServerConnection> connection;
        std::thread thread;
    };

    void openGamePorts();
    // Opens `listener` on `port`, or on a free port the client's list can carry when it is 0.
    void openGamePort(TcpListener& listener, int port);
    // The list row of the clients of game port `index`.
    int rowOfPort(size_t index) const;
    void acceptLoop();
    // Accepts every connection waiting (up to a burst) and answers the key requests already in;
    // those still to ask go to `waiting`, the others to `keyed`. Returns the accept error, 0 if none.
    int acceptWaiting(const std::vector<TcpListener*>& listening,
                      std::vector<std::unique_ptr<ServerConnection>>& waiting,
                      std::vector<std::unique_ptr<ServerConnection>>& keyed);
    // The spawn thread: makes the reader thread of every connection handed to it.
    void spawnLoop();
    void reapFinished();
    // Closes the connections past their key-exchange or idle deadline.
    void closeOverdue();

    ServerConfig config_;
    // The game ports by row (only the first when the server has a row of its own).
    std::array<TcpListener, kRows> games_;
    std::unique_ptr<ServerListHttp> http_;
    std::thread acceptThread_;
    std::atomic<bool> running_{false};
    // Connections past their key request (or not to be answered by the acceptor), waiting for the
    // spawn thread.
    std::thread spawnThread_;
    std::mutex spawnMutex_;
    std::condition_variable spawnWake_;
    std::vector<std::unique_ptr<ServerConnection>> spawnQueue_;
    int nextClientId_ = 1;

    std::map<int8_t, Handler> handlers_;
    Observer observer_;
    std::function<void(int)> leaveHandler_;
    std::mutex logMutex_;
    std::function<void(const std::string&)> logSink_;
    std::ofstream logFile_;

    std::function<int64_t()> clock_;

    // The served connections by id: every message sent to a client finds it here, so the lookup
    // stays short with thousands connected.
    std::mutex clientsMutex_;
    std::map<int, Client> clients_;
};

}  // namespace localserver
