#pragma once
// What the black-box tests need to drive the built programs from outside and to read what they
// left: the input script written as a player's steps,
// the client's status lines, the server's log of the commands it received, the accounts file the
// server keeps, a small HTTP server that records the requests it gets, and CRC-32 (zlib's
// polynomial) computed here, apart from the programs under test.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace playthrough {

std::string readFile(const std::filesystem::path& file);

// The input script, written as a player's steps. Every step is timed from the one before it
// (`after`, in frames), every network answer is a `wait` on what the screen shows.
class Script {
public:
    explicit Script(std::filesystem::path shots) : shots_(std::move(shots)) {}

    // The steps after a wait count from the frame it ended in.
    Script& wait(const std::string& condition, int seconds = 60);
    // The next step in the frame the last wait ended in (a stage that does not last).
    Script& now();
    // A wait asked of each frame once it is drawn; a stage right after it is that very frame. For
    // what lasts less than a frame may take on a busy machine's wall clock (a burst on screen).
    Script& drawn(const std::string& condition, int seconds = 60);
    Script& pause(int frames);
    Script& key(const std::string& name, int holdFrames = 2);
    Script& tap(int x, int y);
    // A finger held `frames` frames before it lifts.
    Script& touchHold(int x, int y, int frames);
    // Two clicks of the left mouse button as the desktop reports them, the second with the click
    // count 2: the double tap of the lists and the item grids, however long the frames take.
    Script& doubleClick(int x, int y);
    // Opens a text field with `taps` taps (a field takes the focus first) and types into the
    // platform's text dialog, which Enter closes; `erase` characters of what the field held are
    // deleted from its end first.
    Script& typeInto(int x, int y, int taps, const std::string& text, int erase = 0);
    // A screenshot and a status line, both tagged with the stage's number and name.
    Script& stage(const std::string& name);
    Script& exit();
    const std::string& text() const { return text_; }

private:
    void step(const std::string& command);

    std::filesystem::path shots_;
    std::string text_;
    int gap_ = 5;
    int stages_ = 0;
};

// One status line of the client: its fields by name ("screen", "xu", ...).
struct Status {
    std::map<std::string, std::string> fields;
    const std::string& operator[](const std::string& key) const;
    // A numeric field; nullopt when absent or not a number.
    std::optional<int64_t> number(const std::string& key) const;
    // The comma-separated numbers of a field ("ab", "worn").
    std::vector<int64_t> numbers(const std::string& key) const;
};

// The status lines of the client's output by stage name (the number cut off: "menu", "exit").
std::map<std::string, Status> statusLines(const std::string& output);

// The commands the server received, in order, from its log ("client N -> cmd C (...)"): of one
// client, or of every client when `client` is -1.
std::vector<int> commandsOf(const std::string& log, int client = -1);

// Whether a sanitizer reported anything in `text`.
bool sanitizerSpoke(const std::string& text);

// The accounts as the server keeps them in its database, read with SQLite's own library, written
// out as lines: each account's own (id, name, contact, password hash, xu, lượng, class in use,
// tab-separated), then "+<TAB>clanid<TAB>n" and its world's "+" lines.
std::string storedText(const std::filesystem::path& databaseFile);

// One account as the server keeps it in its database.
struct StoredAccount {
    int64_t xu = 0;
    int64_t luong = 0;
    int gun = 0;
    uint32_t classes = 0;
    int64_t points = 0;
    std::vector<int64_t> abilities;
    // The five worn keys of each class, by class.
    std::map<int, std::vector<int64_t>> worn;
    // The VIP piece switched on per class (-1: none).
    std::map<int, int64_t> vipKey;
    // Catalogue ids of the pieces by key, and which are VIP pieces.
    std::map<int64_t, int64_t> pieceIds;
    std::map<int64_t, bool> pieceVip;
    // Material counts by id.
    std::map<int, int64_t> materials;
    int64_t clanXu = 0;
    int64_t clanLuong = 0;
    // Missions by id: taken or not.
    std::map<int, bool> missionTaken;
};
// The account of that name in the server's database; nullopt when it is not there.
std::optional<StoredAccount> storedAccount(const std::filesystem::path& databaseFile,
                                           const std::string& name);

// A loopback HTTP server on a free port that answers every request with an empty 200 and keeps
// each request line ("GET /path HTTP/1.1"). Its thread stops with the object.
class HttpCatcher {
public:
    HttpCatcher();
    ~HttpCatcher();
    HttpCatcher(const HttpCatcher&) = delete;
    HttpCatcher& operator=(const HttpCatcher&) = delete;

    int port() const { return port_; }
    std::vector<std::string> requests() const;

private:
    void serve();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A game port with the two after it and an HTTP port, all free on the loopback interface when
// asked (for runs of one test that must find the server where the last run found it), below
// 32768 as the client's server list needs.
struct FreePorts {
    int game = 0;
    int http = 0;
};
FreePorts freePorts();

// CRC-32 as zlib computes it, as a signed 32-bit value (as the client's index keeps it).
int32_t crc32(const std::string& bytes);

}  // namespace playthrough
