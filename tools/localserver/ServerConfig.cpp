/*
 * Turns environment variables and command-line arguments into a ServerConfig, in layers:
 * fromEnvironment() lays the variables over the struct's defaults, and fromArgs() lays the options
 * over whatever configuration it is handed. Calling them in that order, with the first result as
 * the second's base, gives the command line the last word. Text that needs checking goes through
 * the small parsers at the top, which return a value in range or throw std::invalid_argument
 * naming the source and quoting the text. No parser clamps or falls back to a default, so a
 * mistyped setting ends the parsing.
 */
#include "ServerConfig.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "Lobby.h"

namespace localserver {

namespace {

// `what` is the option or variable named in the error. `lowest` is -1 where a port may be switched
// off and 0 where it may not, so "-1" passes for the HTTP port but throws for the game port.
int parsePort(const std::string& what, const std::string& text, int lowest) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three checks are needed. On overflow from_chars leaves `value` at 0, so without `ec`
    // "99999999999" would pass as port 0; without the `end` test "80x" would pass as 80. Empty
    // text, a leading space and a leading "+" fail through `ec`. The other number parsers rely on
    // the same pattern.
    if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > 65535)
        throw std::invalid_argument(what + ": not a port: \"" + text + "\"");
    return value;
}

// The -1 that stands for "rows 0 to 2" is refused here: it comes only from the base configuration,
// by leaving the option out.
int parseRow(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 1000)
        throw std::invalid_argument("--server-row: not a row: \"" + text + "\"");
    return value;
}

int parseBoards(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 127)
        throw std::invalid_argument("--boards-per-area: not 1 to 127: \"" + text + "\"");
    return value;
}

// The limits and the message both come from Lobby's constants, so they move together. usage()
// spells its figures out as text and has to be changed by hand.
int parseAreas(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < Lobby::kGameAreas ||
        value > Lobby::kMaxAreas)
        throw std::invalid_argument("--areas: not " + std::to_string(Lobby::kGameAreas) + " to " +
                                    std::to_string(Lobby::kMaxAreas) + ": \"" + text + "\"");
    return value;
}

// A time in milliseconds of option `opt`, 0 to `max`.
int parseMillis(const std::string& opt, const std::string& text, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        throw std::invalid_argument(opt + ": not 0 to " + std::to_string(max) + ": \"" + text + "\"");
    return value;
}

uint32_t parseSeed(const std::string& text) {
    uint32_t value = 0;
    // Parsed straight into an unsigned type, for which from_chars takes no minus sign: "-1" throws
    // instead of wrapping to 4294967295, and 4294967296 throws as out of range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("--seed: not 0 to 4294967295: \"" + text + "\"");
    return value;
}

// Compares whole strings, so "01" or "AUTO" throws. The digit's character becomes its number: '1'
// - '0' is 1.
int parsePathMode(const std::string& text) {
    if (text == "auto") return -1;
    if (text == "0" || text == "1") return text[0] - '0';
    throw std::invalid_argument("--path-mode: not 0, 1 or auto: \"" + text + "\"");
}

// A web page's address: "http://" and a host, without spaces or quotes (the client finds the link
// in the row's text by its "http://").
std::string parseWebAddress(const std::string& text) {
    const bool plain = text.find_first_of(" \t\r\n\"'") == std::string::npos;
    if (text.rfind("http://", 0) != 0 || text.size() <= 7 || !plain)
        throw std::invalid_argument("--web-topup: not an http:// address: \"" + text + "\"");
    return text;
}

}  // namespace

// A variable set to empty text counts as unset and leaves the default. Only the two port variables
// are parsed and can throw.
ServerConfig ServerConfig::fromEnvironment() {
    ServerConfig c;
    if (const char* v = std::getenv("VK2_SERVER_BIND"); v && *v) c.bindHost = v;
    if (const char* v = std::getenv("VK2_SERVER_PORT"); v && *v) c.port = parsePort("VK2_SERVER_PORT", v, 0);
    if (const char* v = std::getenv("VK2_SERVER_HTTP_PORT"); v && *v)
        c.httpPort = parsePort("VK2_SERVER_HTTP_PORT", v, -1);
    if (const char* v = std::getenv("VK2_SERVER_HOST_NAME"); v && *v) c.hostName = v;
    if (const char* v = std::getenv("VK2_SERVER_NAME"); v && *v) c.serverName = v;
    if (const char* v = std::getenv("VK2_SERVER_DATA_DIR"); v && *v) c.dataDir = v;
    if (const char* v = std::getenv("VK2_SERVER_PACKS_DIR"); v && *v) c.packsDir = v;
    // Any non-empty text except exactly "0" switches this on, "false" included.
    if (const char* v = std::getenv("VK2_SERVER_VIP_ALT"); v && *v) c.vipAlt = std::string(v) != "0";
    return c;
}

