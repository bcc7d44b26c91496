// The login screen on its own (requests go to a recording session): the first-run graphics
// question, the intro from the balloon to the landed logo, its bounce and laser strike, the
// sign-in and registration forms with their checks, the forgotten password, the login menu, the
// remembered password, the download progress, and the screenshots of the intro, the forms and the
// question.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CLib/mGraphics.h"
#include "app/GameMidlet.h"
#include "app/ServerList.h"
#include "codec/DataInputStream.h"
#include "effect/SmokeManager.h"
#include "gdx/Credentials.h"
#include "gdx/Gdx.h"
#include "gdx/Net.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"
#include "screen/ServerListBench.h"
#include "support/CanvasShot.h"
#include "support/GoldenImage.h"
#include "support/RecordingSession.h"

namespace fs = std::filesystem;

namespace {

using Bench = sltest::ServerListBench;

class LoginScrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        Session_ME::gI()->connected = true;  // requests go to the recording session at once
    }
    void TearDown() override { Session_ME::gI()->connected = false; }

    // A login screen as the server list builds it; with `graphicSaved` the first-run question was
    // answered in an earlier run.
    std::shared_ptr<LoginScr> make(bool graphicSaved = true) {
        if (graphicSaved) CRes::saveRMSInt("Graphic", 1);
        auto s = std::make_shared<LoginScr>();
        CCanvas::loginScr = s;
        s->show();
        return s;
    }

    // Logic steps until the form shows (the intro has ended), at most `limit`.
    static int runIntro(LoginScr& s, int limit = 3000) {
        int steps = 0;
        while (s.isDemo && steps < limit) {
            ++CCanvas::gameTick;
            s.update();
            ++steps;
        }
        return steps;
    }

    // The screen's first paint lays the form out (field positions).
    void paintOnce(LoginScr& s) {
        bench.app.frame([&] { paintScreen(s); });
    }
    void paintScreen(LoginScr& s) {
        batch.setProjectionMatrix(camera.combined);
        g.begin();
        s.paint(g);
        g.end();
    }
    // The canvas with the screen current, after a few frames (textures arrive a frame after their
    // decode), written to the build tree.
    gdx::Pixmap screenshot(const std::string& name) {
        drawn.clear();
        Font::drawnText = [this](std::string_view text) { drawn.emplace_back(text); };
        gdx::Pixmap shot = vk2test::CanvasShot(bench.app, Bench::W, Bench::H, 1).take(*bench.canvas);
        Font::drawnText = nullptr;
        shot.writePng(vk2test::CanvasShot::buildTreeFile(name));
        return shot;
    }
    // Whether the last screenshot drew `text` (a whole text passed to the font).
    bool showed(const std::string& text) const {
        return std::find(drawn.begin(), drawn.end(), text) != drawn.end();
    }
    std::vector<std::string> drawn;

    // The texts of the last request: its command and its UTF fields read in order.
    std::vector<std::string> lastTexts(int fields, int8_t& command, int skipBytes = 0) {
        const auto& m = session.sent.back();
        command = m->command;
        codec::DataInputStream in(m->getData());
        for (int i = 0; i < skipBytes; ++i) in.readByte();
        std::vector<std::string> out;
        for (int i = 0; i < fields; ++i) out.push_back(in.readUTF());
        return out;
    }

    static std::string dialogText() { return Bench::dialogText(); }

    Bench bench;
    vk2test::RecordingSession session;
    gdx::OrthographicCamera camera = [] {
        gdx::OrthographicCamera c;
        c.setToOrtho(true, Bench::W, Bench::H);
        return c;
    }();
    gdx::SpriteBatch batch;
    mGraphics g{batch};
};

