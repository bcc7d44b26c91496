#pragma once
// Shared fixture of the dispatcher's handler tests: builds server messages with the codec's writer,
// feeds them to MessageHandler::gI()->onMessage, keeps the requests the handlers send and the
// dialogs they open, and resets every static the handlers touch.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "Equipment/TypeEquip.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "model/EquipStats64.h"
#include "model/IAction.h"
#include "model/MaterialIconMn.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "network/DispatchStandIns.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "network/NetworkStandIns.h"
#include "network/Session_ME.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"
#include "screen/MoneyScr.h"
#include "screen/PrepareScr.h"
#include "shop/ShopItem.h"
#include "support/RecordingSession.h"

namespace vk2test {

using Out = codec::DataOutputStream;

using CapturingSession = vk2test::RecordingSession;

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

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        GameService::gI()->setSession(&session);
        MessageHandler::gI()->setGameLogicHandler(&logic);
        CCanvas::width = 240;
    }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        Session_ME::reset();
        CCanvas::reset();
        NetworkStandIns::reset();
        DispatchStandIns::reset();
        MessageHandler::reset();
        GameService::reset();
        PM::reset();
        BM::reset();
        Bullet::reset();
        PrepareScr::reset();
        GameScr::reset();
        ChangePlayerCSr::reset();
        MoneyScr::reset();
        ShopItem::reset();
        EquipScreen::reset();
        PlayerEquip::reset();
        EquipStats64::reset();
        MaterialIconMn::reset();
        CCanvas::resetData();
        CPlayer::reset();
        LoginScr::reset();
        TerrainMidlet::reset();
        PlayerInfo::reset();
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

    bool hasEvent(const std::string& line) const {
        for (const auto& e : DispatchStandIns::events)
            if (e == line) return true;
        return false;
    }

    CapturingSession session;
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

}  // namespace vk2test
