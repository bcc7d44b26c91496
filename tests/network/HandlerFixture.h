#pragma once
// A render-thread world for the message handlers and the game-logic callbacks: a fresh record
// store and resource roots in a temporary folder, an in-memory credential store, a virtual clock, a
// session that keeps what the handlers send, and every static the handlers touch reset before and
// after each test. Payloads are written with the protocol's own writer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLib/RMS.h"
#include "app/GameMidlet.h"
#include "app/ServerList.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Clock.h"
#include "gdx/Credentials.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/VirtualClock.h"
#include "map/MM.h"
#include "model/CrashLog.h"
#include "model/Keypad.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "network/NetworkStandIns.h"
#include "network/Session_ME.h"
#include "player/CPlayer.h"
#include "screen/BoardListScr.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/GameScr.h"
#include "screen/ListScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/QuangCao.h"
#include "screen/RoomListScr2.h"
#include "shop/ShopItem.h"
#include "support/RecordingSession.h"

namespace handlertest {

namespace fs = std::filesystem;

using CapturingSession = vk2test::RecordingSession;

// Builds a payload field by field.
class Payload {
public:
    Payload() : bytes_(std::make_shared<codec::ByteArrayOutputStream>()), out_(bytes_) {}
    Payload& B(int v) {
        out_.writeByte(v);
        return *this;
    }
    Payload& Z(bool v) {
        out_.writeBoolean(v);
        return *this;
    }
    Payload& S(int v) {
        out_.writeShort(v);
        return *this;
    }
    Payload& I(int32_t v) {
        out_.writeInt(v);
        return *this;
    }
    Payload& U(const std::string& v) {
        out_.writeUTF(v);
        return *this;
    }
    Payload& S5(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) { return S(a).S(b).S(c).S(d).S(e); }
    std::vector<uint8_t> bytes() const { return bytes_->toByteArray(); }

private:
    std::shared_ptr<codec::ByteArrayOutputStream> bytes_;
    codec::DataOutputStream out_;
};

inline void resetAll() {
    Session_ME::reset();
    NetworkStandIns::reset();
    MessageHandler::reset();
    GameLogicHandler::reset();
    GameService::reset();
    CCanvas::reset();
    TerrainMidlet::reset();
    PlayerInfo::reset();
    PrepareScr::reset();
    RoomListScr2::reset();
    BoardListScr::reset();
    ListScr::reset();
    QuangCao::reset();
    ChangePlayerCSr::reset();
    ShopItem::reset();
    MM::reset();
    CCanvas::resetData();
    CPlayer::reset();
    LoginScr::reset();
    MenuScr::reset();
    GameScr::reset();
    GameMidlet::reset();
    CrashLog::reset();
    Language::reset();
    gdx::Credentials::reset();
    gdx::Clock::reset();
}

class HandlerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Never reach a desktop keyring from a test: the credential store stays in memory.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        resetAll();
        root = fs::temp_directory_path() / ("handlers-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "res");
        files = std::make_unique<gdx::Files>(root / "res", root / "local", root / "external");
        gdx::Gdx::files = files.get();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        Keypad::enabled = true;
        clock = std::make_shared<gdx::VirtualClock>(1'000'000);
        gdx::Clock::setCurrent(clock);
        CCanvas::width = 240;
        CCanvas::hieght = 320;
        GameService::gI()->setSession(&session);
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
    }
    void TearDown() override {
        resetAll();
        gdx::Gdx::files = nullptr;
        fs::remove_all(root);
    }

    void dispatch(int command, const Payload& payload) {
        Message m(static_cast<int8_t>(command), payload.bytes());
        MessageHandler::gI()->onMessage(m);
    }
    void dispatch(int command, const std::vector<uint8_t>& bytes) {
        Message m(static_cast<int8_t>(command), bytes);
        MessageHandler::gI()->onMessage(m);
    }

    // The open dialog's message, its lines joined by blanks ("" when no message dialog is open).
    static std::string dialogText() {
        if (!CCanvas::currentDialog || CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info)
            return "";
        std::string text;
        for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
        return text;
    }

    fs::path root;
    std::unique_ptr<gdx::Files> files;
    std::shared_ptr<gdx::VirtualClock> clock;
    CapturingSession session;

    // The failures the crash report recorded, oldest first: the first line of each entry of its
    // file ("context: kind - message").
    std::vector<std::string> crashes() const {
        std::vector<std::string> out;
        std::ifstream in(root / "local" / CrashLog::FILE);
        std::string line;
        bool entryStart = true;
        while (std::getline(in, line)) {
            if (entryStart) out.push_back(line);
            entryStart = line == "---";
        }
        return out;
    }
};

}  // namespace handlertest
