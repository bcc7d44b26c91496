/*
 * Keeps the list of game servers held in ServerListScreen, taken from the stored record or,
 * failing that, fetched over HTTP. loadIP tries the record: a usable one fills the three parallel
 * arrays, otherwise doUpdateServer sends the request and the answer comes back through
 * onServerListLoaded, which posts applyFetched to the application. There the text is parsed, with
 * the built-in list as the fallback for an absent or unusable answer, and the outcome is saved. In
 * text form a list is comma-separated name:host:port entries; the record is a binary form of the
 * same.
 */
#include "app/ServerList.h"

#include <cstdlib>
#include <exception>
#include <memory>

#include "CLib/RMS.h"
#include "app/ServerListListener.h"
#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "gdx/Application.h"
#include "gdx/Gdx.h"
#include "gdx/HttpRequest.h"
#include "gdx/Net.h"
#include "model/CRes.h"
#include "model/Language.h"
#include "screen/ServerListScreen.h"

std::string ServerList::IP = ServerList::DEFAULT_HOST;
int32_t ServerList::PORT = ServerList::DEFAULT_PORT;
std::string ServerList::serverName;
int8_t ServerList::server = -2;
int8_t ServerList::PROVIDER = 0;
std::string ServerList::linkGetHost = ServerList::DEFAULT_LIST_URL;
std::string ServerList::DEFAULT_SERVER_LIST = ServerList::builtInList(ServerList::DEFAULT_HOST);

namespace {

// The settings of the environment are applied once the statics above exist.
const bool kEnvironmentApplied = [] {
    ServerList::configureFromEnvironment();
    return true;
}();

}  // namespace

std::string ServerList::builtInList(const std::string& host) {
    return std::string(DEFAULT_NAME) + ":" + host + ":" + std::to_string(DEFAULT_PORT);
}

// ---- Record ------------------------------------------------------------------------------------

void ServerList::loadIP() {
    const auto data = CRes::loadRMSData(RECORD);
    if (!data) {
        doUpdateServer();
        return;
    }
    std::optional<Entries> entries;
    try {
        entries = decode(*data);
    } catch (const std::exception& e) {
        // A short or damaged record: the arrays keep what they held until the answer arrives.
        CRes::warn(std::string("server list record unreadable: ") + e.what());
        doUpdateServer();
        return;
    }
    if (!entries) {
        doUpdateServer();
        return;
    }
    // Moved in after the whole record has decoded, so that one index refers to the same server in
    // all three arrays.
    ServerListScreen::nameServer = std::move(entries->names);
    ServerListScreen::address = std::move(entries->hosts);
    ServerListScreen::port = std::move(entries->ports);
}

std::optional<ServerList::Entries> ServerList::decode(const std::vector<uint8_t>& record) {
    codec::DataInputStream in(record);
    // The count is a signed byte, so a record holds at most 127 entries; a zero or negative count
    // is treated as no record.
    const int32_t n = in.readByte();
    if (n <= 0) return std::nullopt;
    Entries e;
    for (int32_t i = 0; i < n; ++i) {
        e.names.push_back(in.readUTF());
        e.hosts.push_back(in.readUTF());
        e.ports.push_back(in.readShort());
    }
    return e;
}

std::vector<uint8_t> ServerList::encode(const Entries& entries) {
    // The shortest array limits the count, so no entry is written in part: 3 names, 3 hosts and 2
    // ports give at most 2 entries.
    const size_t n = std::min({entries.names.size(), entries.hosts.size(), entries.ports.size(), MAX_SAVED});
    auto bytes = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream out(bytes);
    out.writeByte(static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        out.writeUTF(entries.names[i]);
        out.writeUTF(entries.hosts[i]);
        out.writeShort(entries.ports[i]);
    }
    return bytes->toByteArray();
}

void ServerList::saveIP() {
    if (!ServerListScreen::nameServer || !ServerListScreen::address || !ServerListScreen::port) return;
    try {
        RMS::saveRMS(RECORD, encode({*ServerListScreen::nameServer, *ServerListScreen::address,
                                     *ServerListScreen::port}));
    } catch (const std::exception& e) {
        CRes::warn(std::string("server list not saved: ") + e.what());
    }
}

// ---- Fetch -------------------------------------------------------------------------------------