TEST_F(LoginScrTest, FirstRunAsksForTheGraphicsLevelAndChoosingStartsTheIntro) {
    auto s = make(false);
    EXPECT_TRUE(s->isAskSound);
    EXPECT_EQ(s->center, s->cmdSelect);
    EXPECT_EQ(GameScr::curGRAPHIC_LEVEL, 1);
    const int32_t hw = CCanvas::hw, hh = CCanvas::hh;
    // The left zone raises the level (wrapping past 2), the right zone lowers it; each change is
    // saved at once; a release on x = hw lies in both.
    const struct {
        int32_t x;
        int8_t level;
    } taps[] = {{hw - 30, 2}, {hw - 30, 0}, {hw + 30, 2}, {hw + 30, 1}, {hw, 1}};
    for (const auto& t : taps) {
        bench.tap(t.x, hh);
        EXPECT_EQ(GameScr::curGRAPHIC_LEVEL, t.level) << t.x;
        EXPECT_EQ(CRes::loadRMSInt("Graphic"), t.level);
    }
    // The intro does not run while the question shows.
    s->update();
    EXPECT_EQ(s->plX, -100);
    s->cmdSelect->perform();
    EXPECT_FALSE(s->isAskSound);
    EXPECT_TRUE(s->isDemo);
    EXPECT_EQ(s->center, nullptr);
    EXPECT_EQ(s->right, s->cmdForward);
    s->update();
    EXPECT_EQ(s->plX, -98);

    // The next screen built goes straight to the intro, with only "Qua nhanh".
    auto next = make(false);
    EXPECT_FALSE(next->isAskSound);
    EXPECT_TRUE(next->isDemo);
    EXPECT_EQ(next->right, next->cmdForward);
    EXPECT_EQ(next->center, nullptr);
}

TEST_F(LoginScrTest, IntroFliesTheBalloonShootsItDownAndLandsTheLogoOnTheForm) {
    auto s = make();
    const int32_t w = CCanvas::width;
    int32_t firstMissileStep = -1, secondMissileStep = -1;
    bool cameraHeld = false;
    for (int step = 1; s->isDemo && step < 3000; ++step) {
        const int32_t plX = s->plX, xB0 = s->xB[0], xB1 = s->xB[1], cmy = s->cmy;
        const bool exploding = !GameScr::exs.empty();
        ++CCanvas::gameTick;
        s->update();
        if (!s->isDemo) break;
        EXPECT_EQ(s->plX, plX + 2);
        if (s->xB[0] != xB0) {
            EXPECT_EQ(s->xB[0], xB0 - 10);
            if (firstMissileStep < 0) {
                firstMissileStep = step;
                EXPECT_GE(s->plX, w / 2 - 10);
            }
        }
        if (s->xB[1] != xB1) {
            EXPECT_EQ(s->xB[1], xB1 - 12);
            if (secondMissileStep < 0) {
                secondMissileStep = step;
                EXPECT_GT(s->plX, w / 3);
            }
        }
        // While an explosion plays the camera waits (no fast-forward).
        if (s->activeFall && exploding && !GameScr::exs.empty() && cmy == s->cmy) cameraHeld = true;
        EXPECT_LE(s->cmy, 0);
    }
    EXPECT_GT(firstMissileStep, secondMissileStep) << "the balloon is hit first, then the rope";
    EXPECT_TRUE(s->explore);
    EXPECT_TRUE(s->activeFall);
    EXPECT_TRUE(cameraHeld);
    // Landed: the form shows with its commands, the logo 10 pixels below its rest.
    ASSERT_FALSE(s->isDemo);
    EXPECT_TRUE(s->isMenu);
    EXPECT_EQ(s->cmy, 0);
    EXPECT_EQ(s->lY, s->logoDes + 10);
    EXPECT_EQ(s->left, s->cmdMenu);
    EXPECT_EQ(s->center, s->cmdSignIn);
    EXPECT_EQ(s->right, s->tUser->cmdClear);
    EXPECT_GE(s->lX, w / 2 - 20);

    // The bounce: up with speeds 17, 13, 9, 5, 1, then at rest; the laser strike 20 steps after
    // the landing blasts the leaf clumps.
    std::vector<int32_t> rebounds;
    int32_t laserStep = -1;
    for (int step = 1; step <= 80; ++step) {
        const int32_t dyT = s->dyT;
        ++CCanvas::gameTick;
        s->update();
        if (s->dyT < 0 && dyT >= 0) rebounds.push_back(-s->dyT);
        if (!s->isStone && laserStep < 0) laserStep = step;
    }
    EXPECT_EQ(rebounds, (std::vector<int32_t>{17, 13, 9, 5, 1}));
    EXPECT_EQ(s->lY, s->logoDes);
    EXPECT_EQ(laserStep, LoginScr::LASER_DELAY);
    EXPECT_FALSE(s->logoII);
}

