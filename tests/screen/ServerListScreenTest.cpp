// The server-list screen: selection by touch and keys, its commands, its picture, and choosing a
// server end to end against the in-process local server (list over HTTP, then the connection).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CLib/mGraphics.h"
#include "LocalServer.h"
#include "TcpListener.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "app/ServerList.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "model/Font.h"
#include "model/Keypad.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/IMessageHandler.h"
#include "network/Message.h"
#include "network/GameLogicHandler.h"
#include "network/MessageHandler.h"
#include "network/Session_ME.h"
#include "screen/LoginScr.h"
#include "screen/ServerListBench.h"
#include "screen/ServerListScreen.h"
#include "support/CanvasShot.h"
#include "support/GoldenImage.h"

namespace fs = std::filesystem;

namespace {

// Filled colours pass through the drawing object's 1/256 channel scale: a step off at most.
constexpr int kFillTolerance = 2;

using Names = std::vector<std::string>;

constexpr const char* kRefused = "http://127.0.0.1:1/server.txt";

// Connection events are not looked at here; the local server's side is.
class QuietHandler : public IMessageHandler {
public:
    void onMessage(Message&) override {}
    void onConnectionFail() override {}
    void onDisconnected() override {}
    void onConnectOK() override {}
};

class ServerListScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Session_ME::gI()->setHandler(&handler);
        GameService::gI()->setSession(Session_ME::gI());
        // Showing the screen without a saved list fetches one: never from the fixed port of this
        // machine, where a local server may be listening, but from a refused one.
        ServerList::linkGetHost = kRefused;
        screen = ServerListScreen::instance();
    }
    void TearDown() override { GameStatics::resetAll(); }

    void installFive() {
        ServerListScreen::nameServer = Names{"Một", "Hai", "Ba", "Bốn", "Năm"};
        ServerListScreen::address = Names{"h1", "h2", "h3", "h4", "h5"};
        ServerListScreen::port = std::vector<int16_t>{1, 2, 3, 4, 5};
    }

    bool pumpUntil(const std::function<bool()>& pred) { return bench.pumpUntil(pred); }
    static std::string dialogText() { return sltest::ServerListBench::dialogText(); }

    sltest::ServerListBench bench;
    QuietHandler handler;
    std::shared_ptr<ServerListScreen> screen;
};

TEST_F(ServerListScreenTest, ReleasesAndArrowKeysMoveTheSelection) {
    struct Case {
        const char* what;
        bool list;
        int32_t from;
        int32_t dy;  // from the first row's y; kBar: on the command bar between the zones
        int key;     // 0 none, 8 or 2 the canvas's arrow entries, -8 / -2 the screen's arrow flags
        int32_t selected;
        int8_t server;
    };
    constexpr int32_t kBar = 10000;
    const Case cases[] = {
        {"third row", true, 0, 45, 0, 2, 2},
        {"19 above the first row is the first row", true, 3, -19, 0, 0, 0},
        {"21 above the first row is nothing", true, 2, -21, 0, 2, 2},
        {"fourth row reports -1", true, 1, 60, 0, 3, -1},
        {"below the last row", true, 1, 100, 0, 1, 1},
        {"the command bar never selects", true, 1, kBar, 0, 1, 1},
        {"down on the last row wraps", true, 4, kBar, 8, 0, 0},
        {"up on the first row wraps", true, 0, kBar, 2, 4, -1},
        {"the screen's down flag", true, 2, kBar, -8, 3, -1},
        {"the screen's up flag", true, 2, kBar, -2, 1, 1},
        {"no list: rows and keys do nothing", false, 1, 60, 8, 1, 1},
    };
    for (const Case& c : cases) {
        ServerListScreen::nameServer.reset();
        if (c.list) installFive();
        screen->selected = c.from;
        screen->yPaint = CCanvas::hieght / 2 - CScreen::ITEM_HEIGHT;
        CCanvas::isDoubleClick = false;
        CCanvas::keyPressed[8] = c.key == 8;
        CCanvas::keyPressed[2] = c.key == 2;
        CScreen::keyDown = c.key == -8;
        CScreen::keyUp = c.key == -2;
        const int32_t y = c.dy == kBar ? CCanvas::hieght - 10 : screen->yPaint + c.dy;
        screen->onPointerReleased(100, y, 0);
        EXPECT_EQ(screen->selected, c.selected) << c.what;
        EXPECT_EQ(ServerList::server, c.server) << c.what;
        if (c.list && c.key != 0) {
            EXPECT_FALSE(CCanvas::keyPressed[8] || CCanvas::keyPressed[2] || CScreen::keyDown ||
                         CScreen::keyUp)
                << c.what << ": the key state is cleared";
        }
    }
    EXPECT_FALSE(Session_ME::gI()->connecting.load()) << "no release connected";
}

