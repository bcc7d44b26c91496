#include "app/GameMidlet.h"

#include <charconv>
#include <cstdio>

#include "CLib/LibSysTem.h"
#include "CLib/RMS.h"
#include "CLib/mGraphics.h"
#include "codec/InputStream.h"
#include "coreLG/CCanvas.h"
#include "model/CRes.h"
#include "model/CrashLog.h"
#include "model/Font.h"
#include "model/GameSpeed.h"
#include "model/QuickShot.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/MessageHandler.h"
#include "network/Session_ME.h"

GameMidlet* GameMidlet::instance = nullptr;
std::unique_ptr<CCanvas> GameMidlet::gameCanvas;
int32_t GameMidlet::timePingPaint = 0;
int32_t GameMidlet::pingCount = 0;
bool GameMidlet::ping = false;
std::string GameMidlet::AGENT;
bool GameMidlet::isTeamClient = true;
std::string GameMidlet::linkReg = "http://127.0.0.1:8123/app/view/register.php";

namespace {

// A whole decimal number of the given type, nothing before or after it.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;  // a leading plus is allowed, as the sign is
    if (begin == end) return false;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

int8_t GameMidlet::parseProvider(const std::string& text) {
    int8_t value = 0;
    // "+-5" is no number: the sign may come once.
    if (text.size() >= 2 && text[0] == '+' && text[1] == '-') return 0;
    return parseWhole(text, value) ? value : 0;
}

bool GameMidlet::applySavedServer(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    int32_t port = 0;
    if (!parseWhole(text.substr(colon + 1), port) || port < 0 || port > 65535) {
        std::fprintf(stderr, "===> error midlet connects bad port in the saved server address\n");
        return false;
    }
    // Both parts parsed: never the new host on the old port.
    IP = text.substr(0, colon);
    PORT = port;
    return true;
}

void GameMidlet::initGame() {
    gameCanvas = std::make_unique<CCanvas>();
    initGame2();
}

void GameMidlet::initGame2() {
    // Saves that an earlier run did not finish left temporary files behind.
    RMS::removeInterruptedWrites();
    // The provider number: silent on any problem.
    try {
        const auto in = LibSysTem::getResourceAsStream("/provider.txt");
        if (in) {
            // As many bytes as the stream reports available: the whole small file.
            std::string text(in->available(), '\0');
            text.resize(in->read(reinterpret_cast<uint8_t*>(text.data()), text.size()));
            PROVIDER = parseProvider(text);
        }
    } catch (const std::exception&) {
        PROVIDER = 0;
    }
    try {
        // The last server, as the login callbacks saved it.
        const auto saved = GameLogicHandler::loadIP();
        if (saved && !saved->empty()) applySavedServer(*saved);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "===> error midlet connects %s\n", e.what());
    }
    gameCanvas->start();
    MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
    Session_ME::gI()->setHandler(MessageHandler::gI());
    GameService::gI()->setSession(Session_ME::gI());
    QuickShot::install();
}

void GameMidlet::serverInformation(Font& font, mGraphics& g) {
    font.drawString(g, BUILD_NAME, CCanvas::width - 2 - font.getWidth(BUILD_NAME), 2, 0, false);
    font.drawString(g, BUILD_NO, CCanvas::width - 2 - font.getWidth(BUILD_NO), font.getHeight() + 2, 0,
                    false);
}

void GameMidlet::reset() {
    gameCanvas.reset();
    DEVICE = DEVICE_PC;
    COMPILE = BUILD;
    timePingPaint = 0;
    pingCount = 0;
    ping = false;
    AGENT.clear();
    isTeamClient = true;
    linkReg = "http://127.0.0.1:8123/app/view/register.php";
}