TEST_F(LoginScrTest, FastForwardRunsEverythingFasterWithoutRocksAndEndsOff) {
    auto slow = make();
    const int slowSteps = runIntro(*slow);
    auto s = make();
    s->cmdForward->perform();
    ++CCanvas::gameTick;
    s->update();
    EXPECT_EQ(s->speed, 15);
    EXPECT_EQ(s->plX, -100 + 17);
    const int fastSteps = runIntro(*s);
    EXPECT_LT(fastSteps, slowSteps / 2);
    EXPECT_FALSE(s->isForward);
    EXPECT_TRUE(s->isMenu);
    EXPECT_EQ(s->cmy, 0);
    // The logo drifted to its leftmost place, 20 pixels left of the centre.
    EXPECT_EQ(s->lX, CCanvas::width / 2 - 20);
    // The touch zone at the centre fast-forwards too.
    auto touched = make();
    bench.canvas->onPointerPressed(CCanvas::hw + 10, CCanvas::hh, 0, 0);
    EXPECT_TRUE(touched->isForward);
}

TEST_F(LoginScrTest, SignInChecksTheFieldsAndSendsTheNameNormalisedAndThePasswordAsTyped) {
    auto s = make();
    runIntro(*s);
    paintOnce(*s);
    s->tUser->setText("");
    s->tPass->setText("x");
    s->center->perform();
    EXPECT_EQ(dialogText(), Language::idPlease());
    EXPECT_TRUE(session.sent.empty());

    s->tUser->setText("  ÁnhSao ");
    s->tPass->setText("");
    s->center->perform();
    EXPECT_EQ(dialogText(), Language::passPlease());
    EXPECT_TRUE(session.sent.empty());
    CCanvas::msgdlg->center->perform();  // OK: the password field takes the focus
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    EXPECT_EQ(s->focus, 1);
    EXPECT_TRUE(s->tPass->isFocused());
    EXPECT_FALSE(s->tUser->isFocused());
    EXPECT_EQ(s->right, s->tPass->cmdClear);

    s->tPass->setText("PassWord1");
    s->center->perform();
    int8_t command = 0;
    EXPECT_EQ(lastTexts(3, command), (std::vector<std::string>{"ánhsao", "PassWord1", "2.3.0-zu12"}));
    EXPECT_EQ(command, 1);
    EXPECT_EQ(LoginScr::user, "ánhsao");
    EXPECT_EQ(LoginScr::pass, "PassWord1");
    EXPECT_EQ(dialogText(), Language::logging());
}

TEST_F(LoginScrTest, TheRememberBoxFlipsOnEachTouchAndIsKept) {
    auto s = make();
    runIntro(*s);
    paintOnce(*s);
    const int32_t x = s->xLog + 150, y = s->tPass->y + 30;
    EXPECT_EQ(LoginScr::remember, 0);
    bench.tap(x, y);
    EXPECT_EQ(LoginScr::remember, 1);
    EXPECT_EQ(CRes::loadRMSInt("remember"), 1);
    bench.tap(x, y);
    EXPECT_EQ(LoginScr::remember, 0);
    EXPECT_EQ(CRes::loadRMSInt("remember"), 0);
    // The remembered login fills the fields of the next screen.
    CRes::saveRMSInt("remember", 1);
    CRes::saveRMS_String(GameLogicHandler::USER_RECORD, "lan");
    gdx::Credentials::instance().set(GameLogicHandler::PASSWORD_ENTRY, "Mật-Khẩu");
    auto next = make();
    EXPECT_EQ(LoginScr::remember, 1);
    EXPECT_EQ(next->tUser->getText(), "lan");
    EXPECT_EQ(next->tPass->getText(), "Mật-Khẩu");
}

