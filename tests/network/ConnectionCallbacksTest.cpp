// The connection events as the game sees them, and the message frame's own behaviour.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "app/ServerList.h"
#include "codec/CodecError.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "network/Session_ME.h"
#include "screen/RoomListScr2.h"
#include "screen/ServerListScreen.h"

namespace {

// These tests work on the game's static state, which is why the statics are reset on both sides of
// each one.
class ConnectionCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        CCanvas::width = 240;
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
    }
    void TearDown() override {
        GameStatics::resetAll();
    }

    // The open message dialog's text, its lines joined by blanks.
    static std::string dialogText() {
        // No dialog, a different dialog and a message box without lines all give an empty string.
        // Joining by blanks undoes the line wrapping, so the result can be compared with the
        // unwrapped text.
        if (CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
        std::string text;
        for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
        return text;
    }

    // The game reset ends on a freshly built server list.
    static bool serverListShowing() {
        // The null check matters: with no list built and no current screen, two null pointers
        // would compare equal and pass for a showing list.
        return CCanvas::serverListScreen &&
               CCanvas::curScr == std::static_pointer_cast<CScreen>(CCanvas::serverListScreen);
    }
};

TEST_F(ConnectionCallbacksTest, ConnectedShowsTheWaitBox) {
    MessageHandler::gI()->onConnectOK();
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    EXPECT_EQ(CCanvas::msgdlg->center, nullptr);
}

TEST_F(ConnectionCallbacksTest, FailureAsksBeforeTheResetLossResetsAtOnce) {
    // Turned off so that finding it on again after the key press proves the reset set it.
    Session_ME::gI()->start = false;
    MessageHandler::gI()->onConnectionFail();
    ASSERT_EQ(dialogText(), Language::connectFail());
    EXPECT_FALSE(serverListShowing());
    CCanvas::roomListScr2 = std::make_shared<RoomListScr2>();
    CCanvas::msgdlg->center->perform();
    EXPECT_TRUE(serverListShowing());
    EXPECT_EQ(CCanvas::roomListScr2, nullptr);
    EXPECT_NE(dialogText(), Language::connectFail());
    EXPECT_TRUE(Session_ME::gI()->start);
    EXPECT_FALSE(Session_ME::gI()->isConnected());

    // Keeping a reference holds the first list alive, so the second cannot get the same address
    // and the inequality proves a new list was built.
    const auto firstList = CCanvas::serverListScreen;
    GameMidlet::pingCount = 9;
    MessageHandler::gI()->onDisconnected();
    EXPECT_TRUE(serverListShowing());
    EXPECT_NE(CCanvas::serverListScreen, firstList);
    EXPECT_EQ(GameMidlet::pingCount, 0);
}

TEST_F(ConnectionCallbacksTest, PongShowsHalfTheRoundTrip) {
    auto clock = std::make_shared<gdx::VirtualClock>(1'000'000);
    gdx::Clock::setCurrent(clock);
    // The ping is stamped at 1,000,000 ms and answered 301 ms later; half of 301 in whole numbers
    // is 150.
    MessageHandler::setTimePing(1'000'000);
    CCanvas::isReconnect = true;
    clock->advanceMillis(301);
    Message pong(static_cast<int8_t>(42), std::vector<uint8_t>{});
    MessageHandler::gI()->onMessage(pong);
    EXPECT_EQ(GameMidlet::timePingPaint, 150);
    EXPECT_TRUE(GameMidlet::ping);
    EXPECT_FALSE(CCanvas::isReconnect);
}

TEST(MessageTest, OutgoingKeepsItsBytesAfterCleanupIncomingReadsToTheEnd) {
    Message out(0x1FF);  // the low 8 bits, read as signed
    EXPECT_EQ(out.command, -1);
    EXPECT_EQ(out.reader(), nullptr);
    out.writer()->writeShort(0x1234);
    out.writer()->writeUTF("ở");
    out.cleanup();
    const std::vector<uint8_t> data = out.getData();
    // The short is big-endian, and the string carries its length in bytes, not characters: 00 03
    // for the three UTF-8 bytes of one letter.
    EXPECT_EQ(data, (std::vector<uint8_t>{0x12, 0x34, 0x00, 0x03, 0xE1, 0xBB, 0x9F}));

    Message in(static_cast<int8_t>(5), data);
    EXPECT_EQ(in.writer(), nullptr);
    EXPECT_EQ(in.reader()->readShort(), 0x1234);
    EXPECT_EQ(in.reader()->readUTF(), "ở");
    // The 2 + 2 + 3 bytes are used up, so one more read must throw instead of returning a value.
    EXPECT_THROW(in.reader()->readByte(), codec::EndOfStream);
}

}  // namespace
