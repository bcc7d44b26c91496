#include "ServerConfig.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace localserver {

namespace {

int parsePort(const std::string& what, const std::string& text, int lowest) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > 65535)
        throw std::invalid_argument(what + ": not a port: \"" + text + "\"");
    return value;
}

}  // namespace

ServerConfig ServerConfig::fromEnvironment() {
    ServerConfig c;
    if (const char* v = std::getenv("VK2_SERVER_BIND"); v && *v) c.bindHost = v;
    if (const char* v = std::getenv("VK2_SERVER_PORT"); v && *v) c.port = parsePort("VK2_SERVER_PORT", v, 0);
    if (const char* v = std::getenv("VK2_SERVER_HTTP_PORT"); v && *v)
        c.httpPort = parsePort("VK2_SERVER_HTTP_PORT", v, -1);
    if (const char* v = std::getenv("VK2_SERVER_HOST_NAME"); v && *v) c.hostName = v;
    if (const char* v = std::getenv("VK2_SERVER_NAME"); v && *v) c.serverName = v;
    return c;
}

ServerConfig ServerConfig::fromArgs(const std::vector<std::string>& args, ServerConfig c) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt == "--quiet") {
            c.quiet = true;
            continue;
        }
        if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + opt);
        const std::string& value = args[++i];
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
        else
            throw std::invalid_argument("unknown option " + opt);
    }
    return c;
}

const char* ServerConfig::usage() {
    return "usage: vk2server [--bind HOST] [--port N] [--http-port N|-1] [--host-name HOST] [--name TEXT] "
           "[--quiet]\n"
           "  environment: VK2_SERVER_BIND, VK2_SERVER_PORT, VK2_SERVER_HTTP_PORT, VK2_SERVER_HOST_NAME,\n"
           "  VK2_SERVER_NAME (options override them)\n";
}

}  // namespace localserver