TEST_F(ServerListScreenTest, UpdateEmptiesTheListAtOnceAndChooseIgnoresARowPastTheEnd) {
    installFive();
    screen->show();
    screen->left->perform();
    EXPECT_FALSE(ServerListScreen::nameServer);
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    // The refused request ends in the built-in entry.
    ASSERT_TRUE(pumpUntil([] { return dialogText() == Language::updateServer(); }));
    EXPECT_EQ(ServerListScreen::nameServer, Names{"Vorq2 Zu"});

    // The selection kept from the longer list now lies past the end: nothing happens.
    screen->selected = 3;
    screen->center->perform();
    EXPECT_EQ(CCanvas::curScr, screen);
    EXPECT_FALSE(Session_ME::gI()->connecting.load());
    EXPECT_FALSE(CCanvas::loginScr);
}

TEST_F(ServerListScreenTest, ScreenshotShowsTitleRowsSelectionAndCommands) {
    ServerListScreen::nameServer = Names{"Vorq2 Local", "Máy chủ 2", "Máy chủ 3"};
    ServerListScreen::address = Names{"127.0.0.1", "127.0.0.1", "127.0.0.1"};
    ServerListScreen::port = std::vector<int16_t>{8122, 8124, 8126};
    screen->selected = 1;
    gdx::OrthographicCamera camera;
    camera.setToOrtho(true, 360, 640);
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    auto paint = [&] {
        batch.setProjectionMatrix(camera.combined);
        g.begin();
        screen->paint(g);
        g.end();
    };
    for (int i = 0; i < 5 && Font::blackF.imgFont == nullptr; ++i) bench.app.frame(paint);
    bench.app.frame(paint);
    gdx::Pixmap shot;
    bench.app.frame([&] {
        paint();
        shot = bench.app.capture();
    });
    shot.writePng(vk2test::CanvasShot::buildTreeFile("server-list-screenshot.png"));

    const int32_t rowY = 320 - CScreen::ITEM_HEIGHT;
    EXPECT_EQ(screen->yPaint, rowY);
    const uint32_t sky = 0x77D2FFFF, bar = 0xFFDB49FF;
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(3, 3), sky, kFillTolerance));
    // The selection bar spans the width on the second row, from 3 above it, ITEM_HEIGHT high.
    for (int x : {0, 5, 354, 359}) {
        EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x, rowY + 20 - 3), bar, kFillTolerance)) << x;
        EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x, rowY + 20 - 3 + CScreen::ITEM_HEIGHT - 1), bar,
                                       kFillTolerance))
            << x;
        EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x, rowY + 20 - 4), sky, kFillTolerance)) << x;
    }
    // Ink of the title, each row's name (centred), and the command bar at the bottom.
    auto inkIn = [&](int x0, int y0, int x1, int y1, uint32_t ground) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!vk2test::sameColor(shot.getPixel(x, y), ground, kFillTolerance)) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(120, rowY - CScreen::ITEM_HEIGHT - 5, 240, rowY - 5, sky)) << "title";
    EXPECT_TRUE(inkIn(130, rowY, 230, rowY + 14, sky)) << "first row";
    EXPECT_TRUE(inkIn(130, rowY + 20, 230, rowY + 34, bar)) << "second row";
    EXPECT_TRUE(inkIn(130, rowY + 40, 230, rowY + 54, sky)) << "third row";
    EXPECT_FALSE(inkIn(0, rowY + 60, 360, rowY + 100, sky)) << "nothing past the last row";
    EXPECT_TRUE(inkIn(0, 640 - CScreen::cmdH, 360, 640, sky)) << "command bar";
}

// The client picks the local server from the list it serves: the double tap connects, and the
// server sees the key request and then the distribution handshake 58, 127, 114, unscrambled.
TEST_F(ServerListScreenTest, DoubleTapOnTheLocalServerConnectsAndSendsTheHandshake) {
    localserver::ServerConfig config;
    config.port = 0;
    config.httpPort = 0;
    config.serverRow = 0;  // listed once
    config.quiet = true;
    localserver::LocalServer server(config);
    server.setLogSink([](const std::string&) {});
    std::mutex seenMutex;
    std::vector<int> seen;
    server.setObserver([&](int, const codec::Frame& f) {
        std::lock_guard lock(seenMutex);
        seen.push_back(f.command);
    });
    server.start();
    ServerList::linkGetHost = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/server.txt";

    screen->show();
    ASSERT_TRUE(pumpUntil([] { return dialogText() == Language::updateServer(); }));
    ASSERT_EQ(ServerListScreen::nameServer, Names{"Vorq2 Local"});
    CCanvas::endDlg();
    bench.app.frame([&] {
        // Paint once so the rows know where they are.
        gdx::SpriteBatch batch;
        mGraphics g(batch);
        g.begin();
        screen->paint(g);
        g.end();
    });

    const int32_t rowY = screen->yPaint + 5;
    bench.tap(180, rowY);
    EXPECT_FALSE(Session_ME::gI()->connecting.load()) << "one tap only selects";
    EXPECT_EQ(CCanvas::curScr, screen);
    bench.clock->advanceMillis(100);
    bench.tap(180, rowY);

    EXPECT_EQ(ServerList::IP, "127.0.0.1");
    EXPECT_EQ(ServerList::PORT, server.port());
    EXPECT_EQ(ServerList::serverName, "Vorq2 Local");
    EXPECT_EQ(ServerList::server, 0);
    ASSERT_TRUE(CCanvas::loginScr);
    EXPECT_EQ(CCanvas::curScr, CCanvas::loginScr);
    EXPECT_FALSE(Session_ME::gI()->start.load());

    const std::vector<int> expected{-27, 58, 127, 114};
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard lock(seenMutex);
        return seen.size() >= expected.size();
    }));
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen, expected);
}