void ServerList::doUpdateServer() {
    CCanvas::startWaitDlg(Language::pleaseWait());
    try {
        if (gdx::Gdx::net == nullptr) throw std::runtime_error("no network service");
        gdx::HttpRequest request("GET");
        request.setUrl(linkGetHost);
        request.setTimeOut(HTTP_TIMEOUT_MILLIS);
        gdx::Gdx::net->sendHttpRequest(request, std::make_shared<ServerListListener>(gdx::Gdx::app));
    } catch (const std::exception& e) {
        CRes::warn(std::string("server list request not sent: ") + e.what());
        // A request that could not be sent takes the path of an absent answer, so the fallback
        // list and the closing dialog follow from applyFetched as usual.
        onServerListLoaded(std::nullopt);
    }
}

void ServerList::onServerListLoaded(std::optional<std::string> body) {
    onServerListLoaded(std::move(body), gdx::Gdx::app);
}

void ServerList::onServerListLoaded(std::optional<std::string> body, gdx::Application* app) {
    if (app == nullptr) {
        // No application (shutting down): nobody is left to show the answer.
        CRes::warn("server list answer dropped: no application");
        return;
    }
    // The text is moved into the runnable, which may run after this call has returned; exceptions
    // are caught inside it so that they do not reach the application's loop.
    app->postRunnable([body = std::move(body)] {
        try {
            applyFetched(body);
        } catch (const std::exception& e) {
            CRes::warn(std::string("server list answer: ") + e.what());
        }
    });
}

void ServerList::applyFetched(const std::optional<std::string>& body) {
    // The fallback is saved too, and loadIP then reads it from the record without asking the
    // network again.
    if (!getServerList(body)) getServerList(DEFAULT_SERVER_LIST);
    saveIP();
    CCanvas::startOKDlg(Language::updateServer());
}

// ---- Parsing -----------------------------------------------------------------------------------

std::optional<int32_t> ServerList::parseInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stopping above INT32_MAX + 1 keeps the 64-bit sum from overflowing on long input yet
        // lets the digits of -2147483648 through; the same digits without the minus are refused by
        // the check after the sign is applied.
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

bool ServerList::getServerList(const std::optional<std::string>& text) {
    if (!text) return false;
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    std::string whole = codec::trim(*text);
    if (whole.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) whole.erase(0, kByteOrderMark.size());

    Entries kept;
    for (const auto& piece : CRes::split(whole, ",")) {
        const auto fields = CRes::split(codec::trim(piece), ":");
        // Exactly three fields are needed, so a host containing a colon drops its entry while the
        // others are still read.
        if (fields.size() != 3) continue;
        const auto port = parseInt(codec::trim(fields[2]));
        std::string name = codec::trim(fields[0]);
        std::string host = codec::trim(fields[1]);
        // Ports are kept as int16_t, so 32767 is the highest accepted; an entry with port 40000 is
        // skipped.
        if (!port || *port < 1 || *port >= 32768 || name.empty() || host.empty()) continue;
        kept.names.push_back(std::move(name));
        kept.hosts.push_back(std::move(host));
        kept.ports.push_back(static_cast<int16_t>(*port));
    }
    // With no usable entry the screen's arrays stay untouched and the caller can try another text.
    if (kept.names.empty()) return false;
    ServerListScreen::nameServer = std::move(kept.names);
    ServerListScreen::address = std::move(kept.hosts);
    ServerListScreen::port = std::move(kept.ports);
    return true;
}

// ---- Settings ----------------------------------------------------------------------------------

void ServerList::configure(const std::string& listUrl, const std::string& host) {
    if (!listUrl.empty()) linkGetHost = listUrl;
    if (host.empty()) return;
    const std::string trimmed = codec::trim(host);
    // The host is placed in a name:host:port text, where a colon or comma would be read as a
    // separator. A host of blanks trims to nothing and is refused as well.
    bool carried = !trimmed.empty();
    for (const char c : trimmed) {
        if (c == ':' || c == ',' || static_cast<unsigned char>(c) < 0x20) carried = false;
    }
    if (!carried) {
        CRes::warn("server host setting refused (the list text cannot carry it): " + host);
        return;
    }
    DEFAULT_SERVER_LIST = builtInList(trimmed);
}

void ServerList::configureFromEnvironment() {
    const char* url = std::getenv("VK2_SERVER_LIST_URL");
    const char* host = std::getenv("VK2_SERVER_HOST");
    // An unset variable becomes an empty string, which configure takes as leave unchanged.
    configure(url ? url : "", host ? host : "");
}

void ServerList::reset() {
    IP = DEFAULT_HOST;
    PORT = DEFAULT_PORT;
    serverName.clear();
    server = -2;
    PROVIDER = 0;
    linkGetHost = DEFAULT_LIST_URL;
    DEFAULT_SERVER_LIST = builtInList(DEFAULT_HOST);
    // Comes last, because the defaults assigned above would otherwise overwrite the environment's
    // settings.
    configureFromEnvironment();
}
