#pragma once
// The list of game servers the player picks from before logging in: where it comes from and where
// it is kept. The list is a small text published on the server-list web endpoint ("name:host:port"
// entries separated by ","); it is fetched over HTTP, parsed into the three parallel arrays of
// ServerListScreen, and saved in the record "ipVorq2" so that later starts show it without a fetch.
// A fetch that fails or yields no valid entry installs a built-in one-entry list instead.
//
// These are the application object's server-list operations, kept in a class of their own; all
// static. Everything runs on the render thread except ServerListListener, which only carries the
// HTTP answer over to it (onServerListLoaded posts a task).
//
// Settings: the endpoint URL and the built-in entry's host default to the local server on this
// machine; the environment (VK2_SERVER_LIST_URL, VK2_SERVER_HOST) or the launcher (configure)
// override them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gdx {
class Application;
}

class ServerList {
public:
    // The record holding the saved list.
    static inline const std::string RECORD = "ipVorq2";
    // Time-out of the list request.
    static constexpr int HTTP_TIMEOUT_MILLIS = 8000;
    // The saved count is one signed byte: a longer list is saved cut to its first 127 entries.
    static constexpr size_t MAX_SAVED = 127;
    // The built-in entry's name and port, and the defaults of the two settings. The built-in entry
    // is the list's first row, so its port is the local server's first-row port.
    static constexpr const char* DEFAULT_NAME = "Vorq2 Zu";
    static constexpr int DEFAULT_PORT = 8120;
    static constexpr const char* DEFAULT_HOST = "127.0.0.1";
    static constexpr const char* DEFAULT_LIST_URL = "http://127.0.0.1:8123/server.txt";

    // Address of the server-list web endpoint (its path is "/server.txt").
    static std::string linkGetHost;
    // The built-in list, in the list text format: one entry on the game server's host.
    static std::string DEFAULT_SERVER_LIST;

    // The chosen server: host, port, display name, and row (0..2, -1 for a later row, -2 before any
    // choice); and the provider number sent with the handshake. Written by the server-list screen,
    // read by every connection attempt. (Application-object state, held here until it moves there.)
    static std::string IP;
    static int32_t PORT;
    static std::string serverName;
    static int8_t server;
    static int8_t PROVIDER;

    // Fills the list from the record, or fetches it when there is no usable record.
    static void loadIP();
    // Shows the wait dialog and fetches the list from linkGetHost; the answer arrives later.
    static void doUpdateServer();
    // Parses a list text into ServerListScreen's arrays; true when at least one entry was valid
    // (otherwise the arrays stay as they were). No text at all is false.
    static bool getServerList(const std::optional<std::string>& text);
    // Writes the arrays to the record (nothing when one of them is absent).
    static void saveIP();
    // Hands a fetch result (the body, or nothing) to the render thread of `app` (the application
    // that sent the request, which outlives its network threads); callable from any thread. The
    // one-argument form, for the render thread, posts to the running application.
    static void onServerListLoaded(std::optional<std::string> body);
    static void onServerListLoaded(std::optional<std::string> body, gdx::Application* app);
    // The render-thread half: parse (or fall back to the built-in list), save, announce.
    static void applyFetched(const std::optional<std::string>& body);

    // The record's bytes for a list, and the list read back from them (throws a codec error on a
    // short or damaged record; nothing for a count of 0 or less).
    struct Entries {
        std::vector<std::string> names;
        std::vector<std::string> hosts;
        std::vector<int16_t> ports;
    };
    static std::vector<uint8_t> encode(const Entries& entries);
    static std::optional<Entries> decode(const std::vector<uint8_t>& record);

    // Settings. An empty value keeps the current one; a host that the list text cannot carry
    // (empty after trimming, or holding ":", "," or a control character) is refused and logged.
    static void configure(const std::string& listUrl, const std::string& host);
    // Applies VK2_SERVER_LIST_URL and VK2_SERVER_HOST when they are set (done at start-up too).
    static void configureFromEnvironment();

    // Restores the defaults, then applies the environment (game reset, tests).
    static void reset();

private:
    // The built-in list on `host`.
    static std::string builtInList(const std::string& host);
    // Integer.parseInt of a decimal text: an optional sign and ASCII digits within 32 bits.
    static std::optional<int32_t> parseInt(std::string_view text);
};
