// Signing in and registering end to end against the in-process local server, driven only through
// the screens' commands and touches as a player would: the server list's "Chọn", the intro's
// fast-forward, the form's fields, links, box and soft keys, and the dialogs' OK. The frames run the
// render thread's side: posted tasks, the network update, the canvas's logic step and its paint.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AccountStore.h"
#include "CLib/mGraphics.h"
#include "GameServer.h"
#include "app/ServerList.h"
#include "gdx/Credentials.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "model/CRes.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/MessageHandler.h"
#include "network/Session_ME.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/ServerListBench.h"
#include "screen/ServerListScreen.h"
#include "support/QuietServer.h"
#include "support/ThreadWait.h"

namespace {

using Bench = sltest::ServerListBench;

class LoginFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        localserver::ServerConfig config;
        config.serverRow = 2;
        // The data exchange ends with the client's report of pack 6, after the big images.
        game = testing_client::startQuietServer(config, [this](int, const codec::Frame& f) {
            if (f.command == 90 && !f.payload.empty() && f.payload[0] == 6) ++exchangesEnded;
        });

        Session_ME::gI()->setHandler(MessageHandler::gI());
        GameService::gI()->setSession(Session_ME::gI());
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
        ServerListScreen::nameServer = std::vector<std::string>{"Máy nhà"};
        ServerListScreen::address = std::vector<std::string>{"127.0.0.1"};
        ServerListScreen::port = std::vector<int16_t>{static_cast<int16_t>(game->server().port())};
        // The third row of the list offers the free registration form.
        ServerList::server = 2;
        // The graphics question was answered in an earlier run: the intro plays at once.
        CRes::saveRMSInt("Graphic", 1);
        camera.setToOrtho(true, Bench::W, Bench::H);
    }
    void TearDown() override {
        Session_ME::reset();
        game.reset();
    }

    // "Chọn" on the server list: a new login screen, its intro fast-forwarded to the form.
    std::shared_ptr<LoginScr> chooseServer() {
        CCanvas::serverListScreen->center->perform();
        auto login = CCanvas::loginScr;
        EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(login));
        login->right->perform();  // "Qua nhanh"
        EXPECT_TRUE(pump([&] { return login->isMenu; }))
            << (CCanvas::curScr ? CCanvas::curScr->nameCScreen : "no screen") << " demo " << login->isDemo
            << " ask " << login->isAskSound << " forward " << login->isForward;
        // Connected, and the connection's wait box gone.
        EXPECT_TRUE(pump([] { return Session_ME::gI()->connected.load() && !CCanvas::currentDialog; }));
        return login;
    }

    // One frame of the render thread: posted tasks and the paint, then network updates and the
    // canvas's logic step.
    void frame() {
        bench.app.frame([&] {
            batch.setProjectionMatrix(camera.combined);
            g.begin();
            bench.canvas->paint(g);
            g.end();
        });
        for (int i = 0; i < 8; ++i) Session_ME::update();
        ++CCanvas::gameTick;
        bench.canvas->update();
        const std::string text = Bench::dialogText();
        const std::string download = Language::download() + " ";
        if (text.rfind(download, 0) == 0) progress.push_back(std::stoi(text.substr(download.size())));
    }

    bool pump(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool onMenu() const { return CCanvas::menuScr && CCanvas::curScr == CCanvas::menuScr; }
    // On the main menu with the login's data exchange over.
    bool loggedIn(int exchanges) const { return onMenu() && exchangesEnded.load() >= exchanges; }

    // Types into the form and presses the centre soft key on the command bar.
    void signIn(LoginScr& login, const std::string& name, const std::string& password) {
        login.tUser->setText(name);
        login.tPass->setText(password);
        bench.tap(CCanvas::hw, CCanvas::hieght - 10);
    }
    void tapRemember(LoginScr& login) { bench.tap(login.xLog + 150, login.tPass->y + 30); }

    Bench bench;
    std::unique_ptr<localserver::GameServer> game;
    gdx::OrthographicCamera camera;
    gdx::SpriteBatch batch;
    mGraphics g{batch};
    std::atomic<int> exchangesEnded{0};
    // Every download percentage the shared dialog showed, in order.
    std::vector<int> progress;
};

