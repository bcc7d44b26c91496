/*
 * Builds input scripts as text and reads back what a run of the programs leaves behind: status
 * lines, the server's log and the accounts database. Script only appends to a string; the pending
 * gap in `gap_` is what links one call to the next, so the order of calls decides the timing. The
 * readers are free functions that parse text they are given or open a file themselves, and
 * storedAccount works on the lines storedText writes. HttpCatcher and freePorts deal with real
 * loopback sockets, the former on a thread of its own.
 */
#include "PlayThrough.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace playthrough {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- Script -----------------------------------------------------------------------------------

Script& Script::wait(const std::string& condition, int seconds) {
    text_ += "wait " + condition + " " + std::to_string(seconds) + "s\n";
    // The gap is set, not added to, and the wait line carries no `after`, so a pause() placed just
    // before a wait is lost.
    gap_ = 2;
    return *this;
}

Script& Script::drawn(const std::string& condition, int seconds) {
    text_ += "waitdrawn " + condition + " " + std::to_string(seconds) + "s\n";
    gap_ = 0;
    return *this;
}

Script& Script::now() {
    gap_ = 0;
    return *this;
}

// Adds to the gap the previous step left: after key(), which leaves 5, pause(10) puts the next
// step 15 frames later.
Script& Script::pause(int frames) {
    gap_ += frames;
    return *this;
}

// The gap still pending goes before the press, and the hold becomes the gap before the release. On
// a new script, key("F1") writes "after 5 keyDown F1" and "after 2 keyUp F1", then leaves 5 for
// the next step.
Script& Script::key(const std::string& name, int holdFrames) {
    step("keyDown " + name);
    gap_ = holdFrames;
    step("keyUp " + name);
    gap_ = 5;
    return *this;
}

Script& Script::tap(int x, int y) {
    return touchHold(x, y, 2);
}

Script& Script::touchHold(int x, int y, int frames) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    step("touchDown " + at);
    gap_ = frames;
    step("touchUp " + at);
    gap_ = 5;
    return *this;
}

// The second press comes one frame after the first release, and each press is held for two frames.
Script& Script::doubleClick(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    for (int clicks = 1; clicks <= 2; ++clicks) {
        step("mouseDown " + at + " " + std::to_string(clicks));
        gap_ = 2;
        step("touchUp " + at);
        gap_ = 1;
    }
    gap_ = 5;
    return *this;
}

// Taps are spaced 20 frames apart instead of the usual 5. The wait for the dialog then replaces
// the last gap, so typing starts only once the dialog is reported open. The text goes between the
// quotes as it stands, with nothing escaped.
Script& Script::typeInto(int x, int y, int taps, const std::string& text, int erase) {
    for (int i = 0; i < taps; ++i) {
        tap(x, y);
        gap_ = 20;
    }
    wait("input", 30);
    gap_ = 2;
    if (erase > 0) key("End", 1);
    for (int i = 0; i < erase; ++i) key("Delete", 1);
    step("type \"" + text + "\"");
    gap_ = 2;
    return key("Enter", 1);
}

// Numbers start at 01, so the first stage "menu" is tagged "01-menu"; statusLines() cuts that
// prefix off again. A tag is limited to 63 characters. The status has a gap of 0 so that it
// describes the same frame as the screenshot.
Script& Script::stage(const std::string& name) {
    char tag[64];
    std::snprintf(tag, sizeof tag, "%02d-%s", ++stages_, name.c_str());
    step("screenshot " + (shots_ / (std::string(tag) + ".png")).string());
    gap_ = 0;
    step(std::string("status ") + tag);
    gap_ = 5;
    return *this;
}

Script& Script::exit() {
    step("exit");
    return *this;
}

// Uses up the pending gap and resets it to 0, which is why the callers set `gap_` after a step for
// the one that follows.
void Script::step(const std::string& command) {
    text_ += "after " + std::to_string(gap_) + " " + command + "\n";
    gap_ = 0;
}

// ---- Status lines and the server's log --------------------------------------------------------

const std::string& Status::operator[](const std::string& key) const {
    static const std::string none;
    const auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
}

