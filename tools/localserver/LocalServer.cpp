/*
 * Runs the life of a client connection from accept to shutdown. The accept thread keeps a new
 * connection in a local list until its key request arrives or its deadline passes; spawnQueue_
 * then carries it to the spawn thread, which starts its reader and stores both in clients_, where
 * the accept thread later reaps them. Readers call back into dispatch(), which finds the handler
 * by command. spawnMutex_ guards the queue, clientsMutex_ the map and logMutex_ the log output.
 * The handlers, the callbacks other than the log sink, and the clock are read without a lock, so
 * they have to be set before start().
 */
#include "LocalServer.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <random>
#include <stdexcept>
#include <vector>

#include "ServerConnection.h"
#include "ServerListHttp.h"
#include "codec/FrameReader.h"
#include "network/Message.h"

namespace localserver {

namespace {

constexpr int8_t kKeepAlive = 42;
// The most connections accepted in one go, before the acceptor looks at the others again.
constexpr size_t kBurst = 256;

// Requests whose payload holds a password or card data. The server logs only commands anyway;
// the set keeps even the payload size of these out of the log.
bool isSecretCommand(int8_t command) {
    return command == 1 || command == 121 || command == 81 || command == 77;
}

}  // namespace

// A log file that cannot be opened throws here, before any socket or thread exists, so there is
// nothing to undo.
LocalServer::LocalServer(ServerConfig config) : config_(std::move(config)) {
    if (!config_.logFile.empty()) {
        logFile_.open(config_.logFile, std::ios::app);
        if (!logFile_) throw std::runtime_error("cannot write the log file " + config_.logFile);
    }
    // The keep-alive: answered with the same command and no payload; the client measures the ping.
    handlers_[kKeepAlive] = [](ServerConnection& client, Message&) { client.send(kKeepAlive, {}); };
}

// Destroying a std::thread that is still joinable ends the process, so the threads are joined here
// even if the owner never called stop(). After a start() that never ran there is nothing to join.
LocalServer::~LocalServer() {
    stop();
}

void LocalServer::openGamePorts() {
    const int rows = config_.serverRow >= 0 ? 1 : kRows;
    try {
        // A fixed port counts up by row: 5000 gives 5000, 5001 and 5002. Port 0 is passed on as 0
        // for each row, so each looks for a free port by itself.
        for (int r = 0; r < rows; ++r) openGamePort(games_[r], config_.port == 0 ? 0 : config_.port + r);
    } catch (...) {
        // All or nothing: if the third port is taken, the two already opened are given back before
        // the error goes on.
        for (TcpListener& g : games_) g.close();
        throw;
    }
}

void LocalServer::openGamePort(TcpListener& listener, int port) {
    if (port != 0) {
        listener.open(config_.bindHost, port, config_.listenBacklog);
        return;
    }
    // The client's server list keeps ports as signed 16-bit numbers (1 to 32767), while the
    // system's ephemeral ports lie above that: a free port is looked for below 32768 instead.
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> ports(10000, 32767);
    for (int attempt = 0;; ++attempt) {
        try {
            listener.open(config_.bindHost, ports(random), config_.listenBacklog);
            return;
        } catch (const std::runtime_error&) {
            // Attempts count from 0, so the 201st failure is the one passed to the caller. Any
            // std::runtime_error from open() leads to another try, whatever its cause.
            if (attempt == 200) throw;
        }
    }
}

int LocalServer::rowOfPort(size_t index) const {
    return config_.serverRow >= 0 ? config_.serverRow : static_cast<int>(index);
}

int LocalServer::portOfRow(int row) const {
    // With a configured row, rowOfPort() gives the same row for every index, so isOpen() is what
    // rules out the unused listeners. It also makes the answer 0 before start() and after stop().
    for (size_t i = 0; i < games_.size(); ++i)
        if (games_[i].isOpen() && rowOfPort(i) == row) return games_[i].port();
    return 0;
}

void LocalServer::start() {
    // The game ports come first because the list text names them, and the HTTP list comes before
    // the threads so that its failure needs no join, only the ports closed again.
    openGamePorts();
    if (config_.httpPort >= 0) {
        http_ = std::make_unique<ServerListHttp>([this] { return serverListText(); },
                                                 [this](const std::string& line) { log(line); });
        try {
            http_->start(config_.bindHost, config_.httpPort);
        } catch (...) {
            for (TcpListener& g : games_) g.close();
            http_.reset();
            throw;
        }
    }
    // Set before the threads are made: both loops leave as soon as they read false.
    running_ = true;
    spawnThread_ = std::thread([this] { spawnLoop(); });
    acceptThread_ = std::thread([this] { acceptLoop(); });
    std::string ports;
    for (size_t i = 0; i < games_.size(); ++i) {
        if (!games_[i].isOpen()) continue;
        ports += (ports.empty() ? "" : ", ") + config_.bindHost + ":" + std::to_string(games_[i].port()) +
                 " (row " + std::to_string(rowOfPort(i)) + ")";
    }
    log("game server on " + ports +
        (http_ ? ", server list on http://" + config_.bindHost + ":" + std::to_string(httpPort()) +
                     "/server.txt"
               : std::string()));
}

// The order follows the path of a connection: first the accept thread, the only one to fill
// spawnQueue_, then the spawn thread, the only one to add to clients_, and last the readers. A
// handler must not call this, since it would join its own thread.
void LocalServer::stop() {
    running_ = false;
    if (acceptThread_.joinable()) acceptThread_.join();
    { std::lock_guard lock(spawnMutex_); }
    // The empty lock above closes a gap: the spawn thread may have seen running_ still true and
    // not yet be asleep. Without it this wake-up could fall into that gap and the join below would
    // wait forever.
    spawnWake_.notify_all();
    // Every reader made is in clients_ once the spawn thread is gone; connections it did not reach
    // are closed unserved.
    if (spawnThread_.joinable()) spawnThread_.join();
    // No lock is needed, as both threads that use the queue have ended.
    spawnQueue_.clear();
    for (TcpListener& g : games_) g.close();
    if (http_) http_->stop();
    // The clients are moved out so that the joins happen without clientsMutex_. A reader on its
    // way out may still call sendTo(), which needs that lock, and would otherwise block the join
    // for good.
    std::map<int, Client> clients;
    {
        std::lock_guard lock(clientsMutex_);
        clients.swap(clients_);
    }
    // All are shut down before the first join, so the connections end side by side instead of one
    // after another.
    for (auto& [id, c] : clients) c.connection->shutdown();
    for (auto& [id, c] : clients)
        if (c.thread.joinable()) c.thread.join();
}

int LocalServer::httpPort() const {
    return http_ ? http_->port() : -1;
}

// With the name "VK" and ports from 5000 this gives "VK 1:host:5000,VK 2:host:5001,VK 3 (đăng
// ký):host:5002"; a server with a row of its own gives one entry with the bare name. The host is
// the advertised one, which need not be the address bound.
std::string LocalServer::serverListText() const {
    const auto entry = [this](const std::string& name, int port) {
        return name + ":" + config_.advertisedHost() + ":" + std::to_string(port);
    };
    if (config_.serverRow >= 0) return entry(config_.serverName, port());
    // One server under three names: numbered, and the row that registers says so.
    std::string text;
    for (int r = 0; r < kRows; ++r) {
        const std::string name =
            config_.serverName + " " + std::to_string(r + 1) + (r == 2 ? " (đăng ký)" : "");
        text += (r == 0 ? "" : ",") + entry(name, portOfRow(r));
    }
    return text;
}

// Replaces an earlier handler for the command, the built-in keep-alive included. Reader threads
// search the map without a lock, so changing it while they run would be a data race.
void LocalServer::setHandler(int8_t command, Handler handler) {
    handlers_[command] = std::move(handler);
}

void LocalServer::setObserver(Observer observer) {
    observer_ = std::move(observer);
}

void LocalServer::setLeaveHandler(std::function<void(int clientId)> handler) {
    leaveHandler_ = std::move(handler);
}

bool LocalServer::sendTo(int clientId, int8_t command, const std::vector<uint8_t>& payload) {
    // Held through the send, so that reapFinished() cannot destroy the connection in the middle of
    // it. A true result means the message was handed to the connection, not that the client
    // received it.
    std::lock_guard lock(clientsMutex_);
    const auto it = clients_.find(clientId);
    if (it == clients_.end() || it->second.connection->finished()) return false;
    ServerConnection& c = *it->second.connection;
    if (codec::FrameReader::isBulkCommand(command))
        c.sendBulk(command, payload);
    else
        c.send(command, payload);
    return true;
}

// Does not wait for the reader: the entry stays in clients_ until reapFinished() finds the
// connection finished. An unknown id is ignored.
void LocalServer::closeClient(int clientId) {
    std::lock_guard lock(clientsMutex_);
    const auto it = clients_.find(clientId);
    if (it != clients_.end()) it->second.connection->shutdown();
}

void LocalServer::left(ServerConnection& client) {
    if (!leaveHandler_) return;
    try {
        leaveHandler_(client.id());
    } catch (const std::exception& e) {
        warn("client " + std::to_string(client.id()) + ": leaving failed: " + e.what());
    }
}

void LocalServer::setLogSink(std::function<void(const std::string&)> sink) {
    // write() calls the sink under this same lock, so once this returns the old sink is no longer
    // running and will not be called again. An empty function brings back the default output.
    std::lock_guard lock(logMutex_);
    logSink_ = std::move(sink);
}

// Each round polls, reaps and checks deadlines, sorts the waiting connections, accepts new ones
// and hands the keyed ones over. The 100 ms limit on the poll keeps the housekeeping going, and
// stop() noticed, when no traffic comes.
void LocalServer::acceptLoop() {
    // The pause after accepting failed for lack of descriptors: the pending connection keeps the
    // listening socket readable, so without it the loop would spin. Doubles up to a second while
    // the shortage lasts.
    int backOffMs = 0;
    std::vector<TcpListener*> listening;
    for (TcpListener& g : games_)
        if (g.isOpen()) listening.push_back(&g);
    // Accepted connections whose key request has not come yet.
    std::vector<std::unique_ptr<ServerConnection>> waiting;
    std::vector<pollfd> polled;
    while (running_) {
        // The listeners come first and the waiting connections after them in the same order: with
        // three listeners, waiting[0] is polled[3]. So waiting must not change size until the loop
        // below has read the results.
        polled.clear();
        for (TcpListener* l : listening) polled.push_back({l->fd(), POLLIN, 0});
        for (const auto& c : waiting) polled.push_back({c->fd(), POLLIN, 0});
        const int ready = ::poll(polled.data(), polled.size(), 100);
        reapFinished();
        closeOverdue();

        // Key requests in (or anything else, or the deadline passed: the reader takes it from there).
        std::vector<std::unique_ptr<ServerConnection>> keyed;
        const int64_t now = nowMillis();
        for (size_t k = 0; k < waiting.size(); ++k) {
            auto& c = waiting[k];
            const bool readable = ready > 0 && polled[listening.size() + k].revents != 0;
            const bool overdue = now - c->connectedAt() >= config_.keyExchangeMs;
            if (!readable && !overdue) continue;
            // A request that has arrived only in part leaves the connection waiting, unless its
            // time is up. An overdue one is handed on as well, and once it is in clients_
            // closeOverdue() can drop it.
            if (readable && c->answerKeyIfAsked() == ServerConnection::KeyStep::Waiting && !overdue) continue;
            // The move leaves a null pointer in place, which keeps the indexes in step with
            // polled; the nulls are erased after the loop.
            keyed.push_back(std::move(c));
        }
        std::erase(waiting, nullptr);

        bool incoming = false;
        for (size_t i = 0; ready > 0 && i < listening.size(); ++i)
            incoming = incoming || polled[i].revents != 0;
        if (incoming) {
            const int error = acceptWaiting(listening, waiting, keyed);
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                // Starting from 0 the pauses run 50, 100, 200, 400, 800 and then 1000 ms.
                backOffMs = std::clamp(backOffMs * 2, 50, 1000);
                warn(std::string("accept: ") + std::strerror(error) + "; new clients wait " +
                     std::to_string(backOffMs) + " ms");
                // Slept in slices of 10 ms so that stop() need not wait out a whole second.
                for (int waited = 0; running_ && waited < backOffMs; waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                backOffMs = 0;
                // An interrupted call, a client that gave up before it was accepted and an empty
                // queue are ordinary, so they are not logged.
                if (error != 0 && error != EINTR && error != ECONNABORTED && error != EAGAIN)
                    warn(std::string("accept: ") + std::strerror(error));
            }
        }
        if (keyed.empty()) continue;
        {
            std::lock_guard lock(spawnMutex_);
            for (auto& c : keyed) spawnQueue_.push_back(std::move(c));
        }
        // One wake-up is enough for the single spawn thread, and with the lock already released it
        // does not wake only to wait again.
        spawnWake_.notify_one();
    }
}

int LocalServer::acceptWaiting(const std::vector<TcpListener*>& listening,
                               std::vector<std::unique_ptr<ServerConnection>>& waiting,
                               std::vector<std::unique_ptr<ServerConnection>>& keyed) {
    const ServerConnection::Limits limits{config_.queueBytes, config_.queueFrames, config_.sendTimeoutMs};
    // After a full burst the result is 0, and the connections still pending make the next poll
    // return at once.
    for (size_t n = 0; n < kBurst; ++n) {
        int error = 0;
        size_t which = 0;
        const int fd = TcpListener::acceptAny(listening, 0, &which, &error);
        if (fd < 0) return error;
        // Only the accept thread touches the counter, so it needs no lock. Ids count up from 1 and
        // are not handed out again when a client leaves.
        const int id = nextClientId_++;
        // Ports are opened from row 0 up without gaps, so a position in the list of open listeners
        // is also the index in games_.
        const int row = rowOfPort(which);
        auto conn = std::make_unique<ServerConnection>(*this, fd, id, limits, nowMillis(), row);
        // The key request may already be here, and answering it now saves a round of polling.
        if (conn->answerKeyIfAsked() == ServerConnection::KeyStep::Waiting)
            waiting.push_back(std::move(conn));
        else
            keyed.push_back(std::move(conn));
    }
    return 0;
}

void LocalServer::spawnLoop() {
    std::unique_lock lock(spawnMutex_);
    for (;;) {
        spawnWake_.wait(lock, [this] { return !running_ || !spawnQueue_.empty(); });
        // Checked only between batches: a batch already taken is finished, so each reader made
        // reaches clients_, where stop() finds it.
        if (!running_) return;
        std::vector<std::unique_ptr<ServerConnection>> batch;
        // Taking the whole queue at once keeps the lock short, so the acceptor does not wait while
        // threads are made.
        batch.swap(spawnQueue_);
        lock.unlock();
        for (auto& conn : batch) {
            // Made before the list's lock is taken: making a thread may wait, and sendTo() must not.
            ServerConnection* reader = conn.get();
            // The raw pointer stays valid when the owning pointer moves into clients_. Connection
            // and thread are stored under one lock, so the reaper cannot see one without the
            // other.
            std::thread thread([reader] { reader->run(); });
            std::lock_guard clients(clientsMutex_);
            Client& c = clients_[reader->id()];
            c.connection = std::move(conn);
            c.thread = std::move(thread);
        }
        lock.lock();
    }
}

void LocalServer::closeOverdue() {
    const int64_t now = nowMillis();
    std::lock_guard lock(clientsMutex_);
    for (auto& [id, c] : clients_) {
        ServerConnection& conn = *c.connection;
        if (conn.finished()) continue;
        // One deadline applies at a time. With keyExchangeMs at 5000, a client that connected at
        // 10000 is dropped from 15000 on; after the exchange only silence counts, and not while a
        // request is being handled, since a slow handler is not an idle client.
        if (!conn.keyExchanged()) {
            if (now - conn.connectedAt() >= config_.keyExchangeMs)
                conn.drop("no key exchange within " + std::to_string(config_.keyExchangeMs) + " ms");
        } else if (!conn.handlingRequest() && now - conn.lastHeard() >= config_.idleMs) {
            conn.drop("nothing received for " + std::to_string(config_.idleMs) + " ms");
        }
    }
}

void LocalServer::setClock(std::function<int64_t()> nowMillis) {
    clock_ = std::move(nowMillis);
}

int64_t LocalServer::nowMillis() const {
    if (clock_) return clock_();
    // The steady clock does not jump when the system time is set, so deadlines hold. Only
    // differences between two readings mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void LocalServer::reapFinished() {
    std::lock_guard lock(clientsMutex_);
    for (auto it = clients_.begin(); it != clients_.end();) {
        if (!it->second.connection->finished()) {
            ++it;
            continue;
        }
        // Joined before the erase, because destroying a joinable thread would end the process.
        if (it->second.thread.joinable()) it->second.thread.join();
        it = clients_.erase(it);
    }
}

// dispatch() calls this itself, so a frame passed to dispatch() must not be passed here too, or
// the observer sees it twice.
void LocalServer::observe(ServerConnection& client, const codec::Frame& frame) {
    if (observer_) observer_(client.id(), frame);
}

void LocalServer::dispatch(ServerConnection& client, const codec::Frame& frame) {
    observe(client, frame);
    if (!config_.quiet) {
        std::string line =
            "client " + std::to_string(client.id()) + " -> cmd " + std::to_string(frame.command);
        // An ordinary request reads "client 7 -> cmd 42 (0 bytes)", a secret one just "client 7 ->
        // cmd 1".
        if (!isSecretCommand(frame.command)) line += " (" + std::to_string(frame.payload.size()) + " bytes)";
        log(line);
    }
    // Looked up with find() because operator[] would insert an empty handler into a map that the
    // reader threads share.
    const auto it = handlers_.find(frame.command);
    if (it == handlers_.end()) {
        // Every request the game client sends has a handler; anything else is left unanswered on
        // purpose, and said so even when quiet.
        warn("client " + std::to_string(client.id()) + ": cmd " + std::to_string(frame.command) +
             " is no request of this server, ignored");
        return;
    }
    Message message(frame.command, frame.payload);
    try {
        it->second(client, message);
    } catch (const std::exception& e) {
        // A malformed request ends only its own handling, as on the client.
        warn("client " + std::to_string(client.id()) + ": cmd " + std::to_string(frame.command) +
             " failed: " + e.what());
    }
}

void LocalServer::log(const std::string& line) {
    write(line, false);
}

void LocalServer::warn(const std::string& line) {
    write(line, true);
}

// A sink gets the bare line, without prefix or newline, and replaces the other outputs. It runs
// under logMutex_, so it must not log through this server, which would lock the mutex a second
// time.
void LocalServer::write(const std::string& line, bool warning) {
    std::lock_guard lock(logMutex_);
    if (logSink_) {
        logSink_(line);
        return;
    }
    // One write for the whole line: standard error is unbuffered, and each piece would be a write
    // of its own.
    const std::string text = "vk2server: " + line + "\n";
    if (logFile_.is_open()) {
        // Flushed line by line, so what was logged is not lost in the stream's buffer if the
        // process dies.
        logFile_ << text << std::flush;
        if (!warning) return;
    }
    std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace localserver