TEST_F(LoginFlowTest, WrongPasswordThenRegisterAliceAndSignInWithTheSamePassword) {
    auto login = chooseServer();

    // No account yet: the server's reason shows, and the screen keeps its form.
    signIn(*login, "Alice", "PassWord1");
    ASSERT_TRUE(pump([] { return Bench::dialogText() == localserver::AccountStore::wrongLoginText(); }));
    CCanvas::msgdlg->center->perform();
    EXPECT_TRUE(login->isMenu);
    EXPECT_FALSE(onMenu());

    // Remember me, then the registration form from its link.
    tapRemember(*login);
    ASSERT_EQ(LoginScr::remember, 1);
    bench.tap(login->xLog + 130, login->tPass->y + 50);
    ASSERT_TRUE(login->isRegister);
    frame();
    login->tUser->setText("Alice");
    login->tEmail->setText("alice@mail.vn");
    login->tPass->setText("PassWord1");
    bench.tap(CCanvas::hw, CCanvas::hieght - 10);  // "Đăng ký"
    ASSERT_TRUE(pump([] { return Bench::dialogText() == "Đăng ký thành công! Bấm OK để vào game."; }));
    ASSERT_TRUE(game->accounts().login("alice", "PassWord1")) << "kept with the password as typed";

    // OK enters the game: the login with the registered account, the data download, the menu.
    progress.clear();
    CCanvas::msgdlg->center->perform();
    ASSERT_TRUE(pump([&] { return loggedIn(1); }));
    EXPECT_FALSE(LoginScr::isWait);
    EXPECT_EQ(LoginScr::user, "alice");
    EXPECT_EQ(LoginScr::pass, "PassWord1");
    // The download's percentage showed and only went up.
    ASSERT_GE(progress.size(), 2u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_GT(progress.back(), progress.front());
    // Remembered: the name in its record, the password only in the credential store.
    EXPECT_EQ(CRes::loadRMS_String(GameLogicHandler::USER_RECORD), "alice");
    EXPECT_EQ(gdx::Credentials::instance().get(GameLogicHandler::PASSWORD_ENTRY), "PassWord1");

    // The server chosen again: a new login screen comes filled; signing in as typed works.
    auto again = chooseServer();
    EXPECT_EQ(again->tUser->getText(), "alice");
    EXPECT_EQ(again->tPass->getText(), "PassWord1");
    EXPECT_EQ(LoginScr::remember, 1);
    // Remember off this time: the saved login is cleared.
    tapRemember(*again);
    ASSERT_EQ(LoginScr::remember, 0);
    signIn(*again, " Alice ", "PassWord1");
    ASSERT_TRUE(pump([&] { return loggedIn(2); }));
    EXPECT_EQ(CRes::loadRMS_String(GameLogicHandler::USER_RECORD), "");
    EXPECT_FALSE(gdx::Credentials::instance().get(GameLogicHandler::PASSWORD_ENTRY));

    auto third = chooseServer();
    EXPECT_EQ(third->tUser->getText(), "");
    EXPECT_EQ(third->tPass->getText(), "");
}

TEST_F(LoginFlowTest, ForgottenPasswordIsAnsweredWithTheServersText) {
    auto login = chooseServer();
    bench.tap(login->xLog + 20, login->tPass->y + 50);
    ASSERT_TRUE(CCanvas::inputDlg);
    CCanvas::inputDlg->tfInput->setText("alice");
    CCanvas::inputDlg->okAction->perform();
    ASSERT_EQ(Bench::dialogText(), Language::usingPhone());
    CCanvas::msgdlg->left->perform();  // "Có"
    ASSERT_TRUE(pump([] { return Bench::dialogText() == localserver::GameServer::forgotPasswordText(); }));
}

}  // namespace