TEST_F(LoginScrTest, RegistrationFormOnServerTwoSendsThePasswordAsTyped) {
    ServerList::server = 2;
    auto s = make();
    runIntro(*s);
    paintOnce(*s);
    s->tUser->setText("kept");
    const int32_t linkX = s->xLog + 130, linkY = s->tPass->y + 50;
    bench.tap(linkX, linkY);
    ASSERT_TRUE(s->isRegister);
    EXPECT_EQ(s->tUser->getText(), "");
    EXPECT_EQ(s->left, s->cmdBack);
    EXPECT_EQ(s->center, s->cmdRegister);
    paintOnce(*s);

    // An empty field refuses, and the focus goes back to the name.
    s->tUser->setText("Alice");
    s->tPass->setText("PassWord1");
    s->focus = 1;
    s->cmdRegister->perform();
    EXPECT_EQ(dialogText(), Language::dangkyFail());
    CCanvas::msgdlg->center->perform();
    EXPECT_EQ(s->focus, 0);
    EXPECT_TRUE(s->tUser->isFocused());
    EXPECT_TRUE(session.sent.empty());

    s->tEmail->setText("Alice@Mail.vn");
    s->cmdRegister->perform();
    int8_t command = 0;
    EXPECT_EQ(lastTexts(3, command), (std::vector<std::string>{"alice", "alice@mail.vn", "PassWord1"}));
    EXPECT_EQ(command, 121);
    EXPECT_EQ(dialogText(), Language::pleaseWait());

    // The accepted registration that enters the game signs in with the same password.
    CCanvas::endDlg();
    LoginScr::loginAfterRegister();
    EXPECT_FALSE(s->isRegister);
    EXPECT_EQ(lastTexts(2, command), (std::vector<std::string>{"alice", "PassWord1"}));
    EXPECT_EQ(command, 1);

    // "Trở ra" from a new form: the sign-in form, and the laser strike armed again.
    CCanvas::endDlg();
    paintOnce(*s);
    bench.tap(linkX, linkY);
    ASSERT_TRUE(s->isRegister);
    s->cmdBack->perform();
    EXPECT_FALSE(s->isRegister);
    EXPECT_TRUE(s->logoII);
    EXPECT_EQ(s->center, s->cmdSignIn);
    EXPECT_EQ(s->left, s->cmdMenu);
}

TEST_F(LoginScrTest, RegistrationElsewhereOffersTheWebPageAsGiven) {
    std::vector<std::string> opened;
    gdx::Gdx::net->setUriLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    GameMidlet::linkReg = "http://127.0.0.1:8123/App/Register.php?Ref=Vk2";
    ServerList::server = 0;
    auto s = make();
    runIntro(*s);
    paintOnce(*s);
    bench.tap(s->xLog + 130, s->tPass->y + 50);
    EXPECT_FALSE(s->isRegister);
    EXPECT_EQ(dialogText(), Language::dangKyGam());
    CCanvas::msgdlg->left->perform();
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:8123/App/Register.php?Ref=Vk2"});
    gdx::Gdx::net->setUriLauncher(nullptr);
}

TEST_F(LoginScrTest, ForgottenPasswordAsksForTheNameThenThePhoneThenSendsTheRequest) {
    auto s = make();
    runIntro(*s);
    paintOnce(*s);
    bench.tap(s->xLog + 20, s->tPass->y + 50);
    ASSERT_EQ(CCanvas::currentDialog, std::static_pointer_cast<Dialog>(CCanvas::inputDlg));
    // OK with an empty name asks nothing more.
    CCanvas::inputDlg->okAction->perform();
    EXPECT_EQ(CCanvas::currentDialog, std::static_pointer_cast<Dialog>(CCanvas::inputDlg));
    CCanvas::inputDlg->tfInput->setText("lan");
    CCanvas::inputDlg->okAction->perform();
    EXPECT_EQ(dialogText(), Language::usingPhone());
    CCanvas::msgdlg->right->perform();  // "Không"
    EXPECT_EQ(dialogText(), Language::usingPhone2());
    EXPECT_TRUE(session.sent.empty());

    s->doForgetPass("lan");
    CCanvas::msgdlg->left->perform();  // "Có"
    int8_t command = 0;
    EXPECT_EQ(lastTexts(1, command, 1), std::vector<std::string>{"lan"});
    EXPECT_EQ(command, 85);
    EXPECT_EQ(session.sent.back()->getData().at(0), 4);
    EXPECT_EQ(dialogText(), Language::pleaseWait());
}

