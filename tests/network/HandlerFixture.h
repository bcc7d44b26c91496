#pragma once
// A render-thread world for the message handlers and the game-logic callbacks: a fresh record
// store and resource roots in a temporary folder, an in-memory credential store, a virtual clock, a
// session that keeps what the handlers send, and every game static reset before and after each
// test. Payloads are written with the protocol's own writer. DispatchTest is the same world with a
// callback target that records what the handlers call.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CLib/RMS.h"
#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "Equipment/TypeEquip.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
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
#include "item/BM.h"
#include "item/Bullet.h"
#include "map/MM.h"
#include "model/CrashLog.h"
#include "model/EquipStats64.h"
#include "model/IAction.h"
#include "model/Keypad.h"
#include "model/Language.h"
#include "model/MaterialIconMn.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "network/Session_ME.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/BoardListScr.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/ListScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/MoneyScr.h"
#include "screen/PrepareScr.h"
#include "screen/QuangCao.h"
#include "screen/RoomListScr2.h"
#include "shop/ShopItem.h"
#include "support/RecordingSession.h"
#include "support/TempStorage.h"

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

class HandlerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Never reach a desktop keyring from a test: the credential store stays in memory.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        GameStatics::resetAll();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        Keypad::enabled = true;
        clock = std::make_shared<gdx::VirtualClock>(1'000'000);
        gdx::Clock::setCurrent(clock);
        CCanvas::width = 240;
        CCanvas::hieght = 320;
        GameService::gI()->setSession(&session);
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
    }
    void TearDown() override { GameStatics::resetAll(); }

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

    vk2test::TempStorage storage{"handlers"};
    const fs::path& root = storage.root();
    std::shared_ptr<gdx::VirtualClock> clock;
    CapturingSession session;

    // Every byte of every record file (a secret must be in none).
    std::string allRecords() const {
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(root / "local")) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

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

using Out = codec::DataOutputStream;

// A game-logic handler that records the callbacks the handlers make.
class RecordingLogic : public GameLogicHandler {
public:
    void onLoginSuccess() override { ++loginSuccess; }
    void onFriendList(const Players& p) override { players = p, calls.push_back("friends"); }
    void onClanMemberList(int8_t page, const Players& p) override {
        players = p, calls.push_back("members " + std::to_string(page));
    }
    void onSearchResult(const Players& p) override { players = p, calls.push_back("search"); }
    void onXepHanglist(int8_t type, int8_t page, const Players& p, const std::string& title) override {
        players = p;
        calls.push_back("ranking " + std::to_string(type) + " " + std::to_string(page) + " " + title);
    }
    void onAddFriendResult(int8_t r) override { calls.push_back("add " + std::to_string(r)); }
    void onDelFriendResult(int8_t r) override { calls.push_back("del " + std::to_string(r)); }
    void onChargeMoneySms(const std::string& a, const std::string& b, const std::string& c) override {
        calls.push_back("sms " + a + "|" + b + "|" + c);
    }
    void onGetImage(int16_t clanId, std::shared_ptr<Image> img) override {
        calls.push_back("image " + std::to_string(clanId) + (img ? " set" : " none"));
    }
    int loginSuccess = 0;
    Players players;
    std::vector<std::string> calls;
};

// The handler world with a recording callback target instead of the game's own, and helpers that
// write payloads with the protocol's writer as they go.
class DispatchTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        MessageHandler::gI()->setGameLogicHandler(&logic);
    }

    // Feeds one server message whose payload `fill` writes.
    void feed(int command, const std::function<void(Out&)>& fill) {
        auto sink = std::make_shared<codec::ByteArrayOutputStream>();
        Out out(sink);
        fill(out);
        feedBytes(command, sink->toByteArray());
    }
    void feedBytes(int command, std::vector<uint8_t> payload) {
        Message m(static_cast<int8_t>(command), std::move(payload));
        MessageHandler::gI()->onMessage(m);
    }
    // The payload `fill` writes, as bytes.
    static std::vector<uint8_t> bytesOf(const std::function<void(Out&)>& fill) {
        auto sink = std::make_shared<codec::ByteArrayOutputStream>();
        Out out(sink);
        fill(out);
        return sink->toByteArray();
    }

    // The commands of the requests sent, and the payload of one.
    std::vector<int> sentCommands() const {
        std::vector<int> out;
        for (const auto& m : session.sent) out.push_back(m->command);
        return out;
    }

    // An own record with an id.
    static PlayerInfo& makeMe(int32_t id = 77) {
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->IDDB = id;
        return *TerrainMidlet::myInfo;
    }

    // A catalogue of one class with one type holding pieces of the given ids.
    static void makeCatalogue(int8_t glass, int8_t type, std::vector<int16_t> ids) {
        std::vector<std::shared_ptr<Equip>> pieces;
        for (int16_t id : ids) {
            auto e = std::make_shared<Equip>();
            e->id = id;
            e->type = type;
            e->glass = glass;
            e->level = 3;
            e->name = "cat" + std::to_string(id);
            pieces.push_back(e);
        }
        auto t = std::make_shared<TypeEquip>(type);
        t->addEquip(pieces);
        auto g = std::make_shared<EquipGlass>(glass);
        g->addType({t});
        PlayerEquip::addGlassEquip({g});
    }

    RecordingLogic logic;
    // The canvas's open dialog: "ok <text>" for a message with its OK key, "wait <text>" for a wait
    // box without keys, "" when none is open.
    static std::string dialog() {
        if (!CCanvas::currentDialog || CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info)
            return "";
        std::string text;
        for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
        return (CCanvas::msgdlg->center ? "ok " : "wait ") + text;
    }
    // Opens a wait box, so that a test sees whether a message closes it.
    static void openDialog() { CCanvas::startWaitDlgWithoutCancel("…", 0); }
};

}  // namespace handlertest
