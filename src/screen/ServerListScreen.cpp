/*
 * Lets the player pick a server and opens a connection to it. The names, addresses and ports are
 * three parallel lists, where one index means one server, and the list is drawn once the names are
 * there. Painting sets yPaint, which the tap test then uses, and releases move the selection.
 * chooseSelected packs the chosen server into one text, OnConnectToServer unpacks and checks it,
 * and the login screen opens if nothing was thrown.
 */
#include "screen/ServerListScreen.h"

#include <exception>
#include <stdexcept>

#include "CLib/mGraphics.h"
#include "app/ServerList.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "screen/LoginScr.h"

std::optional<std::vector<std::string>> ServerListScreen::nameServer;
std::optional<std::vector<std::string>> ServerListScreen::address;
std::optional<std::vector<int16_t>> ServerListScreen::port;
std::shared_ptr<ServerListScreen> ServerListScreen::instance_;

namespace {

// Game key indexes of the arrow keys the selection follows.
constexpr int32_t KEY_UP = 2;
constexpr int32_t KEY_DOWN = 8;
// Rows whose index the login layout knows; later rows are reported as -1.
constexpr int32_t NAMED_ROWS = 3;

// Short.parseShort of a decimal text.
std::optional<int16_t> parseShort(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    // Steps past a sign if there is one; a sign with no digits after it is refused by the next
    // test.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int32_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stops long before the 32-bit value could overflow. 32768 gets through here because it is
        // valid with a minus sign.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    // Refuses 32768 without a minus sign, so the result lies between -32768 and 32767.
    if (value > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(value);
}

}  // namespace

std::shared_ptr<ServerListScreen> ServerListScreen::instance() {
    if (!instance_) instance_ = std::make_shared<ServerListScreen>();
    return instance_;
}

ServerListScreen::ServerListScreen() {
    yPaint = 0;
    indexScreen = 1;
    nameCScreen = " ServerListScreen screen!";
    center = std::make_shared<Command>(Language::select(), IAction::of([this] { chooseSelected(); }));
    left = std::make_shared<Command>(Language::update(), IAction::of([] {
                                         // Dropping the names hides the list and makes
                                         // chooseSelected do nothing until new names are set.
                                         nameServer.reset();
                                         ServerList::doUpdateServer();
                                     }));
    right =
        std::make_shared<Command>(Language::exit(), IAction::of([] { TerrainMidlet::notifyDestroyed(); }));
}

void ServerListScreen::reset() {
    nameServer.reset();
    address.reset();
    port.reset();
    // Drops the class's hold on the screen; the next call of instance makes a new one.
    instance_.reset();
}

void ServerListScreen::show() {
    CScreen::show();
    ServerList::loadIP();
}

void ServerListScreen::update() {
    CScreen::update();
}

void ServerListScreen::paint(mGraphics& g) {
    const int32_t width = CCanvas::width;
    const int32_t height = CCanvas::hieght;
    g.setColor(BACKGROUND);
    g.fillRect(0, 0, CScreen::w, CScreen::h, false);
    if (nameServer) {
        // Worked out on each paint from the screen height, so taps are measured against the rows
        // as last drawn.
        yPaint = height / 2 - ITEM_HEIGHT;
        g.setColor(SELECTION);
        g.fillRect(0, ROW_STEP * selected + yPaint - 3, width, ITEM_HEIGHT, true);
        Font::borderFont.drawString(g, Language::chonmaychu(), width / 2, yPaint - ITEM_HEIGHT - 5, 2);
        for (size_t i = 0; i < nameServer->size(); ++i) {
            Font::normalFont.drawString(g, (*nameServer)[i], width / 2,
                                        yPaint + ROW_STEP * static_cast<int32_t>(i), 2);
        }
    }
    CScreen::paint(g);
}

void ServerListScreen::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
}

void ServerListScreen::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    if (nameServer) {
        const auto count = static_cast<int32_t>(nameServer->size());
        if (CCanvas::keyPressed[KEY_DOWN] || keyDown) {
            // The key is cleared as it is used, so one press moves the selection by one row.
            clearKey();
            // Wraps at both ends: with 3 servers, down from 2 gives 0 and up from 0 gives 2.
            selected = selected + 1 >= count ? 0 : selected + 1;
        } else if (CCanvas::keyPressed[KEY_UP] || keyUp) {
            clearKey();
            selected = selected - 1 < 0 ? count - 1 : selected - 1;
        }
        // Taps on the soft key bar don't pick a row.
        if (y < CCanvas::hieght - cmdH) {
            // Integer division truncating toward zero: up to 19 pixels above the first row is row 0.
            const int32_t row = (y - yPaint) / ROW_STEP;
            // Comes before the selection changes, so a double click connects only to a row that
            // was already selected, as its first click sees to.
            if (row == selected && CCanvas::isDoubleClick && center) center->perform();
            if (row >= 0 && row < count) selected = row;
        }
    }
    // Updated on every release, even with no list: rows 0 to 2 report their index, and row 3
    // reports -1.
    ServerList::server = static_cast<int8_t>(selected < NAMED_ROWS ? selected : -1);
}

void ServerListScreen::chooseSelected() {
    if (!nameServer || !address || !port) return;
    const auto index = static_cast<size_t>(selected);
    // Each list is checked by itself because their lengths may differ, and a newly loaded list may
    // be shorter than the one the selection was made in.
    if (selected < 0 || index >= nameServer->size() || index >= address->size() || index >= port->size()) {
        return;
    }
    // The parts are joined with colons and split at colons again, so the name and the address must
    // not contain one.
    const std::string entry =
        (*nameServer)[index] + ":" + (*address)[index] + ":" + std::to_string((*port)[index]);
    try {
        OnConnectToServer(entry);
    } catch (const std::exception& e) {
        CRes::warn(std::string("server choice: ") + e.what());
        // After a refused entry the player stays on this screen and can choose again.
        return;
    }
    CCanvas::loginScr = std::make_shared<LoginScr>();
    CCanvas::loginScr->show();
    Session_ME::gI()->start = false;
}

void ServerListScreen::OnConnectToServer(const std::string& entry) {
    const auto parts = CRes::split(entry, ":");
    // Both checks throw before anything is stored, so a bad entry leaves the previous address and
    // port as they were.
    if (parts.size() < 3) throw std::invalid_argument("entry without host and port: " + entry);
    const auto parsedPort = parseShort(parts[2]);
    if (!parsedPort) throw std::invalid_argument("port is not a 16-bit number: " + parts[2]);
    // Stored before connect, which is given these stored values.
    ServerList::IP = parts[1];
    ServerList::PORT = *parsedPort;
    Session_ME::gI()->connect(ServerList::IP, ServerList::PORT);
    ServerList::serverName = parts[0];
    // The opening requests come after connect, so they belong to the server just chosen.
    GameService::gI()->setProvider(ServerList::PROVIDER);
    GameService::gI()->getString("abc");
    GameService::gI()->platform_request();
}