// Each way a connection can be lost ends in the game reset; the reset keeps the provider number
// and the list address the command line gave, so the list is fetched from there again and the
// next connection announces the same provider.
TEST_F(ServerListScreenTest, EveryLostConnectionKeepsTheProviderAndTheListAddress) {
    localserver::ServerConfig config;
    config.port = 0;
    config.httpPort = 0;
    config.quiet = true;
    config.serverRow = 0;  // listed once
    config.serverName = "Given Address";
    localserver::LocalServer server(config);
    server.setLogSink([](const std::string&) {});
    struct Seen {
        int client;
        std::vector<uint8_t> payload;
    };
    std::mutex seenMutex;
    std::vector<Seen> providers;  // every 58 the server received
    server.setObserver([&](int client, const codec::Frame& f) {
        std::lock_guard lock(seenMutex);
        if (f.command == 58) providers.push_back({client, f.payload});
    });
    server.start();
    // Accepts (the system completes the connection) but never answers the key request.
    localserver::TcpListener silent;
    silent.open("127.0.0.1", 0);
    // Nothing listens here any more.
    localserver::TcpListener gone;
    gone.open("127.0.0.1", 0);
    const int refusedPort = gone.port();
    gone.close();

    const std::string givenList = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/server.txt";
    ServerList::configure(givenList, "given.host");
    ServerList::PROVIDER = 7;  // as the provider file said
    Session_ME::gI()->setHandler(MessageHandler::gI());
    MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
    GameLogicHandler::gI()->onResetGame();

    const auto listShowing = [] {
        return CCanvas::serverListScreen &&
               CCanvas::curScr == std::static_pointer_cast<CScreen>(CCanvas::serverListScreen);
    };
    // "Cập nhật", then a connection to the first row (on `port` when given).
    const auto fetchAndConnect = [&](int port) {
        ASSERT_TRUE(listShowing());
        CCanvas::serverListScreen->left->perform();
        ASSERT_TRUE(pumpUntil([] { return dialogText() == Language::updateServer(); }));
        ASSERT_EQ(ServerListScreen::nameServer, Names{"Given Address"});
        CCanvas::endDlg();
        if (port != 0) (*ServerListScreen::port)[0] = static_cast<int16_t>(port);
        CCanvas::serverListScreen->selected = 0;
        CCanvas::serverListScreen->chooseSelected();
    };
    // The failure dialog (its text may end cut with an ellipsis where the dialog is narrow).
    const auto failureShown = [] {
        const std::string text = dialogText();
        return text.size() >= 16 && Language::connectFail().compare(0, 16, text, 0, 16) == 0;
    };
    const auto confirmFailure = [&] {
        ASSERT_TRUE(pumpUntil(failureShown));
        CCanvas::msgdlg->center->perform();
    };
    const auto providerSent = [&](size_t count) {
        EXPECT_TRUE(pumpUntil([&] {
            std::lock_guard lock(seenMutex);
            return providers.size() >= count;
        }));
        std::lock_guard lock(seenMutex);
        return providers.size() >= count && providers[count - 1].payload == std::vector<uint8_t>{7};
    };

    const auto backToList = [] {
        Session_ME::gI()->close(0);
        GameLogicHandler::gI()->onResetGame();
    };
    struct Loss {
        const char* how;
        std::function<void()> lose;
    };
    const Loss losses[] = {
        {"the server ends the connection",
         [&] {
             bench.clock->advanceMillis(2 * Session_ME::LOSS_GRACE_MILLIS);
             int client = 0;
             {
                 std::lock_guard lock(seenMutex);
                 client = providers.back().client;
             }
             server.closeClient(client);
             ASSERT_TRUE(pumpUntil(listShowing));
         }},
        {"the connection is refused",
         [&] {
             backToList();
             fetchAndConnect(refusedPort);
             confirmFailure();
         }},
        {"the key answer never comes",
         [&] {
             backToList();
             fetchAndConnect(silent.port());
             ASSERT_TRUE(pumpUntil([&] {
                 bench.clock->advanceMillis(1000);  // the watchdog's time passes
                 return failureShown();
             }));
             confirmFailure();
         }},
    };
    fetchAndConnect(0);
    ASSERT_TRUE(providerSent(1));
    size_t connections = 1;
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.how);
        loss.lose();
        ASSERT_TRUE(listShowing());
        EXPECT_EQ(ServerList::PROVIDER, 7);
        EXPECT_EQ(ServerList::linkGetHost, givenList);
        EXPECT_EQ(ServerList::DEFAULT_SERVER_LIST, "Vorq2 Zu:given.host:8120");
        fetchAndConnect(0);
        EXPECT_TRUE(providerSent(++connections));
    }
}

}  // namespace