TEST_F(LoginScrTest, LoginMenuClearsTheRecordsAndTheSavedPassword) {
    CRes::saveRMS_String(GameLogicHandler::USER_RECORD, "lan");
    gdx::Credentials::instance().set(GameLogicHandler::PASSWORD_ENTRY, "secret");
    auto s = make();
    runIntro(*s);
    s->cmdMenu->perform();
    ASSERT_EQ(CCanvas::menu->count(), 4);
    std::vector<std::string> captions;
    for (const auto& row : CCanvas::menu->menuItems) captions.push_back(row->caption);
    EXPECT_EQ(captions, (std::vector<std::string>{Language::callhotline(), Language::xoadulieu(),
                                                  Language::chonmaychu(), Language::exit()}));
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(CRes::loadRMSInt("Graphic"), -1);
    EXPECT_EQ(CRes::loadRMS_String(GameLogicHandler::USER_RECORD), "");
    EXPECT_FALSE(gdx::Credentials::instance().get(GameLogicHandler::PASSWORD_ENTRY));
    // The next screen asks the graphics question again, with an empty name.
    auto next = std::make_shared<LoginScr>();
    EXPECT_TRUE(next->isAskSound);
    EXPECT_EQ(next->tUser->getText(), "");

    CCanvas::menu->startAt({}, 0);
    s->cmdMenu->perform();
    CCanvas::menu->menuItems[0]->perform();  // hotline: service 5 with an empty text
    EXPECT_EQ(session.commands().back(), 85);
    EXPECT_EQ(session.sent.back()->getData(), (std::vector<uint8_t>{5, 0, 0}));
}

TEST_F(LoginScrTest, AChangedPasswordReplacesOnlyARememberedOne) {
    LoginScr::onPasswordChanged("NewPass2");
    EXPECT_FALSE(gdx::Credentials::instance().get(GameLogicHandler::PASSWORD_ENTRY)) << "none was remembered";
    gdx::Credentials::instance().set(GameLogicHandler::PASSWORD_ENTRY, "PassWord1");
    LoginScr::onPasswordChanged("NewPass2");
    EXPECT_EQ(gdx::Credentials::instance().get(GameLogicHandler::PASSWORD_ENTRY), "NewPass2");
    EXPECT_EQ(LoginScr::pass, "NewPass2");
}

// "Qua nhanh" (F2) skips the intro; pressed again while the landed logo still bounces, it is still
// "Qua nhanh" and leaves the remembered name whole ("newbie01" once lost its last letter to the
// user field's "Xóa" that took the key at the landing). With the laser strike the form's own keys
// come; without a skip they come at once.
TEST_F(LoginScrTest, AKeySkippingTheIntroNeverTakesALetterOffTheRememberedName) {
    CRes::saveRMS_String(GameLogicHandler::USER_RECORD, "newbie01");
    for (const bool skipped : {true, false}) {
        auto s = make();
        ASSERT_EQ(s->right, s->cmdForward);
        if (skipped) s->right->perform();
        runIntro(*s);
        ASSERT_TRUE(s->isMenu);
        if (skipped) {
            EXPECT_EQ(s->right, s->cmdForward) << "the landing is still the intro's";
            s->right->perform();
            EXPECT_EQ(s->tUser->getText(), "newbie01");
            for (int step = 0; step < 20; ++step) s->update();
            EXPECT_FALSE(s->logoII) << "the laser has struck";
            EXPECT_FALSE(s->isForward);
        }
        EXPECT_EQ(s->right, s->tUser->cmdClear) << (skipped ? "after the strike" : "at once");
        s->right->perform();
        EXPECT_EQ(s->tUser->getText(), "newbie0") << "a press of its own still deletes";
    }
}