// The whole text must be consumed: "12" gives 12, while "1,2" stops after one character and gives
// nullopt. A value too large for 64 bits throws inside stoll and ends as nullopt too.
std::optional<int64_t> Status::number(const std::string& key) const {
    const std::string& text = (*this)[key];
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const int64_t v = std::stoll(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// An absent or empty field gives an empty list. Unlike number(), a part that is not numeric
// throws.
std::vector<int64_t> Status::numbers(const std::string& key) const {
    std::vector<int64_t> values;
    std::istringstream in((*this)[key]);
    for (std::string part; std::getline(in, part, ',');) values.push_back(std::stoll(part));
    return values;
}

// Splits each word at its first '=', so a value may itself contain one. When a stage name occurs
// twice, the later line replaces the earlier.
std::map<std::string, Status> statusLines(const std::string& output) {
    std::map<std::string, Status> byStage;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VK2STATUS ", 0) != 0) continue;
        Status s;
        std::istringstream words(line.substr(10));
        for (std::string word; words >> word;) {
            const size_t eq = word.find('=');
            if (eq != std::string::npos) s.fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        std::string stage = s["stage"];
        // The runner's number before the name: two digits, three past the 99th stage.
        const size_t digits = stage.find_first_not_of("0123456789");
        // For "07-menu" `digits` is 2 and the name becomes "menu"; "exit" has no leading digits
        // and stays whole.
        if (digits != 0 && digits != std::string::npos && stage[digits] == '-') stage = stage.substr(digits + 1);
        byStage[stage] = s;
    }
    return byStage;
}

std::vector<int> commandsOf(const std::string& log, int client) {
    std::vector<int> commands;
    const std::string who = client < 0 ? "[0-9]+" : std::to_string(client);
    // The regex is a named local because sregex_iterator keeps a pointer to it for the whole loop.
    const std::regex received("client " + who + " -> cmd (-?[0-9]+)(?![0-9])");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), received); it != std::sregex_iterator(); ++it)
        commands.push_back(std::stoi((*it)[1]));
    return commands;
}

bool sanitizerSpoke(const std::string& text) {
    return text.find("AddressSanitizer") != std::string::npos ||
           text.find("LeakSanitizer") != std::string::npos ||
           text.find("runtime error:") != std::string::npos;
}

// ---- The server's accounts file ---------------------------------------------------------------

namespace {

// Empty fields in the middle are kept, so columns hold their places, but an empty last field is
// dropped.
std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    return fields;
}

std::vector<int64_t> numbersFrom(const std::vector<std::string>& f, size_t first) {
    std::vector<int64_t> values;
    for (size_t i = first; i < f.size(); ++i) values.push_back(std::stoll(f[i]));
    return values;
}

}  // namespace

std::string storedText(const fs::path& databaseFile) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(databaseFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // as well.
        sqlite3_close(db);
        return text;
    }
    // Waits up to ten seconds for a lock held by another connection, such as a server still
    // writing.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT id, name, contact, hash, xu, luong, gun, clan, world FROM accounts ORDER BY key", -1,
            &rows, nullptr) == SQLITE_OK) {
        auto column = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(rows, i));
            return t ? std::string(t) : std::string();
        };
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < 7; ++i) text += column(i) + (i < 6 ? "\t" : "\n");
            // The world text is appended without a newline of its own, so it must end in one for
            // the next account to start on a fresh line.
            text += "+\tclanid\t" + column(7) + "\n" + column(8);
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return text;
}