// `c` is the caller's base by value, so a throw halfway leaves the caller's own copy untouched.
// Options apply from left to right and a repeated one overwrites the earlier: "--port 9000 --port
// 9100" gives 9100.
ServerConfig ServerConfig::fromArgs(const std::vector<std::string>& args, ServerConfig c) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        // Options without a value are handled first and skip the rest of the loop body; otherwise
        // a closing "--quiet" would be rejected for lacking a value. A new switch belongs in this
        // group.
        if (opt == "--quiet") {
            c.quiet = true;
            continue;
        }
        if (opt == "--help" || opt == "-h") {
            // Parsing goes on after this, so a bad option later in the list still throws.
            c.help = true;
            continue;
        }
        if (opt == "--no-hp64") {
            c.hp64 = false;
            continue;
        }
        if (opt == "--vip-alt") {
            c.vipAlt = true;
            continue;
        }
        if (opt == "--light-hashes") {
            c.lightHashes = true;
            continue;
        }
        if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + opt);
        // Steps `i` past the value, so the loop does not read it as an option; `opt` still refers
        // to the previous element. The value is taken whatever it begins with, which lets
        // "--http-port -1" work.
        const std::string& value = args[++i];
        // Text options are stored unchecked, even when empty. An empty "--data-dir" therefore
        // undoes a folder set by the environment, which an empty variable cannot do.
        if (opt == "--bind")
            c.bindHost = value;
        else if (opt == "--port")
            c.port = parsePort(opt, value, 0);
        else if (opt == "--http-port")
            c.httpPort = parsePort(opt, value, -1);
        else if (opt == "--host-name")
            c.hostName = value;
        else if (opt == "--name")
            c.serverName = value;
        else if (opt == "--web-topup")
            c.webTopUp = parseWebAddress(value);
        else if (opt == "--data-dir")
            c.dataDir = value;
        else if (opt == "--packs-dir")
            c.packsDir = value;
        else if (opt == "--server-row")
            c.serverRow = parseRow(value);
        else if (opt == "--path-mode")
            c.pathMode = parsePathMode(value);
        else if (opt == "--boards-per-area")
            c.boardsPerArea = parseBoards(value);
        else if (opt == "--areas")
            c.areas = parseAreas(value);
        else if (opt == "--bot-delay-ms")
            c.botDelayMs = parseMillis(opt, value, 10000);
        else if (opt == "--result-ms")
            c.resultMs = parseMillis(opt, value, 60000);
        else if (opt == "--seed")
            c.seed = parseSeed(value);
        else if (opt == "--log-file")
            c.logFile = value;
        else
            throw std::invalid_argument("unknown option " + opt);
    }
    return c;
}

const char* ServerConfig::usage() {
    // Adjacent literals join into one static string, so the caller frees nothing. Its defaults and
    // ranges are copies of those in the struct and the parsers.
    return "usage: vk2server [--bind HOST] [--port N] [--http-port N|-1] [--host-name HOST] [--name TEXT] "
           "[--data-dir DIR] [--packs-dir DIR] [--server-row N] [--path-mode 0|1|auto] "
           "[--boards-per-area N] [--areas N] [--bot-delay-ms N] [--result-ms N] [--seed N] [--log-file FILE] "
           "[--web-topup URL] "
           "[--no-hp64] "
           "[--vip-alt] [--light-hashes] "
           "[--quiet] [--help]\n"
           "  --data-dir keeps the accounts, friends and held messages in the database DIR/world.db\n"
           "  (default: in memory only); an earlier server's DIR/accounts.txt and DIR/social.txt are\n"
           "  imported into a new database once and renamed aside\n"
           "  --packs-dir reads the data packs from DIR (default: the build's generated server folder)\n"
           "  --port N is the game port of the list's row 0 (default 8120); rows 1 and 2 are on N+1 and "
           "N+2;\n"
           "  0 picks three free ports\n"
           "  --server-row N lists this server once, as row N of the client's list, on one game port\n"
           "  (default: rows 0 to 2, the row of a client told by its port; row 2 registers in the game\n"
           "  and gets a name field in the login answer)\n"
           "  --path-mode sends shot paths as steps (0), absolute points (1) or steps when they fit (auto)\n"
           "  --boards-per-area sets the boards of each area (1 to 127, default 12)\n"
           "  --areas N opens N areas (6 to 60, default 6), the ones past the sixth for load runs\n"
           "  --bot-delay-ms is how long a computer player waits before it acts (0 to 10000, default 900)\n"
           "  --result-ms is how long a battle's result stays before the room returns (0 to 60000, default "
           "5000)\n"
           "  --seed N draws the lucky wheel's prizes and lays out the gift boxes from N (default: a new\n"
           "  seed each run)\n"
           "  --log-file FILE appends the log to FILE; the terminal then shows only warnings and errors\n"
           "  --no-hp64 leaves the 64-bit hit-point block out of battle starts and hit points\n"
           "  --web-topup URL is the page the web top-up rows open (default: this server's /napweb)\n"
           "  --vip-alt serves VIP set 2 in its other colours (a new CRC: clients fetch it again)\n"
           "  --light-hashes hashes new passwords at the least cost (load runs with many accounts)\n"
           "  environment: VK2_SERVER_BIND, VK2_SERVER_PORT, VK2_SERVER_HTTP_PORT, VK2_SERVER_HOST_NAME,\n"
           "  VK2_SERVER_NAME, VK2_SERVER_DATA_DIR, VK2_SERVER_PACKS_DIR, VK2_SERVER_VIP_ALT (options "
           "override them)\n";
}

}  // namespace localserver