TEST_F(LoginScrTest, DownloadProgressClimbsToItsCapInTheSharedDialog) {
    auto s = make();
    runIntro(*s);
    CCanvas::startWaitDlgWithoutCancel(Language::logging(), 0);
    LoginScr::isWait = true;
    LoginScr::currTime = 15;
    LoginScr::maxTime = 30;
    paintOnce(*s);
    EXPECT_EQ(dialogText(), Language::download() + " 15%");
    for (int i = 0; i < 10; ++i) s->update();
    paintOnce(*s);
    EXPECT_EQ(dialogText(), Language::download() + " 30%");
    // A server notice on show keeps its text.
    GameLogicHandler::isServerThongBao = true;
    CCanvas::startOKDlg("Thông báo");
    paintOnce(*s);
    EXPECT_EQ(dialogText(), "Thông báo");
}

TEST_F(LoginScrTest, ScreenshotsOfTheQuestionTheIntroAndBothForms) {
    // The first-run question.
    auto ask = make(false);
    const gdx::Pixmap question = screenshot("login-question-screenshot.png");
    // The question names the setting and offers its choice; the rest of the screen is sky.
    EXPECT_TRUE(showed("Cấu hình đồ họa")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(showed("Vừa")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(vk2test::sameColor(question.getPixel(4, 40), 0x64CFFDFF, 2))
        << vk2test::hex(question.getPixel(4, 40));

    // Mid-intro: the balloon with the hanging logo over the clouds, the missiles coming in.
    auto s = make();
    for (int i = 0; i < 118; ++i) {
        ++CCanvas::gameTick;
        s->update();
    }
    ASSERT_TRUE(s->isDemo);
    ASSERT_FALSE(s->explore);
    ASSERT_LT(s->xB[1], CCanvas::width) << "the second missile is on its way";
    const gdx::Pixmap intro = screenshot("login-intro-screenshot.png");
    // The big balloon's red envelope at its centre.
    EXPECT_FALSE(vk2test::sameColor(intro.getPixel(s->plX, s->plY - 20), 0x64CFFDFF, 2));

    runIntro(*s);
    for (int i = 0; i < 200; ++i) s->update();
    s->tUser->setText("alice");
    s->tPass->setText("PassWord1");
    for (int i = 0; i < 30; ++i) paintOnce(*s);  // the laser fades a little every frame
    const gdx::Pixmap signIn = screenshot("login-signin-screenshot.png");
    // The form with its labels and the typed name, the password masked, the sign-in command; the
    // name field is drawn over the form's panel.
    for (const char* text : {"Tên TK:", "Mật khẩu:", "alice", "Đăng nhập"})
        EXPECT_TRUE(showed(text)) << text << " " << ::testing::PrintToString(drawn);
    EXPECT_FALSE(showed("PassWord1")) << "the password is masked";
    EXPECT_NE(signIn.getPixel(s->tUser->x + s->tUser->width - 3, s->tUser->y + 3),
              signIn.getPixel(s->tUser->x - 3, s->tUser->y + 3));

    ServerList::server = 2;
    bench.tap(s->xLog + 130, s->tPass->y + 50);
    ASSERT_TRUE(s->isRegister);
    s->tUser->setText("Alice");
    s->tEmail->setText("alice@mail.vn");
    s->tPass->setText("PassWord1");
    screenshot("login-register-screenshot.png");
    // The registration form shows the typed name and e-mail, never the password.
    for (const char* text : {"Alice", "alice@mail.vn"})
        EXPECT_TRUE(showed(text)) << text << " " << ::testing::PrintToString(drawn);
    EXPECT_FALSE(showed("PassWord1")) << "the password is masked";
}

}  // namespace