// `mine` carries over from line to line: an account line sets it, and the "+" lines after it
// belong to that account until the next account line.
std::optional<StoredAccount> storedAccount(const fs::path& databaseFile, const std::string& name) {
    std::istringstream in(storedText(databaseFile));
    std::optional<StoredAccount> found;
    bool mine = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = tabFields(line);
        if (f.empty()) continue;
        if (f[0] != "+") {
            // id, name, contact, password hash, xu, luong, class in use
            mine = f.size() >= 7 && f[1] == name;
            if (mine) {
                found.emplace();
                found->xu = std::stoll(f[4]);
                found->luong = std::stoll(f[5]);
                found->gun = std::stoi(f[6]);
            }
            continue;
        }
        if (!mine || f.size() < 2) continue;
        const std::string& kind = f[1];
        // `v` starts after the kind, so v[0] is the third field of the line. "code" lines start
        // past the end, which leaves `v` empty and converts nothing; other kinds must hold numbers
        // only, or stoll throws.
        const std::vector<int64_t> v = numbersFrom(f, kind == "code" ? f.size() : 2);
        if (kind == "progress" && v.size() >= 8) {
            found->points = v[2];
            // Five values, v[3] to v[7]; the end iterator is exclusive.
            found->abilities.assign(v.begin() + 3, v.begin() + 8);
        } else if (kind == "classes" && !v.empty()) {
            found->classes = uint32_t(v[0]);
        } else if (kind == "piece" && v.size() >= 6) {
            found->pieceIds[v[0]] = v[3];
            found->pieceVip[v[0]] = v[5] != 0;
        } else if (kind == "material" && v.size() >= 2) {
            found->materials[int(v[0])] = v[1];
        } else if (kind == "worn" && v.size() >= 7) {
            found->worn[int(v[0])].assign(v.begin() + 1, v.begin() + 6);
            found->vipKey[int(v[0])] = v[6];
        } else if (kind == "clan" && v.size() >= 2) {
            found->clanXu = v[0];
            found->clanLuong = v[1];
        } else if (kind == "mission" && v.size() >= 3) {
            found->missionTaken[int(v[0])] = v[2] != 0;
        }
    }
    return found;
}

// ---- HttpCatcher ------------------------------------------------------------------------------

HttpCatcher::HttpCatcher() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("HttpCatcher: no socket");
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    at.sin_port = 0;
    socklen_t size = sizeof at;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        close(listener_);
        throw std::runtime_error("HttpCatcher: cannot listen");
    }
    port_ = ntohs(at.sin_port);
    // Started last, once the socket listens and the port is known.
    thread_ = std::thread([this] { serve(); });
}

// Joins before closing, so serve() never polls a closed descriptor. An idle thread notices the
// flag within its 100 ms poll; one reading a request may take about a second.
HttpCatcher::~HttpCatcher() {
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::vector<std::string> HttpCatcher::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Handles one connection at a time; the short polls let it see `stop_` between connections.
void HttpCatcher::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        const int c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        // The request up to the end of its head (or what came within a second).
        std::string head;
        std::array<char, 1024> buffer{};
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, 100) <= 0) continue;
            const ssize_t n = recv(c, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            head.append(buffer.data(), size_t(n));
        }
        // Sent even when the head is incomplete. MSG_NOSIGNAL keeps a peer that has already hung
        // up from killing the process with SIGPIPE.
        const std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)!send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(c);
        std::lock_guard lock(mutex_);
        // Recorded after the answer is sent, so requests() may lag behind a reply the client
        // already has. A connection that sent nothing adds an empty string.
        requests_.push_back(head.substr(0, head.find("\r\n")));
    }
}

// ---- Ports ------------------------------------------------------------------------------------

namespace {

// Tests by binding and letting go again, so the port is not reserved for the caller.
bool portFree(int port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(uint16_t(port));
    const bool free = bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    close(s);
    return free;
}

}  // namespace

FreePorts freePorts() {
    std::mt19937 random{std::random_device{}()};
    // The client keeps ports as 16-bit signed numbers: below 32768.
    std::uniform_int_distribution<int> pick(20000, 32000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int game = pick(random);
        // All four ports must be free together: a pick of 20000 gives game ports 20000 to 20002
        // and HTTP port 20003. The highest possible is 32003.
        if (portFree(game) && portFree(game + 1) && portFree(game + 2) && portFree(game + 3))
            return {game, game + 3};
    }
    throw std::runtime_error("no free ports");
}

// ---- CRC-32 -----------------------------------------------------------------------------------

int32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // Empty input gives 0. "123456789" gives 0xCBF43926, which is -873187034 as a signed value.
    return int32_t(~crc);
}

}  // namespace playthrough
